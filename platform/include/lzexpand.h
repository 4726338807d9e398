/* Placeholder until its area lands. */
#ifndef UMBRIX_LZEXPAND_H
#define UMBRIX_LZEXPAND_H
#include "wintypes.h"
#endif
