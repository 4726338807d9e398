/*
 * USER: window classes and windows: creation and destruction, the window
 * tree, window and class words, titles, geometry, visibility, enabling and
 * enumeration. Constants carry their published values.
 */
#ifndef UMBRIX_WINWINDOW_H
#define UMBRIX_WINWINDOW_H

#include "wintypes.h"

/* A 16-bit class atom, as RegisterClass answers it; 0 means the class was not registered. */
typedef UINT ATOM;
/* wParam is 16 bits and lParam 32 bits, so a window handle and a 16-bit value can share one LPARAM
   through MAKELPARAM. */
typedef LRESULT (CALLBACK *WNDPROC)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/* The enumerator goes on while the callback answers TRUE and stops when it answers FALSE. */
typedef BOOL (CALLBACK *WNDENUMPROC)(HWND hwnd, LPARAM lParam);

/* Records keep the 16-bit layout: word-packed, pointers at native width. */
#pragma pack(push, 2)

typedef struct tagWNDCLASS {
    UINT style;
    /* A native pointer: with the 2-byte packing it sits right after the 2-byte style, and every
       later offset moves with the pointer width. */
    WNDPROC lpfnWndProc;
    /* Extra bytes kept for each class (cbClsExtra) and for each window (cbWndExtra), reached
       through non-negative class and window word offsets. */
    int16_t cbClsExtra;
    int16_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    /* Either a string or a number made with MAKEINTRESOURCE. */
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, FAR *LPWNDCLASS;

/* The coordinates come in reverse order (cy, cx, y, x), which is the published layout; the
   static_assert below pins the offsets. */
typedef struct tagCREATESTRUCT {
    void FAR *lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, FAR *LPCREATESTRUCT;

#pragma pack(pop)

#ifdef __cplusplus
#include <cstddef>
/* Pointer width, used only by the layout checks below and undefined after them. */
#define UMBRIX_PTR (sizeof(void *))
/* On a 64-bit build the pointer is 8 bytes. lpfnWndProc then sits at 2, cbClsExtra at 10,
   cbWndExtra 12, hInstance 14, hIcon 16, hCursor 18, hbrBackground 20, lpszMenuName 22 (14 + 8)
   and lpszClassName 30, and the size comes to 38, which is 14 + 3 * 8. */
static_assert(offsetof(WNDCLASS, lpfnWndProc) == 2 && offsetof(WNDCLASS, cbClsExtra) == 2 + UMBRIX_PTR &&
                  offsetof(WNDCLASS, lpszMenuName) == 14 + UMBRIX_PTR &&
                  sizeof(WNDCLASS) == 14 + 3 * UMBRIX_PTR,
              "WNDCLASS");
/* On 64-bit: lpCreateParams fills bytes 0 to 7, then hInstance 8, hMenu 10, hwndParent 12, cy 14,
   cx 16, y 18, x 20, style 22 (14 + 8), lpszName 26 (18 + 8), lpszClass 34 and dwExStyle 42 (18 +
   3 * 8). */
static_assert(offsetof(CREATESTRUCT, hInstance) == UMBRIX_PTR &&
                  offsetof(CREATESTRUCT, style) == 14 + UMBRIX_PTR &&
                  offsetof(CREATESTRUCT, lpszName) == 18 + UMBRIX_PTR &&
                  offsetof(CREATESTRUCT, dwExStyle) == 18 + 3 * UMBRIX_PTR,
              "CREATESTRUCT");
#undef UMBRIX_PTR
#endif

/* Class styles */
#define CS_VREDRAW 0x0001
/* Class styles are single bits ORed together; 0x0010 and 0x0400 are not defined here. */
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
/* The window type lives in the top bits. WS_OVERLAPPED is 0, so an overlapped window is simply one
   with neither WS_POPUP nor WS_CHILD. */
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
/* WS_CAPTION is WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000), so testing for a caption needs
   both bits, not just one. */
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
/* These reuse the bits of WS_GROUP and WS_TABSTOP; which meaning a bit carries depends on the kind
   of window that has it. */
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
/* Comes to 0x00CF0000: 0xC00000 | 0x80000 | 0x40000 | 0x20000 | 0x10000. */
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
/* Comes to 0x80880000. */
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

/* 0x8000 read as a 16-bit signed value gives -32768, which then widens to the native int the
   creation calls take. */
#define CW_USEDEFAULT ((int)(int16_t)0x8000)

/* Window and class words */
#define GWL_WNDPROC (-4)
/* Negative offsets select built-in fields, and non-negative ones index the cbWndExtra bytes. The
   GWW_ fields go through Get/SetWindowWord and the GWL_ fields through Get/SetWindowLong. */
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

/* Class offsets follow the same rule: GCW_ fields are read as words, GCL_ fields as longs. */
#define GCL_MENUNAME (-8)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

/* ShowWindow */
#define SW_HIDE 0
/* Several names share one value, for example SW_SHOWNORMAL and SW_NORMAL are both 1, and
   SW_SHOWMAXIMIZED and SW_MAXIMIZE are both 3. */
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

/* SetWindowPos */
#define SWP_NOSIZE 0x0001
/* SWP_ flags are bits ORed into fuFlags; SWP_DRAWFRAME and SWP_NOREPOSITION are aliases, not
   separate bits. */
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

/* Insert-after positions for SetWindowPos. In the 16-bit HWND, HWND_TOPMOST becomes 0xFFFF and
   HWND_NOTOPMOST 0xFFFE. */
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

/* GetWindow */
#define GW_HWNDFIRST 0
/* Relations for GetWindow's fuRel. */
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

WINAPI_BEGIN

ATOM WINAPI RegisterClass(const WNDCLASS FAR *lpwc);
BOOL WINAPI UnregisterClass(LPCSTR lpszClassName, HINSTANCE hInstance);
BOOL WINAPI GetClassInfo(HINSTANCE hInstance, LPCSTR lpszClassName, LPWNDCLASS lpwc);
int WINAPI GetClassName(HWND hwnd, LPSTR lpszClassName, int cchClassName);
WORD WINAPI GetClassWord(HWND hwnd, int nIndex);
WORD WINAPI SetClassWord(HWND hwnd, int nIndex, WORD wNewWord);
LONG WINAPI GetClassLong(HWND hwnd, int nIndex);
LONG WINAPI SetClassLong(HWND hwnd, int nIndex, LONG nVal);

/* x, y, nWidth and nHeight accept CW_USEDEFAULT. */
HWND WINAPI CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                         int nWidth, int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                         void FAR *lpvParam);
HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                           DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hwndParent,
                           HMENU hmenu, HINSTANCE hinst, void FAR *lpvParam);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd);
