/*
 * Reading device-independent bitmaps: a BITMAPINFO (the 40-byte header or
 * the 12-byte core header), its colour table and its pixel rows.
 *
 * Rows are stored bottom-up (the first row in memory is the bottom row of
 * the picture) unless the height is negative; each row is padded to a
 * multiple of 4 bytes. Only uncompressed pictures (BI_RGB) of 1, 4, 8, 16,
 * 24 and 32 bits per pixel are read.
 */
#pragma once

#include <cstddef>

#include "gdi/gdi_objects.h"

namespace platform::gdi {

struct DibLayout {
    int width = 0;
    int height = 0;      // always positive
    bool topDown = false;
    int bitCount = 0;
    int stride = 0;      // bytes per row
    int headerSize = 0;  // biSize
    int colorCount = 0;  // entries in the colour table
    int tableBytes = 0;  // size of the colour table
    std::vector<Pixel> colors;

    // The memory row that holds picture row y (0 is the top).
    int MemoryRow(int y) const { return topDown ? y : height - 1 - y; }
    // A pixel of a row in memory.
    Pixel At(const BYTE* row, int x) const;
};

// Reads the header and colour table; colours given as DIB_PAL_COLORS
// indexes go through the DC's palette. `available` bounds the bytes that may
// be read from `info` (0 for no bound known). False when the picture cannot
// be read.
bool ReadDibLayout(const BITMAPINFO* info, UINT colorUse, const DCObject* dc, size_t available, DibLayout* out);

}  // namespace platform::gdi
