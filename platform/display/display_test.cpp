/*
 * Tests the display layer from outside. The Screenshot fixture sizes the screen to 4 x 3, fills it
 * with known colours and gives each test process its own temporary directory. Screenshots of that
 * screen are written as PNG, read back through libpng's simplified API and compared with
 * CapturePixels. The input test injects a click and key events and then checks the queue's order,
 * timestamps and the held mouse and key state.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "display/display.h"

namespace fs = std::filesystem;
using namespace platform::display;

namespace {

// Reads an 8-bit RGB PNG back as 0x00RRGGBB pixels.
std::vector<uint32_t> readPng(const fs::path& path, int* width, int* height)
{
    // The simplified API needs a zeroed png_image that carries its version before begin_read will
    // fill in the size.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Whatever the file holds, libpng is asked to convert it to 3-byte RGB, so the loop below can
    // take the bytes in threes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    *width = image.width;
    *height = image.height;
    std::vector<uint32_t> pixels;
    // Stopping at i + 2 < size keeps a trailing partial triple from being read past the end.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels.push_back(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    return pixels;
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run in parallel from sharing or deleting each
        // other's files.
        dir = fs::temp_directory_path() / ("umbrix-display-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(ConfigureScreen(4, 3));
        Framebuffer fb = Screen();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                fb.pixels[y * fb.stride + x] = static_cast<uint32_t>(0x102030 * (y * 4 + x + 1)) & 0xFFFFFF;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Screenshot, WholeScreenRoundTrips)
{
    std::string error;
    ASSERT_TRUE(SaveScreenshot((dir / "all.png").string(), &error)) << error;
    int w = 0, h = 0;
    EXPECT_EQ(readPng(dir / "all.png", &w, &h), CapturePixels({0, 0, 4, 3}));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
}

TEST_F(Screenshot, AreaIsClippedToTheScreen)
{
    // Right and bottom are 10 on a 4 x 3 screen, so the area clips to {2, 1, 4, 3}, which is 2 x
    // 2.
    ASSERT_TRUE(SaveScreenshot((dir / "part.png").string(), ScreenRect{2, 1, 10, 10}));
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = readPng(dir / "part.png", &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels, CapturePixels({2, 1, 4, 3}));
    // The first saved pixel is (2, 1), whose n is 7.
    EXPECT_EQ(pixels[0], (0x102030u * 7) & 0xFFFFFF);
}

TEST_F(Screenshot, FailuresSayWhy)
{
    std::string error;
    // Left equals the screen width, so nothing is left after clipping.
    EXPECT_FALSE(SaveScreenshot((dir / "none.png").string(), ScreenRect{4, 0, 8, 3}, &error));
    EXPECT_FALSE(error.empty());
    // fopen fails inside a directory that doesn't exist.
    EXPECT_FALSE(SaveScreenshot((dir / "missing" / "x.png").string(), &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    EXPECT_FALSE(ConfigureScreen(0, 10));
}

TEST(Input, EventsComeOutInOrderWithTheState)
{
    ClearInput();
    InjectClick(10, 20);
    InjectKey(0x41, true);
    InjectKey(0x41, true);
    InjectChar('a');
    InjectKey(0x41, false);
    // A click queues three events (move, down, up), and the key and char calls queue four, which
    // makes seven.
    EXPECT_EQ(PendingInputEvents(), 7u);
    int x = 0, y = 0;
    MousePosition(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    // The state reads as it stands after the last injection: the button and the key are both
    // released.
    EXPECT_FALSE(IsButtonDown(kLeftButton));
    EXPECT_FALSE(IsKeyDown(0x41));

    struct Expect {
        InputKind kind;
        uint16_t key;
        bool repeat;
    } expected[] = {
        {InputKind::MouseMove, 0, false}, {InputKind::ButtonDown, 0, false}, {InputKind::ButtonUp, 0, false},
        {InputKind::KeyDown, 0x41, false}, {InputKind::KeyDown, 0x41, true}, {InputKind::Char, 0, false},
        {InputKind::KeyUp, 0x41, false},
    };
    // ClearInput doesn't reset the event clock, so only a rise of time is checked, not exact
    // values.
    uint32_t lastTime = 0;
    for (const Expect& e : expected) {
        InputEvent event;
        ASSERT_TRUE(PopInputEvent(&event));
        EXPECT_EQ(event.kind, e.kind);
        EXPECT_EQ(event.key, e.key);
        EXPECT_EQ(event.repeat, e.repeat);
        // Every event records the mouse position at the time it was pushed, key events included.
        EXPECT_EQ(event.x, 10);
        EXPECT_GT(event.time, lastTime);
        lastTime = event.time;
        if (event.kind == InputKind::Char) {
            EXPECT_EQ(event.ch, 'a');
        }
    }
    InputEvent none;
    EXPECT_FALSE(PopInputEvent(&none));
}

}  // namespace
