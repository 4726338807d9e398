/*
 * Checks the DIB entry points, palettes and icons by drawing on small fresh screens. Each result
 * is compared through ScreenText, which renders each screen row as a string, with r, g and b
 * marking red, green and blue pixels. Dib assembles packed DIB bytes by hand, so every case
 * controls the header, the colour table and the row order exactly. Each test deletes the DCs,
 * bitmaps and icons it made before returning.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gdi/test_screen.h"

using gditest::FreshScreen;
using gditest::ScreenText;
using Rows = std::vector<std::string>;

namespace {

// A packed DIB in memory: header, colour table, rows (each padded to 4 bytes).
struct Dib {
    // Holds the header, colour table and padded rows back to back, as a packed DIB.
    std::vector<BYTE> bytes;

    // Rows are given in memory order, bottom row first for a positive height. The zero-initialised
    // header leaves biCompression at BI_RGB.
    Dib(int width, int height, int bitCount, std::vector<RGBQUAD> colors, std::vector<std::vector<BYTE>> rows,
        DWORD clrUsed = 0)
    {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitCount);
        h.biClrUsed = clrUsed;
        append(&h, sizeof h);
        append(colors.data(), colors.size() * sizeof(RGBQUAD));
        // Uses the same stride formula as ReadDibLayout, and short rows are padded with zero
        // bytes.
        int stride = (width * bitCount + 31) / 32 * 4;
        for (auto& row : rows) {
            row.resize(stride, 0);
            append(row.data(), row.size());
        }
    }
    void append(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    // Skips the header and tableEntries entries; entrySize 2 suits a DIB_PAL_COLORS table.
    const BYTE* rows(size_t tableEntries, size_t entrySize = 4) const
    {
        return bytes.data() + sizeof(BITMAPINFOHEADER) + tableEntries * entrySize;
    }
};

// RGBQUAD fields run blue, green, red, reserved, so kRed has its 255 third.
const RGBQUAD kRed{0, 0, 255, 0}, kGreen{0, 255, 0, 0}, kBlue{255, 0, 0, 0}, kWhiteQ{255, 255, 255, 0},
    kBlackQ{0, 0, 0, 0};

// Rows are stored bottom-up: the first row in memory is the picture's bottom.
TEST(SetDIBitsToDevice, BitDepthsAndBottomUpRows)
{
    struct Case {
        const char* name;
        Dib dib;
        size_t tableEntries;
    } cases[] = {
        {"1 bit", Dib(3, 2, 1, {kRed, kBlue}, {{0b10000000}, {0b01100000}}), 2},
        {"4 bits", Dib(3, 2, 4, {kRed, kBlue, kGreen}, {{0x10, 0x00}, {0x01, 0x10}}), 3},
        {"8 bits", Dib(3, 2, 8, {kRed, kBlue}, {{1, 0, 0}, {0, 1, 1}}, 2), 2},
        {"24 bits", Dib(3, 2, 24, {}, {{255, 0, 0, 0, 0, 255, 0, 0, 255}, {0, 0, 255, 255, 0, 0, 255, 0, 0}}), 0},
    };
    for (const Case& c : cases) {
        HDC dc = FreshScreen(5, 3);
        // SetDIBitsToDevice returns scanLines, here 2.
        EXPECT_EQ(SetDIBitsToDevice(dc, 1, 0, 3, 2, 0, 0, 0, 2, c.dib.rows(c.tableEntries), c.dib.info(),
                                    DIB_RGB_COLORS),
                  2)
            << c.name;
        EXPECT_EQ(ScreenText(), (Rows{".rbb.", ".brr.", "....."})) << c.name;
        DeleteDC(dc);
    }
}

TEST(SetDIBitsToDevice, SourceCornerBandsAndClipping)
{
    // 3 x 3 of 8 bits: picture rows top to bottom r g b / g b r / b r g.
    Dib dib(3, 3, 8, {kRed, kGreen, kBlue}, {{2, 0, 1}, {1, 2, 0}, {0, 1, 2}}, 3);
    const BYTE* rows = dib.rows(3);
    struct Case {
        const char* name;
        int x, y, w, h, xs, ys;
        UINT start, lines;
        Rows expected;
    } cases[] = {
        {"whole", 0, 0, 3, 3, 0, 0, 0, 3, {"rgb..", "gbr..", "brg.."}},
        // ySrc counts from the bottom: (1, 1) is the lower-left of the top-right 2 x 2.
        {"corner from the bottom", 0, 0, 2, 2, 1, 1, 0, 3, {"gb...", "br...", "....."}},
        {"band of the bottom row", 0, 0, 3, 3, 0, 0, 0, 1, {".....", ".....", "brg.."}},
        {"beyond the screen", 3, 1, 3, 3, 0, 0, 0, 3, {".....", "...rg", "...gb"}},
        {"beyond the picture", 1, 0, 4, 3, 0, 0, 0, 3, {".rgb.", ".gbr.", ".brg."}},
    };
    for (const Case& c : cases) {
        HDC dc = FreshScreen(5, 3);
        // With a stride of 4 bytes, the band's first row sits start * 4 bytes in.
        const BYTE* first = rows + c.start * 4;
        SetDIBitsToDevice(dc, c.x, c.y, c.w, c.h, c.xs, c.ys, c.start, c.lines, first, dib.info(), DIB_RGB_COLORS);
        EXPECT_EQ(ScreenText(), c.expected) << c.name;
        DeleteDC(dc);
    }
}

TEST(Palettes, KeptSelectableAndRealisingChangesNoPixel)
{
    HDC dc = FreshScreen(3, 1);
    struct {
        WORD version, count;
        PALETTEENTRY entries[3];
    } lp{0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    ASSERT_NE(palette, 0);
    WORD count = 0;
    // A WORD buffer receives the palette's entry count.
    GetObject(palette, sizeof count, &count);
    EXPECT_EQ(count, 3);
    SetPixel(dc, 0, 0, RGB(255, 255, 255));
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    // Realising returns 0 and the pixel drawn before it stays white.
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(ScreenText(), (Rows{"#.."}));
    EXPECT_FALSE(DeleteObject(palette));  // selected

    // PALETTEINDEX colours and DIB_PAL_COLORS tables go through the selected palette.
    SetPixel(dc, 1, 0, PALETTEINDEX(2));
    // Rebuilds the DIB as the header, one WORD index (1), then one padded row whose pixel 0
    // selects that index: green from the palette.
    Dib dib(1, 1, 8, {}, {{0}});
    dib.bytes.erase(dib.bytes.begin() + sizeof(BITMAPINFOHEADER), dib.bytes.end());
    const WORD indexes[1] = {1};
    dib.append(indexes, sizeof indexes);
    dib.append("\0\0\0\0", 4);
    SetDIBitsToDevice(dc, 2, 0, 1, 1, 0, 0, 0, 1, dib.bytes.data() + sizeof(BITMAPINFOHEADER) + 2, dib.info(),
                      DIB_PAL_COLORS);
    EXPECT_EQ(ScreenText(), (Rows{"#bg"}));
    // (10, 240, 5) lies nearest to the green entry.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 240, 5)), 1u);

    // Once the palette is deselected, DeleteObject succeeds.
    EXPECT_EQ(SelectPalette(dc, old, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
    DeleteDC(dc);
}

TEST(PackedDib, BecomesABitmapAndComesBackThroughGetDIBits)
{
    Dib dib(3, 2, 8, {kRed, kGreen, kBlue}, {{2, 1, 0}, {0, 1, 2}}, 3);
    HBITMAP bitmap = platform::CreateBitmapFromPackedDib(dib.bytes.data(), dib.bytes.size());
    ASSERT_NE(bitmap, 0);
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    HDC screen = FreshScreen(4, 2);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // The bottom memory row {2, 1, 0} reads b g r, and the top row reads r g b.
    BitBlt(screen, 0, 0, 3, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(ScreenText(), (Rows{"rgb.", "bgr."}));
    SelectObject(mem, old);

    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } info{};
    info.h.biSize = sizeof info.h;
    info.h.biBitCount = 24;
    BYTE out[2][12] = {};
    // 24 bits over 3 pixels give a 12-byte stride and a biSizeImage of 24. out[0] gets the bottom
    // row.
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, out, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.h.biWidth, 3);
    EXPECT_EQ(info.h.biSizeImage, 24u);
    const BYTE bottomRow[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};  // blue green red, as B G R triples
    EXPECT_EQ(std::memcmp(out[0], bottomRow, 9), 0);

    // Truncated and malformed bytes make nothing.
    EXPECT_EQ(platform::CreateBitmapFromPackedDib(dib.bytes.data(), dib.bytes.size() - 1), 0);
    EXPECT_EQ(platform::CreateBitmapFromPackedDib(dib.bytes.data(), 20), 0);
    Dib odd(3, 2, 7, {}, {{0}, {0}});
    EXPECT_EQ(platform::CreateBitmapFromPackedDib(odd.bytes.data(), odd.bytes.size()), 0);

    DeleteDC(mem);
    DeleteObject(bitmap);
    DeleteDC(screen);
}

TEST(CreateDIBitmap, InitialisesFromTheBits)
{
    // Bytes (0, 0, 255) read as red and (255, 0, 0) as blue.
    Dib dib(2, 1, 24, {}, {{0, 0, 255, 255, 0, 0}});
    HDC screen = FreshScreen(2, 1);
    HBITMAP bitmap = CreateDIBitmap(screen, &dib.info()->bmiHeader, CBM_INIT, dib.rows(0), dib.info(), DIB_RGB_COLORS);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(screen, 0, 0, 2, 1, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(ScreenText(), (Rows{"rb"}));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    DeleteDC(screen);
}

// An icon image: 4 x 2 of 4 bits, then its AND mask.
std::vector<BYTE> iconImage()
{
    // The height of 4 counts the 2 picture rows plus the 2 mask rows. The resize pads the table to
    // 16 entries, with the unused ones zero.
    Dib dib(4, 4, 4, {kBlackQ, kRed, kWhiteQ}, {});
    dib.bytes.resize(sizeof(BITMAPINFOHEADER) + 16 * 4);
    // Picture rows, bottom-up: bottom row red red black black, top row black white red black.
    const BYTE picture[2][4] = {{0x11, 0x00, 0, 0}, {0x02, 0x10, 0, 0}};
    // Mask rows: bottom row 0011 (right half transparent), top row 1001.
    const BYTE mask[2][4] = {{0x30, 0, 0, 0}, {0x90, 0, 0, 0}};
    dib.append(picture, sizeof picture);
    dib.append(mask, sizeof mask);
    return dib.bytes;
}

TEST(Icons, TransparentAndInvertingParts)
{
    std::vector<BYTE> bytes = iconImage();
    HICON icon = platform::CreateIconFromPackedDib(bytes.data(), bytes.size());
    ASSERT_NE(icon, 0);
    HDC dc = FreshScreen(6, 3);
    RECT all{0, 0, 6, 3};
    // The light grey background makes the unchanged pixels visible.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_TRUE(DrawIcon(dc, 1, 1, icon));
    // Top row: mask 1 (keep) black, mask 0 white, mask 0 red, mask 1 black: l#rl.
    // Bottom row, clipped by the screen's edge: not drawn.
    EXPECT_EQ(ScreenText(), (Rows{"llllll", "ll#rll", "lrrlll"}));
    EXPECT_TRUE(DestroyIcon(icon));
    // A second destroy of the same handle fails.
    EXPECT_FALSE(DestroyIcon(icon));
    DeleteDC(dc);
}

TEST(Icons, StockIconsAreSharedAndKept)
{
    HICON question = LoadIcon(0, IDI_QUESTION);
    ASSERT_NE(question, 0);
    EXPECT_EQ(LoadIcon(0, IDI_QUESTION), question);
    // Destroying a stock icon succeeds but leaves it drawable.
    EXPECT_TRUE(DestroyIcon(question));
    HDC dc = FreshScreen(32, 32);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, question));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));       // the corner shows through
    EXPECT_EQ(GetPixel(dc, 4, 16), RGB(0, 128, 0));    // the green disc
    // Resource 1 is no stock icon, so loading it gives 0.
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0);
    DeleteDC(dc);
}

}  // namespace
