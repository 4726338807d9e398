/*
 * Colours as the user gives them (#rrggbb or R,G,B) and as a filter sees
 * them: one byte per plane in the image's mode.
 */
#ifndef UMBRIX_APP_COLOR_H
#define UMBRIX_APP_COLOR_H

#include <array>
#include <cstdint>
#include <string>

#include "image.h"

namespace umbrix {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb &) const = default;
};

// Parses "#rrggbb" (hex digits in either case) or "R,G,B" (decimal 0 to 255,
// spaces allowed around the numbers). On failure answers false with a reason.
bool parseColor(const std::string &text, Rgb &out, std::string &error);

// The grey a grey image shows for an RGB colour:
// (299 R + 587 G + 114 B + 500) div 1000.
uint8_t luma(Rgb color);

// The colour as plane bytes of the mode, in the host's plane conventions
// (see image.h); unused bytes are 0.
//   grey: the luma;  RGB: r, g, b;
//   CMYK: full black generation (K = 255 - max(R, G, B), C, M, Y what is left),
//         inverted, so black is 255, 255, 255, 0 and white 255, 255, 255, 255;
//   Lab:  sRGB (D65) to CIE L*a*b*, L scaled to 0..255, a and b offset by 128,
//         so black is 0, 128, 128 and white 255, 128, 128.
std::array<uint8_t, 4> planeColor(Rgb color, ImageMode mode);

}  // namespace umbrix

#endif
