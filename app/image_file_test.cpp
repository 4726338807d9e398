/*
 * Tests the image-file layer end to end. Patterned images are written and read back byte for byte,
 * and raw TIFF data is checked for how CMYK and Lab are laid out on disk. Unusual PNG encodings
 * from the test-data folder are decoded, every malformed or truncated file is refused with a
 * reason, and refused writes leave nothing behind. Files are written into a fresh TestFolder and
 * read from under kTestData. A count of the bad-image folder ties it to its table, so a new corpus
 * file needs a row there.
 */
#include "image_file.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>

#include "png_file.h"
#include "test_folder.h"
#include "tiff_file.h"

namespace umbrix {
namespace {

// UMBRIX_APP_TESTDATA is a preprocessor macro given at build time; the tests append "/odd_images/"
// or "/bad_images/" to it.
const std::string kTestData = UMBRIX_APP_TESTDATA;

// A small image whose bytes all differ, so a swapped plane or row shows.
Image pattern(int width, int height, ImageMode mode)
{
    Image image = makeImage(width, height, mode);
    // Byte i becomes (i * 37 + 11) mod 256: 11, 48, 85 and so on. Because 37 is odd, no value
    // repeats within 256 bytes, so the 105 bytes of a 7 x 5 RGB image are all distinct.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = uint8_t(i * 37 + 11);
    return image;
}

TEST(ImageFile, RoundTripKeepsEveryByte)
{
    // The names mix .png, .tif, .tiff and an upper-case .TIF, so both the extension choice and its
    // case folding are covered. CMYK and Lab appear only with TIFF names, since a PNG holds only
    // grey or RGB.
    struct Case {
        const char *name;
        ImageMode mode;
    } cases[] = {
        {"grey.png", ImageMode::Grey}, {"rgb.png", ImageMode::RGB},    {"cmyk.tif", ImageMode::CMYK},
        {"lab.tiff", ImageMode::Lab},  {"grey.TIF", ImageMode::Grey}, {"rgb.tif", ImageMode::RGB},
    };
    TestFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Odd, unequal sides, so swapped width and height or wrong row lengths would change the
        // bytes read back.
        Image written = pattern(7, 5, c.mode), read;
        std::string error;
        ASSERT_TRUE(writeImageFile(folder.file(c.name), written, error)) << error;
        ASSERT_TRUE(readImageFile(folder.file(c.name), read, error)) << error;
        EXPECT_EQ(read.width, 7);
        EXPECT_EQ(read.height, 5);
        EXPECT_EQ(read.mode, c.mode);
        EXPECT_EQ(read.pixels, written.pixels);
        // A write goes through "<target>.partial"; after a successful write that file must have
        // been renamed away.
        EXPECT_FALSE(std::filesystem::exists(folder.file(c.name) + ".partial"));
    }
}

// The host holds CMYK inverted and Lab with a and b offset by 128; the file
// holds ink amounts and signed a, b, as other programs expect.
TEST(TiffFile, StoresInkAndSignedLabOnDisk)
{
    TestFolder folder;
    std::string error;
    Image cmyk = makeImage(1, 1, ImageMode::CMYK);
    cmyk.pixels = {255, 255, 255, 0};  // the host's black: no C, M, Y ink, full K
    Image lab = makeImage(1, 1, ImageMode::Lab);
    // Host Lab holds L = 200 and a, b offset by 128. The file should hold 200, +20 and -30, and
    // -30 read as an unsigned byte is 226.
    lab.pixels = {200, 128 + 20, 128 - 30};
    ASSERT_TRUE(writeTiff(folder.file("k.tif"), cmyk, error)) << error;
    ASSERT_TRUE(writeTiff(folder.file("lab.tif"), lab, error)) << error;

    // Reads through libtiff directly rather than readImageFile, so the check sees the raw first
    // scanline (row 0, sample plane 0) and the photometric tag as stored.
    auto firstPixel = [](const std::string &path, uint16_t expectedPhotometric) {
        TIFF *tiff = TIFFOpen(path.c_str(), "r");
        uint16_t photometric = 0;
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
        EXPECT_EQ(photometric, expectedPhotometric);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff)));
        TIFFReadScanline(tiff, row.data(), 0, 0);
        TIFFClose(tiff);
        return row;
    };
    // Each CMYK byte is inverted on disk (255 - v), so the host's {255, 255, 255, 0} becomes ink
    // {0, 0, 0, 255}.
    EXPECT_EQ(firstPixel(folder.file("k.tif"), PHOTOMETRIC_SEPARATED), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(firstPixel(folder.file("lab.tif"), PHOTOMETRIC_CIELAB),
              (std::vector<uint8_t>{200, 20, uint8_t(-30)}));
}

