/*
 * The host's drive C: on first start and every start after it: the root
 * folder with C:\WINDOWS, C:\WINDOWS\SYSTEM and C:\PLUGINS, and the
 * plug-in modules built beside the program installed into C:\PLUGINS.
 *
 * A module is copied when C:\PLUGINS has none of that name, or when the
 * built one is newer than the installed one (a rebuilt module replaces the
 * old copy; a module the user put there and nothing built newer stays).
 * The copy goes through a temporary name and is renamed into place, so a
 * failed copy never leaves half a module to be loaded.
 */
#ifndef UMBRIX_APP_HOST_DRIVE_H
#define UMBRIX_APP_HOST_DRIVE_H

#include <string>

#include "trace.h"

namespace umbrix {

// Sets the platform's drive root and prepares it; false with a reason when
// the folders cannot be made or a module cannot be installed.
bool prepareHostDrive(const std::string &root, const std::string &programDir, const Trace &trace,
                      std::string &error);

// The folder the running program lives in (where the build puts the
// modules); empty when it cannot be told.
std::string programDirectory();

}  // namespace umbrix

#endif
