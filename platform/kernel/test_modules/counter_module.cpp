/*
 * A module with module-wide state, for the unload tests: a counter that
 * starts at zero with every fresh load, and a flag its WEP raises in the
 * loading test so the test sees WEP run.
 */
#include "windows.h"

namespace {
int counter;            // bumped by Bump; zero whenever the module is freshly loaded
int* wepSeen;           // set by WatchWep; raised by WEP
HINSTANCE ownInstance;  // set by LibMain
}  // namespace

extern "C" {

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ownInstance = instance;
    return 1;
}

int WEP(int)
{
    if (wepSeen)
        ++*wepSeen;
    return 1;
}

int Bump() { return ++counter; }

void WatchWep(int* flag) { wepSeen = flag; }

HINSTANCE OwnInstance() { return ownInstance; }
}
