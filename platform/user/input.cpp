/*
 * Hardware input into messages, the key state behind GetKeyState, and
 * TranslateMessage.
 *
 * The display back-end (real or headless) queues mouse and keyboard events
 * at screen coordinates. Each becomes a message only when the task it
 * belongs to looks for messages: a mouse event goes to the window holding
 * the capture, else to the enabled window under the point (hit-tested with
 * WM_NCHITTEST: client coordinates and MK_ flags for the client area, screen
 * coordinates and the hit code for WM_NC* messages); a key or a character
 * goes to the focus window, else to the active window as a system key.
 *
 * An event's target is decided when a task looks at it, not when it is
 * posted, so a SetCapture made while handling a button press already steers
 * the moves queued after it. A task that finds the oldest event belongs to
 * another task wakes that task and leaves the event where it is; the
 * scheduler's poll hook does the same for events injected while every task
 * waited.
 */
#include <cstdlib>

#include "display/display.h"
#include "kernel/task.h"
#include "user/user_state.h"
#include "winsystem.h"

namespace platform::user {
namespace {

using display::InputEvent;
using display::InputKind;
using display::kLeftButton;

struct SystemQueue {
    BYTE keys[256] = {};  // 0x80 down, 0x01 toggled
    POINT cursor{};
    // The last button press, for double clicks.
    HWND clickWindow = 0;
    int clickButton = -1;
    DWORD clickTime = 0;
    POINT clickPoint{};
};

SystemQueue& sq()
{
    static auto* q = new SystemQueue;
    return *q;
}

const WORD kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
const UINT kDownMessages[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};

bool isDown(WORD vk) { return (sq().keys[vk & 0xFF] & 0x80) != 0; }

WPARAM mouseKeys()
{
    WPARAM mk = 0;
    if (isDown(VK_LBUTTON)) mk |= MK_LBUTTON;
    if (isDown(VK_RBUTTON)) mk |= MK_RBUTTON;
    if (isDown(VK_MBUTTON)) mk |= MK_MBUTTON;
    if (isDown(VK_SHIFT)) mk |= MK_SHIFT;
    if (isDown(VK_CONTROL)) mk |= MK_CONTROL;
    return mk;
}

bool isMouse(const InputEvent& ev)
{
    return ev.kind == InputKind::MouseMove || ev.kind == InputKind::ButtonDown ||
           ev.kind == InputKind::ButtonUp;
}

POINT pointOf(const InputEvent& ev)
{
    return {static_cast<int16_t>(ev.x), static_cast<int16_t>(ev.y)};
}

const WPARAM kButtonFlags[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};

// The MK_ flags as they are once the event has happened.
WPARAM mouseKeysAfter(const InputEvent& ev)
{
    WPARAM mk = mouseKeys();
    if (ev.kind == InputKind::ButtonDown)
        mk |= kButtonFlags[ev.button];
    if (ev.kind == InputKind::ButtonUp)
        mk &= ~kButtonFlags[ev.button];
    return mk;
}

void applyState(const InputEvent& ev)
{
    SystemQueue& q = sq();
    switch (ev.kind) {
    case InputKind::MouseMove: break;
    case InputKind::ButtonDown: q.keys[kButtonKeys[ev.button]] |= 0x80; break;
    case InputKind::ButtonUp: q.keys[kButtonKeys[ev.button]] &= ~0x80; break;
    case InputKind::KeyDown:
        if (!(q.keys[ev.key & 0xFF] & 0x80))
            q.keys[ev.key & 0xFF] ^= 0x01;
        q.keys[ev.key & 0xFF] |= 0x80;
        break;
    case InputKind::KeyUp: q.keys[ev.key & 0xFF] &= ~0x80; break;
    case InputKind::Char: break;
    }
    if (isMouse(ev))
        q.cursor = pointOf(ev);
}

HWND topLevelOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent) {
        hwnd = w->parent;
        w = findWindow(hwnd);
    }
    return hwnd;
}

// The window an event goes to, without sending anything; 0 to drop it.
HWND targetOf(const InputEvent& ev)
{
    if (isMouse(ev)) {
        if (HWND capture = captureWindow())
            return capture;
        HWND hit = windowAt(pointOf(ev), true);
        if (!hit || !IsWindowEnabled(topLevelOf(hit)))
            return 0;
        return hit;
    }
    if (HWND focus = focusWindow())
        return focus;
    return activeWindow();
}

