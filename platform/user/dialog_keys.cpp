/*
 * The dialog manager's keyboard interface (IsDialogMessage) and the walk
 * over a dialog's controls that it uses.
 *
 * A control tells what keys it keeps with WM_GETDLGCODE; the manager takes
 * the rest:
 *
 *   key          unless the control wants            the manager
 *   -----------  ----------------------------------  ------------------------------------
 *   Tab          DLGC_WANTTAB                        focus to the next (Shift: previous)
 *                                                    WS_TABSTOP control
 *   arrows       DLGC_WANTARROWS                     focus to the next (Left, Up: previous)
 *                                                    control of the group; a radio
 *                                                    button taken so is clicked
 *   Enter        DLGC_WANTMESSAGE                    WM_COMMAND for the push button with
 *                                                    the focus, else the default one
 *                                                    (DM_GETDEFID), else IDOK
 *   Escape       DLGC_WANTMESSAGE                    WM_COMMAND IDCANCEL
 *   Alt+letter   -                                   the control whose text marks that
 *                                                    letter with '&' (a label passes the
 *                                                    focus to the control after it)
 *
 * A group runs from a control with WS_GROUP up to the next one. Tab and
 * group walks take visible, enabled controls only and wrap round. Messages
 * for other windows are not the dialog's: IsDialogMessage answers FALSE;
 * every other message of the dialog it dispatches itself.
 */
#include <cctype>

#include "user/dialog.h"

using namespace platform::user;

namespace {

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

// The control's own styles decide, so that the walk works while the dialog
// is still hidden (WM_INITDIALOG).
bool usable(HWND h) { return (styleOf(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

std::vector<HWND> controlsOf(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(h);
    return out;
}

int indexOf(const std::vector<HWND>& list, HWND h)
{
    for (size_t i = 0; i < list.size(); i++)
        if (list[i] == h)
            return static_cast<int>(i);
    return -1;
}

// The direct child of the dialog that holds h (h itself for a control).
HWND controlHolding(HWND dialog, HWND h)
{
    while (h && GetParent(h) && GetParent(h) != dialog)
        h = GetParent(h);
    return h && GetParent(h) == dialog ? h : 0;
}

HWND commandTarget(HWND dialog, HWND focus, int* id)
{
    LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
    if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        *id = GetDlgCtrlID(focus);
        return focus;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    *id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    return GetDlgItem(dialog, *id);
}

void pressCommand(HWND dialog, int id, HWND control)
{
    if (control && !IsWindowEnabled(control))
        return;
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(control, BN_CLICKED));
}

bool mnemonicMatches(HWND h, int ch)
{
    char text[256];
    GetWindowText(h, text, sizeof text);
    for (const char* p = text; *p; p++)
        if (*p == '&') {
            if (p[1] == '&') {
                p++;
                continue;
            }
            return std::tolower(static_cast<unsigned char>(p[1])) == ch;
        }
    return false;
}

bool onMnemonic(HWND dialog, WPARAM ch)
{
    int want = std::tolower(static_cast<int>(ch & 0xFF));
    std::vector<HWND> list = controlsOf(dialog);
    for (size_t i = 0; i < list.size(); i++) {
        HWND h = list[i];
        if (!usable(h) || !mnemonicMatches(h, want))
            continue;
        LRESULT code = SendMessage(h, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            if ((styleOf(h) & SS_NOPREFIX) && !(code & DLGC_BUTTON))
                continue;
            for (size_t k = i + 1; k < list.size(); k++)
                if (usable(list[k]) && !(SendMessage(list[k], WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
                    focusDialogControl(dialog, list[k]);
                    return true;
                }
            return true;
        }
        focusDialogControl(dialog, h);
        if (code & DLGC_BUTTON) {
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                pressCommand(dialog, GetDlgCtrlID(h), h);
            else
                clickButton(h);
        }
        return true;
    }
    return false;
}

bool onKeyDown(HWND dialog, const MSG& msg)
{
    HWND focus = controlHolding(dialog, GetFocus());
    LRESULT code = msg.hwnd ? SendMessage(msg.hwnd, WM_GETDLGCODE, 0, 0) : 0;
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return false;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg.wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        HWND next = GetNextDlgTabItem(dialog, focus, shift);
        if (next)
            focusDialogControl(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        if (!next)
            return true;
        focusDialogControl(dialog, next);
        LRESULT nextCode = SendMessage(next, WM_GETDLGCODE, 0, 0);
        if (nextCode & DLGC_RADIOBUTTON)
            clickButton(next);
        return true;
    }
    case VK_RETURN: {
        int id = IDOK;
        HWND control = commandTarget(dialog, focus, &id);
        pressCommand(dialog, id, control);
        return true;
    }
    case VK_ESCAPE:
        pressCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return true;
    default: return false;
    }
}

}  // namespace

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious)
{
    std::vector<HWND> list = controlsOf(hwndDlg);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return 0;
    int at = indexOf(list, controlHolding(hwndDlg, hwndCtrl));
    int step = fPrevious ? -1 : 1;
    int start = at < 0 ? (fPrevious ? 0 : n - 1) : at;
    for (int k = 1; k <= n; k++) {
        HWND h = list[static_cast<size_t>(((start + step * k) % n + n) % n)];
        if ((styleOf(h) & WS_TABSTOP) && usable(h))
            return h;
    }
    return at >= 0 ? list[static_cast<size_t>(at)] : 0;
}

HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious)
{
    std::vector<HWND> list = controlsOf(hwndDlg);
    int at = indexOf(list, controlHolding(hwndDlg, hwndCtrl));
    if (at < 0)
        return 0;
    int first = at;
    while (first > 0 && !(styleOf(list[static_cast<size_t>(first)]) & WS_GROUP))
        first--;
    int last = at + 1;
    while (last < static_cast<int>(list.size()) && !(styleOf(list[static_cast<size_t>(last)]) & WS_GROUP))
        last++;
    int size = last - first;
    int step = fPrevious ? -1 : 1;
    for (int k = 1; k < size; k++) {
        int i = first + (((at - first) + step * k) % size + size) % size;
        if (usable(list[static_cast<size_t>(i)]))
            return list[static_cast<size_t>(i)];
    }
    return hwndCtrl;
}

BOOL WINAPI IsDialogMessage(HWND hwndDlg, LPMSG lpmsg)
{
    if (!lpmsg || !hwndDlg || !IsWindow(hwndDlg))
        return FALSE;
    if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd))
        return FALSE;
    switch (lpmsg->message) {
    case WM_KEYDOWN:
        if (onKeyDown(hwndDlg, *lpmsg))
            return TRUE;
        break;
    case WM_CHAR: {
        LRESULT code = SendMessage(lpmsg->hwnd, WM_GETDLGCODE, 0, 0);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
            break;
        if (lpmsg->wParam == '\t' || lpmsg->wParam == '\r' || lpmsg->wParam == 0x1B)
            return TRUE;
        if (onMnemonic(hwndDlg, lpmsg->wParam))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (onMnemonic(hwndDlg, lpmsg->wParam))
            return TRUE;
        break;
    default: break;
    }
    TranslateMessage(lpmsg);
    DispatchMessage(lpmsg);
    return TRUE;
}

}  // extern "C"
