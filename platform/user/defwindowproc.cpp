/*
 * DefWindowProc: what a window does with the messages its own procedure
 * leaves to the system. One short handler per message.
 */
#include <cstring>

#include "user/low_memory.h"
#include "user/menu.h"
#include "user/user_state.h"
#include "winpaint.h"
#include "winsystem.h"

using namespace platform::user;

namespace {

// WS_CAPTION has more than one bit, and all of them must be set, so a style with only part of them
// has no caption.
bool hasCaption(const Window& w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

LRESULT onNcCreate(Window& w, LPARAM lParam)
{
    auto* cs = static_cast<const CREATESTRUCT*>(lparamPointer(lParam));
    // A numeric name (MAKEINTRESOURCE, as a dialog item may give) is not text and leaves the
    // window text unchanged.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        w.text = cs->lpszName;
    return TRUE;
}

LRESULT onSetText(Window& w, LPARAM lParam)
{
    auto* text = static_cast<const char*>(lparamPointer(lParam));
    w.text = text ? text : "";
    // Only a captioned window shows its text in the frame. It is repainted at once when visible;
    // otherwise the frame is only invalidated.
    if (hasCaption(w)) {
        invalidateNonClient(w.handle);
        if (reallyVisible(w.handle))
            paintNonClientNow(w.handle);
    }
    return TRUE;
}

LRESULT onGetText(const Window& w, WPARAM wParam, LPARAM lParam)
{
    auto* buffer = static_cast<char*>(lparamPointer(lParam));
    if (!buffer || wParam == 0)
        return 0;
    // wParam is the buffer size including the terminator. For example, text "Hello" with wParam 4
    // copies "Hel" and returns 3. A wParam of 0 writes nothing.
    size_t n = std::min(w.text.size(), static_cast<size_t>(wParam - 1));
    std::memcpy(buffer, w.text.data(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT hitTest(HWND hwnd, const Window& w, LPARAM lParam)
{
    // The coordinates are signed 16-bit screen coordinates, so 0xFFF6 is x = -10, left of the
    // screen.
    POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    RECT whole = windowScreenRect(hwnd);
    auto inside = [&](const RECT& r) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    };
    if (!inside(whole))
        return HTNOWHERE;
    if (inside(clientScreenRect(hwnd)))
        return HTCLIENT;
    Insets in = nonClientInsets(w);
    // The left inset serves as the frame width on all four sides.
    int frame = in.left;
    if (hasCaption(w)) {
        int captionTop = whole.top + frame;
        // With the top at 100, a frame of 4 and SM_CYCAPTION 20, caption rows are 104 to 122 and
        // the menu bar starts at 123.
        int captionBottom = whole.top + frame + GetSystemMetrics(SM_CYCAPTION) - 1;
        if (p.y >= captionTop && p.y < captionBottom && p.x >= whole.left + frame &&
            p.x < whole.right - frame) {
            // The system menu box is the leftmost SM_CXSIZE pixels of the caption.
            if ((w.style & WS_SYSMENU) && p.x < whole.left + frame + GetSystemMetrics(SM_CXSIZE))
                return HTSYSMENU;
            return HTCAPTION;
        }
        // Only a top-level window with a menu has a menu bar hit zone, directly under the caption.
        if (p.y >= captionBottom && !(w.style & WS_CHILD) && w.menu &&
            p.y < captionBottom + GetSystemMetrics(SM_CYMENU))
            return HTMENU;
    }
    if (w.style & WS_THICKFRAME) {
        bool left = p.x < whole.left + frame, right = p.x >= whole.right - frame;
        bool top = p.y < whole.top + frame, bottom = p.y >= whole.bottom - frame;
        // Top and bottom are tested before left and right, so corner zones win over the sides.
        if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
    }
    return HTBORDER;
}

LRESULT onSysCommand(HWND hwnd, WPARAM wParam)
{
    // The low four bits of the command are masked off before the match.
    switch (wParam & 0xFFF0) {
    // Close is posted, so the window survives until the message is read.
    case SC_CLOSE: PostMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    default: break;
    }
    return 0;
}

LRESULT onPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    // The empty BeginPaint/EndPaint pair validates the update region, so WM_PAINT stops coming
    // back.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

extern "C" LRESULT WINAPI DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    Window* w = findWindow(hwnd);
    // An unknown handle gets 0 for every message.
    if (!w)
        return 0;
    switch (uMsg) {
    case WM_NCCREATE: return onNcCreate(*w, lParam);
    case WM_NCHITTEST: return hitTest(hwnd, *w, lParam);
    case WM_NCPAINT: drawNonClient(hwnd); return 0;
    case WM_NCACTIVATE:
        w->activeFrame = wParam != FALSE;
        invalidateNonClient(hwnd);
        if (reallyVisible(hwnd))
            paintNonClientNow(hwnd);
        return TRUE;
    case WM_PAINT: return onPaint(hwnd);
    case WM_ERASEBKGND: return eraseBackground(hwnd, static_cast<HDC>(wParam));
    case WM_SETTEXT: return onSetText(*w, lParam);
    case WM_GETTEXT: return onGetText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    // DestroyWindow runs before SendMessage returns, so the window is gone when a sent WM_CLOSE
    // comes back.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return onSysCommand(hwnd, wParam);
    case WM_ACTIVATE:
        // The focus moves only on activation with a zero high word in lParam (the minimized flag).
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE: return 1; /* MA_ACTIVATE */
    case WM_SYSCHAR: keyMenu(hwnd, wParam); return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU)
            trackMenuBar(hwnd, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
        else if (wParam == HTSYSMENU)
            trackSystemMenu(hwnd);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTSYSMENU)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 is set when Alt is held, so only Alt+F4 on a top-level window closes it.
        if (wParam == VK_F4 && (lParam & (1L << 29)) && !(w->style & WS_CHILD))
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_CTLCOLOR: return controlColors(static_cast<HDC>(wParam));
    case WM_QUERYENDSESSION:
    // Both requests are granted by default.
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
    }
}
