/*
 * The dialog manager's own state and its entry points for the platform's
 * other parts (the preview tool builds a dialog from a template without
 * running any procedure of the module).
 */
#pragma once

#include "kernel/dialog_template.h"
#include "user/controls.h"

namespace platform::user {

struct DialogState {
    HFONT font = 0;        // the dialog font, made from the template
    BaseUnits units;       // its base units
    WORD defId = 0;        // the default push button's id, 0 for none
    HWND focusSave = 0;    // the control that had the focus last
    bool ended = false;    // EndDialog was called
    int result = 0;
};

DialogState* findDialog(HWND hwnd);

// Reads the DIALOG resource of a module. Answers false when the module has
// no such resource or it is malformed.
bool loadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out);

// Makes the dialog of a template: the window, its font, its controls, then
// WM_INITDIALOG. With preview, a control of a class nobody registered is
// shown as a labelled box instead of failing the dialog. Answers 0 when
// the window or a control cannot be made.
HWND createDialogFromTemplate(const DialogTemplate& tpl, HINSTANCE instance, HWND owner, DLGPROC proc,
                              LPARAM param, bool preview);

// Puts the focus on a control as the keyboard does: an edit control gets
// its whole text selected, and a push button becomes the default one while
// it has the focus.
void focusDialogControl(HWND dialog, HWND control);
// A control of a dialog got the focus (the standard controls tell on
// WM_SETFOCUS, so that a click moves the default button's look as the
// keyboard does).
void noteDialogFocus(HWND control);
// The top-level window that owns what a window given as owner would: the
// window itself, or for a child the top-level window holding it.
HWND ownerWindow(HWND given);

}  // namespace platform::user
