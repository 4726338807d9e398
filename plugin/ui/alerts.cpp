/*
 * The alert box: every message the module shows goes through the modal
 * dialog "Alert", whose centred text (control 101) receives the message.
 *
 * This is the plain box for now: the picture button and the 3-D look come
 * with the user-interface kit, which will attach the 3-D library and
 * register the picture button's class around the dialog here.
 *
 * The text reaches the dialog procedure as the handle of a global block in
 * the creation parameter: lParam is 32 bits wide and our pointers are not.
 * The block is made before the dialog and freed after it, on every path.
 */
#include "alerts.h"

#include <windows.h>

#include "host/module_instance.h"

/* The text a message may have: LoadString's limit of 120 bytes. */
enum { alertTextSize = 120 };

enum { alertTextControl = 101 };

UMBRIX_EXPORT BOOL ALERTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const char *text;

    switch (message) {
    case WM_INITDIALOG:
        text = (const char *)GlobalLock((HGLOBAL)LOWORD(lParam));
        if (text) {
            SetDlgItemText(dialog, alertTextControl, text);
            GlobalUnlock((HGLOBAL)LOWORD(lParam));
        }
        return 0;
    case WM_CLOSE:
        /* Closing the box is the same as OK. */
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return 0;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, wParam);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

/* Shows `text` in the box; the dialog's end code, -1 when it could not be
   made (also when the text's block could not be). */
static int16_t showText(LPCSTR text)
{
    HGLOBAL block = GlobalAlloc(GHND, (DWORD)lstrlen(text) + 1);
    char *copy;
    int answer;

    if (block == 0)
        return -1;
    copy = (char *)GlobalLock(block);
    if (copy == 0) {
        GlobalFree(block);
        return -1;
    }
    lstrcpy(copy, text);
    GlobalUnlock(block);

    answer = DialogBoxParam(ModuleInstance, "Alert", GetFocus(), ALERTDLGPROC, (LPARAM)block);
    GlobalFree(block);
    return (int16_t)answer;
}

int16_t ShowAlert(UINT number)
{
    char text[alertTextSize];

    if (LoadString(ModuleInstance, number, text, alertTextSize) <= 0)
        wsprintf(text, "Bad error (%d)", (int)number);
    return showText(text);
}

void ShowAlertText(LPCSTR text)
{
    showText(text ? text : "");
}
