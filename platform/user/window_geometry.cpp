/*
 * Window geometry, visibility and enabling.
 *
 * The non-client area follows the styles as in the standard VGA set-up: a
 * sizing frame (SM_CXFRAME) or a dialog frame (SM_CXDLGFRAME) or a thin
 * border (SM_CXBORDER), then a caption bar of SM_CYCAPTION minus its top
 * border line, then a menu bar for a top-level window with a menu. The
 * client area is what is left.
 *
 * Moving, resizing, showing and hiding invalidate the area a window leaves
 * and the area it covers, and send WM_SIZE and WM_MOVE when those change.
 */
#include <algorithm>

#include "kernel/task.h"
#include "user/user_state.h"
#include "winsystem.h"

namespace platform::user {
namespace {

bool contains(const RECT& r, POINT p)
{
    // The rectangle is half-open: with left 0 and right 10, x 9 is inside but x 10 is not.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT offsetRect(RECT r, int dx, int dy)
{
    // Each coordinate is cut back to 16 bits, so sums beyond that range wrap.
    r.left = static_cast<int16_t>(r.left + dx);
    r.right = static_cast<int16_t>(r.right + dx);
    r.top = static_cast<int16_t>(r.top + dy);
    r.bottom = static_cast<int16_t>(r.bottom + dy);
    return r;
}

// The deepest visible window under a screen point, below `list`.
HWND hitIn(const std::vector<HWND>& list, POINT pt, bool skipDisabled)
{
    // The list is in z-order, so the first window that qualifies is the topmost. A disabled
    // top-level window is still returned; only disabled children are skipped.
    for (HWND hwnd : list) {
        Window* w = findWindow(hwnd);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        if (!contains(windowScreenRect(hwnd), pt))
            continue;
        if (skipDisabled && (w->style & WS_DISABLED) && (w->style & WS_CHILD))
            continue;
        // A child that is see-through (a group box, a label) lets the point
        // fall to the windows under it. Only the task that owns the child
        // asks it (the poll hook of the scheduler must not send).
        if ((w->style & WS_CHILD) && w->task == task::Current() &&
            callProc(w->proc, hwnd, WM_NCHITTEST, 0, MAKELONG(pt.x, pt.y)) == HTTRANSPARENT)
            continue;
        // Children are searched only when the point is in the client area. A point on the frame or
        // caption, or one under no qualifying child, returns this window itself.
        if (contains(clientScreenRect(hwnd), pt))
            if (HWND inner = hitIn(w->children, pt, skipDisabled))
                return inner;
        return hwnd;
    }
    return 0;
}

}  // namespace

Insets nonClientInsets(const Window& w)
{
    int frame = 0;
    // The frame is picked by priority: thick, then dialog, then thin border. SM_CXFRAME and its
    // kin serve all four sides. WS_DLGFRAME without WS_BORDER counts as a dialog frame.
    if (w.style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((w.exStyle & WS_EX_DLGMODALFRAME) || (w.style & WS_CAPTION) == WS_DLGFRAME)
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (w.style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    Insets in{frame, frame, frame, frame};
    // The caption is added only when both bits of WS_CAPTION are set. With frame 4, caption 20,
    // border 1 and menu 18, a framed, captioned top-level window with a menu gets top 4+19+19 = 42
    // and 4 on the other sides.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    if (!(w.style & WS_CHILD) && w.menu)
        in.top += GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER);
    return in;
}

RECT clientRectIn(const Window& w)
{
    Insets in = nonClientInsets(w);
    RECT r = w.rect;
    r.left = static_cast<int16_t>(r.left + in.left);
    r.top = static_cast<int16_t>(r.top + in.top);
    // Right and bottom never pass left and top. A 6×6 window inside a frame of 4 gets left 4 and
    // right max(4, 2) = 4, an empty client area.
    r.right = static_cast<int16_t>(std::max<int>(r.left, r.right - in.right));
    r.bottom = static_cast<int16_t>(std::max<int>(r.top, r.bottom - in.bottom));
    return r;
}

POINT clientOrigin(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    // The desktop and unknown handles give (0,0). For other windows the client offsets add up
    // recursively through the parent chain.
    if (!w || hwnd == desktopWindow())
        return {0, 0};
    RECT c = clientRectIn(*w);
    POINT base = w->parent ? clientOrigin(w->parent) : POINT{0, 0};
    return {static_cast<int16_t>(base.x + c.left), static_cast<int16_t>(base.y + c.top)};
}

RECT windowScreenRect(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return {};
    // The window rectangle is stored relative to the parent's client area, so it is shifted by the
    // parent's client origin. An unknown handle gives an empty rectangle.
    POINT base = w->parent ? clientOrigin(w->parent) : POINT{0, 0};
    return offsetRect(w->rect, base.x, base.y);
}

RECT clientScreenRect(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return {};
    POINT base = w->parent ? clientOrigin(w->parent) : POINT{0, 0};
    return offsetRect(clientRectIn(*w), base.x, base.y);
}

bool reallyVisible(HWND hwnd)
{
    // The walk climbs the parent chain and fails at the first window without WS_VISIBLE; an
    // unknown handle also gives false.
    for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent))
        if (!(w->style & WS_VISIBLE))
            return false;
    return findWindow(hwnd) != nullptr;
}

HWND windowAt(POINT screen, bool skipDisabled)
{
    return hitIn(topLevel(), screen, skipDisabled);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" {

void WINAPI GetWindowRect(HWND hwnd, LPRECT lprc)
{
    if (lprc)
        *lprc = windowScreenRect(hwnd);
}

void WINAPI GetClientRect(HWND hwnd, LPRECT lprc)
{
    if (!lprc)
        return;
    // Only the size is taken; the origin is always (0,0).
    RECT c = clientScreenRect(hwnd);
    *lprc = {0, 0, static_cast<int16_t>(c.right - c.left), static_cast<int16_t>(c.bottom - c.top)};
}

void WINAPI ScreenToClient(HWND hwnd, LPPOINT lppt)
{
    if (!lppt || !findWindow(hwnd))
        return;
    // An unknown window leaves the point untouched. With a client origin of (100,50), the screen
    // point (110,60) becomes (10,10).
    POINT o = clientOrigin(hwnd);
    lppt->x = static_cast<int16_t>(lppt->x - o.x);
    lppt->y = static_cast<int16_t>(lppt->y - o.y);
}

void WINAPI ClientToScreen(HWND hwnd, LPPOINT lppt)
{
    if (!lppt || !findWindow(hwnd))
        return;
    POINT o = clientOrigin(hwnd);
    lppt->x = static_cast<int16_t>(lppt->x + o.x);
    lppt->y = static_cast<int16_t>(lppt->y + o.y);
}

HWND WINAPI WindowFromPoint(POINT pt)
{
    // Disabled children are passed over, and a point over no window gives the desktop.
    HWND hit = windowAt(pt, true);
    return hit ? hit : desktopWindow();
}

HWND WINAPI ChildWindowFromPoint(HWND hwndParent, POINT pt)
{
    Window* parent = findWindow(hwndParent);
    if (!parent)
        return 0;
    RECT client;
    GetClientRect(hwndParent, &client);
    // pt is in the parent's client coordinates, as are the children's rectangles. The first child
    // in z-order whose rectangle holds the point wins, with no visibility or enabled test. Outside
    // the client area the result is 0; inside but under no child it is the parent.
    if (!(pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom))
        return 0;
    for (HWND child : parent->children) {
        Window* c = findWindow(child);
        RECT r = c->rect;
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
            return child;
    }
    return hwndParent;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy,
                         UINT fuFlags)
{
    Window* w = findWindow(hwnd);
    if (!w || hwnd == desktopWindow())
        return FALSE;
    // Old visibility, the old screen rectangle and the old client rectangle are captured before
    // anything changes, so the invalidation and the messages below can compare old with new.
    bool wasVisible = reallyVisible(hwnd);
    RECT oldScreen = windowScreenRect(hwnd);
    RECT oldClient = clientRectIn(*w);
    RECT r = w->rect;
    if (!(fuFlags & SWP_NOMOVE))
        r = offsetRect(r, x - r.left, y - r.top);
    if (!(fuFlags & SWP_NOSIZE)) {
        // A negative width or height becomes 0.
        r.right = static_cast<int16_t>(r.left + std::max(cx, 0));
        r.bottom = static_cast<int16_t>(r.top + std::max(cy, 0));
    }
    w->rect = r;
    if (!(fuFlags & SWP_NOZORDER)) {
        // The window is removed first, then reinserted. HWND_BOTTOM puts it last, a sibling that
        // is found puts it right after that sibling, and anything else (0, an unknown handle, hwnd
        // itself) puts it first.
        auto& list = siblingsOf(*w);
        list.erase(std::find(list.begin(), list.end(), hwnd));
        auto after = std::find(list.begin(), list.end(), hwndInsertAfter);
        if (hwndInsertAfter == HWND_BOTTOM)
            list.push_back(hwnd);
        else if (after != list.end())
            list.insert(after + 1, hwnd);
        else
            list.insert(list.begin(), hwnd);
    }
    if (fuFlags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (fuFlags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;

    RECT newClient = clientRectIn(*w);
    // Size and move are judged on the client rectangle in parent coordinates. Moving a window 10
    // pixels right changes the client left edge, so WM_MOVE reports the new client position.
    bool sized = (newClient.right - newClient.left) != (oldClient.right - oldClient.left) ||
                 (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
    bool moved = newClient.left != oldClient.left || newClient.top != oldClient.top;
    if (!(fuFlags & SWP_NOREDRAW)) {
        // The area left is invalidated if the window was visible, and the area covered if it is
        // visible now. A z-order change triggers both even without a move.
        if (wasVisible && (moved || sized || !reallyVisible(hwnd) || !(fuFlags & SWP_NOZORDER)))
            invalidateScreenArea(oldScreen);
        if (reallyVisible(hwnd) && (moved || sized || !wasVisible || !(fuFlags & SWP_NOZORDER)))
            invalidateScreenArea(windowScreenRect(hwnd));
    }
    // WM_SIZE and WM_MOVE are sent even under SWP_NOREDRAW. The WM_SIZE handler may destroy the
    // window, hence the handle check before WM_MOVE.
    if (sized)
        send(hwnd, WM_SIZE, SIZE_RESTORED,
             MAKELONG(newClient.right - newClient.left, newClient.bottom - newClient.top));
    if (moved && findWindow(hwnd))
        send(hwnd, WM_MOVE, 0, MAKELONG(newClient.left, newClient.top));
    return TRUE;
}

void WINAPI MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint)
{
    // The z-order is kept. fRepaint FALSE suppresses only the invalidation, not the messages.
    SetWindowPos(hwnd, 0, nLeft, nTop, nWidth, nHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | (fRepaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI ShowWindow(HWND hwnd, int nCmdShow)
{
    Window* w = findWindow(hwnd);
    if (!w || hwnd == desktopWindow())
        return FALSE;
    bool was = (w->style & WS_VISIBLE) != 0;
    // Any command other than SW_HIDE counts as showing. The value returned is the window's own
    // previous WS_VISIBLE bit, not whether it was really visible.
    bool show = nCmdShow != SW_HIDE;
    if (show != was) {
        send(hwnd, WM_SHOWWINDOW, show, 0);
        // WM_SHOWWINDOW goes out before the change, and its handler may destroy the window.
        if (!findWindow(hwnd))
            return was;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    if (!findWindow(hwnd))
        return was;
    bool topLevelWindow = !(w->style & WS_CHILD);
    // Hiding the active top-level window hands activation to its owner when the owner is visible,
    // otherwise to no window.
    if (!show && topLevelWindow && activeWindow() == hwnd)
        activate(w->owner && IsWindowVisible(w->owner) ? w->owner : 0, false);
    // Only these show commands activate; any other command still shows the window but leaves
    // activation alone.
    if (show && topLevelWindow &&
        (nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOW || nCmdShow == SW_SHOWMAXIMIZED ||
         nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWMINIMIZED))
        activate(hwnd, false);
    // Focus on a hidden window or on one of its descendants moves to the parent of a child window,
    // or to nothing for a top-level window.
    if (!show && (focusWindow() == hwnd || IsChild(hwnd, focusWindow())))
        SetFocus(topLevelWindow ? 0 : w->parent);
    return was;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) { return reallyVisible(hwnd); }

BOOL WINAPI EnableWindow(HWND hwnd, BOOL fEnable)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The result is the previous disabled state. When nothing changes, no WM_ENABLE is sent.
    if (wasDisabled == !fEnable)
        return wasDisabled;
    if (fEnable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window gives up focus (its own or a descendant's) and any mouse capture it
        // holds, before WM_ENABLE is sent.
        if (focusWindow() == hwnd || IsChild(hwnd, focusWindow()))
            SetFocus(0);
        if (captureWindow() == hwnd)
            ReleaseCapture();
    }
    send(hwnd, WM_ENABLE, fEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsIconic(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

}  // extern "C"
