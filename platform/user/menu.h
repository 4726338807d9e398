/*
 * The menu table behind the menu calls, for the menu bar's drawing and
 * tracking (menu_bar.cpp) and the system menu.
 *
 * A menu is a list of items; an item is a text with a command number, a
 * separator, or a text that opens a popup menu (its "command" is then the
 * popup's handle). A popup belongs to the menu that holds it: destroying a
 * menu destroys its popups, removing an item does not.
 */
#pragma once

#include <string>
#include <vector>

#include "winmenu.h"
#include "winmessage.h"

namespace platform::user {

struct MenuItem {
    UINT flags = 0;  // MF_ bits: GRAYED, DISABLED, CHECKED, SEPARATOR, POPUP, ...
    UINT id = 0;     // command number, or the popup's handle with MF_POPUP
    std::string text;
};

struct Menu {
    bool popup = false;  // made by CreatePopupMenu
    bool system = false; // a window's system menu
    std::vector<MenuItem> items;
};

Menu* findMenu(HMENU menu);

// A window is being destroyed: its menu bar and its system menu go with it.
void destroyWindowMenus(HWND hwnd);

// The item for (idItem, MF_BYCOMMAND or MF_BYPOSITION); by command, popups
// are searched too. *owner receives the menu that holds it.
MenuItem* findMenuItem(HMENU menu, UINT idItem, UINT flags, HMENU* owner = nullptr);

// The text of an item as shown: the part before a tab, and the part after.
std::string menuLabel(const MenuItem& item);
std::string menuAccelerator(const MenuItem& item);

// Menu bar layout, shared by the painter and the mouse: the rectangle of
// each item of the window's menu bar, in window coordinates.
std::vector<RECT> menuBarLayout(HWND hwnd);
// Opens the menu bar at a screen point (or the system menu) and runs the
// menu loop until an item is chosen or the menu is left; posts the command.
void trackMenuBar(HWND hwnd, POINT screen);
void trackSystemMenu(HWND hwnd, bool byKey = false);
// Alt with a character (WM_SYSCHAR to DefWindowProc): Space opens the
// system menu, a title's marked letter its popup.
void keyMenu(HWND hwnd, WPARAM ch);
// Installs the menu bar painter with the frame code (once).
void installMenuBarPainter();

}  // namespace platform::user
