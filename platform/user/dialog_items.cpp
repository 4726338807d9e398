/*
 * The calls on a dialog's controls by id: finding them, their text and
 * numbers, and their check marks.
 *
 * GetDlgItemInt reads an optional run of leading blanks, a minus sign when
 * signed, then decimal digits up to the end of the text or trailing
 * blanks. Anything else (no digits at all, a lone minus sign, another
 * character, a value beyond 16 bits: -32768 to 32767 signed, 0 to 65535
 * unsigned) is not a number: the answer is 0 and the translated flag is
 * cleared.
 */
#include <cstdio>

#include "user/dialog.h"
#include "user/low_memory.h"

using namespace platform::user;

namespace platform::user {

// The text parsed as GetDlgItemInt does; false when it is not a number.
bool parseDialogInt(const char* text, bool isSigned, long* value)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        p++;
    }
    if (*p < '0' || *p > '9')
        return false;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        if (v > 65535)
            return false;
        p++;
    }
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p)
        return false;
    if (negative)
        v = -v;
    if (isSigned ? (v < -32768 || v > 32767) : v > 65535)
        return false;
    *value = v;
    return true;
}

}  // namespace platform::user

extern "C" {

HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl)
{
    for (HWND h = GetWindow(hwndDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetWindowWord(h, GWW_ID) == static_cast<WORD>(idControl))
            return h;
    return 0;
}

int WINAPI GetDlgCtrlID(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || !(w->style & WS_CHILD))
        return 0;
    return w->id;
}

LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(hwndDlg, idDlgItem);
    return control ? SendMessage(control, uMsg, wParam, lParam) : 0;
}

void WINAPI SetDlgItemText(HWND hwndDlg, int idDlgItem, LPCSTR lpsz)
{
    if (HWND control = GetDlgItem(hwndDlg, idDlgItem))
        SetWindowText(control, lpsz);
}

int WINAPI GetDlgItemText(HWND hwndDlg, int idDlgItem, LPSTR lpsz, int cbMax)
{
    if (lpsz && cbMax > 0)
        lpsz[0] = 0;
    HWND control = GetDlgItem(hwndDlg, idDlgItem);
    return control ? GetWindowText(control, lpsz, cbMax) : 0;
}

void WINAPI SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned)
{
    char text[8];
    if (fSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int16_t>(uValue)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(uValue));
    SetDlgItemText(hwndDlg, idControl, text);
}

UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idControl, BOOL FAR* lpfTranslated, BOOL fSigned)
{
    if (lpfTranslated)
        *lpfTranslated = FALSE;
    HWND control = GetDlgItem(hwndDlg, idControl);
    if (!control)
        return 0;
    char text[64];
    GetWindowText(control, text, sizeof text);
    long value = 0;
    if (!parseDialogInt(text, fSigned != 0, &value))
        return 0;
    if (lpfTranslated)
        *lpfTranslated = TRUE;
    return static_cast<UINT>(value);
}

void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck)
{
    SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, uCheck, 0);
}

void WINAPI CheckRadioButton(HWND hwndDlg, int idFirstButton, int idLastButton, int idCheckButton)
{
    for (int id = idFirstButton; id <= idLastButton; id++)
        SendDlgItemMessage(hwndDlg, id, BM_SETCHECK, id == idCheckButton ? 1 : 0, 0);
}

UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton)
{
    HWND control = GetDlgItem(hwndDlg, idButton);
    if (!control)
        return static_cast<UINT>(-1);
    return static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0));
}

}  // extern "C"
