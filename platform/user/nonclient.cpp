/*
 * The frame of a window, as DefWindowProc draws it on WM_NCPAINT:
 *
 *   - a thin border: one line of COLOR_WINDOWFRAME;
 *   - a dialog frame: the outer line, two lines of the caption colour
 *     (active or inactive) and an inner line;
 *   - a sizing frame: the outer line, two lines of the border colour
 *     (active or inactive) and an inner line;
 *   - a caption: a bar of the caption colour under the top line, with the
 *     system-menu box at its left (light grey, a bar-shaped glyph and a
 *     line at its right), the title centred in the caption text colour, and
 *     a line under the bar; minimize and maximize boxes at the right;
 *   - a menu bar under the caption for a top-level window with a menu,
 *     drawn by the menus when they are there.
 */
#include "user/user_state.h"
#include "wingdi.h"
#include "winpaint.h"
#include "winsystem.h"

#pragma weak DrawText

namespace platform::user {
namespace {

void (*g_menuBarPainter)(HWND, HDC, const RECT&) = nullptr;

RECT rectOf(int left, int top, int right, int bottom)
{
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

// A hollow rectangle `width` pixels thick just inside `r`.
void frameBand(HDC dc, const RECT& r, int width, COLORREF color)
{
    fillWithColor(dc, rectOf(r.left, r.top, r.right, r.top + width), color);
    fillWithColor(dc, rectOf(r.left, r.bottom - width, r.right, r.bottom), color);
    fillWithColor(dc, rectOf(r.left, r.top, r.left + width, r.bottom), color);
    fillWithColor(dc, rectOf(r.right - width, r.top, r.right, r.bottom), color);
}

RECT shrink(const RECT& r, int by) { return rectOf(r.left + by, r.top + by, r.right - by, r.bottom - by); }

void drawSystemMenuBox(HDC dc, const RECT& box)
{
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    fillWithColor(dc, box, GetSysColor(COLOR_BTNFACE));
    fillWithColor(dc, rectOf(box.right - 1, box.top, box.right, box.bottom), black);
    int midY = (box.top + box.bottom) / 2;
    RECT bar = rectOf(box.left + 3, midY - 1, box.right - 5, midY + 2);
    fillWithColor(dc, rectOf(bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1),
                  GetSysColor(COLOR_BTNSHADOW));
    fillWithColor(dc, bar, black);
    fillWithColor(dc, shrink(bar, 1), RGB(255, 255, 255));
}

// A grey box with a small triangle pointing up or down.
void drawSizeBox(HDC dc, const RECT& box, bool up)
{
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    fillWithColor(dc, box, GetSysColor(COLOR_BTNFACE));
    fillWithColor(dc, rectOf(box.left, box.top, box.left + 1, box.bottom), black);
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    for (int i = 0; i < 4; i++) {
        int y = up ? cy - 2 + i : cy + 1 - i;
        fillWithColor(dc, rectOf(cx - i, y, cx + i + 1, y + 1), black);
    }
}

void drawCaption(HWND hwnd, const Window& w, HDC dc, const RECT& bar, bool active)
{
    fillWithColor(dc, bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT text = bar;
    int box = GetSystemMetrics(SM_CXSIZE);
    if (w.style & WS_SYSMENU) {
        drawSystemMenuBox(dc, rectOf(bar.left, bar.top, bar.left + box + 1, bar.bottom));
        text.left = static_cast<int16_t>(bar.left + box + 1);
    }
    if (w.style & WS_MAXIMIZEBOX) {
        drawSizeBox(dc, rectOf(text.right - box, bar.top, text.right, bar.bottom), true);
        text.right = static_cast<int16_t>(text.right - box);
    }
    if (w.style & WS_MINIMIZEBOX) {
        drawSizeBox(dc, rectOf(text.right - box, bar.top, text.right, bar.bottom), false);
        text.right = static_cast<int16_t>(text.right - box);
    }
    if (w.text.empty() || !DrawText)
        return;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(dc, w.text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    (void)hwnd;
}

}  // namespace

void setMenuBarPainter(void (*painter)(HWND, HDC, const RECT&)) { g_menuBarPainter = painter; }

void drawNonClient(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || !reallyVisible(hwnd))
        return;
    Insets in = nonClientInsets(*w);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0)
        return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    RECT screen = windowScreenRect(hwnd);
    RECT r = rectOf(0, 0, screen.right - screen.left, screen.bottom - screen.top);
    bool active = w->activeFrame;
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    int frame = in.left;
    if (frame > 1) {
        bool dialog = !(w->style & WS_THICKFRAME);
        int fill = dialog ? (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                          : (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        frameBand(dc, r, 1, black);
        frameBand(dc, shrink(r, 1), frame - 2, GetSysColor(fill));
        frameBand(dc, shrink(r, frame - 1), 1, black);
    } else if (frame == 1) {
        frameBand(dc, r, 1, black);
    }
    int y = frame;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        int barBottom = frame - 1 + GetSystemMetrics(SM_CYCAPTION) - 1;
        if (frame <= 1)
            barBottom = GetSystemMetrics(SM_CYCAPTION) - 1;
        int top = frame > 1 ? frame : 1;
        drawCaption(hwnd, *w, dc, rectOf(frame, top, r.right - frame, barBottom), active);
        fillWithColor(dc, rectOf(frame, barBottom, r.right - frame, barBottom + 1), black);
        y = barBottom + 1;
    }
    if (!(w->style & WS_CHILD) && w->menu) {
        RECT bar = rectOf(frame, y, r.right - frame, y + GetSystemMetrics(SM_CYMENU));
        fillWithColor(dc, bar, GetSysColor(COLOR_MENU));
        if (g_menuBarPainter)
            g_menuBarPainter(hwnd, dc, bar);
        fillWithColor(dc, rectOf(frame, bar.bottom, r.right - frame, bar.bottom + 1), black);
    }
    ReleaseDC(hwnd, dc);
}

}  // namespace platform::user
