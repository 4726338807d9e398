/*
 * The module's alert box, the splash check that precedes the settings
 * dialog, and its use of the 3-D control library around its dialogs.
 *
 * Declared here for the run control and the selection capture; the boxes
 * themselves are built with the user-interface kit.
 */
#ifndef UMBRIX_ALERTS_H
#define UMBRIX_ALERTS_H

#include <stdint.h>

#include <wintypes.h>

/* Messages of the string table that the run shows by number. */
enum {
    alertImageTooLarge = 17000,    /* "Image is too large." */
    alertNoSelection = 17001,      /* "No selection." */
    alertNoMemory = 17002,         /* "Insufficient memory." */
    alertHostRefused = 17003,      /* "Fauve Matisse is not supported." */
    alertRemoveAndRerun = 17004,   /* "Remove the selection and re-run Umbrix" */
    alertMissingServer = 17005,    /* "Missing DORERE.EXE from the plug-ins directory." */
    alertNeedTransparency = 17006  /* "Please make your mask into a trasparency mask and re-run." */
};

/* The error callback the 3-D attach hands to the support-file installer. */
typedef void (*AlertTextProc)(LPCSTR text);

/*
 * ShowAlert: shows string `number` of the module's string table in the
 * modal "Alert" box ("Bad error (%d)" when there is no such string).
 * Answers the box's end code: 1 after OK or closing, 2 after Escape, -1 when
 * the box could not be made (nothing was seen).
 */
int16_t ShowAlert(UINT number);

/* ShowAlertText: shows `text` in the "Alert" box; the installer's callback. */
void ShowAlertText(LPCSTR text);

/*
 * ALERTDLGPROC: the "Alert" dialog's procedure. WM_INITDIALOG's lParam
 * holds, in its low word, the global handle of the text to show; closing
 * the box counts as OK; OK and Escape end it with their ids.
 */
extern "C" BOOL ALERTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/*
 * ShowSplashAndCheck: shows the splash box; answers 1 when the run may go
 * on, 0 when it must stop (the box has then shown its own message).
 */
int16_t ShowSplashAndCheck(void);

/*
 * Ctl3dAttach: loads the 3-D control library (installing it first when it
 * is missing; installer errors go to `callback`, which may be null) and
 * registers `instance` with it. Answers non-zero when registered, 0 when
 * not; only a non-zero answer is to be paired with Ctl3dDetach.
 */
int16_t Ctl3dAttach(HINSTANCE instance, AlertTextProc callback);

/* Ctl3dDetach: undoes one Ctl3dAttach and frees the library. */
int16_t Ctl3dDetach(HINSTANCE instance);

#endif
