/*
 * The "Slider" window class of the settings dialog.
 *
 * Declared here for the run control, which registers the class before it
 * opens the settings dialog and unregisters it afterwards.
 */
#ifndef UMBRIX_SLIDER_H
#define UMBRIX_SLIDER_H

#include <wintypes.h>

/* RegisterSliderClass: registers "Slider" for `instance`; the result is ignored. */
void RegisterSliderClass(HINSTANCE instance);

/* UnregisterSliderClass: unregisters "Slider"; there is no use count. */
void UnregisterSliderClass(HINSTANCE instance);

#endif
