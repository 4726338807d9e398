/*
 * Host detection (see host_detection.h).
 *
 * Hosts are told apart by the class names of their windows. The search
 * prefers the focus chain, nearest window first, because the window that
 * holds the focus belongs to the host that is calling us; only when that
 * chain says nothing are all top-level windows tried, in the system's
 * enumeration order. A host the table does not know can be given a number
 * of 4 or more in KX.INI, keyed by the class of the focus chain's top
 * window; it can never borrow a built-in number.
 *
 * Module-wide cache, in the module's one data segment and so shared by
 * every program that has the module loaded:
 *
 *     cachedKind -1 --DetectHost finds a host--> 0..n   (never back to -1
 *     cachedWindow 0                             host window   while loaded)
 *
 * Nothing resets the cache but a new load of the module (and ForgetHost,
 * which only tests call). The filter server keeps the module loaded across
 * the two runs, so one detection serves both.
 */
#include "host_detection.h"

#include <windows.h>

#include "module_instance.h"
#include "settings_file.h"

const HostRow HostTable[hostTableRows] = {
    {"Photoshop", hostPhotoshop},
    {"PP4", hostPP4},
    {"MatisseMDIFrame", hostMatisse},
    {"CPPMainWindow", hostCPP},
};

/* Set by MatchHostClass through DetectHost; see the file's diagram. */
static HostKind cachedKind = hostUnknown;
static HWND cachedWindow = 0;

int16_t MatchHostClass(HWND window, HostKind *kind, HWND *found)
{
    char name[80];
    int row;

    if (GetClassName(window, name, 79) <= 0)
        return 0;
    for (row = 0; row < hostTableRows; row++) {
        if (lstrcmpi(name, HostTable[row].className) == 0) {
            if (kind)
                *kind = HostTable[row].kind;
            if (found)
                *found = window;
            return 1;
        }
    }
    return 0;
}

UMBRIX_EXPORT BOOL ENUMTASKSPROC(HWND window, LPARAM lParam)
{
    HGLOBAL flagBlock = (HGLOBAL)LOWORD(lParam);
    int16_t *foundFlag = (int16_t *)GlobalLock(flagBlock);
    int16_t matched = MatchHostClass(window, &cachedKind, &cachedWindow);

    if (foundFlag) {
        *foundFlag = matched;
        GlobalUnlock(flagBlock);
    }
    return matched ? 0 : 1;
}

HostKind DetectHost(void)
{
    HWND window, top = 0;
    char topClass[48];
    int16_t found = 0;
    FARPROC proc;

    topClass[0] = 0;
    for (window = GetFocus(); window != 0; window = GetParent(window)) {
        if (MatchHostClass(window, &cachedKind, &cachedWindow)) {
            found = 1;
            break;
        }
        if (GetParent(window) == 0) {
            top = window;
            if (GetClassName(window, topClass, 47) <= 0)
                topClass[0] = 0;
        }
    }

    if (!found) {
        /* lParam is 32 bits wide and our pointers are not, so the found
           flag travels as the handle of a global block, not as its
           address. Without that block the enumeration cannot report and
           is skipped. */
        HGLOBAL flagBlock = GlobalAlloc(GHND, sizeof(int16_t));
        if (flagBlock) {
            int16_t *flag;
            proc = MakeProcInstance((FARPROC)(void (*)(void))ENUMTASKSPROC, ModuleInstance);
            EnumWindows((WNDENUMPROC)(void (*)(void))proc, (LPARAM)flagBlock);
            FreeProcInstance(proc);
            flag = (int16_t *)GlobalLock(flagBlock);
            found = flag ? *flag : 0;
            GlobalUnlock(flagBlock);
            GlobalFree(flagBlock);
        }
    }
    if (found)
        return cachedKind;

    if (top != 0 && topClass[0] != 0) {
        int16_t patched = (int16_t)GetPrivateProfileInt("Quorrel patch", topClass, -1,
                                                         GetSettingsFile());
        /* A patch may add hosts, never pass a foreign class off as a
           built-in one. */
        if (patched >= hostTableRows) {
            cachedKind = patched;
            cachedWindow = top;
        }
    }
    return cachedKind;
}

HostKind GetHostKind(void)
{
    if (cachedKind == hostUnknown)
        DetectHost();
    return cachedKind;
}

HWND GetHostWindow(void)
{
    if (cachedKind == hostUnknown)
        DetectHost();
    return cachedWindow;
}

int16_t IsHost(int16_t kind)
{
    HostKind known = cachedKind;

    if (known == hostUnknown)
        known = DetectHost();
    return known == kind ? 1 : 0;
}

void ForgetHost(void)
{
    cachedKind = hostUnknown;
    cachedWindow = 0;
}
