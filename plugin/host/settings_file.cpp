/*
 * The settings file's name. It carries no directory on purpose: the
 * profile calls then look for it in the Windows directory, where the user
 * (or an installer of patches for other hosts) expects to find it.
 */
#include "settings_file.h"

LPCSTR GetSettingsFile(void)
{
    return "KX.INI";
}
