/* Small helpers shared by the blur tests: grids from and to vectors, and a
 * callback that counts its calls and can stop the blur at a chosen one. */
#ifndef UMBRIX_BLUR_TEST_GRID_H
#define UMBRIX_BLUR_TEST_GRID_H

#include <stdint.h>

#include <functional>
#include <vector>

#include "blur.h"
#include "block_memory.h"
#include "pixel_grid.h"

namespace blurtest {

inline int32_t callbackCalls;
inline int32_t stopAtCall; /* 0: never stop */

inline int16_t countingCallback(void)
{
    callbackCalls++;
    return stopAtCall != 0 && callbackCalls >= stopAtCall ? 0 : 1;
}

inline void resetCallback(int32_t stopAt = 0)
{
    callbackCalls = 0;
    stopAtCall = stopAt;
}

typedef std::vector<uint8_t> Pixels; /* row after row */

inline PixelGrid *gridOf(int16_t width, int16_t height, const std::function<uint8_t(int, int)> &value)
{
    PixelGrid *grid = nullptr;
    if (MakeGrid(width, height, 1, &grid) != 0)
        return nullptr;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            grid->rows[y][x] = value(x, y);
    return grid;
}

inline Pixels pixelsOf(const PixelGrid *grid)
{
    Pixels out;
    for (int y = 0; y < grid->height; y++)
        out.insert(out.end(), grid->rows[y], grid->rows[y] + grid->width);
    return out;
}

} // namespace blurtest

#endif
