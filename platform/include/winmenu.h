/*
 * USER: menus. A menu is a list of items, each a text with a command
 * number, a separator, or a text that opens a popup menu. A top-level
 * window shows its menu bar under the caption; every window with a system
 * menu box has its own copy of the system menu. Choosing an item posts
 * WM_COMMAND (WM_SYSCOMMAND for the system menu) to the window.
 * Constants carry their published values.
 */
#ifndef UMBRIX_WINMENU_H
#define UMBRIX_WINMENU_H

#include "wintypes.h"

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000

#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400

#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

WINAPI_BEGIN

HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
BOOL WINAPI DestroyMenu(HMENU hmenu);
BOOL WINAPI IsMenu(HMENU hmenu);
BOOL WINAPI AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
BOOL WINAPI InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
BOOL WINAPI ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
BOOL WINAPI DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags);
BOOL WINAPI RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags);

HMENU WINAPI GetMenu(HWND hwnd);
BOOL WINAPI SetMenu(HWND hwnd, HMENU hmenu);
void WINAPI DrawMenuBar(HWND hwnd);
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert);

int WINAPI GetMenuItemCount(HMENU hmenu);
int WINAPI GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cbMax, UINT fuFlags);
HMENU WINAPI GetSubMenu(HMENU hmenu, int nPos);
UINT WINAPI GetMenuItemID(HMENU hmenu, int pos);
UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags);
BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable);
DWORD WINAPI CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck);
BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU hmenu, UINT idHiliteItem, UINT fuHilite);
BOOL WINAPI TrackPopupMenu(HMENU hmenu, UINT fuFlags, int x, int y, int nReserved, HWND hwnd,
                           const RECT FAR *lprc);

WINAPI_END

#endif
