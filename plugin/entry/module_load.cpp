/*
 * The module's load routine and exit procedure. They live apart from the
 * run control because they alone call the system directly: the module
 * build links them, the unit tests of the run control do not need them.
 *
 * All other module-wide state starts at zero by itself when the module is
 * loaded (RunState Idle, ShadowStore empty); the load routine has only the
 * instance handle to record.
 */
#include <windows.h>

#include "run_control.h"

extern "C" int16_t ModuleInit(HINSTANCE instance, WORD heapSize)
{
    ModuleInstance = instance;
    /* A library with a local heap keeps its data segment movable between
       calls, as the system prefers. */
    if (heapSize != 0)
        UnlockSegment((UINT)-1);
    return 1;
}

extern "C" int16_t WEP(int16_t exitType)
{
    (void)exitType;
    return 1;
}