// Each file drives one conversion of the PNG reader: palette expansion, a grey palette read as one
// plane, a tRNS entry stripped, 16-bit scaled to 8, 1-bit grey expanded to 0 or 255, and
// interlacing undone.
TEST(PngFile, ConvertsPaletteDeepShallowAndInterlacedImages)
{
    struct Case {
        const char *file;
        ImageMode mode;
        int width, height;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"palette_3x1.png", ImageMode::RGB, 3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"grey_palette_3x1.png", ImageMode::Grey, 3, 1, {255, 0, 128}},
        {"palette_with_trns_2x1.png", ImageMode::RGB, 2, 1, {255, 0, 0, 0, 0, 255}},
        {"grey_16_bit_2x1.png", ImageMode::Grey, 2, 1, {0x12, 0xFF}},
        {"grey_1_bit_8x1.png", ImageMode::Grey, 8, 1, {255, 0, 255, 255, 0, 0, 0, 255}},
        {"interlaced_grey_3x3.png", ImageMode::Grey, 3, 3, {0, 10, 20, 30, 40, 50, 60, 70, 80}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        std::string error;
        ASSERT_TRUE(readImageFile(kTestData + "/odd_images/" + c.file, image, error)) << error;
        EXPECT_EQ(image.mode, c.mode);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels, c.pixels);
    }
}

// Every file of the corpus is refused with a reason that names its fault;
// none crashes the reader, and the image handed in is left as it was.
TEST(ImageFile, RefusesEveryMalformedFileWithItsReason)
{
    struct Case {
        const char *file;
        const char *reason;
    } cases[] = {
        {"empty.png", "empty"},
        {"not_an_image.png", "not a PNG or TIFF"},
        {"truncated_signature.png", "not a PNG or TIFF"},
        {"truncated_header.png", "truncated"},
        {"truncated_image_data.png", "truncated"},
        {"bad_header_crc.png", "CRC"},
        {"zero_width.png", "IHDR"},
        {"too_wide_40000.png", "40000 x 1 pixels; sides up to 32767"},
        {"corrupt_deflate_data.png", "IDAT"},
        {"missing_end_chunk.png", "truncated"},
        {"grey_with_alpha.png", "alpha"},
        {"rgba.png", "alpha"},
        {"truncated_strip.tif", "directory"},
        {"strip_beyond_end.tif", "strip 0"},
        {"directory_beyond_end.tif", "directory at offset 100000"},
        {"too_tall_40000.tif", "1 x 40000 pixels"},
        {"cmyk_16_bit.tif", "16-bit"},
        {"cmyk_with_alpha.tif", "5 channels"},
        {"rgb_with_one_channel.tif", "1 channel where RGB has 3"},
    };
    // Only regular files are counted. A corpus file added without a row here makes the counts
    // differ and fails the test.
    size_t corpus = 0;
    for (auto &entry : std::filesystem::directory_iterator(kTestData + "/bad_images"))
        corpus += entry.is_regular_file();
    EXPECT_EQ(corpus, std::size(cases)) << "every corpus file has a row here";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The image is filled before the read, so the last check proves that a refused read leaves
        // `out` exactly as it was.
        Image image = pattern(2, 2, ImageMode::Grey);
        std::string error;
        EXPECT_FALSE(readImageFile(kTestData + "/bad_images/" + c.file, image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(image.pixels, pattern(2, 2, ImageMode::Grey).pixels);
    }
}

// Every prefix of a good file is refused with a reason, and none crashes.
TEST(ImageFile, EveryTruncationIsRefused)
{
    TestFolder folder;
    // The first letter of the name picks the mode: 'r' gives RGB, 'c' gives CMYK and 'l' gives
    // Lab.
    for (const char *name : {"rgb.png", "cmyk.tif", "lab.tif"}) {
        SCOPED_TRACE(name);
        std::string whole = folder.file(name), error;
        ImageMode mode = name[0] == 'r' ? ImageMode::RGB : name[0] == 'c' ? ImageMode::CMYK : ImageMode::Lab;
        ASSERT_TRUE(writeImageFile(whole, pattern(5, 3, mode), error)) << error;
        std::vector<char> bytes(std::filesystem::file_size(whole));
        std::FILE *file = std::fopen(whole.c_str(), "rb");
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        // Each length within the headers, then a sample of the rest.
        for (size_t length = 0; length < bytes.size(); length += length < 48 ? 1 : 13) {
            std::string cut = folder.file("cut");
            file = std::fopen(cut.c_str(), "wb");
            std::fwrite(bytes.data(), 1, length, file);
            std::fclose(file);
            Image image;
            error.clear();
            EXPECT_FALSE(readImageFile(cut, image, error)) << length << " bytes";
            EXPECT_FALSE(error.empty()) << length << " bytes";
        }
    }
}

TEST(ImageFile, RefusedWritesLeaveNothingBehind)
{
    TestFolder folder;
    struct Case {
        std::string path;
        ImageMode mode;
        const char *reason;
    } cases[] = {
        {folder.file("cmyk.png"), ImageMode::CMYK, "name the output .tif"},
        {folder.file("lab.png"), ImageMode::Lab, "not Lab"},
        {folder.file("picture.jpg"), ImageMode::RGB, "must end in .png, .tif or .tiff"},
        {folder.file("missing/out.png"), ImageMode::RGB, "cannot create"},
        {folder.file("missing/out.tif"), ImageMode::RGB, "missing/out.tif.partial"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(writeImageFile(c.path, pattern(2, 2, c.mode), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // An empty folder proves that no refusal left either a target or a .partial file.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(ImageFile, ReadRefusesAMissingFile)
{
    Image image;
    std::string error;
    // The reason comes from the reader's failed open of the path.
    EXPECT_FALSE(readImageFile("/nonexistent/umbrix/none.png", image, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace umbrix
