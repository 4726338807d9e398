/*
 * System metrics, system colours, cursors and MulDiv.
 *
 * The metrics are those of the standard VGA set-up (the screen size comes
 * from the display); the colours start as the default colour scheme.
 */
#include <cstdlib>

#include "user/user_state.h"
#include "winsystem.h"

namespace platform::user {
namespace {

// Indexed by the COLOR_ constants in this order. SetSysColors changes entries in place, and
// GetSysColor reads them.
COLORREF g_colors[] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 232),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};
// Any index at or above this count is rejected by both colour functions.
constexpr int kColorCount = sizeof g_colors / sizeof g_colors[0];

constexpr WORD kFirstCursor = 32512;
HCURSOR g_cursor = 0;

}  // namespace
}  // namespace platform::user

using namespace platform::user;

extern "C" {

// All values are fixed except the screen size, which comes from the display. SM_CYFULLSCREEN is
// the screen height less 20, the same as the caption height. Any unknown index gives 0.
int WINAPI GetSystemMetrics(int nIndex)
{
    int cx = screenWidth();
    int cy = screenHeight();
    switch (nIndex) {
    case SM_CXSCREEN: return cx;
    case SM_CYSCREEN: return cy;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 17;
    case SM_CXHTHUMB: return 17;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return cx;
    case SM_CYFULLSCREEN: return cy - 20;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 64;
    case SM_CYICONSPACING: return 64;
    default: return 0;
    }
}

COLORREF WINAPI GetSysColor(int nIndex)
{
    // An index outside the table gives 0 instead of failing.
    if (nIndex < 0 || nIndex >= kColorCount)
        return 0;
    return g_colors[nIndex];
}

// An index outside the table is skipped, and the top byte of each colour is masked off. Afterwards
// every window gets WM_SYSCOLORCHANGE and each visible top-level tree is invalidated so the new
// colours are drawn. This happens even when no entry changed.
void WINAPI SetSysColors(int cDspElements, const int FAR* lpnDspElements,
                         const COLORREF FAR* lpdwRgbValues)
{
    if (!lpnDspElements || !lpdwRgbValues)
        return;
    for (int i = 0; i < cDspElements; i++)
        if (lpnDspElements[i] >= 0 && lpnDspElements[i] < kColorCount)
            g_colors[lpnDspElements[i]] = lpdwRgbValues[i] & 0x00FFFFFF;
    SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    for (HWND hwnd : topLevel())
        redrawTree(hwnd);
}

// The handle returned is the numeric id itself. Only ids in the two accepted ranges succeed; any
// other name or a non-null instance gives 0.
HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR pszCursor)
{
    // The system's cursors only; they need no resources.
    if (hinst || !IS_INTRESOURCE(pszCursor))
        return 0;
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(pszCursor));
    if ((id >= kFirstCursor && id <= kFirstCursor + 4) || (id >= 32640 && id <= 32645))
        return id;
    return 0;
}

// Only records the cursor and returns the previous one, which is 0 before the first call.
HCURSOR WINAPI SetCursor(HCURSOR hcur)
{
    HCURSOR old = g_cursor;
    g_cursor = hcur;
    return old;
}

UINT WINAPI GetDoubleClickTime(void) { return 500; }

// Works in 64 bits so the product cannot overflow, and rounds halves away from zero. Example:
// MulDiv(7, 3, 2) = (21 + 1) / 2 = 11, and MulDiv(-7, 3, 2) = -11. A zero divisor or a result
// outside the 16-bit range gives -32768.
int WINAPI MulDiv(int nMultiplicand, int nMultiplier, int nDivisor)
{
    if (nDivisor == 0)
        return -32768;
    int64_t product = static_cast<int64_t>(nMultiplicand) * nMultiplier;
    int64_t half = std::llabs(nDivisor) / 2;
    bool negative = (product < 0) != (nDivisor < 0);
    int64_t magnitude = (std::llabs(product) + half) / std::llabs(nDivisor);
    int64_t result = negative ? -magnitude : magnitude;
    if (result < -32768 || result > 32767)
        return -32768;
    return static_cast<int>(result);
}

}  // extern "C"
