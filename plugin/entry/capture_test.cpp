/*
 * The first run: where the shadow can fall, the mask bands, the shadow mask
 * (threshold, offset, blur) and the hand-over to the second run.
 */
#include <gtest/gtest.h>

#include "blur.h"
#include "capture.h"
#include "testing/entry_fixture.h"
#include "testing/test_host.h"

using ShadowCapture = EntryTest;

// Edge-by-edge equality of two rectangles, used for region, objectRect and the host's requests.
static bool Same(const FilterRect &a, const FilterRect &b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Flattens a grid row by row, taking width bytes from each row, so two grids compare by content
// alone.
static std::vector<uint8_t> GridBytes(const PixelGrid *grid)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < grid->height; y++)
        bytes.insert(bytes.end(), grid->rows[y], grid->rows[y] + grid->width);
    return bytes;
}

TEST_F(ShadowCapture, GeometryOfTheRegionTheShadowCanReach)
{
    struct Case {
        const char *what;
        FilterRect filter;
        int16_t x, y, blur;
        uint8_t floating;
        FilterPoint floatAt, whole;
        FilterRect region, objectRect;
    } cases[] = {
        {"inside", {10, 20, 40, 60}, 5, 5, 3, 0, {0, 0}, {0, 0}, {12, 22, 48, 68}, {-2, -2, 28, 38}},
        {"cut at the image edge", {2, 2, 6, 6}, 10, 1, 0, 0, {0, 0}, {0, 0}, {3, 12, 7, 14}, {-1, -10, 3, -6}},
        {"negative offsets", {2, 2, 6, 6}, -3, -4, 1, 0, {0, 0}, {0, 0}, {0, 0, 3, 4}, {2, 2, 6, 6}},
        {"floating", {0, 0, 4, 4}, 1, 2, 0, 1, {10, 20}, {30, 40}, {12, 21, 16, 25}, {-2, -1, 2, 3}},
        {"wholly outside", {2, 2, 6, 6}, 100, 0, 2, 0, {0, 0}, {0, 0}, {0, 0, 0, 0}, {2, 2, 6, 6}},
    };
    // Trace of the first case: shadow edges are filter ± blur + offset, so 10 - 3 + 5 = 12 and 60
    // + 3 + 5 = 68. objectRect is the filter moved by minus the region's corner, so 10 - 12 = -2
    // and 40 - 12 = 28. In the floating case the shadow also moves by floatCoord and is clipped to
    // wholeSize.
    for (const Case &c : cases) {
        TestHost host(14, 50, 1, 1, 0);
        // The default 14-wide image would clip this case; the wider image keeps the whole shadow
        // inside.
        if (c.what == std::string("inside"))
            host.record.imageSize = {50, 100};
        host.SelectRect(c.filter.top, c.filter.left, c.filter.bottom, c.filter.right);
        host.SetParams(c.x, c.y, c.blur, 100, 2);
        host.record.isFloating = c.floating;
        host.record.floatCoord = c.floatAt;
        host.record.wholeSize = c.whole;
        // ComputeShadowGeometry divides by bandRows, which must be positive, and no run sets it
        // here.
        ShadowStore.bandRows = 7;
        RunBlock block = {0, &host.record};
        ComputeShadowGeometry(&block);
        EXPECT_TRUE(Same(ShadowStore.region, c.region)) << c.what;
        EXPECT_TRUE(Same(ShadowStore.objectRect, c.objectRect)) << c.what;
    }
}

