/*
 * Menus as data: the calls that make, change and query menus, the menu of
 * a top-level window, and each window's own system menu.
 *
 * Items are found by command (the first item with that command number,
 * searching popups depth first) or by position. A query that finds no item
 * answers -1 where the call has a state to answer (GetMenuState,
 * EnableMenuItem, CheckMenuItem), 0 otherwise. GetMenuState answers an
 * item's MF_ flags; for an item that opens a popup the low byte holds the
 * flags and the high byte the popup's item count.
 *
 * A window's menu bar and system menu are destroyed with the window.
 *
 * The system menu of a window is made on the first GetSystemMenu from the
 * window's styles: Restore, Move, Size, Minimize and Maximize as the frame
 * allows, then Close, each with its SC_ command. GetSystemMenu with fRevert
 * drops the window's copy; the next call makes a fresh one.
 */
#include "user/menu.h"

#include <strings.h>

#include <cstring>
#include <map>

#include "kernel/handle_table.h"
#include "user/user_state.h"
#include "winsystem.h"

namespace platform::user {
namespace {

HandleTable<Menu>& menus()
{
    // Allocated once and never deleted, so the table stays usable during static destruction.
    static auto* table = new HandleTable<Menu>(0x10);
    return *table;
}

// System menus by window; an entry whose window is gone is dropped when
// found.
std::map<HWND, HMENU>& systemMenus()
{
    // Maps a window to its system menu; held apart from the window's menu field.
    static auto* map = new std::map<HWND, HMENU>;
    return *map;
}

// Both kinds share one table; popup marks a menu made by CreatePopupMenu or as a system menu.
HMENU makeMenu(bool popup)
{
    Menu m;
    m.popup = popup;
    return menus().Add(std::move(m));
}

void destroyTree(HMENU handle, int depth)
{
    Menu* m = findMenu(handle);
    if (!m || depth > 16)
        return;
    // Popup handles are copied out before Remove, since the item vector is gone once the menu is
    // removed.
    std::vector<HMENU> popups;
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP)
            popups.push_back(static_cast<HMENU>(item.id));
    // Removing before recursing means a menu that holds itself as a popup is no longer found on
    // the way back down.
    menus().Remove(handle);
    for (HMENU p : popups)
        destroyTree(p, depth + 1);
}

// Searches items in order, descending into each popup before moving on, so the first match
// depth-first wins; owner receives the menu that directly holds the item.
MenuItem* findByCommand(HMENU handle, UINT id, HMENU* owner, int depth)
{
    Menu* m = findMenu(handle);
    // The depth limit ends the search in a popup chain that loops back on itself, since nothing is
    // removed here.
    if (!m || depth > 16)
        return nullptr;
    for (MenuItem& item : m->items) {
        if (item.flags & MF_POPUP) {
            // A popup item's handle may equal the command looked for.
            if (item.id == id) {
                if (owner)
                    *owner = handle;
                return &item;
            }
            if (MenuItem* inner = findByCommand(static_cast<HMENU>(item.id), id, owner, depth + 1))
                return inner;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            if (owner)
                *owner = handle;
            return &item;
        }
    }
    return nullptr;
}

// The item a new one goes before, by (idItem, flags); end() for "append".
bool insertionPoint(HMENU handle, UINT idItem, UINT flags, HMENU* where, size_t* index)
{
    // Example: with 3 items, idItem 5 or 0xFFFF gives index 3, an append; idItem 1 inserts before
    // the second item.
    if (flags & MF_BYPOSITION) {
        Menu* m = findMenu(handle);
        if (!m)
            return false;
        *where = handle;
        *index = idItem == 0xFFFF || idItem >= m->items.size() ? m->items.size() : idItem;
        return true;
    }
    HMENU owner = 0;
    MenuItem* item = findByCommand(handle, idItem, &owner, 0);
    if (!item) {
        // Windows appends when the command is not there.
        Menu* m = findMenu(handle);
        if (!m)
            return false;
        *where = handle;
        *index = m->items.size();
        return true;
    }
    // The new item goes into the menu holding the found one, which may be a nested popup, before
    // it.
    Menu* m = findMenu(owner);
    *where = owner;
    *index = static_cast<size_t>(item - m->items.data());
    return true;
}

MenuItem makeItem(UINT flags, UINT idNew, LPCSTR text)
{
    MenuItem item;
    // Only these MF_ bits are kept, so MF_BYPOSITION and any other lookup flag never end up stored
    // in an item.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP |
                          MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_BITMAP | MF_OWNERDRAW);
    item.id = (flags & MF_SEPARATOR) ? 0 : idNew;
    // Separators, bitmaps, owner-draw items and integer-resource pointers keep empty text.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text && !IS_INTRESOURCE(text))
        item.text = text;
    return item;
}

