/*
 * The second run: the blend's exact numbers, the shadow colour of each
 * image mode, the bands asked of the host, and the end of the operation.
 * Most tests keep a shadow by hand, as a first run would have left it, and
 * let the test host make the second run.
 */
#include <gtest/gtest.h>

#include "composite.h"
#include "testing/entry_fixture.h"
#include "testing/test_host.h"

using ShadowComposite = EntryTest;

// Compares all four edges, since FilterRect has no equality operator of its own.
static bool Same(const FilterRect &a, const FilterRect &b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

static PixelGrid *Grid(int16_t width, int16_t height, std::vector<uint8_t> bytes)
{
    PixelGrid *grid;
    // MakeGrid answers 0 on success; a refusal fails the test here instead of crashing on a null
    // grid below.
    EXPECT_EQ(MakeGrid(width, height, 1, &grid), 0);
    // Copies row by row through rows[y], the same per-row access CompositeBand uses, so `bytes` is
    // read as height rows of width bytes.
    for (int y = 0; y < height; y++)
        memcpy(grid->rows[y], &bytes[(size_t)y * width], (size_t)width);
    return grid;
}

/* What a first run leaves: the masks, where they lie, and its settings. */
static void KeepShadow(FilterRect region, std::vector<uint8_t> shadow, FilterRect objectRect,
                       std::vector<uint8_t> object, ShadowParams params)
{
    // Sets the state a first run ends in, so the next run the test host makes is the composite.
    RunState = Composite;
    ShadowStore.region = region;
    ShadowStore.objectRect = objectRect;
    // The shadow grid is the size of the region, because CompositeBand indexes it by row and
    // column relative to region.top and region.left.
    ShadowStore.shadowMask = Grid((int16_t)(region.right - region.left), (int16_t)(region.bottom - region.top), shadow);
    ShadowStore.objectMask = Grid((int16_t)(objectRect.right - objectRect.left),
                                  (int16_t)(objectRect.bottom - objectRect.top), object);
    ShadowStore.savedParams = params;
}

TEST_F(ShadowComposite, BlendOfOnePixel)
{
    const int outside = -1;
    struct Case {
        const char *what;
        int16_t opacity, color;
        uint8_t fore, in, shadow;
        int object;
        uint8_t out;
    } cases[] = {
        {"full black shadow outside the object's rectangle", 100, 2, 0, 255, 255, outside, 1},
        {"full black shadow where the object is absent", 100, 2, 0, 255, 255, 0, 2},
        {"the object itself is never shaded", 100, 2, 0, 255, 255, 255, 255},
        {"weight 0 copies: the formula would give 254", 100, 2, 0, 255, 0, outside, 255},
        {"opacity 1 is alpha 2, and weight 2 already shows", 1, 2, 0, 255, 1, 254, 254},
        {"opacity 50 is alpha 127", 50, 2, 0, 200, 255, outside, 101},
        {"foreground colour", 50, 0, 200, 10, 255, outside, 103},
        {"opacity 80 is alpha 204, partial object", 80, 2, 0, 180, 100, 50, 135},
        {"partial shadow in the foreground colour", 80, 0, 30, 180, 100, outside, 133},
    };
    // Each case starts from a fresh module and checks for leaks only after the host leaves scope,
    // so the host's own blocks are released first.
    for (const Case &c : cases) {
        ResetModule();
        {
            // A single pixel with a single plane holding c.in, so the blend's arithmetic is seen
            // alone; for example, opacity 50 gives alpha 127 and w = 127 * 255 * 256 = 8290560, so
            // 200 * (16777215 - 8290560) div 16777216 = 101.
            TestHost host(1, 1, 1, 1, c.in);
            host.record.foreColor[0] = c.fore;
            // {0, 5, 1, 6} is one pixel at column 5, off this one-column image, so the pixel lies
            // outside the object's rectangle and its weight is multiplied by 256.
            FilterRect objectRect = c.object == outside ? FilterRect{0, 5, 1, 6} : FilterRect{0, 0, 1, 1};
            // The case's opacity and colour choice are the last two settings; choice 2 is neither
            // foreground nor background, so the colour is black.
            KeepShadow({0, 0, 1, 1}, {c.shadow}, objectRect, {(uint8_t)(c.object == outside ? 0 : c.object)},
                       {0, 0, 0, c.opacity, c.color});
            ASSERT_EQ(host.Run(true), 0) << c.what;
            EXPECT_EQ(host.image[0], c.out) << c.what;
            // After a successful composite the masks are released and the module is idle, whatever
            // the blend gave.
            EXPECT_EQ(RunState, Idle);
            EXPECT_EQ(ShadowStore.shadowMask, nullptr);
            EXPECT_EQ(ShadowStore.objectMask, nullptr);
        }
        EXPECT_EQ(Leaked(), 0);
    }
}

TEST_F(ShadowComposite, ShadowColourOfEachImageMode)
{
    struct Case {
        const char *what;
        int16_t mode, planes, choice;
        std::vector<uint32_t> color;
        std::vector<uint8_t> fullShadowOnBlack;
    } cases[] = {
        {"grey, foreground", 1, 1, 0, {9}, {8}},
        {"RGB, background", 3, 3, 1, {101, 102, 103}, {100, 101, 102}},
        {"RGB, black", 3, 3, 2, {0, 0, 0}, {0, 0, 0}},
        {"CMYK, black", 4, 4, 2, {255, 255, 255, 0}, {253, 253, 253, 0}},
        {"Lab, black", 9, 3, 7, {0, 128, 128}, {0, 127, 127}},
        {"CMYK, foreground", 4, 4, 0, {9, 10, 11, 12}, {8, 9, 10, 11}},
        {"a fifth plane gets 0", 4, 5, 0, {9, 10, 11, 12, 0}, {8, 9, 10, 11, 0}},
    };
    for (const Case &c : cases) {
        ResetModule();
        // The whole image starts at 0 and gets a full shadow at opacity 100, so each plane becomes
        // colour * 16646400 div 16777216; for example, 9 gives 8, 255 gives 253 and 128 gives 127.
        TestHost host(1, 1, c.planes, c.mode, 0);
        const uint8_t fore[4] = {9, 10, 11, 12}, back[4] = {101, 102, 103, 104};
        memcpy(host.record.foreColor, fore, 4);
        memcpy(host.record.backColor, back, 4);
        // Choice 7 in the Lab case is black too, because only 0 and 1 pick a stored colour.
        KeepShadow({0, 0, 1, 1}, {255}, {0, 5, 1, 6}, {0}, {0, 0, 0, 100, c.choice});
        ASSERT_EQ(host.Run(true), 0) << c.what;
        // Only the first `planes` entries are compared; with five planes the fifth stays 0 because
        // just four colour bytes are copied.
        EXPECT_EQ(std::vector<uint32_t>(ShadowStore.shadowColor, ShadowStore.shadowColor + c.planes), c.color) << c.what;
        EXPECT_EQ(host.image, c.fullShadowOnBlack) << c.what;
    }
}

TEST_F(ShadowComposite, BandsCoverTheRegionWithAllPlanes)
{
    struct Case {
        int16_t width, planes;
        std::vector<FilterRect> bands;
    } cases[] = {
        /* 32000 div (800 x 1) = 40 rows: 40, 40 and 20. */
        {800, 1, {{0, 0, 40, 790}, {40, 0, 80, 790}, {80, 0, 100, 790}}},
        /* 32000 div (270 x 3) = 39 rows. */
        {270, 3, {{0, 0, 39, 260}, {39, 0, 78, 260}, {78, 0, 100, 260}}},
    };
    for (const Case &c : cases) {
        ResetModule();
        TestHost host(c.width, 100, c.planes, c.planes == 1 ? 1 : 3, 255);
        // The region is ten columns narrower than the image, so its last ten columns check that
        // nothing outside the region is written.
        int16_t w = (int16_t)(c.width - 10);
        // The object's rectangle lies at column 2000, off the image, so every region pixel gets
        // the full weight: 255 on black becomes 1.
        KeepShadow({0, 0, 100, w}, std::vector<uint8_t>((size_t)w * 100, 255), {0, 2000, 1, 2001}, {0},
                   {0, 0, 0, 100, 2});
        ASSERT_EQ(host.Run(true), 0);
        // The test expects one continue call for each band.
        EXPECT_EQ(host.continueCalls, (int)c.bands.size());
        ASSERT_EQ(host.inRequests.size(), c.bands.size());
        for (size_t i = 0; i < c.bands.size(); i++)
            EXPECT_TRUE(Same(host.inRequests[i], c.bands[i])) << c.width << " band " << i;
        // CompositeStart sets maskRect to noArea, so the host is never asked for a selection mask.
        EXPECT_TRUE(host.maskRequests.empty());
        // The unary plus promotes the int16_t to int, so the comparison and any failure message
        // use plain numbers.
        EXPECT_EQ(+host.record.inHiPlane, c.planes - 1);
        EXPECT_EQ(+host.record.outHiPlane, c.planes - 1);
        /* Every pixel of the region darkened to 1, the last columns untouched. */
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < c.width; x++)
                for (int p = 0; p < c.planes; p++)
                    ASSERT_EQ(host.At(x, y, p), x < w ? 1 : 255) << x << "," << y;
    }
}

