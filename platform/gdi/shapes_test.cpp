/*
 * Tests the drawing calls and some text calls by drawing on a tiny fresh screen and comparing
 * ScreenText's character rows with the expected picture. Each test, or each table case, recreates
 * the screen through FreshScreen or ConfigureScreen, selects stock or created objects into the DC,
 * draws, and checks the pixels and return values. The DC is deleted at the end of each case.
 * Table-driven tests stream the case name into every expectation, so a failure names its case.
 * Pens, brushes and bitmaps that a test creates are deselected or deleted before the test ends.
 */
#include <gtest/gtest.h>

#include "gdi/test_screen.h"

using gditest::FreshScreen;
using gditest::ScreenText;
using Rows = std::vector<std::string>;

namespace {

// One line from (x0, y0) to (x1, y1) and the screen it must leave.
struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    Rows expected;
};

TEST(Lines, EndPointIsNotDrawn)
{
    // The 'beyond the screen' line starts and ends off the 6-pixel-wide screen, so all of row 1
    // shows.
    const LineCase cases[] = {
        {"right", 1, 1, 5, 1, {"......", ".####.", "......", "......"}},
        {"left", 5, 2, 1, 2, {"......", "......", "..####", "......"}},
        {"down", 0, 0, 0, 3, {"#.....", "#.....", "#.....", "......"}},
        {"diagonal", 0, 0, 4, 4, {"#.....", ".#....", "..#...", "...#.."}},
        {"shallow", 0, 0, 6, 2, {"##....", "..###.", ".....#", "......"}},
        {"single point is nothing", 2, 2, 2, 2, {"......", "......", "......", "......"}},
        {"beyond the screen", -3, 1, 9, 1, {"......", "######", "......", "......"}},
    };
    for (const LineCase& c : cases) {
        HDC dc = FreshScreen(6, 4);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        MoveTo(dc, c.x0, c.y0);
        LineTo(dc, c.x1, c.y1);
        // The current position ends at the logical end point even though that pixel is not drawn.
        EXPECT_EQ(ScreenText(), c.expected) << c.name;
        EXPECT_EQ(GetCurrentPosition(dc), static_cast<DWORD>(MAKELONG(c.x1, c.y1))) << c.name;
        DeleteDC(dc);
    }
}

TEST(Lines, NullPenDrawsNothingAndWidePenIsThick)
{
    HDC dc = FreshScreen(6, 5);
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 5, 0);
    // The 3-wide pen stamps a 3x3 square centred on each step. From x 1 to 4 on row 2 it covers
    // columns 0..4 and rows 1..3, with the end point 4 left out.
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, wide);
    // SelectObject answers the previous pen, so it can be put back before the wide pen is deleted.
    EXPECT_EQ(old, GetStockObject(NULL_PEN));
    MoveTo(dc, 1, 2);
    LineTo(dc, 4, 2);
    EXPECT_EQ(ScreenText(), (Rows{"......", "rrrrr.", "rrrrr.", "rrrrr.", "......"}));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(wide));
    DeleteDC(dc);
}

struct ClipCase {
    const char* name;
    POINT origin;
    RECT visible;
    RECT fill;  // logical
    Rows expected;
};

// FillRect covers its rectangle without the right column and bottom row,
// moved by the DC's origin and cut by its visible area.
TEST(FillRect, ClipEdges)
{
    // visible is the device area the DC may draw in. The last case shows that drawing is still cut
    // to the screen's 6x4 pixels.
    const ClipCase cases[] = {
        {"whole", {0, 0}, {0, 0, 6, 4}, {1, 1, 4, 3}, {"......", ".###..", ".###..", "......"}},
        {"empty when right equals left", {0, 0}, {0, 0, 6, 4}, {2, 1, 2, 3}, {"......", "......", "......", "......"}},
        {"inverted is empty", {0, 0}, {0, 0, 6, 4}, {4, 3, 1, 1}, {"......", "......", "......", "......"}},
        {"origin moves it", {2, 1}, {0, 0, 6, 4}, {0, 0, 2, 2}, {"......", "..##..", "..##..", "......"}},
        {"cut left and top", {0, 0}, {2, 1, 6, 4}, {0, 0, 4, 3}, {"......", "..##..", "..##..", "......"}},
        {"cut right and bottom", {0, 0}, {0, 0, 3, 2}, {1, 1, 6, 4}, {"......", ".##...", "......", "......"}},
        {"outside the visible area", {0, 0}, {4, 0, 6, 4}, {0, 0, 3, 4}, {"......", "......", "......", "......"}},
        {"visible beyond the screen", {-2, -2}, {-5, -5, 20, 20}, {0, 0, 5, 4}, {"###...", "###...", "......", "......"}},
    };
    for (const ClipCase& c : cases) {
        platform::display::ConfigureScreen(6, 4);
        // CreateScreenDC is given the origin and the visible area directly, where FreshScreen
        // always covers the whole screen.
        HDC dc = platform::CreateScreenDC(c.origin, c.visible);
        EXPECT_EQ(FillRect(dc, &c.fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1) << c.name;
        EXPECT_EQ(ScreenText(), c.expected) << c.name;
        DeleteDC(dc);
    }
}

TEST(FillRect, ViewportAndWindowOriginsMoveTheLogicalPoint)
{
    HDC dc = FreshScreen(6, 4);
    SetViewportOrg(dc, 3, 1);
    SetWindowOrg(dc, 1, 0);
    // The device point is logical minus window origin plus viewport origin: (1 - 1 + 3, 0 - 0 + 1)
    // = (3, 1).
    RECT r{1, 0, 3, 2};  // lands at device (3, 1)
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(ScreenText(), (Rows{"......", "...##.", "...##.", "......"}));
    POINT p{3, 1};
    // DPtoLP applies the same mapping in reverse.
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 0);
    // Setting MM_TWIPS answers 0 and leaves the mode at MM_TEXT.
    EXPECT_EQ(SetMapMode(dc, MM_TWIPS), 0);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    DeleteDC(dc);
}

