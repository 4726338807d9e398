/*
 * Checks SmallBlur against worked kernel weights, against a direct two-pass convolution written
 * out here, on uniform and hand-worked grids, and when a working block is refused or the progress
 * callback stops it. The tests share the callback counters that resetCallback resets before each
 * blur, and countingCallback counts every call. The reference and the blur must agree byte for
 * byte. So the reference mirrors edges, truncates each line's results and runs rows before
 * columns.
 */
#include "blur.h"

#include <gtest/gtest.h>

#include <random>

#include "blur_test_grid.h"

using namespace blurtest;

namespace {

TEST(SmallBlur, TapKernelWorkedExamples)
{
    Fixed16 w[26];
    // With radius 2 and two taps, the centre weight plus twice the side weight is 37756 + 2 ×
    // 13889 = 65534. That is two short of 1.0 in Fixed16, which is why uniform areas lose levels
    // below.
    ASSERT_EQ(BuildTapKernel(w, 2 * 65536, 2), 2);
    EXPECT_EQ(w[0], 37756);
    EXPECT_EQ(w[1], 13889);

    // For 26 taps only the first five weights are pinned. The symmetric sum w[0] + 2 × (w[1] …
    // w[25]) must come to 65503, which is 33 below 1.0.
    ASSERT_EQ(BuildTapKernel(w, 26 * 65536, 26), 26);
    const Fixed16 head[] = {2859, 2842, 2792, 2710, 2600};
    for (int d = 0; d < 5; d++)
        EXPECT_EQ(w[d], head[d]) << d;
    int32_t sum = w[0];
    for (int d = 1; d < 26; d++)
        sum += 2 * w[d];
    EXPECT_EQ(sum, 65503);
}

/* The obvious convolution, straight from the definition: mirror every
 * out-of-line tap, truncate each line's results, rows then columns; only the
 * first `lines` lines when that is given. */
Pixels referenceSmallBlur(const Pixels &in, int W, int H, Fixed16 r, int lines = -1)
{
    // The tap count is capped by both sides of the grid. A 3 × 50 grid at radius 11 gets n = 3,
    // and the radius drops to 3.0, so the kernel is built for the taps it can use.
    int n = std::min({r >> 16, W, H});
    if ((r >> 16) > n)
        r = n * 65536;
    std::vector<Fixed16> w(n);
    BuildTapKernel(w.data(), r, (int16_t)n);
    // Reflects an index across the edge without repeating the edge pixel: with L = 3, -1 maps to
    // 0, -2 to 1, 3 to 2 and 4 to 1.
    auto mirror = [](int i, int L) { return i < 0 ? -i - 1 : i >= L ? 2 * L - 1 - i : i; };
    Pixels p = in;
    for (int pass = 0; pass < 2; pass++) {
        int L = pass == 0 ? W : H, count = pass == 0 ? H : W;
        // lines counts down across both passes, rows first. Starting at -1 it never reaches 0, so
        // every line is blurred. A value of k stops after k lines, matching a blur stopped at
        // callback call k + 1.
        for (int k = 0; k < count && lines != 0; k++, lines--) {
            auto at = [&](int i) -> uint8_t & { return pass == 0 ? p[k * W + i] : p[i * W + k]; };
            // Results go to a separate buffer so every tap reads the line's unblurred values; they
            // are written back truncated only after the whole line is done.
            std::vector<int64_t> out(L);
            for (int x = 0; x < L; x++) {
                int64_t acc = 0;
                for (int d = -(n - 1); d <= n - 1; d++)
                    acc += (int64_t)at(mirror(x + d, L)) * w[std::abs(d)];
                out[x] = acc >> 16;
            }
            for (int x = 0; x < L; x++)
                at(x) = (uint8_t)out[x];
        }
    }
    return p;
}

TEST(SmallBlur, MatchesTheDirectConvolutionOnRandomGrids)
{
    struct Shape {
        int16_t width, height, setting;
    };
    // The shapes cover settings 1 to 25 and grids narrower or shorter than the kernel (5 × 70 at
    // setting 25 clamps n to 5). They also include a single column, where n = 1.
    const Shape shapes[] = {{40, 30, 1}, {37, 41, 3}, {64, 9, 10}, {5, 70, 25}, {60, 60, 25}, {1, 17, 7}};
    std::mt19937 random(1216); /* replay a single case by its seed and index */
    for (const Shape &s : shapes) {
        PixelGrid *grid = gridOf(s.width, s.height, [&](int, int) { return (uint8_t)random(); });
        ASSERT_NE(grid, nullptr);
        Pixels want = referenceSmallBlur(pixelsOf(grid), s.width, s.height, (s.setting + 1) * 65536);
        resetCallback();
        EXPECT_EQ(SmallBlur(grid, (s.setting + 1) * 65536, countingCallback), blurDone);
        // A W × H grid has H rows and W columns, so 40 × 30 gives 70 callback calls.
        EXPECT_EQ(callbackCalls, s.width + s.height) << "one call before each line";
        EXPECT_EQ(pixelsOf(grid), want) << s.width << "x" << s.height << " at " << s.setting;
        FreeGrid(grid);
    }
}

struct Uniform {
    uint8_t level, want;
};

TEST(SmallBlur, UniformAreaLosesTwoLevels)
{
    // Trace for setting 1: 255 × 65534 >> 16 = 254 after the rows, then 254 × 65534 >> 16 = 253
    // after the columns. A level of 1 already falls to 0 in the first pass.
    const Uniform levels[] = {{255, 253}, {128, 126}, {2, 0}, {3, 1}, {1, 0}, {0, 0}};
    for (int setting = 1; setting <= 25; setting++) {
        for (const Uniform &u : levels) {
            PixelGrid *grid = gridOf(30, 28, [&](int, int) { return u.level; });
            resetCallback();
            ASSERT_EQ(SmallBlur(grid, (setting + 1) * 65536, countingCallback), blurDone);
            EXPECT_EQ(pixelsOf(grid), Pixels(30 * 28, u.want)) << "level " << (int)u.level << " setting " << setting;
            FreeGrid(grid);
        }
    }
}

TEST(SmallBlur, WorkedGrids)
{
    /* 3 wide, 50 high, columns 0 255 0, setting 10: n falls to 3 */
    PixelGrid *grid = gridOf(3, 50, [](int x, int) { return x == 1 ? 255 : 0; });
    resetCallback();
    ASSERT_EQ(SmallBlur(grid, 11 * 65536, countingCallback), blurDone);
    for (int y = 0; y < 50; y++) {
        EXPECT_EQ(grid->rows[y][0], 77) << y;
        EXPECT_EQ(grid->rows[y][1], 96) << y;
        EXPECT_EQ(grid->rows[y][2], 77) << y;
    }
    FreeGrid(grid);

    /* 40 by 40, first column 255, setting 3 */
    grid = gridOf(40, 40, [](int x, int) { return x == 0 ? 255 : 0; });
    ASSERT_EQ(SmallBlur(grid, 4 * 65536, countingCallback), blurDone);
    // Only the first seven columns are pinned. Every row must match them, since the input varies
    // only with x.
    const uint8_t row[] = {128, 82, 33, 6, 0, 0, 0};
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 7; x++)
            EXPECT_EQ(grid->rows[y][x], row[x]) << x << "," << y;
    FreeGrid(grid);

