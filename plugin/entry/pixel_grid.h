/*
 * Pixel grids: the image buffer of the filter.
 *
 * A grid is a header, a table of row pointers and one separately allocated
 * row per line, all zero-filled blocks from AllocBlock. Rows are not
 * contiguous; code walks a grid row by row through `rows`. Pixel (x, y),
 * sample s is byte x * samples + s of row y. Every grid of the filter holds
 * one byte per pixel (samples 1), but the header keeps the count.
 *
 * A grid is all or nothing: MakeGrid either answers a grid with every row in
 * place or leaves no block behind.
 */
#ifndef UMBRIX_PIXEL_GRID_H
#define UMBRIX_PIXEL_GRID_H

#include <stdint.h>

typedef struct PixelGrid {
    int16_t width;   /* pixels per row */
    int16_t height;  /* rows */
    int16_t samples; /* bytes per pixel */
    uint8_t **rows;  /* `height` rows of width * samples bytes each */
} PixelGrid;

/*
 * Makes a zero-filled grid. Answers 0 with *out set, or -1 with *out null
 * when any block is refused; a grid without rows or columns cannot be made
 * (the zero-size block is refused) and answers -1 too. out must not be null.
 */
int16_t MakeGrid(int16_t width, int16_t height, int16_t samples, PixelGrid **out);

/* Releases every row, the row table and the header. grid must not be null. */
void FreeGrid(PixelGrid *grid);

#endif
