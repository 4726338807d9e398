/*
 * The window table: creation, destruction and the window tree.
 *
 * Creation sends, in order: WM_NCCREATE (DefWindowProc keeps the title),
 * WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the parent of a child,
 * and when the window is created visible, what ShowWindow sends.
 * Destruction first destroys the windows it owns, then sends WM_DESTROY to
 * the window, destroys its children (each getting WM_DESTROY and then
 * WM_NCDESTROY), and ends with WM_NCDESTROY to the window itself, so a
 * window's WM_DESTROY still sees its children and its WM_NCDESTROY comes
 * last.
 */
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>

#include "kernel/task.h"
#include "user/atoms.h"
#include "user/low_memory.h"
#include "user/menu.h"
#include "user/user_state.h"
#include "winsystem.h"

namespace platform::user {
namespace {

// Used only for top-level windows created with CW_USEDEFAULT; children get 0 directly.
constexpr int kDefaultX = 0;
constexpr int kDefaultY = 0;

// Procedure addresses that do not fit a non-negative 32-bit LONG are kept here, and a token's low
// word is the index. Nothing is ever removed, so a token stays valid.
std::vector<WNDPROC>& procTokens()
{
    static std::vector<WNDPROC> tokens;
    return tokens;
}

constexpr uint32_t kTokenTag = 0xFFFE0000u;

// procToLong hands out plain values only up to INT32_MAX, so a token, whose high bit is set, never
// equals a plain address.
bool isToken(uint32_t value) { return (value & 0xFFFF0000u) == kTokenTag; }

// The low 32 bits being looked for, and the full addresses in executable code that end in them.
struct CodeSearch {
    uint32_t low;
    std::vector<uintptr_t> found;
};

// For each executable loaded segment, each 4 GiB block it spans is tried with the low bits put
// under it. Example: a segment 0x7f0000001000..0x7f0000003000 and low 0x2000 give the candidate
// 0x7f0000002000. Returning 0 makes dl_iterate_phdr go on to the next object.
int searchSegments(struct dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<CodeSearch*>(data);
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X))
            continue;
        uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        uintptr_t end = start + ph.p_memsz;
        for (uintptr_t high = start >> 32; high <= (end - 1) >> 32; high++) {
            uintptr_t candidate = (high << 32) | search->low;
            if (candidate >= start && candidate < end)
                search->found.push_back(candidate);
        }
    }
    return 0;
}

// A procedure address cut to its low 32 bits (a 16-bit program's
// (LONG)proc): the whole address is the one procedure USER knows with those
// bits, else the one place in the loaded code that has them.
WNDPROC recoverProc(uint32_t low)
{
    // The procedures USER already holds come first: the tokens, each window's and class's
    // procedure, and DefWindowProc. The first whose low 32 bits match wins.
    std::vector<uintptr_t> known;
    for (WNDPROC p : procTokens())
        known.push_back(reinterpret_cast<uintptr_t>(p));
    windows().ForEach([&](HWND, Window& w) {
        known.push_back(reinterpret_cast<uintptr_t>(w.proc));
        if (w.cls)
            known.push_back(reinterpret_cast<uintptr_t>(w.cls->proc));
    });
    known.push_back(reinterpret_cast<uintptr_t>(&DefWindowProc));
    for (uintptr_t k : known)
        if (static_cast<uint32_t>(k) == low)
            return reinterpret_cast<WNDPROC>(k);
    CodeSearch search{low, {}};
    dl_iterate_phdr(searchSegments, &search);
    // A single match in code is taken. Among several, the one that begins a symbol according to
    // dladdr is taken. Otherwise the result is null.
    if (search.found.size() == 1)
        return reinterpret_cast<WNDPROC>(search.found.front());
    for (uintptr_t candidate : search.found) {
        Dl_info info;
        if (dladdr(reinterpret_cast<void*>(candidate), &info) &&
            reinterpret_cast<uintptr_t>(info.dli_saddr) == candidate)
            return reinterpret_cast<WNDPROC>(candidate);
    }
    return nullptr;
}

// A child is appended to its parent's list, whose Window must exist. A top-level window goes to
// the front of the top-level list, so GW_CHILD of the desktop gives the newest one.
void insertIntoTree(Window& w)
{
    if (w.parent) {
        findWindow(w.parent)->children.push_back(w.handle);
    } else {
        auto& top = topLevel();
        top.insert(top.begin(), w.handle);
    }
}