TEST_F(ShadowComposite, SecondRunRestoresTheFirstRunsSettings)
{
    {
        TestHost host(2, 2, 1, 1, 255);
        // Settings 3, 4, 5 sit ahead of opacity 100 and choice 2, so the test can see them come
        // back unchanged in the record's parameters.
        KeepShadow({0, 0, 2, 2}, {255, 255, 255, 255}, {0, 5, 1, 6}, {0}, {3, 4, 5, 100, 2});
        ASSERT_EQ(Handle(host.record.parameters), nullptr);
        ASSERT_EQ(host.Run(true), 0);
        ASSERT_NE(Handle(host.record.parameters), nullptr);
        const ShadowParams saved = {3, 4, 5, 100, 2};
        EXPECT_EQ(memcmp(host.record.parameters->data, &saved, 10), 0);
        EXPECT_EQ(host.image, (std::vector<uint8_t>{1, 1, 1, 1}));
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(ShadowComposite, NoHandleForTheRestoredSettingsEndsTheOperation)
{
    {
        TestHost host(2, 2, 1, 1, 255);
        KeepShadow({0, 0, 2, 2}, {255, 255, 255, 255}, {0, 5, 1, 6}, {0}, {3, 4, 5, 100, 2});
        EXPECT_EQ(host.Call(filterSelectorParameters), 0); /* the block is made here */
        // The next block asked for is refused: the Handle that would carry the restored settings
        // at prepare.
        FailBlockAt(1);
        // Prepare answers memFullErr, and the refusal still releases both masks and leaves the
        // module idle.
        EXPECT_EQ(host.Call(filterSelectorPrepare), -108);
        EXPECT_EQ(OtherSubsystems().Calls("ShowAlert"), std::vector<std::string>{"ShowAlert 17002"});
        EXPECT_EQ(RunState, Idle);
        EXPECT_EQ(ShadowStore.shadowMask, nullptr);
        EXPECT_EQ(ShadowStore.objectMask, nullptr);
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(ShadowComposite, ImageSmallerThanTheRegionGetsItsShare)
{
    {
        TestHost host(8, 6, 3, 3, 255);
        // Shadow region 10 by 10 over an 8 by 6 image: compositeArea is {0, 0, 6, 8}, one band,
        // and every pixel of all three planes drops from 255 to 1.
        KeepShadow({0, 0, 10, 10}, std::vector<uint8_t>(100, 255), {0, 20, 1, 21}, {0}, {0, 0, 0, 100, 2});
        ASSERT_EQ(host.Run(true), 0);
        // The host counts any request outside its image, so 0 shows that only compositeArea was
        // asked for.
        EXPECT_EQ(host.badRequests, 0);
        ASSERT_EQ(host.inRequests.size(), 1u);
        EXPECT_TRUE(Same(host.inRequests[0], FilterRect{0, 0, 6, 8}));
        EXPECT_EQ(host.image, std::vector<uint8_t>(8 * 6 * 3, 1));
    }
    EXPECT_EQ(Leaked(), 0);
    {
        /* A region wholly outside this image paints nothing and asks nothing. */
        TestHost host(4, 4, 1, 1, 255);
        // Region rows and columns 5 to 7 against a 4 by 4 image: the intersection is empty and
        // CompositeStart ends at once.
        KeepShadow({5, 5, 8, 8}, std::vector<uint8_t>(9, 255), {0, 20, 1, 21}, {0}, {0, 0, 0, 100, 2});
        ASSERT_EQ(host.Run(true), 0);
        EXPECT_TRUE(host.inRequests.empty());
        EXPECT_EQ(host.continueCalls, 0);
        EXPECT_EQ(host.image, std::vector<uint8_t>(16, 255));
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(ShadowComposite, SecondRunRefusedAtPrepareReleasesTheMasks)
{
    {
        // This image is refused at prepare, which answers 1, the result for a refusal the module
        // has already reported to the user.
        TestHost host(8001, 1, 4, 4, 0);
        KeepShadow({0, 0, 1, 1}, {255}, {0, 5, 1, 6}, {0}, {0, 0, 0, 100, 2});
        EXPECT_EQ(host.Run(true), 1);
        EXPECT_EQ(OtherSubsystems().Calls("ShowAlert"), std::vector<std::string>{"ShowAlert 17000"});
        EXPECT_EQ(RunState, Idle);
        EXPECT_EQ(ShadowStore.shadowMask, nullptr);
    }
    EXPECT_EQ(Leaked(), 0);
}
