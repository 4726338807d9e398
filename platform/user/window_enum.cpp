/*
 * Enumerating windows. Each enumeration walks a snapshot taken at its start,
 * in z-order, and skips windows destroyed meanwhile, so a callback may
 * destroy windows (the one it is given included).
 */
#include <strings.h>

#include "user/user_state.h"

using namespace platform::user;

namespace {

// The walk is depth-first: each child comes before its own descendants, and a child's whole
// subtree comes before the next sibling. A parent with children A (which has child A1) and B
// yields A, A1, B.
void collectDescendants(HWND parent, std::vector<HWND>& out)
{
    Window* w = findWindow(parent);
    if (!w)
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        out.push_back(child);
        collectDescendants(child, out);
    }
}

BOOL callEach(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam, HTASK onlyTask)
{
    // A null callback fails at once. onlyTask 0 admits every task, and the first callback
    // returning FALSE stops the walk with FALSE.
    if (!proc)
        return FALSE;
    for (HWND hwnd : list) {
        Window* w = findWindow(hwnd);
        if (!w || (onlyTask && w->task != onlyTask))
            continue;
        if (!proc(hwnd, lParam))
            return FALSE;
    }
    return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    // The list is copied before any callback runs, so windows created during the enumeration are
    // not visited.
    std::vector<HWND> list = topLevel();
    return callEach(list, lpEnumFunc, lParam, 0);
}

BOOL WINAPI EnumTaskWindows(HTASK hTask, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!hTask)
        return FALSE;
    std::vector<HWND> list = topLevel();
    return callEach(list, lpEnumFunc, lParam, hTask);
}

BOOL WINAPI EnumChildWindows(HWND hwndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    std::vector<HWND> list;
    collectDescendants(hwndParent, list);
    return callEach(list, lpEnumFunc, lParam, 0);
}

HWND WINAPI FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindow)
{
    // Only top-level windows are searched, topmost first, and the first match wins. A null class
    // name or title matches anything, and both compare without regard to case.
    for (HWND hwnd : topLevel()) {
        Window* w = findWindow(hwnd);
        if (lpszClassName) {
            bool match = IS_INTRESOURCE(lpszClassName)
                             ? w->cls->atom == reinterpret_cast<uintptr_t>(lpszClassName)
                             : strcasecmp(w->cls->name.c_str(), lpszClassName) == 0;
            if (!match)
                continue;
        }
        if (lpszWindow && strcasecmp(w->text.c_str(), lpszWindow) != 0)
            continue;
        return hwnd;
    }
    return 0;
}

}  // extern "C"