// Uses the current parent to choose the list, so it must run before the parent changes, as
// SetParent does.
void removeFromTree(Window& w)
{
    auto& list = siblingsOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

void finalRemove(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    // The box and the visibility are taken before the window leaves the table, because afterwards
    // it can no longer be looked up.
    RECT was = windowScreenRect(hwnd);
    bool visible = reallyVisible(hwnd);
    removeFromTree(*w);
    if (w->cls)
        w->cls->windows--;
    windows().Remove(hwnd);
    if (visible)
        invalidateScreenArea(was);
}

// The destroying flag makes a nested call for the same window, such as DestroyWindow from its own
// WM_DESTROY, return at once. Owned top-level windows are destroyed before their owner.
void destroyTree(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || w->destroying)
        return;
    w->destroying = true;

    std::vector<HWND> owned;
    for (HWND top : topLevel())
        if (findWindow(top)->owner == hwnd)
            owned.push_back(top);
    for (HWND o : owned)
        destroyTree(o);

    w = findWindow(hwnd);
    if (!w)
        return;  // an owned window's destruction took this one along
    // WS_VISIBLE is cleared before invalidating, so the invalidation skips this window and its
    // children and repaints only what lies beneath. Nothing is invalidated when the parent chain
    // is not visible.
    if (w->style & WS_VISIBLE) {
        RECT was = windowScreenRect(hwnd);
        w->style &= ~WS_VISIBLE;
        if (reallyVisible(w->parent ? w->parent : desktopWindow()))
            invalidateScreenArea(was);
    }
    // Focus, activation and capture leave the window before it gets any message.
    forgetWindow(hwnd);
    if (w->parent && (w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        send(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELONG(hwnd, w->id));

    send(hwnd, WM_DESTROY, 0, 0);
    if (Window* again = findWindow(hwnd)) {
        // The children are copied, because each child's destruction removes it from the list being
        // walked.
        std::vector<HWND> children = again->children;
        for (HWND child : children)
            destroyTree(child);
    }
    send(hwnd, WM_NCDESTROY, 0, 0);
    destroyWindowMenus(hwnd);
    finalRemove(hwnd);
}

}  // namespace

HandleTable<Window>& windows()
{
    // The table is never deleted, so it stays usable while static objects are destroyed.
    static auto* table = new HandleTable<Window>;
    return *table;
}

// A null handle gives null without a table lookup.
Window* findWindow(HWND hwnd) { return hwnd ? windows().Get(hwnd) : nullptr; }

std::vector<HWND>& topLevel()
{
    static auto* list = new std::vector<HWND>;
    return *list;
}

// A parent handle here must name an existing window.
std::vector<HWND>& siblingsOf(const Window& w)
{
    if (w.parent)
        return findWindow(w.parent)->children;
    return topLevel();
}

// Made on the first call: a window of a system class with DefWindowProc, no background and the
// screen's size. It is neither in the top-level list nor anyone's child, and it is painted as soon
// as it exists.
HWND desktopWindow()
{
    static HWND desktop = 0;
    if (desktop)
        return desktop;
    static WindowClass cls;
    cls.name = "#32769";
    cls.proc = DefWindowProc;
    cls.system = true;
    cls.background = 0;
    Window w;
    w.cls = &cls;
    w.proc = DefWindowProc;
    w.style = WS_VISIBLE | WS_CLIPCHILDREN;
    w.rect = {0, 0, static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)),
              static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN))};
    desktop = windows().Add(std::move(w));
    findWindow(desktop)->handle = desktop;
    paintDesktop(findWindow(desktop)->rect);
    return desktop;
}

// Values from 0 to INT32_MAX are returned as they are, and any other procedure gets a token.
// Example: the procedure at index 2 becomes 0xFFFE0002. Once 65536 procedures are stored, a new
// one gives 0.
LONG procToLong(WNDPROC proc)
{
    auto value = reinterpret_cast<intptr_t>(proc);
    if (value >= 0 && value <= INT32_MAX)
        return static_cast<LONG>(value);
    auto& tokens = procTokens();
    auto it = std::find(tokens.begin(), tokens.end(), proc);
    size_t index = it - tokens.begin();
    if (it == tokens.end()) {
        if (tokens.size() >= 0x10000)
            return 0;
        tokens.push_back(proc);
    }
    return static_cast<LONG>(kTokenTag | static_cast<uint32_t>(index));
}

