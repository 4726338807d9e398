/*
 * HOSTTEST.DLL: the module the host-integration tests stand in for the
 * filter. It carries the support files and messages as the filter does
 * (hosttest.rc) and a counter that starts at zero with every fresh load, so
 * a test can tell a module kept loaded from one loaded anew.
 */
#include <windows.h>

DECLARE_MODULE_NAME("HOSTTEST");

static int counter; /* bumped by Bump; zero on every fresh load */

extern "C" __attribute__((visibility("default"))) int Bump(void)
{
    return ++counter;
}
