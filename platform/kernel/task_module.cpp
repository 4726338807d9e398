/*
 * The scheduler's seam onto KERNEL's module loader. The loader is linked
 * into the same library; the references are weak so that the scheduler
 * builds and runs (answering "file not found") in a build without it.
 */
#include "kernel/task_module.h"

extern "C" {
HINSTANCE LoadLibrary(LPCSTR path) __attribute__((weak));
FARPROC GetProcAddress(HINSTANCE instance, LPCSTR name) __attribute__((weak));
void FreeLibrary(HINSTANCE instance) __attribute__((weak));
}

namespace platform::task {

HINSTANCE loadTaskModule(const char* dosPath)
{
    if (!LoadLibrary)
        return 2;
    return LoadLibrary(dosPath);
}

void* taskModuleProc(HINSTANCE instance, const char* name)
{
    if (!GetProcAddress)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(instance, name));
}

void releaseTaskInstance(HINSTANCE instance)
{
    if (FreeLibrary)
        FreeLibrary(instance);
}

}  // namespace platform::task
