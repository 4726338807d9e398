/*
 * Window classes. A class belongs to the instance that registered it and is
 * found only for windows created with that instance, unless it has
 * CS_GLOBALCLASS; then any instance finds it. A name is looked up first
 * among the caller's own classes, then among global ones, then among the
 * platform's own. Class names compare without regard to case.
 */
#include <strings.h>

#include <cstring>
#include <memory>

#include "kernel/task.h"
#include "user/atoms.h"
#include "user/window_table.h"

namespace platform::user {
namespace {

// Classes live in a function-local static vector that owns them through unique_ptr, so a
// WindowClass pointer (from findClass, or held in Window::cls) stays valid while the vector grows.
// The pointer dies only when its entry is erased. Registration order is also search order inside
// each pass of findClass.
std::vector<std::unique_ptr<WindowClass>>& classes()
{
    static std::vector<std::unique_ptr<WindowClass>> list;
    return list;
}

bool nameMatches(const WindowClass& c, LPCSTR name)
{
    // An integer-resource name is compared with the class atom. A string is compared with the
    // stored name, ignoring case, so "BUTTON" and "button" match the same class.
    if (IS_INTRESOURCE(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

// Platform classes count as global even without CS_GLOBALCLASS, so findClass's first pass never
// returns them.
bool isGlobal(const WindowClass& c) { return (c.style & CS_GLOBALCLASS) || c.system; }

// Unlike findClass, this needs the exact owning instance and falls back to nothing, so
// UnregisterClass can remove only a class the given instance registered. It returns an iterator so
// the caller can erase the entry.
std::vector<std::unique_ptr<WindowClass>>::iterator findExact(LPCSTR name, HINSTANCE instance)
{
    auto& list = classes();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (nameMatches(**it, name) && (*it)->instance == instance)
            return it;
    return list.end();
}

WindowClass* classOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w ? w->cls : nullptr;
}

}  // namespace

// The three passes give the priority: a private class of this instance, then any CS_GLOBALCLASS
// class whatever its owner, then a platform class. Integer-resource names are accepted here,
// although RegisterClass refuses them.
WindowClass* findClass(LPCSTR name, HINSTANCE instance)
{
    if (!name)
        return nullptr;
    auto& list = classes();
    for (auto& c : list)
        if (!isGlobal(*c) && c->instance == instance && nameMatches(*c, name))
            return c.get();
    for (auto& c : list)
        if ((c->style & CS_GLOBALCLASS) && nameMatches(*c, name))
            return c.get();
    for (auto& c : list)
        if (c->system && nameMatches(*c, name))
            return c.get();
    return nullptr;
}

void dropInstanceClasses(HINSTANCE instance, HTASK ending)
{
    // Nothing is dropped for instance 0, or while task::FindByInstance still reports a task for
    // the instance.
    if (!instance || task::FindByInstance(instance, ending))
        return;
    auto& list = classes();
    for (auto it = list.begin(); it != list.end();) {
        // Platform classes and classes that still have live windows are kept. erase returns the
        // next element, so the loop advances only when nothing was erased.
        if ((*it)->instance == instance && !(*it)->system && (*it)->windows == 0)
            it = list.erase(it);
        else
            ++it;
    }
}

}  // namespace platform::user

using namespace platform::user;

extern "C" {

ATOM WINAPI RegisterClass(const WNDCLASS FAR* lpwc)
{
    // Failure is reported as atom 0. Integer and empty names, a missing procedure and negative
    // extra sizes are all refused.
    if (!lpwc || !lpwc->lpszClassName || IS_INTRESOURCE(lpwc->lpszClassName) ||
        !*lpwc->lpszClassName || !lpwc->lpfnWndProc || lpwc->cbClsExtra < 0 ||
        lpwc->cbWndExtra < 0)
        return 0;
    auto& list = classes();
    // For example, if instance A holds a private "Foo", instance B may register its own private
    // "Foo". B fails if it asks for CS_GLOBALCLASS, and so does anyone once a global "Foo" exists.
    for (auto& c : list) {
        if (!nameMatches(*c, lpwc->lpszClassName))
            continue;
        // One name per instance; a global class name is taken for everyone.
        if (c->instance == lpwc->hInstance || (lpwc->style & CS_GLOBALCLASS) || isGlobal(*c))
            return 0;
    }
    // If internAtom fails, the unique_ptr frees the half-built class and the list is left
    // unchanged.
    auto c = std::make_unique<WindowClass>();
    c->atom = internAtom(lpwc->lpszClassName);
    if (!c->atom)
        return 0;
    c->name = lpwc->lpszClassName;
    c->style = lpwc->style;
    c->proc = lpwc->lpfnWndProc;
    c->instance = lpwc->hInstance;
    c->icon = lpwc->hIcon;
    c->cursor = lpwc->hCursor;
    c->background = lpwc->hbrBackground;
    // A numbered menu is stored as "#" followed by its decimal number, e.g. 5 becomes "#5". A null
    // menu name leaves menuName empty.
    if (lpwc->lpszMenuName)
        c->menuName = IS_INTRESOURCE(lpwc->lpszMenuName)
                          ? "#" + std::to_string(reinterpret_cast<uintptr_t>(lpwc->lpszMenuName))
                          : std::string(lpwc->lpszMenuName);
    // Class extra bytes are allocated and zeroed now. For window extra bytes only the count is
    // kept.
    c->extra.assign(lpwc->cbClsExtra, 0);
    c->wndExtra = lpwc->cbWndExtra;
    // The atom is read before the move, because c is empty afterwards.
    ATOM atom = c->atom;
    list.push_back(std::move(c));
    return atom;
}

BOOL WINAPI UnregisterClass(LPCSTR lpszClassName, HINSTANCE hInstance)
{
    if (!lpszClassName)
        return FALSE;
    auto it = findExact(lpszClassName, hInstance);
    // Platform classes and classes with live windows cannot be unregistered.
    if (it == classes().end() || (*it)->system || (*it)->windows > 0)
        return FALSE;
    classes().erase(it);
    return TRUE;
}

// This uses the same lookup as window creation, so it may report a global or platform class;
// hInstance is then the owner's instance. The menu name is not returned, and lpszClassName points
// back at the caller's own string.
BOOL WINAPI GetClassInfo(HINSTANCE hInstance, LPCSTR lpszClassName, LPWNDCLASS lpwc)
{
    WindowClass* c = findClass(lpszClassName, hInstance);
    if (!c || !lpwc)
        return FALSE;
    lpwc->style = c->style;
    lpwc->lpfnWndProc = c->proc;
    lpwc->cbClsExtra = static_cast<int16_t>(c->extra.size());
    lpwc->cbWndExtra = static_cast<int16_t>(c->wndExtra);
    lpwc->hInstance = c->instance;
    lpwc->hIcon = c->icon;
    lpwc->hCursor = c->cursor;
    lpwc->hbrBackground = c->background;
    lpwc->lpszMenuName = nullptr;
    lpwc->lpszClassName = lpszClassName;
    return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR lpszClassName, int cchClassName)
{
    WindowClass* c = classOf(hwnd);
    if (!c || !lpszClassName || cchClassName <= 0)
        return 0;
    // At most cchClassName-1 characters are copied and the result is always terminated. For
    // example, "Button" with cchClassName 4 yields "But" and returns 3.
    size_t n = std::min(c->name.size(), static_cast<size_t>(cchClassName - 1));
    std::memcpy(lpszClassName, c->name.data(), n);
    lpszClassName[n] = 0;
    return static_cast<int>(n);
}

WORD WINAPI GetClassWord(HWND hwnd, int nIndex)
{
    WindowClass* c = classOf(hwnd);
    if (!c)
        return 0;
    // A non-negative index is a byte offset into the class extra bytes. The word is read only if
    // both of its bytes fit: with 4 extra bytes, index 2 reads bytes 2–3, and index 3 returns 0.
    if (nIndex >= 0) {
        WORD value = 0;
        if (static_cast<size_t>(nIndex) + sizeof value <= c->extra.size())
            std::memcpy(&value, c->extra.data() + nIndex, sizeof value);
        return value;
    }
    switch (nIndex) {
    case GCW_HBRBACKGROUND: return c->background;
    case GCW_HCURSOR: return c->cursor;
    case GCW_HICON: return c->icon;
    case GCW_HMODULE: return c->instance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c->wndExtra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(c->extra.size());
    case GCW_STYLE: return static_cast<WORD>(c->style);
    case GCW_ATOM: return static_cast<WORD>(c->atom);
    default: return 0;
    }
}

WORD WINAPI SetClassWord(HWND hwnd, int nIndex, WORD wNewWord)
{
    WindowClass* c = classOf(hwnd);
    if (!c)
        return 0;
    // The old value is fetched first so it can be returned. An out-of-range offset writes nothing.
    WORD old = GetClassWord(hwnd, nIndex);
    if (nIndex >= 0) {
        if (static_cast<size_t>(nIndex) + sizeof wNewWord <= c->extra.size())
            std::memcpy(c->extra.data() + nIndex, &wNewWord, sizeof wNewWord);
        return old;
    }
    // Only these four fields can be written. Other negative indices change nothing and return 0.
    // GCW_STYLE replaces the whole style with the 16-bit value.
    switch (nIndex) {
    case GCW_HBRBACKGROUND: c->background = wNewWord; break;
    case GCW_HCURSOR: c->cursor = wNewWord; break;
    case GCW_HICON: c->icon = wNewWord; break;
    case GCW_STYLE: c->style = wNewWord; break;
    default: return 0;
    }
    return old;
}

LONG WINAPI GetClassLong(HWND hwnd, int nIndex)
{
    WindowClass* c = classOf(hwnd);
    if (!c)
        return 0;
    // The procedure goes through procToLong, so the value returned may be a token rather than an
    // address. This case is checked before the offset test.
    if (nIndex == GCL_WNDPROC)
        return procToLong(c->proc);
    if (nIndex >= 0) {
        LONG value = 0;
        if (static_cast<size_t>(nIndex) + sizeof value <= c->extra.size())
            std::memcpy(&value, c->extra.data() + nIndex, sizeof value);
        return value;
    }
    // Other negative indices give the class word, zero-extended.
    return GetClassWord(hwnd, nIndex);
}

LONG WINAPI SetClassLong(HWND hwnd, int nIndex, LONG nVal)
{
    WindowClass* c = classOf(hwnd);
    if (!c)
        return 0;
    LONG old = GetClassLong(hwnd, nIndex);
    if (nIndex == GCL_WNDPROC) {
        // A value that procFromLong turns into null leaves the procedure unchanged, but the old
        // value is still returned.
        if (WNDPROC proc = procFromLong(nVal))
            c->proc = proc;
        return old;
    }
    if (nIndex >= 0) {
        if (static_cast<size_t>(nIndex) + sizeof nVal <= c->extra.size())
            std::memcpy(c->extra.data() + nIndex, &nVal, sizeof nVal);
        return old;
    }
    // Other negative indices set only the low 16 bits, and the result is SetClassWord's, not the
    // long read above.
    return SetClassWord(hwnd, nIndex, static_cast<WORD>(nVal));
}

}  // extern "C"
