/* A module that names itself, unlike its file. */
#include "windows.h"

DECLARE_MODULE_NAME("KX_NAMED");

extern "C" int Answer() { return 42; }
