/*
 * BeginPaint and EndPaint, window device contexts, and DefWindowProc's
 * painting of the background and the desktop.
 *
 * A window's DC is a screen DC (GDI's CreateScreenDC) whose origin is the
 * client (or, for GetWindowDC, the window) corner and whose visible area is
 * the window's part of the screen: inside every ancestor's client area,
 * minus the top-level windows above it, minus siblings above it when it has
 * WS_CLIPSIBLINGS, minus its visible children when it has WS_CLIPCHILDREN.
 * BeginPaint cuts that to the invalid area, draws a frame that needs it
 * (WM_NCPAINT), takes the invalid area off the window and then sends
 * WM_ERASEBKGND when the area is to be erased.
 *
 * Every DC is made afresh and deleted by ReleaseDC or EndPaint; class and
 * own DCs (CS_CLASSDC, CS_OWNDC) are not kept.
 */
#include <algorithm>

#include "display/display.h"
#include "gdi/gdi_platform.h"
#include "user/user_state.h"
#include "wingdi.h"
#include "winpaint.h"
#include "winsystem.h"

namespace platform::user {
namespace {

bool emptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return emptyRect(r) ? RECT{} : r;
}

// Each rectangle of `rects` minus `hole`, as up to four pieces.
void subtract(std::vector<RECT>& rects, const RECT& hole)
{
    if (emptyRect(hole))
        return;
    std::vector<RECT> out;
    for (const RECT& r : rects) {
        RECT cut = intersect(r, hole);
        if (emptyRect(cut)) {
            out.push_back(r);
            continue;
        }
        if (r.top < cut.top) out.push_back({r.left, r.top, r.right, cut.top});
        if (cut.bottom < r.bottom) out.push_back({r.left, cut.bottom, r.right, r.bottom});
        if (r.left < cut.left) out.push_back({r.left, cut.top, cut.left, cut.bottom});
        if (cut.right < r.right) out.push_back({cut.right, cut.top, r.right, cut.bottom});
    }
    rects.swap(out);
}

void subtractAbove(std::vector<RECT>& rects, const Window& w)
{
    bool clip = !w.parent || (w.style & WS_CLIPSIBLINGS);
    if (!clip)
        return;
    for (HWND sibling : siblingsOf(w)) {
        if (sibling == w.handle)
            break;
        if (IsWindowVisible(sibling))
            subtract(rects, windowScreenRect(sibling));
    }
}

// The screen rectangles a DC of the window may draw on. `clip` is in the
// DC's own coordinates (null for no further cut).
std::vector<RECT> visibleRects(HWND hwnd, bool whole, const RECT* clip)
{
    Window* w = findWindow(hwnd);
    if (!w || !reallyVisible(hwnd))
        return {};
    RECT base = whole ? windowScreenRect(hwnd) : clientScreenRect(hwnd);
    base = intersect(base, {0, 0, static_cast<int16_t>(screenWidth()),
                            static_cast<int16_t>(screenHeight())});
    if (clip) {
        RECT c = *clip;
        c.left = static_cast<int16_t>(c.left + (whole ? windowScreenRect(hwnd).left : clientOrigin(hwnd).x));
        c.right = static_cast<int16_t>(c.right + (whole ? windowScreenRect(hwnd).left : clientOrigin(hwnd).x));
        c.top = static_cast<int16_t>(c.top + (whole ? windowScreenRect(hwnd).top : clientOrigin(hwnd).y));
        c.bottom = static_cast<int16_t>(c.bottom + (whole ? windowScreenRect(hwnd).top : clientOrigin(hwnd).y));
        base = intersect(base, c);
    }
    for (Window* up = findWindow(w->parent); up; up = findWindow(up->parent))
        base = intersect(base, clientScreenRect(up->handle));
    if (emptyRect(base))
        return {};
    std::vector<RECT> rects{base};
    if (w->style & WS_CLIPCHILDREN)
        for (HWND child : w->children)
            if (IsWindowVisible(child))
                subtract(rects, windowScreenRect(child));
    for (Window* at = w; at; at = findWindow(at->parent))
        subtractAbove(rects, *at);
    return rects;
}

HDC makeDC(HWND hwnd, bool whole, const RECT* clip)
{
    if (!findWindow(hwnd))
        return 0;
    RECT screen = whole ? windowScreenRect(hwnd) : clientScreenRect(hwnd);
    POINT origin{screen.left, screen.top};
    if (hwnd == desktopWindow())
        origin = {0, 0};
    return CreateScreenDC(origin, visibleRects(hwnd, whole, clip));
}

void freeDC(HDC dc)
{
    if (dc)
        DeleteDC(dc);
}

// A class background given as a system colour number plus one.
bool isColorIndexBrush(HBRUSH brush) { return brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1; }

}  // namespace

