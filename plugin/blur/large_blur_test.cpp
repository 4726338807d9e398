#include "blur.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "blur_test_grid.h"

using namespace blurtest;

namespace {

TEST(LargeBlur, CircularKernelWorkedExample)
{
    std::vector<Fixed16> w(128);
    BuildCircularKernel(w.data(), 27 * 65536, 128);
    const Fixed16 head[] = {2738, 2723, 2678, 2606, 2507, 2387};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(w[i], head[i]) << i;
    int32_t sum = 0;
    for (int i = 0; i < 128; i++)
        sum += w[i];
    EXPECT_EQ(sum, 65480);
    EXPECT_EQ(w[64], 0) << "the far weights of 2 normalise to nothing";
    EXPECT_EQ(w[1], w[127]);
}

TEST(LargeBlur, UniformAreaLosesTwoLevelsOnShortLines)
{
    for (int setting = 26; setting <= 100; setting++) {
        PixelGrid *grid = gridOf(120, 110, [](int, int) { return 255; });
        resetCallback();
        ASSERT_EQ(LargeBlur(grid, (setting + 1) * 65536, countingCallback), blurDone);
        EXPECT_EQ(callbackCalls, 230);
        EXPECT_EQ(pixelsOf(grid), Pixels(120 * 110, 253)) << "setting " << setting;
        FreeGrid(grid);
    }
    const uint8_t levels[][2] = {{128, 126}, {2, 0}, {3, 1}, {1, 0}, {0, 0}};
    for (int setting : {26, 60, 100}) {
        for (const auto &level : levels) {
            PixelGrid *grid = gridOf(90, 80, [&](int, int) { return level[0]; });
            ASSERT_EQ(LargeBlur(grid, (setting + 1) * 65536, countingCallback), blurDone);
            EXPECT_EQ(pixelsOf(grid), Pixels(90 * 80, level[1])) << "level " << (int)level[0] << " setting " << setting;
            FreeGrid(grid);
        }
    }
}

/* On long circles the normalisation also counts thousands of far weights of
 * 2 that then vanish, so a uniform level keeps less of itself. */
TEST(LargeBlur, UniformAreaOnLongLinesKeepsSlightlyLess)
{
    PixelGrid *grid = gridOf(2000, 30, [](int, int) { return 255; });
    resetCallback();
    ASSERT_EQ(LargeBlur(grid, 27 * 65536, countingCallback), blurDone);
    for (uint8_t v : pixelsOf(grid))
        ASSERT_TRUE(v == 252 || v == 251) << (int)v;
    FreeGrid(grid);
}

TEST(LargeBlur, WorkedGrids)
{
    /* a hard vertical edge in 100 by 40 at setting 30 */
    PixelGrid *grid = gridOf(100, 40, [](int x, int) { return x < 50 ? 0 : 255; });
    resetCallback();
    ASSERT_EQ(LargeBlur(grid, 31 * 65536, countingCallback), blurDone);
    const uint8_t edge[] = {77, 85, 94, 103, 112, 121, 130, 140, 149, 158, 166, 175};
    for (int y = 0; y < 40; y++) {
        EXPECT_EQ(grid->rows[y][0], 0) << y;
        EXPECT_EQ(grid->rows[y][99], 253) << y;
        for (int x = 44; x <= 55; x++)
            EXPECT_EQ(grid->rows[y][x], edge[x - 44]) << x << "," << y;
    }
    FreeGrid(grid);

    /* one full pixel in 64 by 64 spreads below one step everywhere */
    grid = gridOf(64, 64, [](int x, int y) { return x == 32 && y == 32 ? 255 : 0; });
    ASSERT_EQ(LargeBlur(grid, 27 * 65536, countingCallback), blurDone);
    EXPECT_EQ(pixelsOf(grid), Pixels(64 * 64, 0));
    FreeGrid(grid);
}

/* The block sizes tell the circle lengths: 4N bytes each. */
std::vector<size_t> requested;
void *recordingAllocate(size_t bytes)
{
    requested.push_back(bytes);
    return calloc(1, bytes);
}
const BlockSystem recording = {recordingAllocate, free};

std::vector<size_t> blurBlocks(int16_t width, int16_t height, int setting)
{
    PixelGrid *grid = gridOf(width, height, [](int x, int y) { return (x * 7 + y * 3) & 255; });
    requested.clear();
    SetBlockSystem(&recording);
    resetCallback();
    int16_t status = LargeBlur(grid, (setting + 1) * 65536, countingCallback);
    SetBlockSystem(nullptr);
    FreeGrid(grid);
    EXPECT_EQ(status, blurDone);
    return requested;
}

TEST(LargeBlur, CircleIsThePowerOfTwoAboveTheLineAndItsMargins)
{
    typedef std::vector<size_t> Sizes;
    /* rows 100 + 62 -> 256, columns 40 + 62 -> 128 */
    EXPECT_EQ(blurBlocks(100, 40, 30), (Sizes{1024, 1024, 512, 512}));
    /* 74 + 2 * 27 is exactly 128, which takes the next power */
    EXPECT_EQ(blurBlocks(74, 30, 26), (Sizes{1024, 1024, 512, 512}));
    /* lines of 16384 and more: segment circles of at least 4 margins of
     * 2(n + 1), and a carry of one margin */
    EXPECT_EQ(blurBlocks(16330, 27, 26), (Sizes{1024, 1024, 56, 512, 512}));
    EXPECT_EQ(blurBlocks(16329, 27, 26), (Sizes{65536, 65536, 512, 512}));
}

/*
 * Refusals: in the row pass (blocks 1, 2) the grid is unchanged; in the
 * column pass (3, 4) it is blurred along its rows only, which is also what a
 * stop at the first column leaves. Nothing leaks on any path.
 */
TEST(LargeBlur, RefusalsAndStopsReleaseEverything)
{
    const int16_t W = 45, H = 33;
    std::mt19937 random(4);
    const Pixels original = pixelsOf(gridOf(W, H, [&](int, int) { return (uint8_t)random(); }));
    auto fresh = [&]() { return gridOf(W, H, [&](int x, int y) { return original[y * W + x]; }); };
    const int32_t base = LiveBlockCount();

    PixelGrid *grid = fresh();
    resetCallback(H + 1);
    ASSERT_EQ(LargeBlur(grid, 31 * 65536, countingCallback), blurStopped);
    const Pixels rowsOnly = pixelsOf(grid);
    EXPECT_NE(rowsOnly, original);
    FreeGrid(grid);

    for (int32_t n = 1; n <= 4; n++) {
        grid = fresh();
        FailBlockAt(n);
        resetCallback();
        EXPECT_EQ(LargeBlur(grid, 31 * 65536, countingCallback), blurNoMemory) << "refusing block " << n;
        EXPECT_EQ(BlockFaultPending(), 0);
        EXPECT_EQ(callbackCalls, n <= 2 ? 0 : H);
        EXPECT_EQ(pixelsOf(grid), n <= 2 ? original : rowsOnly) << "refusing block " << n;
        FreeGrid(grid);
        EXPECT_EQ(LiveBlockCount(), base);
    }

    for (int32_t k : {1, W + H}) {
        grid = fresh();
        resetCallback(k);
        EXPECT_EQ(LargeBlur(grid, 31 * 65536, countingCallback), blurStopped);
        EXPECT_EQ(callbackCalls, k);
        if (k == 1) {
            EXPECT_EQ(pixelsOf(grid), original);
        }
        FreeGrid(grid);
        EXPECT_EQ(LiveBlockCount(), base);
    }
}

/*
 * The row pass of a line, as a plain linear convolution of the widened line
 * (mirrored n samples at each end, the first sample beyond) with the
 * normalised kernel of an N circle, in exact integers. The transform rounds,
 * so on short circles results may differ by a step, rarely more.
 */
Pixels referenceRow(const uint8_t *p, int L, int n, Fixed16 r, int N)
{
    std::vector<Fixed16> w(N);
    BuildCircularKernel(w.data(), r, N);
    int reach = N / 2;
    while (reach > 0 && w[reach] == 0)
        reach--;
    auto widened = [&](int q) -> int64_t {
        if (q < -n || q >= L + n)
            return p[0];
        return p[q < 0 ? -q - 1 : q >= L ? 2 * L - 1 - q : q];
    };
    Pixels out(L);
    for (int x = 0; x < L; x++) {
        int64_t acc = 0;
        for (int d = -reach; d <= reach; d++)
            acc += w[std::abs(d)] * widened(x + d) * 256;
        int64_t v = std::clamp<int64_t>(acc >> 16, 0, 65280);
        out[x] = (uint8_t)(v >> 8);
    }
    return out;
}

/* Soft and hard edges and a ramp everywhere, seams of segments included. */
uint8_t longLinePattern(int x, int y)
{
    int band = (x + 37 * y) % 1500;
    if (band < 300)
        return 255;
    if (band < 700)
        return (uint8_t)((band - 300) * 255 / 400);
    return band < 900 ? 30 : 0;
}

/* Rows of 20000 at setting 26 and of 32767 at setting 100 go in segment
 * circles of 256 and 1024: the Gaussian within a step everywhere, seams
 * included, like a short line's. */
TEST(LargeBlur, LinesPastTheLongestCircleBlurLikeShortLines)
{
    struct Long {
        int16_t width, height, setting, circle, rowsChecked;
    };
    const Long lines[] = {{20000, 27, 26, 256, 27}, {32767, 101, 100, 1024, 3}};
    for (const Long &l : lines) {
        const int n = l.setting + 1;
        PixelGrid *grid = gridOf(l.width, l.height, longLinePattern);
        const Pixels original = pixelsOf(grid);
        resetCallback(l.height + 1); /* the row pass alone */
        ASSERT_EQ(LargeBlur(grid, n * 65536, countingCallback), blurStopped);
        int worst = 0;
        for (int k = 0; k < l.rowsChecked; k++) {
            int y = k * (l.height / l.rowsChecked);
            Pixels want = referenceRow(&original[y * l.width], l.width, n, n * 65536, l.circle);
            for (int x = 0; x < l.width; x++)
                worst = std::max(worst, std::abs(grid->rows[y][x] - want[x]));
        }
        EXPECT_LE(worst, 1) << l.width << " wide";
        FreeGrid(grid);
    }

    /* a uniform level keeps what it keeps on a short line of the same circle */
    uint8_t level[2];
    for (int i = 0; i < 2; i++) {
        PixelGrid *grid = gridOf(i == 0 ? 200 : 20000, 27, [](int, int) { return 255; });
        resetCallback(28);
        LargeBlur(grid, 27 * 65536, countingCallback);
        level[i] = grid->rows[0][0];
        for (int y = 0; y < 27; y++)
            for (int x = 0; x < grid->width; x++)
                ASSERT_EQ(grid->rows[y][x], level[i]) << x << "," << y;
        FreeGrid(grid);
    }
    EXPECT_EQ(level[1], level[0]);

    PixelGrid *grid = gridOf(20000, 30, [](int, int) { return 255; });
    resetCallback();
    ASSERT_EQ(LargeBlur(grid, 27 * 65536, countingCallback), blurDone);
    EXPECT_EQ(pixelsOf(grid), Pixels(20000 * 30, 253));
    FreeGrid(grid);
}

/* Thin grids bring n down to 1, 2 or 3 and the segment circles to 16 to 32
 * samples, with a short last segment; the widest lines take three. */
TEST(LargeBlur, ThinLongGridsKeepTheUniformLevel)
{
    const int16_t sides[][2] = {{20000, 1}, {1, 20000}, {16383, 1}, {32767, 2}, {3, 30000}};
    const int32_t base = LiveBlockCount();
    for (const auto &side : sides) {
        for (int setting : {26, 100}) {
            PixelGrid *grid = gridOf(side[0], side[1], [](int, int) { return 255; });
            resetCallback();
            EXPECT_EQ(LargeBlur(grid, (setting + 1) * 65536, countingCallback), blurDone);
            EXPECT_EQ(pixelsOf(grid), Pixels(side[0] * side[1], 253)) << side[0] << "x" << side[1];
            FreeGrid(grid);
            EXPECT_EQ(LiveBlockCount(), base);
        }
    }
}

TEST(LargeBlur, LongLinesReleaseEverythingOnEveryPath)
{
    const int32_t base = LiveBlockCount();
    /* long rows: kernel, line, carry */
    for (int32_t n = 1; n <= 3; n++) {
        PixelGrid *grid = gridOf(20000, 28, longLinePattern);
        const Pixels original = pixelsOf(grid);
        FailBlockAt(n);
        resetCallback();
        EXPECT_EQ(LargeBlur(grid, 27 * 65536, countingCallback), blurNoMemory);
        EXPECT_EQ(pixelsOf(grid), original);
        FreeGrid(grid);
        EXPECT_EQ(LiveBlockCount(), base);
    }
    /* long columns, whole run and a refused carry in the column pass */
    PixelGrid *done = gridOf(28, 20000, [](int x, int y) { return longLinePattern(y, x); });
    resetCallback();
    EXPECT_EQ(LargeBlur(done, 101 * 65536, countingCallback), blurDone);
    EXPECT_EQ(callbackCalls, 20028);
    PixelGrid *refused = gridOf(28, 20000, [](int x, int y) { return longLinePattern(y, x); });
    FailBlockAt(5);
    EXPECT_EQ(LargeBlur(refused, 101 * 65536, countingCallback), blurNoMemory);
    PixelGrid *stopped = gridOf(28, 20000, [](int x, int y) { return longLinePattern(y, x); });
    resetCallback(20001);
    EXPECT_EQ(LargeBlur(stopped, 101 * 65536, countingCallback), blurStopped);
    EXPECT_EQ(pixelsOf(refused), pixelsOf(stopped)) << "rows only";
    EXPECT_NE(pixelsOf(done), pixelsOf(stopped));
    FreeGrid(done);
    FreeGrid(refused);
    FreeGrid(stopped);
    EXPECT_EQ(LiveBlockCount(), base);
}

} // namespace