// A token is looked up by its index, and an unknown index gives null. A positive value is first
// taken as a cut-down address to recover, and otherwise used as it is. A negative non-token value
// is only recovered, and 0 gives null.
WNDPROC procFromLong(LONG value)
{
    auto bits = static_cast<uint32_t>(value);
    if (isToken(bits)) {
        size_t index = bits & 0xFFFF;
        return index < procTokens().size() ? procTokens()[index] : nullptr;
    }
    if (value > 0) {
        if (WNDPROC recovered = recoverProc(bits))
            return recovered;
        return reinterpret_cast<WNDPROC>(static_cast<intptr_t>(value));
    }
    return value ? recoverProc(bits) : nullptr;
}

// A pointer whose low 32 bits are a token and whose upper half is all zeros or all ones becomes
// the real procedure. Example: 0x00000000FFFE0001 and 0xFFFFFFFFFFFE0001 both map to the procedure
// at index 1. Any other pointer is returned unchanged.
WNDPROC resolveProc(WNDPROC proc)
{
    auto value = reinterpret_cast<uintptr_t>(proc);
    uint32_t high = static_cast<uint32_t>(value >> 32);
    if ((high == 0 || high == 0xFFFFFFFFu) && isToken(static_cast<uint32_t>(value)))
        return procFromLong(static_cast<LONG>(value));
    return proc;
}

void destroyTaskWindows(HTASK task)
{
    std::vector<HWND> roots;
    // A root is a window of the task whose parent is missing or belongs to another task. Each root
    // is checked again before destroying it, because an earlier root's destruction may have taken
    // it along.
    windows().ForEach([&](HWND hwnd, Window& w) {
        if (w.task != task)
            return;
        Window* parent = findWindow(w.parent);
        if (!parent || parent->task != task)
            roots.push_back(hwnd);
    });
    for (HWND hwnd : roots)
        if (findWindow(hwnd))
            destroyTree(hwnd);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" {

HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                           DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hwndParent,
                           HMENU hmenu, HINSTANCE hinst, void FAR* lpvParam)
{
    WindowClass* cls = findClass(lpszClassName, hinst);
    if (!cls)
        return 0;
    // Naming the desktop as parent is the same as naming no parent. A child needs an existing
    // parent.
    HWND desktop = desktopWindow();
    if (hwndParent == desktop)
        hwndParent = 0;
    bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !findWindow(hwndParent))
        return 0;
    if (!child && hwndParent && !findWindow(hwndParent))
        return 0;

    Window w;
    w.cls = cls;
    w.task = platform::task::Current();
    w.instance = hinst;
    w.proc = cls->proc;
    // WS_VISIBLE is held back until the creation messages are done and is then applied through
    // ShowWindow.
    w.style = dwStyle & ~WS_VISIBLE;
    w.exStyle = dwExStyle;
    w.extra.assign(cls->wndExtra, 0);
    if (child) {
        w.parent = hwndParent;
        w.id = hmenu;
    } else {
        // The owner becomes the top-level ancestor of the window given as parent.
        HWND owner = hwndParent;
        while (Window* o = findWindow(owner)) {
            if (!o->parent)
                break;
            owner = o->parent;
        }
        w.owner = owner;
        w.menu = hmenu;
        // Top-level windows that are not popups always clip their siblings.
        if (!(dwStyle & WS_POPUP))
            w.style |= WS_CLIPSIBLINGS;
    }
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : kDefaultX;
        y = child ? 0 : kDefaultY;
    }
    if (nWidth == CW_USEDEFAULT) {
        // A top-level default size is three quarters of the screen, for example 480×360 on
        // 640×480. With CW_USEDEFAULT in x, the y given is ignored, and in width, the height given
        // is ignored.
        nWidth = child ? 0 : GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
        nHeight = child ? 0 : GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
    w.rect = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + nWidth),
              static_cast<int16_t>(y + nHeight)};

    HWND hwnd = windows().Add(std::move(w));
    if (!hwnd)
        return 0;
    Window* made = findWindow(hwnd);
    made->handle = hwnd;
    cls->windows++;
    insertIntoTree(*made);

    // The name, class name and CREATESTRUCT are built in LowString and LowBlock storage, and the
    // procedure receives them through block.lparam().
    LowString name(lpszWindowName);
    LowString className(IS_INTRESOURCE(lpszClassName) ? cls->name.c_str() : lpszClassName);
    LowBlock block(sizeof(CREATESTRUCT));
    auto* cs = reinterpret_cast<CREATESTRUCT*>(block.data());
    cs->lpCreateParams = lpvParam;
    cs->hInstance = hinst;
    cs->hMenu = hmenu;
    cs->hwndParent = child ? hwndParent : made->owner;
    cs->x = static_cast<int16_t>(x);
    cs->y = static_cast<int16_t>(y);
    cs->cx = static_cast<int16_t>(nWidth);
    cs->cy = static_cast<int16_t>(nHeight);
    cs->style = static_cast<LONG>(dwStyle);
    cs->lpszName = lpszWindowName ? name.data() : nullptr;
    cs->lpszClass = className.data();
    cs->dwExStyle = dwExStyle;

    // A zero reply to WM_NCCREATE removes the window with WM_NCDESTROY only, without WM_DESTROY,
    // and creation fails.
    if (!send(hwnd, WM_NCCREATE, 0, block.lparam())) {
        send(hwnd, WM_NCDESTROY, 0, 0);
        finalRemove(hwnd);
        return 0;
    }
    if (send(hwnd, WM_CREATE, 0, block.lparam()) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    // The procedure may destroy its window during any message, so each later step checks that it
    // still exists.
    if (!findWindow(hwnd))
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    // WM_SIZE carries the client size, and WM_MOVE carries the client origin in the parent's
    // coordinates.
    send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
    if (Window* again = findWindow(hwnd)) {
        RECT inParent = clientRectIn(*again);
        send(hwnd, WM_MOVE, 0, MAKELONG(inParent.left, inParent.top));
    }
    if (child && !(dwExStyle & WS_EX_NOPARENTNOTIFY) && findWindow(hwnd))
        send(hwndParent, WM_PARENTNOTIFY, WM_CREATE, MAKELONG(hwnd, hmenu));
    if ((dwStyle & WS_VISIBLE) && findWindow(hwnd))
        ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOWNORMAL);
    return findWindow(hwnd) ? hwnd : 0;
}

