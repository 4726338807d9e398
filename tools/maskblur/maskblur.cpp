// maskblur SETTING IN.pgm OUT.pgm
//
// Applies the shadow-mask blur of a blur setting to an 8-bit grey mask:
// 0 copies it, 1 to 25 use the small-radius blur and 26 to 100 the
// large-radius one, with the radius (setting + 1) pixels, exactly as the
// filter blurs its shadow mask. A tool for looking at shadow masks.
//
// Exit 0 done; 2 bad usage, unreadable input or unwritable output (one line
// on stderr, nothing written); 1 when the blur runs out of memory.
#include <algorithm>
#include <cstdio>
#include <string>

#include "blur.h"
#include "pgm.h"
#include "pixel_grid.h"

namespace {

int16_t keepGoing(void)
{
    return 1;
}

int fail(int code, const std::string &message)
{
    fprintf(stderr, "maskblur: %s\n", message.c_str());
    return code;
}

// Decimal 0 to 100 and nothing else.
bool parseSetting(const char *text, int &setting)
{
    setting = 0;
    if (*text == '\0')
        return false;
    for (const char *c = text; *c; c++) {
        if (*c < '0' || *c > '9' || setting > 100)
            return false;
        setting = setting * 10 + (*c - '0');
    }
    return setting <= 100;
}

// Blurs the image through a pixel grid as the filter does; answers the status.
int16_t blurImage(GreyImage &image, int setting)
{
    PixelGrid *grid = nullptr;
    if (MakeGrid((int16_t)image.width, (int16_t)image.height, 1, &grid) != 0)
        return blurNoMemory;
    for (int y = 0; y < image.height; y++)
        std::copy_n(&image.pixels[(size_t)y * image.width], image.width, grid->rows[y]);
    Fixed16 r = (setting + 1) * 65536;
    int16_t status = setting <= 25 ? SmallBlur(grid, r, keepGoing) : LargeBlur(grid, r, keepGoing);
    for (int y = 0; y < image.height; y++)
        std::copy_n(grid->rows[y], image.width, &image.pixels[(size_t)y * image.width]);
    FreeGrid(grid);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return fail(2, "usage: maskblur SETTING IN.pgm OUT.pgm (SETTING 0 to 100)");
    int setting;
    if (!parseSetting(argv[1], setting))
        return fail(2, std::string("blur setting must be 0 to 100, not \"") + argv[1] + "\"");
    GreyImage image;
    std::string reason;
    if (!readPgm(argv[2], image, reason))
        return fail(2, reason);
    if (setting > 0 && blurImage(image, setting) != blurDone)
        return fail(1, "not enough memory to blur the mask");
    if (!writePgm(argv[3], image, reason))
        return fail(2, reason);
    return 0;
}
