/*
 * Pixel grids (see pixel_grid.h). Sizes are worked out in 32 bits: a row of
 * 32767 pixels of a few samples, or a table of 32767 pointers, fits easily,
 * and AllocBlock refuses the zero or negative sizes that negative sides give.
 */
#include "pixel_grid.h"

#include <stddef.h>

#include "block_memory.h"

int16_t MakeGrid(int16_t width, int16_t height, int16_t samples, PixelGrid **out)
{
    PixelGrid *grid;
    int32_t rowBytes;
    int32_t y;

    *out = NULL;
    rowBytes = (int32_t)width * (int32_t)samples;
    if (width < 0 || samples < 0)
        rowBytes = 0; /* two negatives would multiply into a plausible size */

    grid = (PixelGrid *)AllocBlock((int32_t)sizeof(PixelGrid));
    if (grid == NULL)
        return -1;
    grid->width = width;
    grid->height = height;
    grid->samples = samples;
    grid->rows = (uint8_t **)AllocBlock((int32_t)height * (int32_t)sizeof(uint8_t *));
    if (grid->rows == NULL) {
        FreeBlock(grid);
        return -1;
    }
    for (y = 0; y < height; y++) {
        grid->rows[y] = (uint8_t *)AllocBlock(rowBytes);
        if (grid->rows[y] == NULL) {
            while (y > 0)
                FreeBlock(grid->rows[--y]);
            FreeBlock(grid->rows);
            FreeBlock(grid);
            return -1;
        }
    }
    *out = grid;
    return 0;
}

void FreeGrid(PixelGrid *grid)
{
    int32_t y;

    for (y = 0; y < grid->height; y++)
        FreeBlock(grid->rows[y]);
    FreeBlock(grid->rows);
    grid->rows = NULL;
    FreeBlock(grid);
}
