/*
 * The basic types of the 16-bit Windows programming interface, as our
 * platform layer gives them on a 64-bit Linux process.
 *
 * Handles are 16-bit indexes into the platform's own tables, so a window
 * handle still fits the low word of an LPARAM and a bitmap handle a window
 * word. WPARAM is 16-bit, LPARAM and LRESULT 32-bit. Far pointers are native
 * pointers. Integers that the published interface declares as `int` are
 * native ints in function signatures; records keep their 16-bit fields.
 */
#ifndef UMBRIX_WINTYPES_H
#define UMBRIX_WINTYPES_H

#include <stdint.h>

#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define _export

#ifdef __cplusplus
#define WINAPI_BEGIN extern "C" {
#define WINAPI_END }
#else
#define WINAPI_BEGIN
#define WINAPI_END
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t BOOL;
typedef uint16_t UINT;
typedef int32_t LONG;
typedef char CHAR;

typedef WORD WPARAM;
typedef LONG LPARAM;
typedef LONG LRESULT;

typedef char FAR *LPSTR;
typedef const char FAR *LPCSTR;
typedef void FAR *LPVOID;
typedef BYTE FAR *LPBYTE;
typedef WORD FAR *LPWORD;
typedef DWORD FAR *LPDWORD;
typedef LONG FAR *LPLONG;

typedef WORD HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HRSRC;
typedef HANDLE HFILE_HANDLE;
typedef HANDLE HWND;
typedef HANDLE HMENU;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HBITMAP;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HFONT;
typedef HANDLE HPALETTE;
typedef HANDLE HRGN;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef int HFILE;

typedef DWORD COLORREF;
typedef LONG (FAR PASCAL *FARPROC)();

#define FALSE 0
#define TRUE 1
#ifndef NULL
#define NULL 0
#endif
#define HFILE_ERROR ((HFILE)-1)

#define LOBYTE(w) ((BYTE)(w))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define LOWORD(l) ((WORD)(DWORD)(l))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) MAKELONG(lo, hi)
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p)) <= 0xFFFF)
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

typedef struct tagPOINT {
    int16_t x;
    int16_t y;
} POINT, FAR *LPPOINT;

typedef struct tagRECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
} RECT, FAR *LPRECT;
typedef const RECT FAR *LPCRECT;

typedef struct tagSIZE {
    int16_t cx;
    int16_t cy;
} SIZE, FAR *LPSIZE;

#endif
