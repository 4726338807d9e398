/* Placeholder until its area lands. */
#ifndef UMBRIX_WINKERNEL_H
#define UMBRIX_WINKERNEL_H
#include "wintypes.h"
#endif
