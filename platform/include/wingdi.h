/* Placeholder until its area lands. */
#ifndef UMBRIX_WINGDI_H
#define UMBRIX_WINGDI_H
#include "wintypes.h"
#endif
