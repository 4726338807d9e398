/*
 * The window and class tables behind USER's calls.
 *
 * A window's rectangle is kept relative to its parent's client area (to the
 * screen for top-level windows); its client rectangle follows from its
 * styles (frame, caption, menu bar). Top-level windows are kept in z-order,
 * topmost first; a parent keeps its children in z-order too, and a new
 * child goes to the bottom, so creation order is also tab order.
 *
 * Only the task holding the baton touches these tables, so they need no
 * locks of their own.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "winmessage.h"

namespace platform::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName;  // "#nnn" for a numbered menu
    std::vector<BYTE> extra;
    int wndExtra = 0;
    int windows = 0;       // live windows of the class
    bool system = false;   // registered by the platform itself
};

struct Window {
    HWND handle = 0;
    WindowClass* cls = nullptr;
    HTASK task = 0;
    HINSTANCE instance = 0;
    HWND parent = 0;  // 0 for top-level windows
    HWND owner = 0;
    std::vector<HWND> children;  // z-order, top first
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr;
    WORD id = 0;      // child windows
    HMENU menu = 0;   // top-level windows
    std::string text;
    RECT rect{};      // in the parent's client coordinates
    std::vector<BYTE> extra;
    RECT update{};    // bounding box of the invalid client area
    bool updateErase = false;
    bool ncDirty = false;
    bool activeFrame = false;  // drawn as active, by the last WM_NCACTIVATE
    bool destroying = false;
};

HandleTable<Window>& windows();
Window* findWindow(HWND hwnd);
// Top-level windows in z-order, topmost first.
std::vector<HWND>& topLevel();
// The siblings list that holds hwnd.
std::vector<HWND>& siblingsOf(const Window& w);
HWND desktopWindow();

// Classes: the one CreateWindow would use for this name and instance.
WindowClass* findClass(LPCSTR name, HINSTANCE instance);
// Drops the classes of an instance that no live task uses any more.
void dropInstanceClasses(HINSTANCE instance, HTASK ending);

// Window geometry.
struct Insets {
    int left, top, right, bottom;
};
Insets nonClientInsets(const Window& w);
RECT clientRectIn(const Window& w);     // client area in parent coordinates
POINT clientOrigin(HWND hwnd);          // screen position of client (0,0)
RECT windowScreenRect(HWND hwnd);
RECT clientScreenRect(HWND hwnd);
// Visible all the way up to the desktop.
bool reallyVisible(HWND hwnd);

// Window procedures travel through GetWindowLong and SetWindowLong as
// 32-bit values; a procedure that does not fit gets a token that
// CallWindowProc and SetWindowLong turn back into the procedure.
LONG procToLong(WNDPROC proc);
WNDPROC procFromLong(LONG value);
WNDPROC resolveProc(WNDPROC proc);

// Task end: destroys the task's windows.
void destroyTaskWindows(HTASK task);

}  // namespace platform::user
