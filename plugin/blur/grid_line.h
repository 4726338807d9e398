/*
 * One line of a PixelGrid as the blurs walk it: row `index`, or column
 * `index`. Rows are separate blocks, so a column is reached through the row
 * table, one row pointer per sample.
 */
#ifndef UMBRIX_GRID_LINE_H
#define UMBRIX_GRID_LINE_H

#include <stdint.h>

typedef struct GridLine {
    uint8_t **rows;
    int32_t index;
    int16_t isColumn;
} GridLine;

static inline uint8_t *cell(const GridLine *line, int32_t i)
{
    return line->isColumn ? &line->rows[i][line->index] : &line->rows[line->index][i];
}

#endif
