/*
 * Invalid areas. Each window keeps the bounding box of the parts of its
 * client area that need drawing, whether the background is to be erased
 * first, and whether its frame needs drawing. A task's GetMessage makes
 * WM_PAINT from the first such window (parents before children) when
 * nothing else is waiting; a frame alone is drawn at once.
 */
#include <algorithm>

#include "user/user_state.h"
#include "winpaint.h"

namespace platform::user {
namespace {

// Zero or negative width or height counts as empty, so boxes that only touch, such as {0,0,10,10}
// and {10,0,20,10}, meet in an empty box.
bool emptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. An empty overlap comes back as the
// all-zero RECT.
RECT intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return emptyRect(r) ? RECT{} : r;
}

// An empty operand is ignored, so a window's first invalidation sets its box to exactly the new
// area instead of stretching it to the origin of the all-zero box.
RECT unite(const RECT& a, const RECT& b)
{
    if (emptyRect(a))
        return b;
    if (emptyRect(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

RECT clientArea(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// Each visible window in the list whose window box meets the area is marked, and then its children
// are visited. A hidden window is skipped together with all of its children.
void invalidateBelow(const std::vector<HWND>& list, const RECT& screen)
{
    for (HWND hwnd : list) {
        Window* w = findWindow(hwnd);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        RECT whole = windowScreenRect(hwnd);
        if (emptyRect(intersect(whole, screen)))
            continue;
        RECT client = clientScreenRect(hwnd);
        RECT part = intersect(client, screen);
        // The client part inside the area differs from the whole window box whenever the area
        // leaves some of the window out or a frame surrounds the client area, and in both cases
        // the frame is marked.
        if (!(part.left == whole.left && part.top == whole.top && part.right == whole.right &&
              part.bottom == whole.bottom))
            invalidateNonClient(hwnd);
        if (!emptyRect(part)) {
            // Screen to client coordinates: with client origin (21,50), the part {21,50,100,100}
            // becomes {0,0,79,50}. The background is always to be erased here.
            POINT o = clientOrigin(hwnd);
            RECT local{static_cast<int16_t>(part.left - o.x), static_cast<int16_t>(part.top - o.y),
                       static_cast<int16_t>(part.right - o.x),
                       static_cast<int16_t>(part.bottom - o.y)};
            invalidateClient(hwnd, &local, true);
        }
        invalidateBelow(w->children, screen);
    }
}

// Depth first, each parent before its children. With a filter, only the filter window or its
// descendants qualify, but the walk still passes through other windows to reach them.
HWND searchPaint(const std::vector<HWND>& list, HTASK task, HWND filter)
{
    for (HWND hwnd : list) {
        Window* w = findWindow(hwnd);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        if (w->task == task && needsPaint(*w) &&
            (!filter || hwnd == filter || IsChild(filter, hwnd)))
            return hwnd;
        if (HWND inner = searchPaint(w->children, task, filter))
            return inner;
    }
    return 0;
}

}  // namespace

// The rectangle is in client coordinates and is clipped to the client area. The box grows to cover
// both the old and the new area, an erase request stays set until validate clears it, and
// queueChanged lets the owning task's GetMessage see the pending paint. The desktop never collects
// an update box.
void invalidateClient(HWND hwnd, const RECT* rect, bool erase)
{
    Window* w = findWindow(hwnd);
    if (!w || hwnd == desktopWindow())
        return;
    RECT area = clientArea(hwnd);
    if (rect)
        area = intersect(area, *rect);
    if (emptyRect(area))
        return;
    w->update = unite(w->update, area);
    w->updateErase = w->updateErase || erase;
    queueChanged(w->task);
}

// A window with no frame insets is never marked, because it would have nothing to draw.
void invalidateNonClient(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || hwnd == desktopWindow())
        return;
    Insets in = nonClientInsets(*w);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0)
        return;
    w->ncDirty = true;
    queueChanged(w->task);
}

void invalidateScreenArea(const RECT& screen)
{
    if (emptyRect(screen))
        return;
    // Windows first, then the desktop's part of the same area is painted at once.
    invalidateBelow(topLevel(), screen);
    paintDesktop(screen);
}

void redrawTree(HWND hwnd)
{
    // The whole window box is invalidated on screen, so every visible window under that area is
    // reached, not only this window's tree.
    if (reallyVisible(hwnd))
        invalidateScreenArea(windowScreenRect(hwnd));
}

bool needsPaint(const Window& w) { return w.ncDirty || !emptyRect(w.update); }

HWND findPaintWindow(HTASK task, HWND filter)
{
    return searchPaint(topLevel(), task, filter);
}

// Only the client box and the erase flag are cleared; a dirty frame stays dirty.
void validate(Window& w) { w.update = {}; w.updateErase = false; }

}  // namespace platform::user

using namespace platform::user;

extern "C" {

void WINAPI InvalidateRect(HWND hwnd, LPCRECT lprc, BOOL fErase)
{
    // A null window stands for the whole screen: every visible window and the desktop are
    // invalidated. Otherwise only the window's own client area is, without its children.
    if (!hwnd) {
        invalidateScreenArea({0, 0, static_cast<int16_t>(screenWidth()),
                              static_cast<int16_t>(screenHeight())});
        return;
    }
    invalidateClient(hwnd, lprc, fErase != FALSE);
}

// Without a rectangle, everything is validated. With one, only a band that spans the box's full
// width or height at one edge is taken off. Example: box {0,0,100,100} and validating {0,0,100,30}
// leave {0,30,100,100}, while {20,20,40,40} in the middle leaves the box unchanged.
void WINAPI ValidateRect(HWND hwnd, LPCRECT lprc)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    if (!lprc) {
        validate(*w);
        return;
    }
    RECT& u = w->update;
    RECT cut = intersect(u, *lprc);
    if (emptyRect(cut))
        return;
    // The box stays a box: take off a full-width or full-height band only.
    if (cut.left == u.left && cut.right == u.right) {
        if (cut.top == u.top)
            u.top = cut.bottom;
        else if (cut.bottom == u.bottom)
            u.bottom = cut.top;
    } else if (cut.top == u.top && cut.bottom == u.bottom) {
        if (cut.left == u.left)
            u.left = cut.right;
        else if (cut.right == u.right)
            u.right = cut.left;
    }
    if (emptyRect(u))
        validate(*w);
}

// An empty box is reported as all zeros. With fErase, a pending erase is done now, before the
// caller paints.
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT lprc, BOOL fErase)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    RECT u = w->update;
    if (lprc)
        *lprc = emptyRect(u) ? RECT{} : u;
    if (fErase && !emptyRect(u) && w->updateErase)
        eraseNow(hwnd);
    return !emptyRect(u);
}

// WM_PAINT is sent directly instead of waiting for GetMessage. When only the frame is dirty, it is
// drawn at once. A window that is not really visible is left for later.
void WINAPI UpdateWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || !reallyVisible(hwnd))
        return;
    if (!emptyRect(w->update))
        send(hwnd, WM_PAINT, 0, 0);
    else if (w->ncDirty)
        paintNonClientNow(hwnd);
}

}  // extern "C"