HMENU buildSystemMenu(const Window& w)
{
    HMENU m = makeMenu(true);
    Menu* menu = findMenu(m);
    menu->system = true;
    // Example: WS_OVERLAPPEDWINDOW gives Restore (grayed), Move, Size, Minimize, Maximize, a
    // separator and Close; WS_POPUP with WS_SYSMENU gives only Move, the separator and Close.
    bool sizable = (w.style & WS_THICKFRAME) != 0;
    // Both caption bits must be set; a child never gets the boxes.
    bool minBox = !(w.style & WS_CHILD) && (w.style & WS_MINIMIZEBOX) && (w.style & WS_CAPTION) == WS_CAPTION;
    bool maxBox = !(w.style & WS_CHILD) && (w.style & WS_MAXIMIZEBOX) && (w.style & WS_CAPTION) == WS_CAPTION;
    if (minBox || maxBox)
        AppendMenu(m, MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    if (sizable)
        AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    if (minBox)
        AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    if (maxBox)
        AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return m;
}

}  // namespace

// Handle 0 is answered without a table lookup.
Menu* findMenu(HMENU menu) { return menu ? menus().Get(menu) : nullptr; }

void destroyWindowMenus(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    // A child's menu field is not treated as a menu, as in GetMenu and SetMenu.
    if (w && !(w->style & WS_CHILD) && w->menu) {
        destroyTree(w->menu, 0);
        w->menu = 0;
    }
    auto found = systemMenus().find(hwnd);
    if (found != systemMenus().end()) {
        destroyTree(found->second, 0);
        systemMenus().erase(found);
    }
}

// By position looks only at this menu's own items; by command also searches its popups.
MenuItem* findMenuItem(HMENU menu, UINT idItem, UINT flags, HMENU* owner)
{
    if (flags & MF_BYPOSITION) {
        Menu* m = findMenu(menu);
        if (!m || idItem >= m->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        return &m->items[idItem];
    }
    return findByCommand(menu, idItem, owner, 0);
}

// Example: "&Close\tAlt+F4" gives "&Close" here and "Alt+F4" from menuAccelerator.
std::string menuLabel(const MenuItem& item)
{
    size_t tab = item.text.find('\t');
    return tab == std::string::npos ? item.text : item.text.substr(0, tab);
}

std::string menuAccelerator(const MenuItem& item)
{
    size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" {

HMENU WINAPI CreateMenu(void) { return makeMenu(false); }
HMENU WINAPI CreatePopupMenu(void) { return makeMenu(true); }

BOOL WINAPI DestroyMenu(HMENU hmenu)
{
    if (!findMenu(hmenu))
        return FALSE;
    // Dropping the system-menu entry makes the next GetSystemMenu build a fresh menu; the loop
    // stops at the first match because erase invalidates it.
    for (auto it = systemMenus().begin(); it != systemMenus().end(); ++it)
        if (it->second == hmenu) {
            systemMenus().erase(it);
            break;
        }
    destroyTree(hmenu, 0);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU hmenu) { return findMenu(hmenu) ? TRUE : FALSE; }

BOOL WINAPI AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem)
{
    Menu* m = findMenu(hmenu);
    if (!m)
        return FALSE;
    // A popup item's id must name a live menu, which becomes the popup.
    if ((fuFlags & MF_POPUP) && !findMenu(static_cast<HMENU>(idNewItem)))
        return FALSE;
    // A window's bar shows the change at the caller's DrawMenuBar.
    m->items.push_back(makeItem(fuFlags, idNewItem, lpszNewItem));
    return TRUE;
}

BOOL WINAPI InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem)
{
    HMENU where = 0;
    size_t index = 0;
    // The insertion point is found in the menu holding idItem, which may be a nested popup.
    if (!insertionPoint(hmenu, idItem, fuFlags, &where, &index))
        return FALSE;
    if ((fuFlags & MF_POPUP) && !findMenu(static_cast<HMENU>(idNewItem)))
        return FALSE;
    Menu* m = findMenu(where);
    m->items.insert(m->items.begin() + static_cast<long>(index), makeItem(fuFlags, idNewItem, lpszNewItem));
    return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem)
{
    MenuItem* item = findMenuItem(hmenu, idItem, fuFlags);
    if (!item)
        return FALSE;
    if ((fuFlags & MF_POPUP) && !findMenu(static_cast<HMENU>(idNewItem)))
        return FALSE;
    *item = makeItem(fuFlags, idNewItem, lpszNewItem);
    return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags)
{
    HMENU owner = 0;
    MenuItem* item = findMenuItem(hmenu, idItem, fuFlags, &owner);
    if (!item)
        return FALSE;
    Menu* m = findMenu(owner);
    // The popup, if any, stays alive; DeleteMenu destroys it.
    m->items.erase(m->items.begin() + (item - m->items.data()));
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags)
{
    HMENU owner = 0;
    MenuItem* item = findMenuItem(hmenu, idItem, fuFlags, &owner);
    if (!item)
        return FALSE;
    // Read before erase, since the item pointer is invalid afterwards.
    HMENU popup = (item->flags & MF_POPUP) ? static_cast<HMENU>(item->id) : 0;
    Menu* m = findMenu(owner);
    m->items.erase(m->items.begin() + (item - m->items.data()));
    if (popup)
        destroyTree(popup, 0);
    return TRUE;
}

