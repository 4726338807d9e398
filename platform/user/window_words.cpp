/*
 * Window words and longs (the extra bytes a class asks for, and the
 * negative offsets for the window's own fields) and window titles.
 * Reading or writing past the extra bytes answers 0 and changes nothing.
 * Titles always go through WM_GETTEXT and WM_SETTEXT, so a window
 * procedure may keep its text its own way.
 */
#include <algorithm>
#include <cstring>

#include "user/low_memory.h"
#include "user/user_state.h"

using namespace platform::user;

namespace {

// Refuses negative offsets and any that would run past the extra bytes, leaving *value untouched.
// Callers zero it first, so an out-of-range read answers 0; the sum is computed in size_t, after
// the sign check.
template <class T>
bool readExtra(const Window& w, int offset, T* value)
{
    if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > w.extra.size())
        return false;
    std::memcpy(value, w.extra.data() + offset, sizeof(T));
    return true;
}

// Same bounds as readExtra; on refusal nothing is written and false tells the setter to answer 0.
template <class T>
bool writeExtra(Window& w, int offset, T value)
{
    if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > w.extra.size())
        return false;
    std::memcpy(w.extra.data() + offset, &value, sizeof(T));
    return true;
}

}  // namespace

extern "C" {

WORD WINAPI GetWindowWord(HWND hwnd, int nOffset)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    WORD value = 0;
    switch (nOffset) {
    case GWW_HINSTANCE: return w->instance;
    // Goes through GetParent, so a pop-up answers its owner here.
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    default: readExtra(*w, nOffset, &value); return value;
    }
}

WORD WINAPI SetWindowWord(HWND hwnd, int nOffset, WORD nVal)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    // The old value is read before any change, so the setters answer what was there before.
    WORD old = GetWindowWord(hwnd, nOffset);
    switch (nOffset) {
    case GWW_HINSTANCE: w->instance = nVal; break;
    case GWW_ID: w->id = nVal; break;
    // For a child the word changes its parent; for any other window it changes only the owner
    // field.
    case GWW_HWNDPARENT:
        if (w->style & WS_CHILD)
            SetParent(hwnd, nVal);
        else
            w->owner = nVal;
        break;
    default:
        if (!writeExtra(*w, nOffset, nVal))
            return 0;
    }
    return old;
}

LONG WINAPI GetWindowLong(HWND hwnd, int nOffset)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    LONG value = 0;
    switch (nOffset) {
    case GWL_WNDPROC: return procToLong(w->proc);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    default:
        // Negative offsets that are not GWL_ fields fall back to the word fields, so GWW_ID read
        // as a long gives the id.
        if (nOffset < 0)
            return GetWindowWord(hwnd, nOffset);
        readExtra(*w, nOffset, &value);
        return value;
    }
}

LONG WINAPI SetWindowLong(HWND hwnd, int nOffset, LONG nVal)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    LONG old = GetWindowLong(hwnd, nOffset);
    switch (nOffset) {
    case GWL_WNDPROC:
        // A value that converts to no procedure leaves the procedure unchanged and answers 0.
        if (WNDPROC proc = procFromLong(nVal)) {
            w->proc = proc;
            return old;
        }
        return 0;
    case GWL_STYLE: w->style = static_cast<DWORD>(nVal); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(nVal); return old;
    default:
        if (nOffset < 0)
            return SetWindowWord(hwnd, nOffset, static_cast<WORD>(nVal));
        return writeExtra(*w, nOffset, nVal) ? old : 0;
    }
}

int WINAPI GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax)
{
    if (!lpsz || cbMax <= 0 || !findWindow(hwnd))
        return 0;
    // The text is gathered in a LowBlock of cbMax bytes, whose lparam goes with WM_GETTEXT, and is
    // then copied out to lpsz.
    LowBlock buffer(static_cast<size_t>(cbMax));
    LRESULT got = send(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(cbMax, 0xFFFF)),
                       buffer.lparam());
    // The reply is clamped to 0..cbMax-1, then cut at the first NUL. With cbMax 4, a reply of 5
    // becomes 3, and a 1-byte buffer gets 0.
    int n = static_cast<int>(std::clamp<LRESULT>(got, 0, cbMax - 1));
    n = static_cast<int>(strnlen(buffer.data(), static_cast<size_t>(n)));
    std::memcpy(lpsz, buffer.data(), static_cast<size_t>(n));
    // n is at most cbMax - 1, so the terminator always fits in lpsz.
    lpsz[n] = 0;
    return n;
}

void WINAPI SetWindowText(HWND hwnd, LPCSTR lpsz)
{
    if (!findWindow(hwnd))
        return;
    // The caller's string is copied into a LowString, whose lparam is what the window procedure
    // receives.
    LowString text(lpsz);
    send(hwnd, WM_SETTEXT, 0, text.lparam());
}

int WINAPI GetWindowTextLength(HWND hwnd)
{
    if (!findWindow(hwnd))
        return 0;
    // The length is whatever the window procedure answers to WM_GETTEXTLENGTH.
    return static_cast<int>(send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // extern "C"