void fillWithBrush(HDC dc, const RECT& rect, HBRUSH brush)
{
    if (isColorIndexBrush(brush)) {
        HBRUSH solid = CreateSolidBrush(GetSysColor(brush - 1));
        FillRect(dc, &rect, solid);
        DeleteObject(solid);
        return;
    }
    FillRect(dc, &rect, brush);
}

void fillWithColor(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH solid = CreateSolidBrush(color);
    FillRect(dc, &rect, solid);
    DeleteObject(solid);
}

void paintNonClientNow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->ncDirty)
        return;
    w->ncDirty = false;
    send(hwnd, WM_NCPAINT, 1, 0);
}

void paintDesktop(const RECT& screen)
{
    RECT area = intersect(screen, {0, 0, static_cast<int16_t>(screenWidth()),
                                   static_cast<int16_t>(screenHeight())});
    if (emptyRect(area))
        return;
    std::vector<RECT> rects{area};
    for (HWND top : topLevel())
        if (IsWindowVisible(top))
            subtract(rects, windowScreenRect(top));
    if (rects.empty())
        return;
    HDC dc = CreateScreenDC(POINT{0, 0}, rects);
    if (!dc)
        return;
    fillWithColor(dc, area, GetSysColor(COLOR_BACKGROUND));
    DeleteDC(dc);
}

void eraseNow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    w->updateErase = false;
    RECT area = w->update;
    HDC dc = makeDC(hwnd, false, &area);
    send(hwnd, WM_ERASEBKGND, dc, 0);
    freeDC(dc);
}

LRESULT eraseBackground(HWND hwnd, HDC hdc)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->cls || !w->cls->background || !hdc)
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    fillWithBrush(hdc, client, w->cls->background);
    return 1;
}

LRESULT controlColors(HDC hdc)
{
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return GetStockObject(WHITE_BRUSH);
}

int screenWidth() { return display::ScreenWidth(); }
int screenHeight() { return display::ScreenHeight(); }

}  // namespace platform::user

using namespace platform::user;

extern "C" {

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT lpps)
{
    Window* w = findWindow(hwnd);
    if (!w || !lpps)
        return 0;
    paintNonClientNow(hwnd);
    w = findWindow(hwnd);
    if (!w)
        return 0;
    *lpps = PAINTSTRUCT{};
    lpps->rcPaint = w->update;
    bool erase = w->updateErase;
    validate(*w);
    lpps->hdc = makeDC(hwnd, false, &lpps->rcPaint);
    lpps->fErase = erase ? !send(hwnd, WM_ERASEBKGND, lpps->hdc, 0) : FALSE;
    return lpps->hdc;
}

void WINAPI EndPaint(HWND, const PAINTSTRUCT FAR* lpps)
{
    if (lpps)
        freeDC(lpps->hdc);
}

HDC WINAPI GetDC(HWND hwnd)
{
    if (!hwnd)
        hwnd = desktopWindow();
    return makeDC(hwnd, false, nullptr);
}

HDC WINAPI GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        hwnd = desktopWindow();
    return makeDC(hwnd, true, nullptr);
}

int WINAPI ReleaseDC(HWND, HDC hdc)
{
    if (!hdc)
        return 0;
    freeDC(hdc);
    return 1;
}

}  // extern "C"
