/*
 * Checks the document's selection rules with gtest. It covers boundingBox over small hand-made
 * grey masks, the filter rectangle and per-pixel coverage under each selection kind, refused
 * selections that must leave the earlier one in place, and the swatch bytes per image mode.
 * greyFrom builds a grey image and replaces its pixel buffer with bytes listed row by row. Each
 * table of cases runs under SCOPED_TRACE so that a failure names its case.
 */
#include "document.h"

#include <gtest/gtest.h>

namespace umbrix {
namespace {

Image greyFrom(int width, int height, std::vector<uint8_t> pixels)
{
    Image image = makeImage(width, height, ImageMode::Grey);
    image.pixels = std::move(pixels);
    return image;
}

bool sameRect(FilterRect a, FilterRect b)
{
    // Compares the four edges field by field so that EXPECT_TRUE can check a whole rectangle at
    // once.
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(Document, BoundingBoxOfNonZeroPixels)
{
    struct Case {
        const char *name;
        int width, height;
        std::vector<uint8_t> pixels;
        FilterRect box;
    } cases[] = {
        {"all zero", 3, 2, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
        {"one pixel", 3, 2, {0, 0, 0, 0, 1, 0}, {1, 1, 2, 2}},
        {"corners", 3, 3, {0, 0, 9, 0, 0, 0, 9, 0, 0}, {0, 0, 3, 3}},
        {"whole", 2, 1, {255, 255}, {0, 0, 1, 2}},
        {"ragged rows", 4, 3, {0, 0, 5, 0, 0, 5, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Traced for "one pixel": the byte at index 4 of a 3 x 2 mask is row 1, column 1, so the
        // half-open box is {1,1,2,2}.
        EXPECT_TRUE(sameRect(boundingBox(greyFrom(c.width, c.height, c.pixels)), c.box));
    }
}

TEST(Document, SelectionGivesFilterRectAndCoverage)
{
    Document document(makeImage(4, 3, ImageMode::RGB));
    // A 4 x 3 image with no selection hands the filter the whole image, {0,0,3,4}, and covers
    // every pixel fully.
    EXPECT_TRUE(sameRect(document.filterRect(), FilterRect{0, 0, 3, 4}));
    EXPECT_EQ(document.coverage(3, 2), 255);

    std::string error;
    ASSERT_TRUE(document.selectRectangle(FilterRect{1, 1, 3, 2}, error)) << error;
    EXPECT_TRUE(sameRect(document.filterRect(), FilterRect{1, 1, 3, 2}));
    EXPECT_EQ(document.coverage(1, 1), 255);
    EXPECT_EQ(document.coverage(2, 1), 0);
    EXPECT_EQ(document.coverage(1, 0), 0);

    // Row 1 of the mask is {0,128,7,0}, so the box spans rows 1..2 and columns 1..3, and coverage
    // returns the mask bytes themselves.
    ASSERT_TRUE(document.selectMask(greyFrom(4, 3, {0, 0, 0, 0, 0, 128, 7, 0, 0, 0, 0, 0}), error)) << error;
    EXPECT_EQ(document.selectionKind(), SelectionKind::Mask);
    EXPECT_TRUE(sameRect(document.filterRect(), FilterRect{1, 1, 2, 3}));
    EXPECT_EQ(document.coverage(1, 1), 128);
    EXPECT_EQ(document.coverage(2, 1), 7);
    // The flag alone is not enough, because hasTransparencyMask also needs a mask selection; that
    // is why dropping the selection turns it false again below.
    EXPECT_FALSE(document.hasTransparencyMask());
    document.setMaskIsTransparency(true);
    EXPECT_TRUE(document.hasTransparencyMask());

    document.dropSelection();
    EXPECT_EQ(document.selectionKind(), SelectionKind::None);
    EXPECT_FALSE(document.hasTransparencyMask());
    EXPECT_TRUE(sameRect(document.filterRect(), FilterRect{0, 0, 3, 4}));
}

TEST(Document, RefusedSelectionsKeepTheOldOne)
{
    Document document(makeImage(4, 3, ImageMode::Grey));
    std::string error;
    // This 1 x 1 rectangle is the selection that every refused case must leave untouched.
    ASSERT_TRUE(document.selectRectangle(FilterRect{0, 0, 1, 1}, error));
    struct Case {
        const char *reason;
        bool (*select)(Document &, std::string &);
    } cases[] = {
        {"selects nothing", [](Document &d, std::string &e) { return d.selectMask(makeImage(4, 3, ImageMode::Grey), e); }},
        {"the mask is 4 x 2 pixels but the image is 4 x 3",
         [](Document &d, std::string &e) { return d.selectMask(greyFrom(4, 2, std::vector<uint8_t>(8, 255)), e); }},
        {"must be a grey image, not RGB",
         [](Document &d, std::string &e) { return d.selectMask(makeImage(4, 3, ImageMode::RGB), e); }},
        {"reaches outside the 4 x 3 image",
         [](Document &d, std::string &e) { return d.selectRectangle(FilterRect{0, 0, 4, 1}, e); }},
        {"reaches outside", [](Document &d, std::string &e) { return d.selectRectangle(FilterRect{0, 3, 1, 5}, e); }},
        {"is empty", [](Document &d, std::string &e) { return d.selectRectangle(FilterRect{2, 0, 2, 1}, e); }},
        {"negative edge", [](Document &d, std::string &e) { return d.selectRectangle(FilterRect{-1, 0, 2, 1}, e); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        // Cleared so that each case's fragment is searched for in its own message only.
        error.clear();
        EXPECT_FALSE(c.select(document, error));
        // Only a fragment of each message is matched, so the wording around it may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(document.selectionKind(), SelectionKind::Rectangle);
        EXPECT_TRUE(sameRect(document.filterRect(), FilterRect{0, 0, 1, 1}));
    }
}

TEST(Document, SwatchesFollowTheImageMode)
{
    Document grey(makeImage(1, 1, ImageMode::Grey));
    EXPECT_EQ(grey.foreColor(), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(grey.backColor(), (std::array<uint8_t, 4>{255, 0, 0, 0}));
    grey.foreground = Rgb{255, 0, 0};
    // Pins the grey byte that planeColor gives for pure red; only plane 0 is checked here.
    EXPECT_EQ(grey.foreColor()[0], 76);

    Document cmyk(makeImage(1, 1, ImageMode::CMYK));
    EXPECT_EQ(cmyk.foreColor(), (std::array<uint8_t, 4>{255, 255, 255, 0}));
    EXPECT_EQ(cmyk.backColor(), (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

}  // namespace
}  // namespace umbrix
