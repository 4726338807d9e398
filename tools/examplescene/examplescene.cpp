// examplescene IMAGE.png MASK.png: writes the README's example, a flower in
// front of a pale wall (RGB, 480 x 320), and its object mask, the soft-edged
// selection of the flower (grey, 255 on the flower). examples/scene.png and
// examples/scene-mask.png are its output. Doubles are fine here; this only
// makes inputs.
#include <cmath>
#include <cstdio>

#include "../maskblur/soft_shape.h"
#include "image_file.h"

namespace {

struct Colour {
    double r, g, b;
};

// The wall: a warm light gradient from top left to bottom right, with a
// faint floor line, so that the shadow has something to fall on.
Colour wall(int x, int y, int width, int height)
{
    double t = (double(x) / width + double(y) / height) / 2.0;
    Colour c{246 - 30 * t, 236 - 34 * t, 214 - 40 * t};
    if (y > height * 0.86)
        c = {c.r - 26, c.g - 30, c.b - 34};
    return c;
}

// The flower's own colour: yellow heart, red petals, green stem and leaf
// (whatever lies outside the petals' outline).
Colour flower(int x, int y, int width, int height)
{
    double cx = width * 0.42, cy = height * 0.40;
    double px = x + 0.5 - cx, py = y + 0.5 - cy;
    double distance = std::hypot(px, py) / (height * 0.26);
    double outline = 0.78 + 0.22 * std::cos(5.0 * std::atan2(py, px));
    if (distance < 0.28)
        return {240, 196, 40};
    if (distance > outline)
        return {52, 128, 48};
    return {206 - 40 * distance, 40, 58};
}

}  // namespace

int main(int argc, char **argv)
{
    using namespace umbrix;
    if (argc != 3) {
        std::fprintf(stderr, "usage: examplescene IMAGE.png MASK.png\n");
        return 2;
    }
    const int width = 480, height = 320;
    Image mask = makeImage(width, height, ImageMode::Grey);
    mask.pixels = softshape::flower(width, height);
    Image image = makeImage(width, height, ImageMode::RGB);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            double a = mask.row(y)[x] / 255.0;
            Colour back = wall(x, y, width, height), front = flower(x, y, width, height);
            uint8_t *pixel = image.row(y) + 3 * x;
            pixel[0] = uint8_t(std::lround(back.r + a * (front.r - back.r)));
            pixel[1] = uint8_t(std::lround(back.g + a * (front.g - back.g)));
            pixel[2] = uint8_t(std::lround(back.b + a * (front.b - back.b)));
        }
    }
    std::string error;
    if (!writeImageFile(argv[1], image, error) || !writeImageFile(argv[2], mask, error)) {
        std::fprintf(stderr, "examplescene: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
