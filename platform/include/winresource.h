/* Placeholder until its area lands. */
#ifndef UMBRIX_WINRESOURCE_H
#define UMBRIX_WINRESOURCE_H
#include "wintypes.h"
#endif
