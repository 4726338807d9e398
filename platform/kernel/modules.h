/*
 * The module table behind LoadLibrary, for the platform's own areas
 * (resources read a module's file, tasks start programs). A module is an
 * ELF shared object on drive C:, loaded once per file however many hold it;
 * its instance handle (32 or more) names it until its last holder frees it.
 *
 * A module's name is its exported `ModuleName` string when it has one
 * (DECLARE_MODULE_NAME in winkernel.h), else its file name upper-cased
 * without the extension: UMBRIX.8BF without one is "UMBRIX".
 */
#pragma once

#include <string>

#include "wintypes.h"

namespace platform {

// Loads the module file named by a DOS path, or takes one more hold on it
// when it is loaded already. No search: the path is the file. Answers the
// instance handle, or an error number below 32 as LoadLibrary does.
HINSTANCE LoadModuleFile(const char* dosPath);

// The host and DOS paths of a loaded module's file; "" for no module.
std::string ModuleHostPath(HINSTANCE instance);
std::string ModuleDosPath(HINSTANCE instance);
std::string ModuleName(HINSTANCE instance);

// A symbol the module itself defines (not one of the libraries it uses), or
// null.
void* ModuleSymbol(HINSTANCE instance, const char* name);

// Called with one line of text at every real load and unload of a module
// and every refused load (the host's --verbose); null stops it. The hook runs
// with the kernel's tables locked and must not call back into KERNEL.
using ModuleTraceHook = void (*)(const char* line);
void SetModuleTrace(ModuleTraceHook hook);

// Why the last load failed, as the host's loader said it; for tracing.
std::string LastModuleError();

}  // namespace platform
