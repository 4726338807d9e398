/*
 * The module side of the filter server (see companion_server.h).
 *
 * Hosts of this time release a plug-in after every run, and with it the
 * module's data segment: the first run's masks and RunState would be gone
 * when the second run loads the module afresh. The server is a separate
 * program whose only work is to hold a LoadLibrary reference on this module
 * file; the module starts it with its own path on the command line and
 * closes it by the window title that path gives it:
 *
 *     no server --StartServer--> server holds module --CloseServer--> no server
 *                                (title "DORere - " + module path)
 *
 * Nothing but the title and one WM_CLOSE passes between the two. A run
 * that fails between start and close leaves its server running; the next
 * CloseServer closes every server with this module's title at once.
 */
#include "companion_server.h"

#include <windows.h>

#include "module_instance.h"
#include "support_files.h"

static const char titlePrefix[] = "DORere - ";
static const char serverFile[] = "DORERE.EXE";

/* The longest module path a title carries: 160 bytes less the prefix. */
enum { titlePathChars = serverTitleSize - (int)(sizeof titlePrefix - 1) - 1 };

int16_t StartServer(void)
{
    char modulePath[256];
    char command[serverCommandSize];
    int pathLength, cut;

    /* The path is read whole so that a path too long for the command line
       is refused rather than started cut (which would load another file,
       or none). */
    pathLength = GetModuleFileName(ModuleInstance, modulePath, sizeof modulePath);
    if (pathLength <= 0 || pathLength >= (int)sizeof modulePath - 1)
        return 0;
    for (cut = pathLength; cut > 0 && modulePath[cut - 1] != '\\'; cut--)
        ;
    if (cut + (int)(sizeof serverFile - 1) + 1 + pathLength > serverCommandSize - 1)
        return 0;

    lstrcpyn(command, modulePath, cut + 1);
    lstrcpy(command + cut, serverFile);
    /* A missing server file shows up as WinExec's failure below. */
    InstallSupportFile(ModuleInstance, "DORere", command);
    lstrcat(command, " ");
    lstrcat(command, modulePath);

    return WinExec(command, SW_HIDE) > 32 ? 1 : 0;
}

UMBRIX_EXPORT BOOL ENUMDOREREPROC(HWND window, LPARAM lParam)
{
    HGLOBAL expectedBlock = (HGLOBAL)LOWORD(lParam);
    const char *expected;
    char title[serverTitleSize];

    if (GetWindowText(window, title, serverTitleSize - 1) <= 0)
        return 1;
    expected = (const char *)GlobalLock(expectedBlock);
    if (expected == 0)
        return 1;
    if (lstrcmpi(title, expected) == 0)
        SendMessage(window, WM_CLOSE, 0, 0);
    GlobalUnlock(expectedBlock);
    return 1;
}

int16_t CloseServer(void)
{
    HGLOBAL expectedBlock;
    char *expected;
    int length;
    FARPROC proc;

    /* lParam is 32 bits wide and our pointers are not: the expected title
       travels as the handle of a global block. */
    expectedBlock = GlobalAlloc(GHND, serverTitleSize);
    if (expectedBlock == 0)
        return 1;
    expected = (char *)GlobalLock(expectedBlock);
    if (expected == 0) {
        GlobalFree(expectedBlock);
        return 1;
    }
    lstrcpy(expected, titlePrefix);
    length = GetModuleFileName(ModuleInstance, expected + sizeof titlePrefix - 1,
                               titlePathChars + 1);
    if (length < 0)
        length = 0;
    expected[sizeof titlePrefix - 1 + length] = 0;
    GlobalUnlock(expectedBlock);

    proc = MakeProcInstance((FARPROC)(void (*)(void))ENUMDOREREPROC, ModuleInstance);
    EnumWindows((WNDENUMPROC)(void (*)(void))proc, (LPARAM)expectedBlock);
    FreeProcInstance(proc);
    GlobalFree(expectedBlock);
    return 1;
}
