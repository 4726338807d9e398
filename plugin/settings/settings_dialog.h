/*
 * The settings dialog "Setup" and its dialog procedure SETUPDLGPROC.
 *
 * Declared here for the run control, which opens the dialog between its
 * registration of the dialog's window classes and their release; the
 * dialog itself is built with the preset store.
 */
#ifndef UMBRIX_SETTINGS_DIALOG_H
#define UMBRIX_SETTINGS_DIALOG_H

#include <stdint.h>

#include <wintypes.h>
#include "settings/shadow_params.h"

/*
 * RunSetupDialog: runs the dialog resource "Setup" of `instance` modally with
 * DialogBoxParam and SETUPDLGPROC, owned by `owner`, with `params` as the
 * creation parameter. Answers the dialog's end code: 1 OK (then `params`
 * holds the values of the controls), 2 Cancel (`params` untouched), or a
 * negative value when the dialog could not be run. The caller has attached
 * the 3-D control library and registered the "Slider" and "MyButt" classes.
 */
int16_t RunSetupDialog(HINSTANCE instance, HWND owner, ShadowParams *params);

#endif
