/*
 * The module's load routine, its exit procedure and its names. They live
 * apart from the run control because they alone call the system directly:
 * the module build links them, the unit tests of the run control do not.
 *
 * All other module-wide state starts at zero by itself when the module is
 * loaded (RunState Idle, ShadowStore empty); the load routine has only the
 * instance handle to record. The system calls LibMain once per load and
 * WEP once before the module is unloaded.
 */
#include <windows.h>

#include "run_control.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

/* The module's name as the system lists it, and its description. */
EXPORT const char ModuleName[] = "VRL_UMBX";
EXPORT const char ModuleDescription[] = "Vorlane Umbrix";

int16_t ModuleInit(HINSTANCE instance, WORD heapSize)
{
    ModuleInstance = instance;
    /* A library with a local heap leaves its data segment movable between
       calls, as the system prefers. */
    if (heapSize != 0)
        UnlockSegment((UINT)-1);
    return 1;
}

/* LibMain: the system's load call; answers non-zero to accept the load. */
EXPORT int LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine)
{
    (void)dataSegment;
    (void)commandLine;
    return ModuleInit(instance, heapSize);
}

EXPORT int WEP(int exitType)
{
    (void)exitType;
    return 1;
}
