/*
 * The settings file KX.INI: a private profile named without a directory,
 * so that the system keeps it in the Windows directory. Presets, the host
 * number section "Quorrel patch" and the menu-command sections
 * "Quorrel patch %d" all live there.
 */
#ifndef UMBRIX_SETTINGS_FILE_H
#define UMBRIX_SETTINGS_FILE_H

#include <wintypes.h>

/* GetSettingsFile: the settings file's name, for the profile calls. */
LPCSTR GetSettingsFile(void);

#endif
