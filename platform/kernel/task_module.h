/*
 * What the task scheduler and WinExec need from the module loader: load a
 * program file named by a DOS path (through drive C:), find its WinMain, and
 * drop the reference a task held. The loader itself is KERNEL's
 * (LoadLibrary, GetProcAddress, FreeLibrary); this is the thin seam between
 * the two (kernel/modules.h).
 */
#pragma once

#include "wintypes.h"

namespace platform::task {

// The module's instance, or a published error number below 32.
HINSTANCE loadTaskModule(const char* dosPath);
// The exported procedure, or null.
void* taskModuleProc(HINSTANCE instance, const char* name);
void releaseTaskInstance(HINSTANCE instance);

}  // namespace platform::task
