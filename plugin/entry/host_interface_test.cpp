/* Handles, rectangles and the scaled progress report. */
#include <gtest/gtest.h>

#include <string.h>

#include "block_memory.h"
#include "host_interface.h"
#include "run_state.h"

static bool Same(const FilterRect &a, const FilterRect &b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(MakeHandle, IsATaggedMasterRecordOfZeroedData)
{
    // Counts the live blocks before the call, so the check holds whatever other tests have left
    // allocated.
    int32_t before = LiveBlockCount();
    Handle handle = MakeHandle(10);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(memcmp(handle->tag, "OTOF", 4), 0);
    static const uint8_t zeros[10] = {};
    EXPECT_EQ(memcmp(handle->data, zeros, 10), 0);
    FreeHandle(handle);
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST(MakeHandle, EitherRefusedBlockLeavesNothing)
{
    int32_t before = LiveBlockCount();
    for (int n = 1; n <= 2; n++) {
        // MakeHandle asks for the master record first and the data second, so n = 1 and n = 2
        // refuse one each, and both must leave nothing allocated.
        FailBlockAt(n);
        EXPECT_EQ(MakeHandle(10), nullptr) << "failing block " << n;
        EXPECT_EQ(LiveBlockCount(), before);
    }
    // Zero bytes are refused like a failed block.
    EXPECT_EQ(MakeHandle(0), nullptr);
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST(Rectangles, SetTakesLeftTopRightBottom)
{
    FilterRect r;
    SetRectangle(&r, 1, 2, 3, 4);
    EXPECT_TRUE(Same(r, FilterRect{2, 1, 4, 3}));
    OffsetRectangle(&r, 10, -5);
    // Moves right by 10 and up by 5: top 2 - 5 = -3, left 1 + 10 = 11, bottom 4 - 5 = -1, right 3
    // + 10 = 13.
    EXPECT_TRUE(Same(r, FilterRect{-3, 11, -1, 13}));
}

TEST(Rectangles, Intersection)
{
    struct Case {
        FilterRect a, b, out;
        int16_t answer;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, 1},
        {{-3, -4, 8, 9}, {0, 0, 6, 20}, {0, 0, 6, 9}, 1},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}, 0}, /* touch at an edge */
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, 0},
        {{5, 5, 6, 6}, {20, 20, 30, 30}, {0, 0, 0, 0}, 0},
    };
    for (const Case &c : cases) {
        // Filled with 9s, so an empty answer has to overwrite the rectangle with zeros to pass.
        FilterRect out = {9, 9, 9, 9};
        EXPECT_EQ(IntersectRectangles(&c.a, &c.b, &out), c.answer);
        EXPECT_TRUE(Same(out, c.out)) << out.top << "," << out.left << "," << out.bottom << "," << out.right;
    }
    FilterRect a = {0, 0, 10, 10}, b = {2, 3, 4, 5};
    EXPECT_EQ(IntersectRectangles(&a, &b, &a), 1); /* out may be an input */
    EXPECT_TRUE(Same(a, b));
}

static std::vector<std::pair<int32_t, int32_t>> reported;
static void Progress(int32_t done, int32_t total)
{
    reported.push_back({done, total});
}

TEST(ReportProgress, ScalesToSixteenBitsAndNeverShowsDoneAboveTotal)
{
    struct Case {
        int32_t done, total, shownDone, shownTotal;
    } cases[] = {
        {70000, 65534, 23333, 23333},
        {5, 3, 5, 5},
        {3, 5, 3, 5},
        {32767, 32767, 32767, 32767},
        {100, 32768, 50, 16384},
        {0, 100000, 0, 25000},
    };
    FilterRecord record{};
    record.progressProc = Progress;
    // Only the filterRecord member is read by ReportProgress.
    RunBlock block = {0, &record};
    for (const Case &c : cases) {
        reported.clear();
        ReportProgress(&block, c.done, c.total);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].first, c.shownDone) << c.done << "/" << c.total;
        EXPECT_EQ(reported[0].second, c.shownTotal) << c.done << "/" << c.total;
    }
}
