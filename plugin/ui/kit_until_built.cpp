/*
 * The parts of the user-interface kit that the run control already calls
 * but that are not built yet: the 3-D control library, the picture button
 * and slider classes, the splash check, the about box and the settings
 * dialog. Each answers as the missing piece does when it cannot be had, so
 * that the module runs whole in the plain look:
 *
 *   Ctl3dAttach 0 (not attached: no detach follows), the class
 *   registrations nothing, the splash check 1 (go on), the about box the
 *   module's description "Vorlane Umbrix" in the plain alert box, the
 *   settings dialog 1 (OK) with the values it was given.
 *
 * Each procedure leaves this file when its real one arrives.
 */
#include <windows.h>

#include "settings/settings_dialog.h"
#include "ui/alerts.h"
#include "ui/bitmap_button.h"
#include "ui/slider.h"
#include "ui/splash_box.h"

int16_t Ctl3dAttach(HINSTANCE instance, AlertTextProc callback)
{
    (void)instance;
    (void)callback;
    return 0;
}

int16_t Ctl3dDetach(HINSTANCE instance)
{
    (void)instance;
    return 0;
}

void RegisterButtonClass(HINSTANCE instance)
{
    (void)instance;
}

int16_t UnregisterButtonClass(HINSTANCE instance)
{
    (void)instance;
    return 1;
}

void RegisterSliderClass(HINSTANCE instance)
{
    (void)instance;
}

void UnregisterSliderClass(HINSTANCE instance)
{
    (void)instance;
}

int16_t ShowSplashAndCheck(void)
{
    return 1;
}

void ShowAboutBox(void)
{
    ShowAlertText("Vorlane Umbrix");
}

int16_t RunSetupDialog(HINSTANCE instance, HWND owner, ShadowParams *params)
{
    (void)instance;
    (void)owner;
    (void)params;
    return 1;
}
