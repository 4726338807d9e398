/* Placeholder until its area lands. */
#ifndef UMBRIX_WINUSER_H
#define UMBRIX_WINUSER_H
#include "wintypes.h"
#endif
