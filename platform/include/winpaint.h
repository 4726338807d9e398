/*
 * USER: painting. A window collects the parts of its client area that need
 * drawing; WM_PAINT comes when its task's queue has nothing else, and
 * BeginPaint gives a device context clipped to the window's visible part
 * of that area.
 */
#ifndef UMBRIX_WINPAINT_H
#define UMBRIX_WINPAINT_H

#include "wintypes.h"

#pragma pack(push, 2)
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, FAR *LPPAINTSTRUCT;
#pragma pack(pop)

#ifdef __cplusplus
#include <cstddef>
static_assert(offsetof(PAINTSTRUCT, rcPaint) == 4 && offsetof(PAINTSTRUCT, rgbReserved) == 16 &&
                  sizeof(PAINTSTRUCT) == 32,
              "PAINTSTRUCT");
#endif

WINAPI_BEGIN

void WINAPI InvalidateRect(HWND hwnd, LPCRECT lprc, BOOL fErase);
void WINAPI ValidateRect(HWND hwnd, LPCRECT lprc);
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT lprc, BOOL fErase);
void WINAPI UpdateWindow(HWND hwnd);
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT lpps);
void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR *lpps);
HDC WINAPI GetDC(HWND hwnd);
HDC WINAPI GetWindowDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC hdc);

WINAPI_END

#endif