UINT mouseMessage(const InputEvent& ev, HWND target, bool* doubleClick)
{
    *doubleClick = false;
    if (ev.kind == InputKind::MouseMove)
        return WM_MOUSEMOVE;
    UINT down = kDownMessages[ev.button];
    if (ev.kind == InputKind::ButtonUp)
        return down + 1;
    SystemQueue& q = sq();
    Window* w = findWindow(target);
    DWORD time = ev.time;
    if (w && (w->cls->style & CS_DBLCLKS) && q.clickWindow == target &&
        q.clickButton == ev.button && time - q.clickTime <= GetDoubleClickTime() &&
        std::abs(ev.x - q.clickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(ev.y - q.clickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
        *doubleClick = true;
        return down + 2;
    }
    return down;
}

void rememberClick(const InputEvent& ev, HWND target, bool doubleClick)
{
    SystemQueue& q = sq();
    if (ev.kind != InputKind::ButtonDown)
        return;
    if (doubleClick) {
        q.clickWindow = 0;
        q.clickButton = -1;
        return;
    }
    q.clickWindow = target;
    q.clickButton = ev.button;
    q.clickTime = ev.time;
    q.clickPoint = pointOf(ev);
}

void routePending()
{
    InputEvent ev;
    while (display::PeekInputEvent(&ev)) {
        Window* w = findWindow(targetOf(ev));
        if (w && w->task && task::IsLive(w->task)) {
            task::Wake(w->task);
            return;
        }
        display::PopInputEvent(&ev);
        applyState(ev);
    }
}

const bool g_hooked = [] {
    task::AddPollHook(routePending);
    return true;
}();

}  // namespace

POINT cursorPosition() { return sq().cursor; }

bool takeInputMessage(HTASK me, HWND filter, UINT first, UINT last, bool remove, MSG* out)
{
    SystemQueue& q = sq();
    InputEvent ev;
    while (display::PeekInputEvent(&ev)) {
        HWND target = targetOf(ev);
        Window* w = findWindow(target);
        if (!w || !w->task || !task::IsLive(w->task)) {
            display::PopInputEvent(&ev);
            applyState(ev);
            continue;
        }
        if (w->task != me) {
            task::Wake(w->task);
            return false;
        }
        MSG m{};
        m.hwnd = target;
        m.time = ev.time;
        m.pt = isMouse(ev) ? pointOf(ev) : q.cursor;
        bool doubleClick = false;
        if (isMouse(ev)) {
            UINT clientMsg = mouseMessage(ev, target, &doubleClick);
            LRESULT hit = HTCLIENT;
            if (!captureWindow())
                hit = send(target, WM_NCHITTEST, 0, MAKELONG(ev.x, ev.y));
            // The procedure may have destroyed the window or taken the event.
            InputEvent still;
            if (!IsWindow(target) || !display::PeekInputEvent(&still) || still.time != ev.time)
                continue;
            if (hit == HTCLIENT) {
                POINT p = pointOf(ev);
                ScreenToClient(target, &p);
                m.message = clientMsg;
                m.lParam = MAKELONG(p.x, p.y);
                m.wParam = mouseKeysAfter(ev);
            } else {
                m.message = clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
                m.wParam = static_cast<WPARAM>(hit);
                m.lParam = MAKELONG(ev.x, ev.y);
            }
        } else if (ev.kind == InputKind::Char) {
            bool system = target != focusWindow();
            m.message = system ? WM_SYSCHAR : WM_CHAR;
            m.wParam = ev.ch;
            m.lParam = 1;
        } else {
            bool alt = isDown(VK_MENU) || ev.key == VK_MENU;
            bool system = alt || ev.key == VK_F10 || target != focusWindow();
            bool up = ev.kind == InputKind::KeyUp;
            m.message = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
            m.wParam = ev.key;
            DWORD flags = 1;
            if (alt) flags |= 1UL << 29;
            if (isDown(ev.key)) flags |= 1UL << 30;
            if (up) flags |= 1UL << 31;
            m.lParam = static_cast<LPARAM>(flags);
        }
        if (!passesFilter(m.hwnd, m.message, filter, first, last))
            return false;
        if (remove) {
            display::PopInputEvent(&ev);
            applyState(ev);
            rememberClick(ev, target, doubleClick);
            if (ev.kind == InputKind::ButtonDown) {
                HWND top = topLevelOf(target);
                if (top != activeWindow() && !(GetWindowLong(top, GWL_STYLE) & WS_CHILD))
                    activate(top, true);
            }
        }
        *out = m;
        return true;
    }
    return false;
}

}  // namespace platform::user

using namespace platform::user;

namespace {

// The character a key gives on the standard US layout, or 0.
int keyChar(WORD vk, bool shift, bool control, bool caps)
{
    if (vk >= 'A' && vk <= 'Z') {
        if (control)
            return vk - 'A' + 1;
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    if (control)
        return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
    }
}

}  // namespace

extern "C" {

int WINAPI GetKeyState(int vkey)
{
    BYTE state = sq().keys[vkey & 0xFF];
    return static_cast<int16_t>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

BOOL WINAPI TranslateMessage(const MSG FAR* lpmsg)
{
    if (!lpmsg || (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN))
        return FALSE;
    // A back-end that reports characters itself has queued this one already.
    platform::display::InputEvent next;
    if (platform::display::PeekInputEvent(&next) && next.kind == platform::display::InputKind::Char)
        return FALSE;
    int c = keyChar(lpmsg->wParam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                    (GetKeyState(VK_CAPITAL) & 1) != 0);
    if (!c)
        return FALSE;
    UINT msg = lpmsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    return PostMessage(lpmsg->hwnd, msg, static_cast<WPARAM>(c), lpmsg->lParam);
}

}  // extern "C"
