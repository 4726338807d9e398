/*
 * USER's system-wide state and the hooks between its parts: focus, active
 * window, capture, invalidation and the per-task message queues.
 */
#pragma once

#include "user/window_table.h"

namespace platform::user {

// Focus, activation and capture (focus.cpp).
HWND& focusWindow();
HWND& activeWindow();
HWND& captureWindow();
// A window is going away: focus, activation and capture leave it.
void forgetWindow(HWND hwnd);
void activate(HWND hwnd, bool byClick);

// Invalidation (paint_region.cpp).
void invalidateClient(HWND hwnd, const RECT* rect, bool erase);
void invalidateNonClient(HWND hwnd);
// Everything below a screen area that a window left or uncovered.
void invalidateScreenArea(const RECT& screen);
bool needsPaint(const Window& w);
void validate(Window& w);
// Paints the desktop's part of a screen area at once (paint_dc.cpp).
void paintDesktop(const RECT& screen);
// Sends WM_ERASEBKGND with a DC clipped to the invalid area (paint_dc.cpp).
void eraseNow(HWND hwnd);
// DefWindowProc's drawing (paint_dc.cpp, nonclient.cpp): the frame, the
// class background, and the default colours of WM_CTLCOLOR.
void drawNonClient(HWND hwnd);
LRESULT eraseBackground(HWND hwnd, HDC hdc);
LRESULT controlColors(HDC hdc);
void fillWithBrush(HDC dc, const RECT& rect, HBRUSH brush);  // also COLOR_x + 1
void fillWithColor(HDC dc, const RECT& rect, COLORREF color);
// The menus draw the menu bar of a top-level window into its window DC.
void setMenuBarPainter(void (*painter)(HWND hwnd, HDC dc, const RECT& bar));
// The first window of a task (or the filter window and its children) that
// needs WM_PAINT, parents before children.
HWND findPaintWindow(HTASK task, HWND filter);

// The task's queue was given something (message_queue.cpp).
void queueChanged(HTASK task);
void dropTaskQueue(HTASK task);

// The deepest visible window under a screen point (window_geometry.cpp).
HWND windowAt(POINT screen, bool skipDisabled);

// Everything of a window and its children is to be drawn again.
void redrawTree(HWND hwnd);

// The screen size, from the display.
int screenWidth();
int screenHeight();

// Milliseconds since the platform started, the time stamp of messages.
DWORD tickCount();

// Sends to a window of any task; 0 for a window that no longer exists.
LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user

namespace platform::user {

// Hardware input (input.cpp): takes the next input message for the task
// when the oldest pending input event belongs to it; wakes the task it
// belongs to otherwise.
bool takeInputMessage(HTASK task, HWND filter, UINT first, UINT last, bool remove, MSG* out);
POINT cursorPosition();

// Painting (paint_region.cpp): the non-client area of a window whose
// client area needs no painting is drawn at once.
void paintNonClientNow(HWND hwnd);

// Whether a message passes GetMessage's window and range filters.
bool passesFilter(HWND msgHwnd, UINT msg, HWND filter, UINT first, UINT last);

// Calls a window procedure (resolving tokens of GetWindowLong).
LRESULT callProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
