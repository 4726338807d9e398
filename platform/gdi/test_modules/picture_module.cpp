/* A module that carries only pictures (picture_module.rc), for GDI's tests. */
#include "windows.h"

DECLARE_MODULE_NAME("GDIPICT");
