/*
 * Drive C: is a folder of the host, the root. Inside the platform every
 * path is a DOS path (C:\WINDOWS\KX.INI, or WINDOWS\KX.INI relative to the
 * current directory, which is always C:\); these calls turn one into the
 * host path below the root and back.
 *
 * Lookup ignores case: each component matches an existing entry of any case
 * (an entry of exactly that case wins, otherwise the first in sorted order);
 * components that do not exist yet are used as given, so new files keep the
 * case they were created with. Both '\' and '/' separate components.
 *
 * Nothing ever leaves the root: another drive letter, ".." above C:\,
 * network names (\\server), names DOS cannot hold (wildcards, control
 * characters, ':', '<', '>', '|', '"') and links whose target lies outside the
 * root (or nowhere) are refused.
 */
#pragma once

#include <string>

namespace platform {

// The root folder; the host sets it once at start (--root). Until then the
// root is ${XDG_DATA_HOME:-~/.local/share}/umbrix/drive_c.
void SetDriveRoot(const std::string& hostDir);
const std::string& DriveRoot();

// Creates the root and C:\WINDOWS, C:\WINDOWS\SYSTEM and C:\PLUGINS where
// missing; false when one of them cannot be made.
bool PrepareDrive();

// False when the path is refused or the root does not exist.
bool MapDosPath(const char* dosPath, std::string* hostPath);
// False when the host path is not below the root or holds a name DOS cannot.
bool HostToDosPath(const std::string& hostPath, std::string* dosPath);

// The full DOS form of a path as the file system has it: "c:\windows\kx.ini"
// becomes "C:\WINDOWS\KX.INI" when those entries exist with that case.
bool FullDosPath(const char* dosPath, std::string* fullPath);

// True when the DOS path names no directory, only a file name ("KX.INI").
bool IsBareFileName(const char* dosPath);

extern const char* const kWindowsDirectory;  // "C:\WINDOWS"
extern const char* const kSystemDirectory;   // "C:\WINDOWS\SYSTEM"
extern const char* const kPluginsDirectory;  // "C:\PLUGINS"

}  // namespace platform