TEST_F(ShadowCapture, ProgressPlanCoversBothRunsAndTheBlurReportsUnscaled)
{
    {
        /* Filter 40 x 30 in a 100 x 50 image, offsets 5, blur 3: region
           46 x 36; first-run bands of 800 rows; second-run bands of 320. */
        TestHost host(100, 50, 1, 1, 0);
        host.SelectRect(10, 20, 40, 60);
        host.SetParams(5, 5, 3, 100, 2);
        ASSERT_EQ(host.Run(false), 0);
        // Plan: 30 / 800 + 2 = 2 mask steps, 36 + 46 = 82 blur steps and 36 / 800 + 2 = 2
        // composite steps, 86 in all.
        EXPECT_EQ(ShadowStore.progressTotal, (30 / 800 + 2) + (36 + 46) + (36 / 800 + 2));
        // A rectangular selection adds 30 / 800 = 0 for the mask, so all 82 steps of the first run
        // are blur callbacks.
        EXPECT_EQ(ShadowStore.progressDone, 82);
        ASSERT_EQ(host.progress.size(), 82u);
        for (int32_t i = 0; i < 82; i++)
            EXPECT_EQ(host.progress[i], std::make_pair(i + 1, 86));
        host.DropSelection();
        ASSERT_EQ(host.Run(true), 0);
        // The counter carries on into the second run, which starts at 83.
        EXPECT_EQ(host.progress.back(), std::make_pair(83, 86));
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(ShadowCapture, MaskComesInBandsOfThirtyRows)
{
    /* 32000 div 1040 = 30 rows a band: 30, 30, 30 and 10. */
    TestHost host(1040, 100, 1, 1, 0);
    std::vector<uint8_t> mask(1040 * 100, 200);
    host.SelectMask(mask);
    host.SetParams(0, 0, 0, 100, 2);
    ASSERT_EQ(host.Run(false), 0);
    // Four bands of 30, 30, 30 and 10 rows, each delivered through a continue call.
    EXPECT_EQ(host.continueCalls, 4);
    std::vector<FilterRect> expected = {{0, 0, 30, 1040}, {30, 0, 60, 1040}, {60, 0, 90, 1040}, {90, 0, 100, 1040}};
    ASSERT_EQ(host.maskRequests.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_TRUE(Same(host.maskRequests[i], expected[i])) << "band " << i;
    ASSERT_EQ(host.inRequests.size(), 4u);
    for (const FilterRect &in : host.inRequests)
        EXPECT_TRUE(Same(in, FilterRect{0, 0, 1, 1})) << "one pixel of image with each mask band";
    EXPECT_EQ(host.badRequests, 0);
}

TEST_F(ShadowCapture, ThresholdCastsFullShadowFrom128AndNothingBelow)
{
    /* A mask row of 127, 128, 255, 0, 1 in a 7 x 3 image; offsets (0, 0),
       no blur: the shadow lies exactly under the object, hard-edged. */
    TestHost host(7, 3, 1, 1, 0);
    std::vector<uint8_t> mask(7 * 3, 0);
    const uint8_t row[] = {127, 128, 255, 0, 1};
    memcpy(&mask[7 + 1], row, 5);
    host.SelectMask(mask);
    host.SetParams(0, 0, 0, 100, 2);
    ASSERT_EQ(host.Run(false), 0);
    ASSERT_NE(ShadowStore.shadowMask, nullptr);
    // With offsets 0 and no blur, the region equals the filter rectangle: row 1, columns 1 to 5.
    EXPECT_TRUE(Same(ShadowStore.region, FilterRect{1, 1, 2, 6}));
    EXPECT_EQ(GridBytes(ShadowStore.shadowMask), (std::vector<uint8_t>{0, 255, 255, 0, 0}));
    // objectMask keeps the raw mask values; only shadowMask is thresholded.
    EXPECT_EQ(GridBytes(ShadowStore.objectMask), (std::vector<uint8_t>{127, 128, 255, 0, 1}));
}

// Progress callback for the direct blurs below; it always answers go on.
static int16_t GoOn(void)
{
    return 1;
}

TEST_F(ShadowCapture, BlurSettingsUpTo25UseTheSmallBlurAndFromThe26thTheLarge)
{
    struct Case {
        int16_t blur;
        bool large;
    } cases[] = {{1, false}, {25, false}, {26, true}, {30, true}};
    for (const Case &c : cases) {
        // Resets module state so each case starts without masks left from the one before.
        ResetModule();
        TestHost host(90, 80, 1, 1, 0);
        host.SelectRect(30, 35, 50, 55);
        host.SetParams(3, -2, c.blur, 100, 2);
        ASSERT_EQ(host.Run(false), 0);

        /* The same thresholded, moved selection blurred directly. */
        PixelGrid *expected;
        FilterRect region = ShadowStore.region;
        ASSERT_EQ(MakeGrid((int16_t)(region.right - region.left), (int16_t)(region.bottom - region.top), 1, &expected), 0);
        for (int y = 30; y < 50; y++)
            for (int x = 35; x < 55; x++)
                expected->rows[y - 2 - region.top][x + 3 - region.left] = 255;
        Fixed16 radius = (c.blur + 1) * 65536;
        // Setting 25 must match SmallBlur and setting 26 LargeBlur; a wrong switch point would
        // give different bytes.
        ASSERT_EQ(c.large ? LargeBlur(expected, radius, GoOn) : SmallBlur(expected, radius, GoOn), 0);
        EXPECT_EQ(GridBytes(ShadowStore.shadowMask), GridBytes(expected)) << "blur " << c.blur;
        FreeGrid(expected);
    }
}

TEST_F(ShadowCapture, HandOverKeepsTheSettingsThenStartsTheServerAndAsksForTheRerun)
{
    struct Case {
        int server, rerun;
        int16_t result, state;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 1, 0, Composite, {"StartServer", "DropSelection", "RerunFilter 0"}},
        {1, 0, 0, Composite, {"StartServer", "DropSelection", "RerunFilter 0", "ShowAlert 17004"}},
        {0, 1, 1, Idle, {"StartServer", "ShowAlert 17005"}},
    };
    for (const Case &c : cases) {
        ResetModule();
        OtherSubsystems().startServerAnswer = c.server;
        OtherSubsystems().rerunAnswer = c.rerun;
        {
            TestHost host(10, 10, 1, 1, 0);
            host.SelectRect(2, 2, 5, 5);
            host.SetParams(1, 2, 3, 40, 1);
            EXPECT_EQ(host.Run(false), c.result);
            EXPECT_EQ(RunState, c.state);
            std::vector<std::string> calls;
            for (const std::string &call : OtherSubsystems().calls)
                if (call.rfind("IsHost", 0) && call.rfind("HasTransparencyMask", 0))
                    calls.push_back(call);
            // The server starts before the selection is dropped and the rerun is requested. A
            // failed rerun only adds an alert and still answers 0. A failed server start stops
            // before any request.
            EXPECT_EQ(calls, c.calls);
            const ShadowParams saved = {1, 2, 3, 40, 1};
            // The settings are kept before the server is started, so they are saved even when the
            // start fails.
            EXPECT_EQ(memcmp(&ShadowStore.savedParams, &saved, 10), 0);
            // The shadow mask survives only a successful hand-over; a failed one releases it.
            EXPECT_EQ(ShadowStore.shadowMask != nullptr, c.result == 0);
        }
        // A successful run leaves both masks in ShadowStore, so they are released here before the
        // leak check.
        ReleaseMasks();
        EXPECT_EQ(Leaked(), 0);
    }
}

TEST_F(ShadowCapture, StopDuringTheBlurReleasesBothMasks)
{
    {
        TestHost host(30, 30, 1, 1, 0);
        host.SelectRect(5, 5, 20, 20);
        host.SetParams(2, 2, 4, 100, 2);
        // The host answers stop after ten abort checks. The stop arrives during the blur, so both
        // masks go before any hand-over and the server is never started.
        host.abortAfter = 10;
        EXPECT_EQ(host.Run(false), 1);
        EXPECT_EQ(host.abortCalls, 11);
        EXPECT_EQ(RunState, Idle);
        EXPECT_EQ(ShadowStore.objectMask, nullptr);
        EXPECT_EQ(ShadowStore.shadowMask, nullptr);
        EXPECT_TRUE(OtherSubsystems().Calls("StartServer").empty());
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(ShadowCapture, ShadowWhollyOutsideTheImageChangesNothingAndIsNoMemoryError)
{
    {
        TestHost host(16, 16, 3, 3, 77);
        host.SelectRect(2, 2, 6, 6);
        // An x offset of 100 on a 16-wide image leaves the region empty. The run then hands over
        // with no shadow mask and shows no memory alert.
        host.SetParams(100, 0, 2, 100, 2);
        std::vector<uint8_t> before = host.image;
        EXPECT_EQ(host.Shadow(false), 0);
        EXPECT_TRUE(OtherSubsystems().Calls("ShowAlert").empty());
        EXPECT_EQ(host.image, before);
        EXPECT_EQ(host.badRequests, 0);
        EXPECT_EQ(RunState, Idle);
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(ShadowCapture, FirstRunWithoutStoredSettingsRunsOnZeroedOnes)
{
    {
        TestHost host(8, 8, 1, 1, 255);
        host.SelectRect(2, 2, 4, 4);
        // No stored settings at the start; the run must create them, zeroed.
        ASSERT_EQ(Handle(host.record.parameters), nullptr);
        std::vector<uint8_t> before = host.image;
        EXPECT_EQ(host.Shadow(false), 0);
        ASSERT_NE(Handle(host.record.parameters), nullptr);
        EXPECT_EQ(host.image, before) << "opacity 0 paints nothing";
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(ShadowCapture, WholeShadowsPixelForPixel)
{
    {
        /* RGB, rectangle, offsets (10, 1), no blur, black at 100 %: the
           shadow is cut at the right edge of a 14-pixel-wide image, and
           each shaded pixel of white keeps 1. */
        TestHost host(14, 10, 3, 3, 255);
        host.SelectRect(2, 2, 6, 6);
        host.SetParams(10, 1, 0, 100, 2);
        ASSERT_EQ(host.Shadow(false), 0);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 14; x++)
                for (int p = 0; p < 3; p++)
                    ASSERT_EQ(host.At(x, y, p), x >= 12 && y >= 3 && y < 7 ? 1 : 255) << x << "," << y;
        EXPECT_EQ(host.badRequests, 0);
    }
    {
        /* Grey, mask 127 128 255 0 1 moved one pixel right: the shadow of
           the 128 falls behind the 255 and is hidden, that of the 255 falls
           where the object is absent inside its rectangle, and keeps 2. */
        TestHost host(7, 3, 1, 1, 255);
        std::vector<uint8_t> mask(7 * 3, 0);
        const uint8_t row[] = {127, 128, 255, 0, 1};
        memcpy(&mask[7 + 1], row, 5);
        host.SelectMask(mask);
        host.SetParams(1, 0, 0, 100, 2);
        ASSERT_EQ(host.Shadow(false), 0);
        std::vector<uint8_t> expected(7 * 3, 255);
        // Row 1, column 4 is the only shaded pixel.
        expected[7 + 4] = 2;
        EXPECT_EQ(host.image, expected);
    }
    EXPECT_EQ(Leaked(), 0);
}
