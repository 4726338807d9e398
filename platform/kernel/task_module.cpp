/*
 * The scheduler's seam onto KERNEL's module table.
 */
#include "kernel/task_module.h"

#include "kernel/modules.h"
#include "winkernel.h"

namespace platform::task {

HINSTANCE loadTaskModule(const char* dosPath) { return LoadModuleFile(dosPath); }

void* taskModuleProc(HINSTANCE instance, const char* name) { return ModuleSymbol(instance, name); }

void releaseTaskInstance(HINSTANCE instance) { FreeLibrary(instance); }

}  // namespace platform::task
