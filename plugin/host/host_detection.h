/*
 * Host detection: which image editor called the module, found by the class
 * names of its windows and cached for as long as the module stays loaded.
 *
 * Declared here for the run control, which refuses one host by number, for
 * the menu automation, which drives the host window found here, and for the
 * settings dialog, which chooses its note by host.
 */
#ifndef UMBRIX_HOST_DETECTION_H
#define UMBRIX_HOST_DETECTION_H

#include <stdint.h>

#include <wintypes.h>

/* Host numbers of the built-in table; 4 and more come from KX.INI. */
enum {
    hostUnknown = -1,
    hostPhotoshop = 0,
    hostMatisse = 1, /* refused by the module */
    hostPP4 = 2,
    hostCPP = 3
};

typedef int16_t HostKind;

/* Rows of the class table; also the lowest number KX.INI may give. */
enum { hostTableRows = 4 };

/* One row of the class table: a window class and the host it stands for. */
typedef struct HostRow {
    const char *className;
    HostKind kind;
} HostRow;

/* Searched in row order, which is not the HostKind order. */
extern const HostRow HostTable[hostTableRows];

/*
 * IsHost: 1 when the host that called the module has host number `kind`,
 * else 0 (also while no host is recognised). Runs the detection first while
 * the cache still says that no host is known.
 */
int16_t IsHost(int16_t kind);

/* GetHostKind: the cached host number, detecting first while it is -1. */
HostKind GetHostKind(void);

/*
 * GetHostWindow: the window whose menu bar belongs to the host (0 while no
 * host is known), detecting first while the host number is -1.
 */
HWND GetHostWindow(void);

/*
 * DetectHost: walks up from the focus window, then enumerates the
 * top-level windows, then asks KX.INI's "Quorrel patch" section about the
 * focus chain's top window. Fills the cache and answers the host number,
 * -1 when nothing was recognised (the cache then stays as it was).
 */
HostKind DetectHost(void);

/*
 * MatchHostClass: 1 when `window`'s class is in HostTable (ASCII letters
 * compared without regard to case), writing the row's number to `kind` and
 * the window to `found` (either may be null); else 0, writing nothing.
 */
int16_t MatchHostClass(HWND window, HostKind *kind, HWND *found);

/*
 * ENUMTASKSPROC: DetectHost's EnumWindows callback. lParam's low word is
 * the global handle of a 16-bit found flag (a native pointer would not fit
 * the 32-bit lParam), set to MatchHostClass's answer; answers 0 (stop) on a
 * match, 1 (go on) otherwise.
 */
extern "C" BOOL ENUMTASKSPROC(HWND window, LPARAM lParam);

/* For tests: forget the cached host, as a fresh load of the module would. */
void ForgetHost(void);

#endif
