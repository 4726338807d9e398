/*
 * The input focus, the active window and the mouse capture: one of each for
 * the whole system.
 *
 * SetFocus sends WM_KILLFOCUS to the window losing the focus (wParam the
 * window gaining it) before WM_SETFOCUS to the window gaining it (wParam
 * the window that lost it), and activates the new focus window's top-level
 * window first when that is not active. Activation sends WM_NCACTIVATE and
 * WM_ACTIVATE to the window losing activation, WM_ACTIVATEAPP to both
 * tasks' top-level windows when the task changes, then WM_NCACTIVATE and
 * WM_ACTIVATE to the new active window, whose DefWindowProc gives itself
 * the focus.
 */
#include "user/user_state.h"

namespace platform::user {
namespace {

HWND topLevelOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent) {
        hwnd = w->parent;
        w = findWindow(hwnd);
    }
    return w ? hwnd : 0;
}

void tellTask(HTASK task, BOOL active, HTASK other)
{
    if (!task)
        return;
    std::vector<HWND> list = topLevel();
    for (HWND hwnd : list) {
        Window* w = findWindow(hwnd);
        if (w && w->task == task)
            send(hwnd, WM_ACTIVATEAPP, active, MAKELONG(0, other));
    }
}

}  // namespace

HWND& focusWindow()
{
    static HWND focus = 0;
    return focus;
}

HWND& activeWindow()
{
    static HWND active = 0;
    return active;
}

HWND& captureWindow()
{
    static HWND capture = 0;
    return capture;
}

void activate(HWND hwnd, bool byClick)
{
    HWND old = activeWindow();
    if (hwnd == old)
        return;
    HTASK oldTask = GetWindowTask(old);
    HTASK newTask = GetWindowTask(hwnd);
    if (old && IsWindow(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(hwnd, IsIconic(old)));
    }
    if (oldTask != newTask) {
        tellTask(oldTask, FALSE, newTask);
        tellTask(newTask, TRUE, oldTask);
    }
    activeWindow() = IsWindow(hwnd) ? hwnd : 0;
    if (!activeWindow()) {
        if (focusWindow())
            SetFocus(0);
        return;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    send(hwnd, WM_NCACTIVATE, TRUE, 0);
    send(hwnd, WM_ACTIVATE, byClick ? WA_CLICKACTIVE : WA_ACTIVE,
         MAKELONG(old, IsIconic(hwnd)));
}

void forgetWindow(HWND hwnd)
{
    HWND focus = focusWindow();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
        focusWindow() = 0;
        send(focus, WM_KILLFOCUS, 0, 0);
    }
    HWND& capture = captureWindow();
    if (capture && (capture == hwnd || IsChild(hwnd, capture)))
        capture = 0;
    if (activeWindow() == hwnd) {
        Window* w = findWindow(hwnd);
        HWND owner = w ? w->owner : 0;
        activeWindow() = 0;
        if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner))
            activate(owner, false);
    }
}

}  // namespace platform::user

using namespace platform::user;

extern "C" {

HWND WINAPI GetFocus(void) { return focusWindow(); }

HWND WINAPI SetFocus(HWND hwnd)
{
    HWND old = focusWindow();
    if (hwnd && !IsWindow(hwnd))
        return 0;
    if (hwnd == old)
        return old;
    if (hwnd) {
        HWND top = topLevelOf(hwnd);
        if (top != activeWindow()) {
            activate(top, false);
            if (focusWindow() == hwnd)
                return old;
            old = focusWindow();
        }
    }
    if (old && IsWindow(old))
        send(old, WM_KILLFOCUS, hwnd, 0);
    focusWindow() = hwnd && IsWindow(hwnd) ? hwnd : 0;
    if (focusWindow())
        send(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND WINAPI GetActiveWindow(void) { return activeWindow(); }

HWND WINAPI SetActiveWindow(HWND hwnd)
{
    HWND old = activeWindow();
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        return 0;
    activate(hwnd, false);
    return old;
}

HWND WINAPI GetCapture(void) { return captureWindow(); }

HWND WINAPI SetCapture(HWND hwnd)
{
    HWND old = captureWindow();
    captureWindow() = IsWindow(hwnd) ? hwnd : 0;
    return old;
}

void WINAPI ReleaseCapture(void) { captureWindow() = 0; }

}  // extern "C"
