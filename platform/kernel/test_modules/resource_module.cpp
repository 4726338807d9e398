/* A module that carries only resources (resource_module.rc). */
#include "windows.h"

DECLARE_MODULE_NAME("KX_RSRC");