TEST(FillRect, ProgramClipAndExclusion)
{
    HDC dc = FreshScreen(6, 4);
    // Clipping to one rectangle gives a simple region, and cutting a hole out of it makes the
    // region complex.
    EXPECT_EQ(IntersectClipRect(dc, 1, 0, 5, 4), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(dc, 2, 1, 4, 3), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    RECT all{0, 0, 6, 4};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The fill shows columns 1..4, with the hole at columns 2..3, rows 1..2 left black.
    EXPECT_EQ(ScreenText(), (Rows{".####.", ".#..#.", ".#..#.", ".####."}));
    SaveDC(dc);
    // An empty intersection gives a null region. RestoreDC(-1) brings back the complex clip that
    // SaveDC kept.
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 0, 0), NULLREGION);
    RestoreDC(dc, -1);
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    DeleteDC(dc);
}

TEST(Rectangle, PenOutlineAndBrushInside)
{
    struct Case {
        const char* name;
        int pen, brush;
        Rows expected;
    } cases[] = {
        {"pen and brush", WHITE_PEN, LTGRAY_BRUSH, {"......", ".####.", ".#ll#.", ".####.", "......"}},
        {"null brush", WHITE_PEN, NULL_BRUSH, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {"null pen is one smaller", NULL_PEN, LTGRAY_BRUSH, {"......", ".lll..", ".lll..", "......", "......"}},
    };
    for (const Case& c : cases) {
        HDC dc = FreshScreen(6, 5);
        SelectObject(dc, GetStockObject(c.pen));
        SelectObject(dc, GetStockObject(c.brush));
        EXPECT_TRUE(Rectangle(dc, 1, 1, 5, 4)) << c.name;
        EXPECT_EQ(ScreenText(), c.expected) << c.name;
        DeleteDC(dc);
    }
}

TEST(Pixels, SetGetAndFrameAndInvert)
{
    HDC dc = FreshScreen(5, 4);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    // x 5 is just past the 5-pixel-wide screen. Reads and writes off the screen both answer
    // 0xFFFFFFFF.
    EXPECT_EQ(GetPixel(dc, 5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetPixel(dc, -1, 0, RGB(255, 0, 0)), 0xFFFFFFFFu);
    RECT r{1, 0, 5, 4};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    RECT inv{0, 1, 2, 3};
    InvertRect(dc, &inv);
    // The grey frame shows as 'd'. InvertRect turns column 0, rows 1 and 2, from black to white,
    // and the grey frame pixels in column 1 to 127 grey, which shows as '?'.
    EXPECT_EQ(ScreenText(), (Rows{"rdddd", "#?..d", "#?..d", ".dddd"}));
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(127, 127, 127));
    DeleteDC(dc);
}

TEST(PatBlt, RasterOperations)
{
    HDC dc = FreshScreen(4, 1);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    // PATCOPY paints all four pixels red. DSTINVERT then turns pixel 1 cyan, WHITENESS turns pixel
    // 2 white, and PATINVERT XORs red with red to give black at pixel 3.
    PatBlt(dc, 0, 0, 4, 1, PATCOPY);
    PatBlt(dc, 1, 0, 1, 1, DSTINVERT);
    PatBlt(dc, 2, 0, 1, 1, WHITENESS);
    PatBlt(dc, 3, 0, 1, 1, PATINVERT);
    EXPECT_EQ(ScreenText(), (Rows{"r?#."}));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 255));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(Rop2, NotAndXorPen)
{
    HDC dc = FreshScreen(4, 1);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    // SetROP2 answers the previous mode, and R2_COPYPEN is the fresh DC's mode.
    EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
    // The first line inverts pixels 0 and 1 and the second inverts pixels 1 and 2. Pixel 1 is
    // inverted twice, and pixel 3 is never touched.
    MoveTo(dc, 0, 0);
    LineTo(dc, 2, 0);
    MoveTo(dc, 1, 0);
    LineTo(dc, 3, 0);  // inverts pixel 1 back
    EXPECT_EQ(ScreenText(), (Rows{"#.#."}));
    DeleteDC(dc);
}

}  // namespace