HWND WINAPI CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                         int nWidth, int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                         void FAR* lpvParam)
{
    return CreateWindowEx(0, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                          hwndParent, hmenu, hinst, lpvParam);
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    // The desktop can never be destroyed.
    if (!w || hwnd == desktopWindow())
        return FALSE;
    destroyTree(hwnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return findWindow(hwnd) != nullptr; }

// Walks up only while each window is a child, so an owned popup is never a child of its owner.
BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd)
{
    Window* w = findWindow(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent) {
        if (w->parent == hwndParent)
            return TRUE;
        w = findWindow(w->parent);
    }
    return FALSE;
}

HWND WINAPI GetParent(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    if (w->style & WS_CHILD)
        return w->parent;
    // A popup reports its owner, and an overlapped window reports 0.
    if (w->style & WS_POPUP)
        return w->owner;
    return 0;
}

HWND WINAPI SetParent(HWND hwndChild, HWND hwndNewParent)
{
    Window* w = findWindow(hwndChild);
    if (!w || hwndChild == desktopWindow())
        return 0;
    if (hwndNewParent == desktopWindow())
        hwndNewParent = 0;
    if (hwndNewParent && !findWindow(hwndNewParent))
        return 0;
    // A window cannot be moved under itself or one of its descendants.
    for (HWND up = hwndNewParent; up; up = findWindow(up)->parent)
        if (up == hwndChild)
            return 0;
    HWND old = w->parent ? w->parent : desktopWindow();
    RECT was = windowScreenRect(hwndChild);
    bool visible = reallyVisible(hwndChild);
    removeFromTree(*w);
    w->parent = hwndNewParent;
    insertIntoTree(*w);
    // Both the area it left and the area it now covers are invalidated. The previous parent is
    // returned, with the desktop standing for none.
    if (visible)
        invalidateScreenArea(was);
    if (reallyVisible(hwndChild))
        invalidateScreenArea(windowScreenRect(hwndChild));
    return old;
}

HWND WINAPI GetWindow(HWND hwnd, UINT fuRel)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    if (fuRel == GW_CHILD) {
        // For the desktop, the first child is the front of the top-level list.
        if (hwnd == desktopWindow())
            return topLevel().empty() ? 0 : topLevel().front();
        return w->children.empty() ? 0 : w->children.front();
    }
    if (fuRel == GW_OWNER)
        return w->owner;
    if (hwnd == desktopWindow())
        return 0;
    auto& list = siblingsOf(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (fuRel) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 != list.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it != list.begin() ? *(it - 1) : 0;
    default: return 0;
    }
}

HWND WINAPI GetDesktopWindow(void) { return desktopWindow(); }

HTASK WINAPI GetWindowTask(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w ? w->task : 0;
}

}  // extern "C"
