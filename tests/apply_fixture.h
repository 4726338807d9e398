// The fixture of the end-to-end tests: a temporary folder with its own
// drive C:, small images written as PNG, and umbrix run on them.
#ifndef UMBRIX_TESTS_APPLY_FIXTURE_H
#define UMBRIX_TESTS_APPLY_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "image_file.h"
#include "umbrix_run.h"

namespace umbrix {


inline constexpr int kWidth = 48, kHeight = 36;

inline Image randomImage(ImageMode mode, unsigned seed)
{
    Image image = makeImage(kWidth, kHeight, mode);
    std::mt19937 random(seed);
    for (auto &byte : image.pixels)
        byte = uint8_t(random() & 0xFF);
    return image;
}

// A soft-edged blob: 255 in its middle, falling off by 24 a pixel, so that
// its edge holds values on both sides of 128 and its bounding box is not the
// image.
inline Image softMask()
{
    Image mask = makeImage(kWidth, kHeight, ImageMode::Grey);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            int d = std::max(std::abs(2 * x - 40) - 16, std::abs(2 * y - 34) - 14);
            mask.row(y)[x] = uint8_t(std::clamp(255 - 24 * d, 0, 255));
        }
    return mask;
}

inline uint8_t luma(int r, int g, int b)
{
    return uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000);
}

class Apply : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "umbrix-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        root = folder + "/drive_c";
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string file(const std::string &name) const { return folder + "/" + name; }
    std::string write(const std::string &name, const Image &image)
    {
        std::string error;
        EXPECT_TRUE(writeImageFile(file(name), image, error)) << error;
        return file(name);
    }
    ProgramRun apply(std::vector<std::string> args)
    {
        args.insert(args.begin(), "apply");
        args.push_back("--root");
        args.push_back(root);
        return runUmbrix(args, folder);
    }
    Image result()
    {
        Image image;
        std::string error;
        EXPECT_TRUE(readImageFile(file("out.png"), image, error)) << error;
        return image;
    }
    void writeSettingsFile(const std::string &text)
    {
        std::filesystem::create_directories(root + "/WINDOWS");
        std::ofstream(root + "/WINDOWS/KX.INI") << text;
    }
    std::string folder, root;
};

}  // namespace umbrix

#endif
