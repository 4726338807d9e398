/* Placeholder until its area lands. */
#ifndef UMBRIX_WINTASK_H
#define UMBRIX_WINTASK_H
#include "wintypes.h"
#endif
