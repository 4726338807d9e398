/*
 * The shadow the two runs must give, worked out here in one piece from the
 * filter's own rules, for comparing with what the real road through the
 * host, the module and its server writes:
 *
 *   object mask over the filter rectangle (a rectangle selection is all
 *   255) -> pixels of 128 and more cast a full shadow, moved by the offsets,
 *   inside the region (filter rectangle grown by the blur, moved, cut to the
 *   image) -> blurred with radius blur + 1 (small blur to 25, large from 26)
 *   -> blended: alpha = opacity * 255 / 100, weight alpha * shadow, times
 *   255 - object inside the object's rectangle and 256 outside it, and
 *   out = (colour * w + in * (16777215 - w)) / 16777216 where w is not 0.
 *
 * The blur is the filter's own blur library, which its tests check on its
 * own; everything else is written out here again.
 */
#ifndef UMBRIX_TESTS_SHADOW_REFERENCE_H
#define UMBRIX_TESTS_SHADOW_REFERENCE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "blur.h"
#include "image.h"

namespace umbrix {

struct ReferenceSettings {
    int x, y, blur, opacity, colorChoice;
};

inline int16_t keepGoing(void) { return 1; }

// `object` is the object mask over the filter rectangle (top, left, width
// and height given); `colour` the shadow colour's plane bytes.
inline Image referenceShadow(const Image &image, const std::vector<uint8_t> &object, int top, int left,
                             int width, int height, ReferenceSettings s, std::array<uint8_t, 4> colour)
{
    int b = s.blur;
    int rTop = std::max(0, top - b + s.y), rLeft = std::max(0, left - b + s.x);
    int rBottom = std::min(image.height, top + height + b + s.y);
    int rRight = std::min(image.width, left + width + b + s.x);
    Image out = image;
    if (rBottom <= rTop || rRight <= rLeft)
        return out;
    int wr = rRight - rLeft, hr = rBottom - rTop;
    int oLeft = left - rLeft, oTop = top - rTop;
    PixelGrid *grid = nullptr;
    if (MakeGrid(int16_t(wr), int16_t(hr), 1, &grid) != 0)
        return Image{};
    for (int r = 0; r < hr; r++)
        std::fill(grid->rows[r], grid->rows[r] + wr, 0);
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            int tx = col + oLeft + s.x, ty = row + oTop + s.y;
            if (object[size_t(row) * width + col] >= 128 && tx >= 0 && tx < wr && ty >= 0 && ty < hr)
                grid->rows[ty][tx] = 255;
        }
    if (b > 0) {
        Fixed16 radius = Fixed16((b + 1) * 65536);
        if (b <= 25)
            SmallBlur(grid, radius, keepGoing);
        else
            LargeBlur(grid, radius, keepGoing);
    }
    uint32_t alpha = uint32_t(s.opacity * 255 / 100) & 0xFF;
    int planes = image.planes();
    for (int r = 0; r < hr; r++)
        for (int c = 0; c < wr; c++) {
            uint32_t w = alpha * grid->rows[r][c];
            int ox = c - oLeft, oy = r - oTop;
            if (ox >= 0 && ox < width && oy >= 0 && oy < height)
                w *= 255u - object[size_t(oy) * width + ox];
            else
                w <<= 8;
            if (w == 0)
                continue;
            uint8_t *pixel = out.row(rTop + r) + size_t(rLeft + c) * planes;
            for (int i = 0; i < planes; i++)
                pixel[i] = uint8_t((uint32_t(colour[i]) * w + uint32_t(pixel[i]) * (16777215u - w)) / 16777216u);
        }
    FreeGrid(grid);
    return out;
}

}  // namespace umbrix

#endif
