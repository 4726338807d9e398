/*
 * Resources of loaded modules, for the platform's own areas: the dialog
 * manager reads templates, GDI pictures and icons, the host its plug-ins'
 * registration. A module's directory is read from its file once and kept
 * while its instance names the same file; the host can also read any
 * module file's directory without loading it (ReadResourceDirectory in
 * resource_directory.h).
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/resource_directory.h"
#include "wintypes.h"

namespace platform {

// The type or name a resource call was given: MAKEINTRESOURCE(n), "#n", or
// a string. Null is the number 0.
ResourceId ResourceIdFromPointer(LPCSTR pointer);

// The checked directory of a loaded module's file, or null when the
// instance names no module or its file carries no sound directory.
std::shared_ptr<const ResourceDirectory> ModuleResources(HINSTANCE instance);

// A copy of one resource's bytes; false when there is none.
bool LoadModuleResource(HINSTANCE instance, LPCSTR type, LPCSTR name, std::vector<uint8_t>* bytes);

}  // namespace platform
