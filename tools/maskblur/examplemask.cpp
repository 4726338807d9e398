// examplemask OUT.pgm: writes the README's example object mask, a soft-edged
// flower of 480 x 320, as an 8-bit PGM. examples/object-mask.pgm is its output.
#include <cstdio>

#include "pgm.h"
#include "soft_shape.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: examplemask OUT.pgm\n");
        return 2;
    }
    GreyImage image;
    image.width = 480;
    image.height = 320;
    image.pixels = softshape::flower(image.width, image.height);
    std::string reason;
    if (!writePgm(argv[1], image, reason)) {
        fprintf(stderr, "examplemask: %s\n", reason.c_str());
        return 2;
    }
    return 0;
}