HMENU WINAPI GetMenu(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || (w->style & WS_CHILD))
        return 0;
    return w->menu;
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU hmenu)
{
    Window* w = findWindow(hwnd);
    // hmenu 0 removes the bar; the previous menu is not destroyed here.
    if (!w || (w->style & WS_CHILD) || (hmenu && !findMenu(hmenu)))
        return FALSE;
    w->menu = hmenu;
    // The client area changes with the bar.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    DrawMenuBar(hwnd);
    return TRUE;
}

void WINAPI DrawMenuBar(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    // With no bar there is no frame part to repaint.
    if (!w || (w->style & WS_CHILD) || !w->menu)
        return;
    invalidateNonClient(hwnd);
    if (reallyVisible(hwnd))
        paintNonClientNow(hwnd);
}

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    auto& map = systemMenus();
    // Entries for vanished windows are destroyed with their menu; entries whose menu was destroyed
    // elsewhere are only erased.
    for (auto it = map.begin(); it != map.end();) {
        if (!findWindow(it->first) || !findMenu(it->second)) {
            if (findMenu(it->second))
                destroyTree(it->second, 0);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    auto found = map.find(hwnd);
    // Revert always answers 0; the next call without it rebuilds from the current styles.
    if (fRevert) {
        if (found != map.end()) {
            destroyTree(found->second, 0);
            map.erase(found);
        }
        return 0;
    }
    if (found != map.end())
        return found->second;
    // Without WS_SYSMENU nothing is built or stored.
    if (!(w->style & WS_SYSMENU))
        return 0;
    HMENU m = buildSystemMenu(*w);
    map[hwnd] = m;
    return m;
}

int WINAPI GetMenuItemCount(HMENU hmenu)
{
    Menu* m = findMenu(hmenu);
    // -1 tells a bad handle from an empty menu, which gives 0.
    return m ? static_cast<int>(m->items.size()) : -1;
}

int WINAPI GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cbMax, UINT fuFlags)
{
    MenuItem* item = findMenuItem(hmenu, idItem, fuFlags);
    // The buffer is emptied first, so a failed lookup still leaves an empty string.
    if (lpsz && cbMax > 0)
        lpsz[0] = 0;
    if (!item || !lpsz || cbMax <= 0)
        return 0;
    // The full text, accelerator included, is copied; example: "&Close\tAlt+F4" with cbMax 4 gives
    // "&Cl" and returns 3.
    size_t n = std::min(item->text.size(), static_cast<size_t>(cbMax - 1));
    std::memcpy(lpsz, item->text.data(), n);
    lpsz[n] = 0;
    return static_cast<int>(n);
}

HMENU WINAPI GetSubMenu(HMENU hmenu, int nPos)
{
    Menu* m = findMenu(hmenu);
    if (!m || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size())
        return 0;
    const MenuItem& item = m->items[static_cast<size_t>(nPos)];
    // Position only; a popup item's id is its submenu handle.
    return (item.flags & MF_POPUP) ? static_cast<HMENU>(item.id) : 0;
}

UINT WINAPI GetMenuItemID(HMENU hmenu, int pos)
{
    Menu* m = findMenu(hmenu);
    if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = m->items[static_cast<size_t>(pos)];
    // Popup items answer -1 since their id is a handle, not a command.
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : item.id;
}

UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags)
{
    MenuItem* item = findMenuItem(hmenu, idItem, fuFlags);
    if (!item)
        return static_cast<UINT>(-1);
    if (item->flags & MF_POPUP) {
        Menu* popup = findMenu(static_cast<HMENU>(item->id));
        UINT count = popup ? static_cast<UINT>(popup->items.size()) : 0;
        // Example: a popup holding 3 items with flags MF_POPUP (0x10) answers 0x310; flags above
        // the low byte are dropped.
        return static_cast<UINT>((count << 8) | (item->flags & 0xFF));
    }
    return item->flags;
}

BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable)
{
    // uEnable both selects the lookup (MF_BYPOSITION) and gives the new state; the answer is the
    // previous MF_GRAYED and MF_DISABLED bits.
    MenuItem* item = findMenuItem(hmenu, idEnableItem, uEnable);
    if (!item)
        return -1;
    UINT before = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(before);
}

DWORD WINAPI CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck)
{
    MenuItem* item = findMenuItem(hmenu, idCheckItem, uCheck);
    if (!item)
        return static_cast<DWORD>(-1);
    // Answers the previous MF_CHECKED bit, so 0 means it was unchecked.
    DWORD before = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return before;
}

BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU hmenu, UINT idHiliteItem, UINT fuHilite)
{
    MenuItem* item = findMenuItem(hmenu, idHiliteItem, fuHilite);
    if (!item)
        return FALSE;
    item->flags = (item->flags & ~MF_HILITE) | (fuHilite & MF_HILITE);
    // Does nothing when hwnd is a child or has no menu bar.
    DrawMenuBar(hwnd);
    return TRUE;
}

}  // extern "C"
