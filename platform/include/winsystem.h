/*
 * USER: system metrics, system colours, cursors and MulDiv, with the values
 * of the standard VGA set-up and the default colour scheme.
 */
#ifndef UMBRIX_WINSYSTEM_H
#define UMBRIX_WINSYSTEM_H

#include "wintypes.h"

/* Indexes for GetSystemMetrics. No index from 24 to 27 is defined here, and SM_CMETRICS (43) is
   one past the last index, so it counts the metrics rather than naming one. */
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
#define SM_CMETRICS 43

/* Indexes for GetSysColor and SetSysColors. They run without gaps from 0 to 20, so each element of
   the colour scheme has one slot. */
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

/* Stock cursor ids are plain numbers passed as resource names through MAKEINTRESOURCE. They come
   in two runs, 32512 to 32516 and 32640 to 32645. */
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

WINAPI_BEGIN

int WINAPI GetSystemMetrics(int nIndex);
COLORREF WINAPI GetSysColor(int nIndex);
/* The two arrays run in parallel with cDspElements entries each: element lpnDspElements[i] takes
   colour lpdwRgbValues[i]. */
void WINAPI SetSysColors(int cDspElements, const int FAR *lpnDspElements,
                         const COLORREF FAR *lpdwRgbValues);
HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR pszCursor);
/* Answers the cursor that was set before. */
HCURSOR WINAPI SetCursor(HCURSOR hcur);
/* The double-click interval, in milliseconds. */
UINT WINAPI GetDoubleClickTime(void);
/* a * b / c with a 32-bit product, rounded to the nearest integer (halves
 * away from zero); -32768 when c is 0 or the result leaves 16 bits. */
int WINAPI MulDiv(int nMultiplicand, int nMultiplier, int nDivisor);

WINAPI_END

#endif
