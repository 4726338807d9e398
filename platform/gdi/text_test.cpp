/*
 * Checks the text side of the drawing layer against fixed expectations: which font file a face
 * name and weight resolve to, the metrics a requested height yields, how extents relate to
 * per-character widths, the exact pixels TextOut produces, and how DrawText aligns, underlines
 * prefixes and wraps. Each test builds its own screen device context with FreshScreen and selects
 * a font made by makeFont. It then draws or measures, and reads the result back through GetPixel,
 * the display capture calls or the screen text dump. A created font is deselected, by selecting
 * the old or a stock font, before DeleteObject, and each DC is released with DeleteDC.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gdi/test_screen.h"

using gditest::FreshScreen;

namespace {

// Builds a font from a value-initialised LOGFONT, so every field not set here (width, italic,
// charset, quality and the rest) is zero. Height and weight are narrowed to 16 bits to fit the
// record.
HFONT makeFont(const char* face, int height, int weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWeight = static_cast<int16_t>(weight);
    // Copies at most LF_FACESIZE - 1 (31) characters. The last byte stays zero from the
    // value-initialisation, so the name is always terminated, and a longer face name is cut short.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Reduces the visible screen to one 64-bit value: each pixel is XORed in and the result
// multiplied, row by row, so a change in any pixel's value or position changes the hash. Only
// width pixels per row are read; any extra stride at the row's end is skipped.
uint64_t screenHash()
{
    platform::display::Framebuffer fb = platform::display::Screen();
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x) {
            h ^= fb.pixels[y * fb.stride + x];
            h *= 1099511628211ull;
        }
    return h;
}

// Any face the mapping does not know, including the empty name, must fall back to the same regular
// sans file that "MS Sans Serif" maps to. Only the weight and a Courier face pick other files.
TEST(Fonts, FaceNamesMapToTheSansFont)
{
    std::string sans = platform::FontFileForFace("MS Sans Serif", FW_NORMAL, false);
    EXPECT_NE(sans.find("LiberationSans-Regular.ttf"), std::string::npos) << sans;
    for (const char* face : {"Helv", "System", "Arial", "", "No Such Face"})
        EXPECT_EQ(platform::FontFileForFace(face, FW_NORMAL, false), sans) << face;
    EXPECT_NE(platform::FontFileForFace("Helv", FW_BOLD, false).find("LiberationSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(platform::FontFileForFace("Courier", FW_NORMAL, false).find("Mono"), std::string::npos);
}

TEST(Fonts, MetricsFollowTheRequestedHeight)
{
    // Each case pairs a requested face, height and weight with the metrics it must produce. The
    // sans faces snap to a few sizes: character heights -10 to -12 and cell heights 7 and 13 all
    // give the 13-pixel cell (11 pixels of character plus 2 of internal leading), while -13 moves
    // up to the 15-pixel cell.
    struct Case {
        const char* face;
        int height, weight;
        int tmHeight, tmAscent, tmInternalLeading, tmWeight;
    } cases[] = {
        {"MS Sans Serif", -11, FW_NORMAL, 13, 10, 2, FW_NORMAL},  // 8 points: the dialog font
        {"MS Sans Serif", 13, FW_NORMAL, 13, 10, 2, FW_NORMAL},   // the same by cell height
        {"Helv", 7, 0, 13, 10, 2, FW_NORMAL},                    // below the smallest size: 8 points
        {"Helv", -10, 0, 13, 10, 2, FW_NORMAL},
        {"Helv", -12, 0, 13, 10, 2, FW_NORMAL},                  // 10 points is 13 pixels: not yet
        {"Helv", -13, 0, 15, 12, 2, FW_NORMAL},
        {"Arial", -20, FW_BOLD, 24, 19, 4, FW_BOLD},             // scales freely
        {"System", 16, FW_BOLD, 16, 13, 2, FW_BOLD},
    };
    // A 4 by 4 screen is enough, since this test only measures.
    HDC dc = FreshScreen(4, 4);
    for (const Case& c : cases) {
        HFONT font = makeFont(c.face, c.height, c.weight);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        std::string what = std::string(c.face) + " " + std::to_string(c.height);
        EXPECT_EQ(tm.tmHeight, c.tmHeight) << what;
        EXPECT_EQ(tm.tmAscent, c.tmAscent) << what;
        // Descent is not listed per case; it must make up the rest of the cell, e.g. 13 - 10 = 3
        // for the dialog font.
        EXPECT_EQ(tm.tmDescent, c.tmHeight - c.tmAscent) << what;
        EXPECT_EQ(tm.tmInternalLeading, c.tmInternalLeading) << what;
        EXPECT_EQ(tm.tmWeight, c.tmWeight) << what;
        EXPECT_GT(tm.tmAveCharWidth, 0) << what;
        if (c.height == -11) {
            EXPECT_EQ(tm.tmAveCharWidth, 6) << "the dialog units of the dialog font";
        }
        // The TMPF_FIXED_PITCH bit has the inverted sense of the 16-bit interface: set means
        // variable pitch, so every face in these cases must report it set.
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH) << what;  // variable pitch
        // The old font goes back into the DC before DeleteObject, so the created font is no longer
        // selected when it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

TEST(Text, ExtentIsTheSumOfTheAdvances)
{
    HDC dc = FreshScreen(4, 4);
    HFONT font = makeFont("MS Sans Serif", -11);
    SelectObject(dc, font);
    // GetTextExtent packs the width in the low word and the height in the high word. The width of
    // "Cancel" must equal the sum of its six single-character widths, so no adjustment is made
    // between pairs of characters.
    DWORD whole = GetTextExtent(dc, "Cancel", 6);
    int sum = 0;
    for (char ch : std::string("Cancel"))
        sum += LOWORD(GetTextExtent(dc, &ch, 1));
    EXPECT_EQ(LOWORD(whole), sum);
    int16_t widths[6] = {};
    // GetCharWidth fills one entry per character from 'a' to 'f' inclusive, six in all, so
    // widths[2] is the width of 'c'.
    EXPECT_TRUE(GetCharWidth(dc, 'a', 'f', widths));
    EXPECT_EQ(widths[2], LOWORD(GetTextExtent(dc, "c", 1)));
    EXPECT_EQ(HIWORD(whole), 13);
    // An empty string still reports the font's 13-pixel height, with zero width.
    EXPECT_EQ(GetTextExtent(dc, "", 0), static_cast<DWORD>(MAKELONG(0, 13)));
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint(dc, "Cancel", 6, &size));
    EXPECT_EQ(size.cx, sum);
    char face[LF_FACESIZE];
    // The return is the length of the face name without its terminator: "MS Sans Serif" has 13
    // characters.
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 13);
    EXPECT_STREQ(face, "MS Sans Serif");
    // Selects the stock font so the created font is out of the DC when it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
}

// The same string in the same font file always gives the same pixels.
TEST(Text, RenderingIsExact)
{
    HDC dc = FreshScreen(80, 16);
    HFONT font = makeFont("MS Sans Serif", -11);
    SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(192, 192, 192));
    TextOut(dc, 2, 1, "Umbrix...", 9);
    // The constant matches only the font file and monochrome rendering named in the message; with
    // any other, the pixels and so the hash differ.
    EXPECT_EQ(screenHash(), 0xb1b6d28566e4d803ull) << "Liberation Sans 1.07, FreeType monochrome";
    // The opaque cell covers the advances and the font height, nothing else.
    DWORD extent = GetTextExtent(dc, "Umbrix...", 9);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x) {
            // With the origin at (2, 1) and the dialog font, the cell spans x from 2 up to 2 +
            // width and y from 1 up to 14 (1 + 13 pixels of height).
            bool inCell = x >= 2 && x < 2 + LOWORD(extent) && y >= 1 && y < 1 + HIWORD(extent);
            COLORREF p = GetPixel(dc, x, y);
            // Text and background colours are black and grey, so only those two may appear inside
            // the cell; outside it the screen must keep the black it had before drawing.
            if (!inCell)
                EXPECT_EQ(p, RGB(0, 0, 0)) << x << "," << y;
            else
                EXPECT_TRUE(p == RGB(0, 0, 0) || p == RGB(192, 192, 192)) << x << "," << y;
        }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(Text, TransparentModeDrawsOnlyTheInk)
{
    // In transparent mode only glyph pixels change. Every cell of the text dump must be background
    // ('.') or red ink ('r'), and more than 10 red pixels show that "Hi" was drawn at all, in the
    // DC's default font.
    HDC dc = FreshScreen(40, 16);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 0, 0));
    TextOut(dc, 0, 0, "Hi", 2);
    int ink = 0;
    for (const std::string& row : gditest::ScreenText())
        for (char ch : row) {
            EXPECT_TRUE(ch == '.' || ch == 'r');
            ink += ch == 'r';
        }
    EXPECT_GT(ink, 10);
    DeleteDC(dc);
}

// DrawText places its lines as TextOut would at the worked-out position.
TEST(DrawText, AlignmentMatchesTextOut)
{
    // One font object serves every case. It is selected into a fresh DC each time and deleted
    // once, after the loop.
    HFONT font = makeFont("MS Sans Serif", -11);
    struct Case {
        UINT format;
        const char* name;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, "left"},
        {DT_CENTER | DT_SINGLELINE, "centre"},
        {DT_RIGHT | DT_SINGLELINE, "right"},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "middle"},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "bottom right"},
    };
    for (const Case& c : cases) {
        HDC dc = FreshScreen(60, 30);
        SelectObject(dc, font);
        DWORD extent = GetTextExtent(dc, "Ok", 2);
        int w = LOWORD(extent), h = HIWORD(extent);
        // The rectangle is 50 pixels wide (55 - 5) and 24 high (27 - 3), the numbers used for
        // centring below.
        RECT r{5, 3, 55, 27};
        // With DT_SINGLELINE, DrawText returns the height of its one line, which must equal the
        // extent's height.
        EXPECT_EQ(DrawText(dc, "Ok", -1, &r, c.format), h) << c.name;
        std::vector<uint32_t> drawn = platform::display::CapturePixels({0, 0, 60, 30});
        // Works out where TextOut must put the text. For vertical centring with a 13-pixel line, y
        // = 3 + (24 - 13) / 2 = 8; for DT_BOTTOM, y = 27 - 13 = 14. The integer division drops a
        // half pixel.
        int x = r.left, y = r.top;
        if (c.format & DT_CENTER)
            x = r.left + (50 - w) / 2;
        if (c.format & DT_RIGHT)
            x = r.right - w;
        if (c.format & DT_VCENTER)
            y = r.top + (24 - h) / 2;
        if (c.format & DT_BOTTOM)
            y = r.bottom - h;
        RECT all{0, 0, 60, 30};
        // Clears the screen to black before redrawing with TextOut, so the second capture holds
        // only the TextOut result on the same black the fresh screen started with.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TextOut(dc, x, y, "Ok", 2);
        EXPECT_EQ(drawn, platform::display::CapturePixels({0, 0, 60, 30})) << c.name;
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteDC(dc);
    }
    DeleteObject(font);
}

TEST(DrawText, PrefixUnderlinesAndWordBreakWraps)
{
    HDC dc = FreshScreen(80, 40);
    HFONT font = makeFont("MS Sans Serif", -11);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT r{0, 0, 80, 40};
    // The prefix '&' underlines the next character and "&&" draws a single '&', so "&Ok && go"
    // must draw the same pixels as "Ok & go" plus one underline.
    DrawText(dc, "&Ok && go", -1, &r, DT_SINGLELINE);
    std::vector<uint32_t> prefixed = platform::display::CapturePixels({0, 0, 80, 40});
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TextOut(dc, 0, 0, "Ok & go", 7);
    std::vector<uint32_t> plain = platform::display::CapturePixels({0, 0, 80, 40});
    // They differ exactly in the underline under "O", one row below the baseline.
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int oWidth = LOWORD(GetTextExtent(dc, "O", 1));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            // The underline row is tmAscent + 1, e.g. 11 for the dialog font's ascent of 10. It
            // spans only the width of "O", and its pixels are white, the text colour.
            bool underline = y == tm.tmAscent + 1 && x < oWidth;
            uint32_t expected = underline ? 0xFFFFFF : plain[y * 80 + x];
            EXPECT_EQ(prefixed[y * 80 + x], expected) << x << "," << y;
        }
    int wide = LOWORD(GetTextExtent(dc, "one two", 7));
    // A width one pixel short of "one two" forces a break after each word: "one", "two" and
    // "three" take three lines, and with DT_CALCRECT both the return and the new bottom are 3 *
    // tmHeight. At exactly that width "one two" fits, leaving two lines.
    RECT narrow{0, 0, static_cast<int16_t>(wide - 1), 0};
    EXPECT_EQ(DrawText(dc, "one two three", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(narrow.bottom, 3 * tm.tmHeight);
    RECT roomy{0, 0, static_cast<int16_t>(wide), 0};
    EXPECT_EQ(DrawText(dc, "one two three", -1, &roomy, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
    RECT single{0, 0, 0, 0};
    // With DT_CALCRECT the prefix character takes no width: "a&bc" measures as "abc".
    DrawText(dc, "a&bc", -1, &single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.right, LOWORD(GetTextExtent(dc, "abc", 3)));
    RECT oneLine{0, 0, 200, 0};
    // With DT_CALCRECT and DT_WORDBREAK, the right edge shrinks from 200 to the width of the
    // text's widest line.
    DrawText(dc, "one", -1, &oneLine, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(oneLine.right, LOWORD(GetTextExtent(dc, "one", 3)));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace
