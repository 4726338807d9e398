/*
 * USER: windows, messages, input, painting and the system settings. Each
 * part keeps its own header; dialogs, controls and menus add theirs here.
 */
#ifndef UMBRIX_WINUSER_H
#define UMBRIX_WINUSER_H

#include "wintypes.h"
#include "winwindow.h"
#include "winmessage.h"
#include "winsystem.h"
#include "winpaint.h"
#include "winmenu.h"
#include "windialog.h"
#include "wincontrols.h"

#endif