HWND WINAPI GetParent(HWND hwnd);
HWND WINAPI SetParent(HWND hwndChild, HWND hwndNewParent);
HWND WINAPI GetWindow(HWND hwnd, UINT fuRel);
HWND WINAPI GetDesktopWindow(void);
HTASK WINAPI GetWindowTask(HWND hwnd);
HWND WINAPI FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindow);

/* nOffset takes either the GWW_ values or a byte offset into the window's extra bytes. */
WORD WINAPI GetWindowWord(HWND hwnd, int nOffset);
WORD WINAPI SetWindowWord(HWND hwnd, int nOffset, WORD nVal);
LONG WINAPI GetWindowLong(HWND hwnd, int nOffset);
LONG WINAPI SetWindowLong(HWND hwnd, int nOffset, LONG nVal);

/* cbMax counts the buffer, terminator included. */
int WINAPI GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax);
void WINAPI SetWindowText(HWND hwnd, LPCSTR lpsz);
int WINAPI GetWindowTextLength(HWND hwnd);

void WINAPI MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy, UINT fuFlags);
void WINAPI GetWindowRect(HWND hwnd, LPRECT lprc);
void WINAPI GetClientRect(HWND hwnd, LPRECT lprc);
/* Both conversions rewrite *lppt in place. */
void WINAPI ScreenToClient(HWND hwnd, LPPOINT lppt);
void WINAPI ClientToScreen(HWND hwnd, LPPOINT lppt);
/* The POINT is passed by value. */
HWND WINAPI WindowFromPoint(POINT pt);
HWND WINAPI ChildWindowFromPoint(HWND hwndParent, POINT pt);

BOOL WINAPI ShowWindow(HWND hwnd, int nCmdShow);
BOOL WINAPI IsWindowVisible(HWND hwnd);
BOOL WINAPI EnableWindow(HWND hwnd, BOOL fEnable);
BOOL WINAPI IsWindowEnabled(HWND hwnd);
BOOL WINAPI IsIconic(HWND hwnd);
BOOL WINAPI IsZoomed(HWND hwnd);

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL WINAPI EnumTaskWindows(HTASK hTask, WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL WINAPI EnumChildWindows(HWND hwndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);

HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetActiveWindow(HWND hwnd);
HWND WINAPI GetFocus(void);
HWND WINAPI SetFocus(HWND hwnd);
HWND WINAPI GetCapture(void);
HWND WINAPI SetCapture(HWND hwnd);
void WINAPI ReleaseCapture(void);

WINAPI_END

#endif
