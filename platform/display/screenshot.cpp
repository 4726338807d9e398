/*
 * Screenshots: the screen, or a part of it, written as an 8-bit RGB PNG
 * through libpng.
 */
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "display/display.h"

namespace platform::display {
namespace {

// Stores the reason only when the caller passed a string. It always answers false, so callers can
// return its result directly.
bool fail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

}  // namespace

bool SaveScreenshot(const std::string& hostPath, std::string* error)
{
    Framebuffer fb = Screen();
    // The whole screen is simply the area that covers the framebuffer.
    return SaveScreenshot(hostPath, ScreenRect{0, 0, fb.width, fb.height}, error);
}

bool SaveScreenshot(const std::string& hostPath, const ScreenRect& area, std::string* error)
{
    Framebuffer fb = Screen();
    // Clamps the area to the screen; for example {2, 1, 10, 10} on a 4 x 3 screen becomes {2, 1,
    // 4, 3}.
    ScreenRect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, fb.width),
                 std::min(area.bottom, fb.height)};
    if (r.Empty())
        return fail(error, "the area holds no pixel of the screen");

    // The file is closed by fclose on every return, including the one after a longjmp, because the
    // file is made before setjmp.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(hostPath.c_str(), "wb"), std::fclose);
    if (!file)
        return fail(error, "cannot create " + hostPath);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail(error, "out of memory");
    }
    int width = r.right - r.left;
    // The row buffer is made before setjmp so that no destructor is skipped by a longjmp.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // libpng reports write errors by longjmp; nothing with a destructor is
    // created between here and the end of the writing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail(error, "cannot write " + hostPath);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, r.bottom - r.top, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = r.top; y < r.bottom; ++y) {
        // Reads by stride from the clipped left edge of row y.
        const uint32_t* src = fb.pixels + static_cast<size_t>(y) * fb.stride + r.left;
        for (int x = 0; x < width; ++x) {
            // Splits 0x00RRGGBB into red, green and blue bytes, the order PNG_COLOR_TYPE_RGB
            // expects.
            row[x * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing surfaces buffered write errors that libpng could not see.
    if (std::fflush(file.get()) != 0)
        return fail(error, "cannot write " + hostPath);
    return true;
}

}  // namespace platform::display