    /* 1 pixel high: n = 1, a single weight of 1.0, a copy */
    grid = gridOf(9, 1, [](int x, int) { return x * 29; });
    Pixels before = pixelsOf(grid);
    ASSERT_EQ(SmallBlur(grid, 11 * 65536, countingCallback), blurDone);
    EXPECT_EQ(pixelsOf(grid), before);
    FreeGrid(grid);
}

/* Refused blocks (kernel, row line, column line) leave the grid unchanged;
 * a stop leaves the lines done before it. Nothing leaks either way. */
TEST(SmallBlur, RefusalsAndStopsReleaseEverything)
{
    const int16_t W = 23, H = 19;
    const Fixed16 r = 6 * 65536;
    std::mt19937 random(99);
    PixelGrid *grid = gridOf(W, H, [&](int, int) { return (uint8_t)random(); });
    const Pixels original = pixelsOf(grid);
    const int32_t base = LiveBlockCount();

    // Each of the blur's first three allocations is refused in turn. No callback call is made in
    // any case, so all three are taken before the first line is blurred.
    for (int32_t n = 1; n <= 3; n++) {
        FailBlockAt(n);
        resetCallback();
        EXPECT_EQ(SmallBlur(grid, r, countingCallback), blurNoMemory) << "refusing block " << n;
        EXPECT_EQ(BlockFaultPending(), 0);
        EXPECT_EQ(callbackCalls, 0);
        EXPECT_EQ(LiveBlockCount(), base);
        EXPECT_EQ(pixelsOf(grid), original);
    }

    // Stop points: before the first row (1), before the second row (2), before the last row (H),
    // before the first column (H + 1), inside the column pass (H + 7) and before the last column
    // (H + W).
    for (int32_t k : {1, 2, H + 0, H + 1, H + 7, H + W}) {
        PixelGrid *copy = gridOf(W, H, [&](int x, int y) { return original[y * W + x]; });
        resetCallback(k);
        EXPECT_EQ(SmallBlur(copy, r, countingCallback), blurStopped);
        EXPECT_EQ(callbackCalls, k);
        // Each grid of H rows counts as H + 2 live blocks, as the check after freeing the original
        // shows. A stopped blur must have released all of its own blocks.
        EXPECT_EQ(LiveBlockCount(), base + 2 + H) << "only the new grid is live";
        EXPECT_EQ(pixelsOf(copy), referenceSmallBlur(original, W, H, r, k - 1)) << "stopped at call " << k;
        FreeGrid(copy);
    }
    FreeGrid(grid);
    EXPECT_EQ(LiveBlockCount(), base - 2 - H);
}

} // namespace
