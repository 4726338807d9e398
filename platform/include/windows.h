/*
 * The whole 16-bit Windows interface of our platform layer: include this
 * one header in modules and programs. Each area keeps its own header.
 */
#ifndef UMBRIX_WINDOWS_H
#define UMBRIX_WINDOWS_H

#include "wintypes.h"
#include "winkernel.h"
#include "wintask.h"
#include "winresource.h"
#include "lzexpand.h"
#include "wingdi.h"
#include "winuser.h"

#endif
