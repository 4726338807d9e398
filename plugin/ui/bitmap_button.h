/*
 * The "MyButt" picture-button window class, shared by the alert box and the
 * settings dialog through a use count.
 *
 * Declared here for the run control, which registers the class around the
 * settings dialog.
 */
#ifndef UMBRIX_BITMAP_BUTTON_H
#define UMBRIX_BITMAP_BUTTON_H

#include <stdint.h>

#include <wintypes.h>

/* RegisterButtonClass: counts one more user and registers "MyButt". */
void RegisterButtonClass(HINSTANCE instance);

/*
 * UnregisterButtonClass: counts one user less; unregisters the class when
 * none is left. Answers 1 while users remain, else UnregisterClass's answer.
 */
int16_t UnregisterButtonClass(HINSTANCE instance);

#endif
