/*
 * The module's own instance handle, as the host-integration procedures see
 * it: every resource they load, every procedure instance they make and the
 * module path they read belong to this instance.
 *
 * It is recorded once by the module's load routine and never reset while
 * the module stays loaded; a module that links these procedures defines it.
 */
#ifndef UMBRIX_MODULE_INSTANCE_H
#define UMBRIX_MODULE_INSTANCE_H

#include <wintypes.h>

extern HINSTANCE ModuleInstance;

/* Exported callbacks keep their published names and C linkage. */
#define UMBRIX_EXPORT extern "C" __attribute__((visibility("default")))

#endif
