/*
 * Checks MakeGrid and FreeGrid by the live block count of block_memory: a made grid is a header, a
 * row table and one zero-filled row per line, and any refused side or refused allocation leaves
 * the count where it began.
 */
#include "pixel_grid.h"

#include <gtest/gtest.h>

#include "block_memory.h"

namespace {

TEST(PixelGrid, MakesZeroFilledRowsOfWidthTimesSamples)
{
    int32_t base = LiveBlockCount();
    PixelGrid *grid = nullptr;
    ASSERT_EQ(MakeGrid(7, 5, 3, &grid), 0);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->width, 7);
    EXPECT_EQ(grid->height, 5);
    EXPECT_EQ(grid->samples, 3);
    EXPECT_EQ(LiveBlockCount(), base + 2 + 5); /* header, row table, rows */
    for (int y = 0; y < 5; y++) {
        // 21 bytes per row: width 7 times samples 3.
        for (int i = 0; i < 21; i++)
            ASSERT_EQ(grid->rows[y][i], 0);
        grid->rows[y][20] = 255; /* the last byte of each row is its own */
    }
    FreeGrid(grid);
    EXPECT_EQ(LiveBlockCount(), base);
}

TEST(PixelGrid, EmptyOrNegativeSidesCannotBeMade)
{
    // In {-2, 5, -1} width times samples is a plausible 2, so only the sign check in MakeGrid
    // refuses it.
    const int16_t sides[][3] = {{0, 5, 1}, {5, 0, 1}, {5, 5, 0}, {-3, 5, 1}, {5, -3, 1}, {-2, 5, -1}};
    int32_t base = LiveBlockCount();
    for (const auto &side : sides) {
        PixelGrid *grid = (PixelGrid *)&base; /* must be cleared */
        EXPECT_EQ(MakeGrid(side[0], side[1], side[2], &grid), -1) << side[0] << "x" << side[1];
        EXPECT_EQ(grid, nullptr);
        EXPECT_EQ(LiveBlockCount(), base);
    }
}

/* Header, row table and every row, the last one included: each failure
 * leaves nothing behind. */
TEST(PixelGrid, FailedAllocationLeavesNoBlock)
{
    const int16_t height = 4;
    int32_t base = LiveBlockCount();
    // Allocation 1 is the header, 2 the row table and 3 to 6 the four rows, so every failure point
    // is tried once.
    for (int32_t n = 1; n <= height + 2; n++) {
        PixelGrid *grid = (PixelGrid *)&base;
        FailBlockAt(n);
        EXPECT_EQ(MakeGrid(9, height, 1, &grid), -1) << "failing allocation " << n;
        EXPECT_EQ(BlockFaultPending(), 0);
        EXPECT_EQ(grid, nullptr);
        EXPECT_EQ(LiveBlockCount(), base) << "failing allocation " << n;
    }
    PixelGrid *grid = nullptr;
    // Seven lies past the six blocks this grid needs, so this grid is made.
    FailBlockAt(height + 3);
    EXPECT_EQ(MakeGrid(9, height, 1, &grid), 0);
    FailBlockAt(0);
    FreeGrid(grid);
    EXPECT_EQ(LiveBlockCount(), base);
}

} // namespace
