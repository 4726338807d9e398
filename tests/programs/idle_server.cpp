// A stand-in for the filter server that starts, holds nothing and ends: put
// in the plug-ins folder under the server's name, it shows what the second
// run finds when no one keeps the module loaded between the runs.
#include <windows.h>

#define EXPORT extern "C" __attribute__((visibility("default")))

DECLARE_MODULE_NAME("IDLESRV");

EXPORT int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
