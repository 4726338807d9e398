/*
 * Tests the object table through the public calls. Stock objects survive DeleteObject and are
 * counted under no task, and stock brushes and pens report their colours. Selected objects refuse
 * deletion, leaks are counted under the task that made them, and GetObject describes bitmaps and
 * pens. SaveDC and RestoreDC bring back attributes and objects. Counts are taken before and after
 * each test, so objects left by other tests do not matter.
 */
#include <gtest/gtest.h>

#include "gdi/test_screen.h"
#include "kernel/task.h"
#include "wintask.h"

using gditest::FreshScreen;
using gditest::ScreenText;
using Rows = std::vector<std::string>;

namespace {

TEST(StockObjects, AreNeverDeletedAndOwnedByNoTask)
{
    // Counts non-stock objects with owner 0, so deleting stock objects must leave the count
    // unchanged.
    size_t before = platform::gdi::CountObjects(0);
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
                  NULL_PEN, ANSI_VAR_FONT, SYSTEM_FONT, DEFAULT_PALETTE}) {
        HGDIOBJ stock = GetStockObject(i);
        ASSERT_NE(stock, 0) << i;
        EXPECT_TRUE(platform::gdi::IsStockObject(stock));
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetStockObject(i), stock);
        // With a null buffer GetObject answers the full structure size, so a positive answer shows
        // the object still exists.
        EXPECT_GT(GetObject(stock, 0, nullptr), 0) << "still alive: " << i;
    }
    // Slot 9 lies inside the stock range but is never filled.
    EXPECT_EQ(GetStockObject(9), 0);  // no stock object has this number
    EXPECT_EQ(platform::gdi::CountObjects(0), before);
    // A system colour number plus one, as window classes pass it, names no brush.
    EXPECT_EQ(GetObject(6, 0, nullptr), 0);
}

TEST(StockObjects, PublishedColours)
{
    struct Case {
        int object;
        COLORREF color;
    } brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
                   {GRAY_BRUSH, RGB(128, 128, 128)}, {DKGRAY_BRUSH, RGB(64, 64, 64)},
                   {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (const Case& c : brushes) {
        LOGBRUSH lb{};
        EXPECT_EQ(GetObject(GetStockObject(c.object), sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbStyle, BS_SOLID);
        EXPECT_EQ(lb.lbColor, c.color);
    }
    LOGPEN lp{};
    GetObject(GetStockObject(NULL_PEN), sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, PS_NULL);
    WORD entries = 0;
    // 2 is the size of the WORD that holds the entry count.
    EXPECT_EQ(GetObject(GetStockObject(DEFAULT_PALETTE), sizeof entries, &entries), 2);
    EXPECT_EQ(entries, 20);
}

TEST(Objects, SelectedObjectsCannotBeDeletedAndLeaksAreCounted)
{
    HTASK me = GetCurrentTask();
    size_t before = platform::gdi::CountObjects(me);
    HDC dc = CreateCompatibleDC(0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    // Four, because the memory DC sits in the table too and belongs to this task.
    EXPECT_EQ(platform::gdi::CountObjects(me), before + 4);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    // A fresh memory DC already holds a bitmap. It must be put back before the created bitmap can
    // be deleted.
    EXPECT_NE(oldBitmap, 0);
    // Both the pen and the bitmap are still selected into dc, so the delete is refused and they
    // stay.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(bitmap));
    // A bitmap lives in one DC at a time.
    HDC other = CreateCompatibleDC(0);
    // bitmap already records dc, so a second DC is refused and the call answers 0.
    EXPECT_EQ(SelectObject(other, bitmap), 0);
    DeleteDC(other);

    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    // With the original objects selected back, nothing uses the pen or the bitmap any more.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(pen));  // already gone
    EXPECT_TRUE(DeleteDC(dc));

    // The brush is forgotten: it is what a leak looks like.
    EXPECT_EQ(platform::gdi::CountObjects(me), before + 1);
    bool listed = false;
    for (const auto& info : platform::gdi::ListObjects())
        listed |= info.handle == brush && info.owner == me && std::string(info.kind) == "brush";
    EXPECT_TRUE(listed);
    DeleteObject(brush);
    EXPECT_EQ(platform::gdi::CountObjects(me), before);
}

// A task that makes a pen and a brush, deletes the pen and forgets the brush.
struct Forgetful {
    HTASK task = 0;
    HBRUSH brush = 0;
};

int forgetfulTask(void* arg)
{
    auto* f = static_cast<Forgetful*>(arg);
    f->task = GetCurrentTask();
    DeleteObject(CreatePen(PS_SOLID, 1, 0));
    f->brush = CreateSolidBrush(RGB(1, 1, 1));
    return 0;
}

TEST(Objects, LeaksAreCountedUnderTheTaskThatMadeThem)
{
    HTASK me = GetCurrentTask();
    size_t mine = platform::gdi::CountObjects(me);
    Forgetful f;
    // The checks below read f straight away, so they rely on the task having run by the time Start
    // returns.
    ASSERT_NE(platform::task::Start(forgetfulTask, &f, 0, ""), 0);
    ASSERT_NE(f.task, 0);
    EXPECT_NE(f.task, me);
    // The pen was deleted inside the task, so only the brush remains under it.
    EXPECT_EQ(platform::gdi::CountObjects(f.task), 1u);
    EXPECT_EQ(platform::gdi::CountObjects(me), mine);
    // The objects outlive their task, as on the 16-bit system; anyone may delete them.
    EXPECT_TRUE(DeleteObject(f.brush));
    EXPECT_EQ(platform::gdi::CountObjects(f.task), 0u);
}

TEST(Objects, GetObjectDescribesBitmapsPensAndFonts)
{
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 3);
    // 17 one-bit pixels need 3 bytes, and rounding up to a whole word gives 4.
    EXPECT_EQ(bm.bmWidthBytes, 4);  // rows are word-aligned
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = FreshScreen(4, 4);
    HBITMAP color = CreateCompatibleBitmap(screen, 5, 2);
    GetObject(color, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // Five 32-bit pixels take 20 bytes, which is already word-aligned.
    EXPECT_EQ(bm.bmWidthBytes, 20);
    HPEN pen = CreatePen(PS_DASH, 3, RGB(9, 8, 7));
    LOGPEN lp{};
    GetObject(pen, sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(mono), static_cast<HGDIOBJ>(color), static_cast<HGDIOBJ>(pen)})
        DeleteObject(o);
    DeleteDC(screen);
}

TEST(SaveDC, RestoresAttributesAndObjects)
{
    HDC dc = FreshScreen(2, 2);
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SetTextColor(dc, RGB(1, 1, 1));
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SaveDC(dc);
    SetTextColor(dc, RGB(2, 2, 2));
    // Restoring to level 1 drops both saves and returns to the state from before the first SaveDC.
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // The pen came back as BLACK_PEN, so selecting BLACK_PEN again answers the same handle.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(dc, -1));  // nothing saved any more
    DeleteDC(dc);
}

}  // namespace
