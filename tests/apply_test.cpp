// umbrix apply end to end: the real program, the filter module UMBRIX.8BF
// installed into a temporary drive C:, its filter server DORERE.EXE, both
// runs of the filter driven through the host's own menus.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <random>

#include "apply_fixture.h"
#include "shadow_reference.h"

namespace umbrix {
namespace {

namespace fs = std::filesystem;

struct ShadowCase {
    const char *name;
    ImageMode mode;
    bool byMask;  // else the rectangle 6,8,30,38
    ReferenceSettings settings;
    const char *host;
};

// The blurs 3, 25, 26 and 30 fall on both sides of the reference's split between its small and
// large blur at 25. In the fourth case, rect top 6 and left 8 give a region of left 8-12+20=16,
// right min(48,70)=48, top max(0,-21)=0 and bottom 27, so it is cut on two sides.
const ShadowCase kShadowCases[] = {
    {"rgb_mask_small_blur_black", ImageMode::RGB, true, {5, 4, 3, 80, 2}, "photoshop"},
    {"grey_mask_no_blur_foreground", ImageMode::Grey, true, {-3, 2, 0, 100, 0}, "photoshop"},
    {"rgb_rect_large_blur_background", ImageMode::RGB, false, {6, 6, 30, 50, 1}, "photoshop"},
    {"grey_rect_blur_cut_at_edges", ImageMode::Grey, false, {20, -15, 12, 60, 2}, "photoshop"},
    {"rgb_mask_first_large_blur_faint", ImageMode::RGB, true, {-2, -7, 26, 1, 0}, "photoshop"},
    {"rgb_mask_last_small_blur", ImageMode::RGB, true, {1, 9, 25, 100, 1}, "photoshop"},
    {"pp4_host", ImageMode::RGB, true, {5, 4, 3, 80, 2}, "pp4"},
};

// Runs the test once per entry of kShadowCases, each in a fresh Apply folder.
class ApplyShadow : public Apply, public ::testing::WithParamInterface<ShadowCase> {};

// Both runs through the real module give exactly the shadow of the rules,
// whatever the image mode, selection, blur, edge, colour and host.
TEST_P(ApplyShadow, GivesTheExactShadow)
{
    const ShadowCase &c = GetParam();
    Image image = randomImage(c.mode, 7);
    ReferenceSettings s = c.settings;
    // The order of --params is x, y, blur, opacity, colour choice, so the first case passes "5, 4,
    // 3, 80, 2".
    std::vector<std::string> args{write("in.png", image), "-o", file("out.png"), "--host", c.host,
                                  "--fore", "200,100,50", "--back", "10,200,30", "--params",
                                  std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.blur) +
                                      ", " + std::to_string(s.opacity) + ", " + std::to_string(s.colorChoice)};
    std::vector<uint8_t> object;
    int top, left, width, height;
    if (c.byMask) {
        Image mask = softMask();
        args.push_back("--mask");
        args.push_back(write("mask.png", mask));
        // Where d=max(|2x-40|-16,|2y-34|-14), softMask is non-zero for d<=10. That gives x 7..33
        // (27 columns) and y 5..29 (25 rows), and the loop below asserts it.
        top = 5, left = 7, width = 27, height = 25;  // the non-zero pixels of softMask
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++)
                ASSERT_EQ(mask.row(y)[x] != 0, y >= top && y < top + height && x >= left && x < left + width);
        for (int y = top; y < top + height; y++)
            object.insert(object.end(), mask.row(y) + left, mask.row(y) + left + width);
    } else {
        args.push_back("--rect");
        args.push_back("6,8,30,38");
        // Read as top, left, bottom, right: 30-6=24 rows and 38-8=30 columns, all fully selected.
        top = 6, left = 8, width = 30, height = 24;
        object.assign(size_t(width) * height, 255);
    }
    // Choice 2 keeps zeros (black). A grey image takes the luma of the colour in its one plane:
    // luma(200,100,50)=124700/1000=124.
    std::array<uint8_t, 4> colour{0, 0, 0, 0};
    if (s.colorChoice == 0)
        colour = c.mode == ImageMode::Grey ? std::array<uint8_t, 4>{luma(200, 100, 50)}
                                           : std::array<uint8_t, 4>{200, 100, 50};
    if (s.colorChoice == 1)
        colour = c.mode == ImageMode::Grey ? std::array<uint8_t, 4>{luma(10, 200, 30)}
                                           : std::array<uint8_t, 4>{10, 200, 30};

    ProgramRun run = apply(args);
    ASSERT_EQ(run.status, 0) << run.err;
    Image expected = referenceShadow(image, object, top, left, width, height, s, colour);
    Image got = result();
    ASSERT_EQ(got.mode, image.mode);
    EXPECT_EQ(got.pixels, expected.pixels);
    // Guards against a run that leaves the image unchanged.
    EXPECT_NE(got.pixels, image.pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyShadow, ::testing::ValuesIn(kShadowCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every opacity from 1 to 100 blends by its own alpha.
TEST_F(Apply, EveryOpacityGivesItsOwnBlend)
{
    // A white 6x4 image with a 1x1 rectangle at (1,1), moved by x=2 and y=1 with no blur and
    // black. The shadow pixel falls outside the object, so w=alpha*255<<8. For opacity 50,
    // alpha=127 and the output is 255*(16777215-8290560)/16777216, which gives 128.
    Image image = makeImage(6, 4, ImageMode::Grey);
    std::fill(image.pixels.begin(), image.pixels.end(), uint8_t(255));
    std::string in = write("in.png", image);
    std::vector<uint8_t> object(1, 255);
    for (int opacity = 1; opacity <= 100; opacity++) {
        ProgramRun run = apply({in, "-o", file("out.png"), "--rect", "1,1,2,2", "--params",
                                "2, 1, 0, " + std::to_string(opacity) + ", 2"});
        ASSERT_EQ(run.status, 0) << "opacity " << opacity << ": " << run.err;
        // An empty colour array is all zeros, matching colour choice 2.
        Image expected = referenceShadow(image, object, 1, 1, 1, 1, {2, 1, 0, opacity, 2}, {});
        ASSERT_EQ(result().pixels, expected.pixels) << "opacity " << opacity;
    }
}

}  // namespace
}  // namespace umbrix
