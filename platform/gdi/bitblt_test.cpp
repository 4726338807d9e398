/*
 * Tests BitBlt and StretchBlt on a small screen that ScreenText renders as rows of letters.
 * Judging by the expected rows, black is '.', white '#', red, green and blue are r, g and b, and
 * light grey is l. smallPicture makes a 3 x 2 colour bitmap that serves as the source in most
 * cases. Each case builds its own DC and objects and frees them after checking the screen.
 */
#include <gtest/gtest.h>

#include "gdi/test_screen.h"

using gditest::FreshScreen;
using gditest::ScreenText;
using Rows = std::vector<std::string>;

namespace {

// A 3 x 2 colour bitmap: r g b / # . l
HBITMAP smallPicture(HDC screen)
{
    // Being compatible with the screen makes this a colour bitmap.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    SetPixel(mem, 0, 0, RGB(255, 0, 0));
    SetPixel(mem, 1, 0, RGB(0, 255, 0));
    SetPixel(mem, 2, 0, RGB(0, 0, 255));
    SetPixel(mem, 0, 1, RGB(255, 255, 255));
    SetPixel(mem, 1, 1, RGB(0, 0, 0));
    SetPixel(mem, 2, 1, RGB(192, 192, 192));
    // The bitmap is deselected before DeleteDC so that it outlives the memory DC.
    SelectObject(mem, old);
    DeleteDC(mem);
    return bitmap;
}

TEST(BitBlt, SourceCopyIsClippedOnBothSides)
{
    // Only pixels that map inside the source are written. For "negative source", destination (0,
    // 0) maps to (-1, -1) and is skipped, while (1, 1) and (2, 1) get r and g. Pixels that are
    // never written stay black.
    struct Case {
        const char* name;
        int x, y, w, h, xs, ys;
        RECT visible;
        Rows expected;
    } cases[] = {
        {"whole", 1, 1, 3, 2, 0, 0, {0, 0, 5, 4}, {".....", ".rgb.", ".#.l.", "....."}},
        {"part of the source", 0, 0, 2, 1, 1, 1, {0, 0, 5, 4}, {".l...", ".....", ".....", "....."}},
        {"beyond the source", 0, 0, 5, 4, 1, 0, {0, 0, 5, 4}, {"gb...", ".l...", ".....", "....."}},
        {"negative source", 0, 0, 3, 2, -1, -1, {0, 0, 5, 4}, {".....", ".rg..", ".....", "....."}},
        {"beyond the screen", 3, 2, 3, 2, 0, 0, {0, 0, 5, 4}, {".....", ".....", "...rg", "...#."}},
        {"cut by the visible area", 1, 1, 3, 2, 0, 0, {2, 0, 5, 2}, {".....", "..gb.", ".....", "....."}},
    };
    for (const Case& c : cases) {
        // Resizing runs for each case; with the headless back-end it clears every pixel to 0,
        // which is black.
        platform::display::ConfigureScreen(5, 4);
        // The visible rectangle limits every pixel this DC may touch, as the "cut" case shows:
        // only x 2..4 and y 0..1 remain.
        HDC screen = platform::CreateScreenDC(POINT{0, 0}, c.visible);
        HBITMAP picture = smallPicture(screen);
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(mem, picture);
        EXPECT_TRUE(BitBlt(screen, c.x, c.y, c.w, c.h, mem, c.xs, c.ys, SRCCOPY)) << c.name;
        EXPECT_EQ(ScreenText(), c.expected) << c.name;
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(picture);
        DeleteDC(screen);
    }
}

TEST(BitBlt, MonochromeSourceTakesTextAndBackgroundColours)
{
    HDC screen = FreshScreen(4, 1);
    // 0xA0 is the bit pattern 1010, and a set bit is white. The row takes two bytes because rows
    // are word-aligned.
    const BYTE bits[] = {0xA0, 0x00};  // white black white black
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, mono);
    SetTextColor(screen, RGB(255, 0, 0));  // for black
    SetBkColor(screen, RGB(0, 0, 255));    // for white
    BitBlt(screen, 0, 0, 4, 1, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(ScreenText(), (Rows{"brbr"}));

    // Back to monochrome: the source's background colour becomes white.
    SetBkColor(screen, RGB(255, 0, 0));
    // Going from colour to monochrome, screen pixels equal to the screen DC's red background turn
    // white: "brbr" becomes the bits 0101, which is 0x50.
    BitBlt(mem, 0, 0, 4, 1, screen, 0, 0, SRCCOPY);
    BYTE out[2] = {};
    SelectObject(mem, old);
    // One word-aligned row of 4 pixels takes 2 bytes.
    EXPECT_EQ(GetBitmapBits(mono, sizeof out, out), 2);
    EXPECT_EQ(out[0], 0x50);
    DeleteDC(mem);
    DeleteObject(mono);
    DeleteDC(screen);
}

TEST(BitBlt, RasterOperationsCombineSourceAndDestination)
{
    struct Case {
        DWORD rop;
        COLORREF dest, source, expected;
    } cases[] = {
        {SRCCOPY, RGB(1, 2, 3), RGB(0x30, 0x0F, 0xF0), RGB(0x30, 0x0F, 0xF0)},
        {SRCAND, RGB(0xF0, 0xFF, 0x0F), RGB(0x30, 0x0F, 0xF0), RGB(0x30, 0x0F, 0x00)},
        {SRCPAINT, RGB(0xC0, 0x00, 0x0F), RGB(0x30, 0x0F, 0xF0), RGB(0xF0, 0x0F, 0xFF)},
        {SRCINVERT, RGB(0xFF, 0x0F, 0x00), RGB(0x30, 0x0F, 0xF0), RGB(0xCF, 0x00, 0xF0)},
        {NOTSRCCOPY, RGB(0, 0, 0), RGB(0x30, 0x0F, 0xF0), RGB(0xCF, 0xF0, 0x0F)},
        {DSTINVERT, RGB(0x30, 0x0F, 0xF0), RGB(9, 9, 9), RGB(0xCF, 0xF0, 0x0F)},
        {SRCERASE, RGB(0xF0, 0x0F, 0x00), RGB(0xFF, 0xFF, 0x0F), RGB(0x0F, 0xF0, 0x0F)},
        {BLACKNESS, RGB(9, 9, 9), RGB(9, 9, 9), RGB(0, 0, 0)},
    };
    // Pixel 0 is the destination and pixel 1 the source. For example, SRCAND gives 0xF0 & 0x30 =
    // 0x30, 0xFF & 0x0F = 0x0F and 0x0F & 0xF0 = 0.
    for (const Case& c : cases) {
        HDC screen = FreshScreen(2, 1);
        SetPixel(screen, 0, 0, c.dest);
        SetPixel(screen, 1, 0, c.source);
        BitBlt(screen, 0, 0, 1, 1, screen, 1, 0, c.rop);
        EXPECT_EQ(GetPixel(screen, 0, 0), c.expected) << std::hex << c.rop;
        DeleteDC(screen);
    }
}

TEST(BitBlt, OverlappingMoveOnOneSurface)
{
    HDC screen = FreshScreen(5, 1);
    SetPixel(screen, 0, 0, RGB(255, 0, 0));
    SetPixel(screen, 1, 0, RGB(0, 255, 0));
    SetPixel(screen, 2, 0, RGB(0, 0, 255));
    // The source overlaps the destination and shifts right by one. Reading from a copy gives
    // "rrgb." rather than a smear of r.
    BitBlt(screen, 1, 0, 3, 1, screen, 0, 0, SRCCOPY);
    EXPECT_EQ(ScreenText(), (Rows{"rrgb."}));
    DeleteDC(screen);
}

TEST(StretchBlt, DoublesEachPixel)
{
    HDC screen = FreshScreen(6, 4);
    HBITMAP picture = smallPicture(screen);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, picture);
    // With nearest pixel, destination column i takes source column (2i + 1) * 3 / 12: i = 0 and 1
    // give 0, i = 2 and 3 give 1, and i = 4 and 5 give 2.
    StretchBlt(screen, 0, 0, 6, 4, mem, 0, 0, 3, 2, SRCCOPY);
    EXPECT_EQ(ScreenText(), (Rows{"rrggbb", "rrggbb", "##..ll", "##..ll"}));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(picture);
    DeleteDC(screen);
}

}  // namespace
