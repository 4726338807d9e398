/*
 * Tests openDocument against files that SetUp writes into a fresh TestFolder: a 4 x 3 RGB image, a
 * 4 x 3 grey mask with one pixel at 200, a 2 x 2 grey image, an all-zero 4 x 3 mask and a 4 x 3
 * CMYK TIFF. One test follows a mask path with the host rule and then a rectangle path, reusing
 * the same optional. The other runs a table of bad inputs, checking the error text and that no
 * document is made.
 */
#include "open_document.h"

#include <gtest/gtest.h>

#include "image_file.h"
#include "test_folder.h"

namespace umbrix {
namespace {

class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Image rgb = makeImage(4, 3, ImageMode::RGB), mask = makeImage(4, 3, ImageMode::Grey);
        // Only the pixel at column 2, row 1 is nonzero, so the selection bounds shrink to that one
        // pixel.
        mask.row(1)[2] = 200;
        std::string error;
        ASSERT_TRUE(writeImageFile(folder.file("rgb.png"), rgb, error)) << error;
        ASSERT_TRUE(writeImageFile(folder.file("mask.png"), mask, error)) << error;
        ASSERT_TRUE(writeImageFile(folder.file("small.png"), makeImage(2, 2, ImageMode::Grey), error));
        ASSERT_TRUE(writeImageFile(folder.file("empty_mask.png"), makeImage(4, 3, ImageMode::Grey), error));
        ASSERT_TRUE(writeImageFile(folder.file("cmyk.tif"), makeImage(4, 3, ImageMode::CMYK), error));
    }

    ApplyOptions options(const std::string &image)
    {
        ApplyOptions o;
        o.image = folder.file(image);
        // The output defaults to a .png name; table rows override it.
        o.output = folder.file("out.png");
        return o;
    }

    TestFolder folder;
};

TEST_F(OpenDocumentTest, SelectsAndSetsColoursAndTheHostRule)
{
    ApplyOptions o = options("rgb.png");
    o.mask = folder.file("mask.png");
    o.fore = Rgb{1, 2, 3};
    o.hostClass = "cppmainWINDOW";
    std::optional<Document> document;
    std::string error;
    ASSERT_TRUE(openDocument(o, document, error)) << error;
    EXPECT_EQ(document->selectionKind(), SelectionKind::Mask);
    FilterRect r = document->filterRect();
    // The single pixel at column 2, row 1 gives top 1, left 2, bottom 2, right 3. Bottom and right
    // lie one past the last covered row and column.
    EXPECT_EQ(std::vector<int>({r.top, r.left, r.bottom, r.right}), std::vector<int>({1, 2, 2, 3}));
    EXPECT_EQ(document->coverage(2, 1), 200);
    EXPECT_EQ(document->foreground, (Rgb{1, 2, 3}));
    // The class differs from the host rule's name only in letter case, so it still turns the mask
    // into a transparency mask.
    EXPECT_TRUE(document->hasTransparencyMask());

    o.hostClass = "Photoshop";
    o.mask.reset();
    o.rect = FilterRect{0, 1, 2, 3};
    // The same optional is reused; a successful call replaces the previous document.
    ASSERT_TRUE(openDocument(o, document, error)) << error;
    EXPECT_EQ(document->selectionKind(), SelectionKind::Rectangle);
    EXPECT_FALSE(document->hasTransparencyMask());
}

TEST_F(OpenDocumentTest, BadInputNamesWhatIsWrong)
{
    struct Case {
        const char *image;
        const char *mask;
        std::optional<FilterRect> rect;
        const char *output;
        const char *reason;
    } cases[] = {
        {"none.png", nullptr, {}, "out.png", "cannot read the image '"},
        {"rgb.png", "none.png", {}, "out.png", "cannot read the mask '"},
        {"rgb.png", "small.png", {}, "out.png", "the mask is 2 x 2 pixels but the image is 4 x 3"},
        {"rgb.png", "empty_mask.png", {}, "out.png", "selects nothing"},
        {"rgb.png", "rgb.png", {}, "out.png", "must be a grey image"},
        {"rgb.png", nullptr, FilterRect{0, 0, 4, 1}, "out.png", "cannot select the rectangle: "},
        {"cmyk.tif", nullptr, {}, "out.png", "not CMYK; name the output .tif"},
        {"rgb.png", nullptr, {}, "out.bmp", "must end in .png, .tif or .tiff"},
    };
    // Each case starts with an empty optional, and the last check proves that a failure leaves it
    // empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        ApplyOptions o = options(c.image);
        if (c.mask)
            o.mask = folder.file(c.mask);
        o.rect = c.rect;
        o.output = folder.file(c.output);
        std::optional<Document> document;
        std::string error;
        EXPECT_FALSE(openDocument(o, document, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(document);
    }
}

}  // namespace
}  // namespace umbrix
