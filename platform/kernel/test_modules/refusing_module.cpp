/* A module whose LibMain refuses the load. */
#include "windows.h"

extern "C" int LibMain(HINSTANCE, WORD, WORD, LPSTR) { return 0; }