namespace {

TEST(Ellipse, FillsItsRectangleWithoutRightAndBottom)
{
    HDC dc = FreshScreen(8, 7);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    // Ellipse (1, 0, 7, 6) covers columns 1..6 and rows 0..5. Edge pixels take the pen and the
    // rest takes the light-grey brush.
    EXPECT_TRUE(Ellipse(dc, 1, 0, 7, 6));
    EXPECT_EQ(ScreenText(), (Rows{"..####..", ".#llll#.", ".#llll#.", ".#llll#.", ".#llll#.", "..####..", "........"}));
    DeleteDC(dc);
}

TEST(Brushes, HatchAndPatternFollowTheScreenGrid)
{
    HDC dc = FreshScreen(9, 2);
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    RECT r{0, 0, 9, 1};
    // The vertical hatch lines fall on columns 0 and 8. Between them the background colour is
    // painted in opaque mode and left black in transparent mode.
    FillRect(dc, &r, hatch);
    SetBkMode(dc, TRANSPARENT);
    RECT second{0, 1, 9, 2};
    FillRect(dc, &second, hatch);
    EXPECT_EQ(ScreenText(), (Rows{"rbbbbbbbr", "r.......r"}));
    const BYTE bits[] = {0xAA, 0, 0x55, 0};  // 8 x 2: alternate pixels
    HBITMAP checker = CreateBitmap(8, 2, 1, 1, bits);
    HBRUSH pattern = CreatePatternBrush(checker);
    DeleteObject(checker);  // the brush keeps its own copy
    SetTextColor(dc, RGB(255, 0, 0));  // for the pattern's black
    SetBkColor(dc, RGB(0, 255, 0));    // for its white
    RECT all{0, 0, 9, 2};
    FillRect(dc, &all, pattern);
    // The checker alternates along each row and swaps from row to row. Column 8 repeats column 0
    // because the 8-pixel pattern wraps.
    EXPECT_EQ(ScreenText(), (Rows{"grgrgrgrg", "rgrgrgrgr"}));
    DeleteObject(hatch);
    DeleteObject(pattern);
    DeleteDC(dc);
}

TEST(Text, AlignmentAndUpdatedPosition)
{
    HDC dc = FreshScreen(60, 30);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The low word of GetTextExtent is the string's width.
    int w = LOWORD(GetTextExtent(dc, "Ab", 2));
    TextOut(dc, 5, 2, "Ab", 2);
    // reference is the picture of "Ab" with its cell's top-left at (5, 2). Each case gives the
    // reference point that must put the text in the same spot under its alignment.
    std::vector<uint32_t> reference = platform::display::CapturePixels({0, 0, 60, 30});
    struct Case {
        UINT align;
        int x, y;
    } cases[] = {
        {TA_RIGHT | TA_TOP, 5 + w, 2},
        {TA_CENTER | TA_BOTTOM, 5 + w / 2, 2 + tm.tmHeight},
        {TA_LEFT | TA_BASELINE, 5, 2 + tm.tmAscent},
    };
    for (const Case& c : cases) {
        RECT all{0, 0, 60, 30};
        // The screen is cleared to black before each case, so only that case's text is compared.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextAlign(dc, c.align);
        TextOut(dc, c.x, c.y, "Ab", 2);
        EXPECT_EQ(platform::display::CapturePixels({0, 0, 60, 30}), reference) << c.align;
    }
    // With TA_UPDATECP the x and y arguments are ignored. The text starts at the current position
    // (3, 4) and moves it right by the text's width.
    SetTextAlign(dc, TA_UPDATECP);
    MoveTo(dc, 3, 4);
    TextOut(dc, 0, 0, "Ab", 2);
    EXPECT_EQ(GetCurrentPosition(dc), static_cast<DWORD>(MAKELONG(3 + w, 4)));
    DeleteDC(dc);
}

}  // namespace
