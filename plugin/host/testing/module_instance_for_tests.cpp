/* The instance the host-integration procedures work for; each test sets it
   to the test module it loaded. */
#include "host/module_instance.h"

HINSTANCE ModuleInstance = 0;
