/*
 * The filter server DORERE.EXE: started at the end of the first run so that
 * the module, and with it the kept masks, stays loaded until the second run
 * has finished; closed at the finish of the second run.
 *
 * Declared here for the run control and the selection capture.
 */
#ifndef UMBRIX_COMPANION_SERVER_H
#define UMBRIX_COMPANION_SERVER_H

#include <stdint.h>

#include <wintypes.h>

/* Command line and title sizes, terminator included. */
enum {
    serverCommandSize = 140, /* server path, a blank, module path */
    serverTitleSize = 160    /* "DORere - " and the module path */
};

/*
 * StartServer: writes the server file next to the module when it is
 * missing and starts it. Answers 1 when the server was started, 0 when not
 * (file not writable, the start failed, or the command line would not fit
 * its 140 bytes); shows nothing itself.
 */
int16_t StartServer(void);

/*
 * CloseServer: closes every running server of this module (the module may
 * be unloaded once the last one has gone). Always answers 1, also when no
 * server is running.
 */
int16_t CloseServer(void);

/*
 * ENUMDOREREPROC: CloseServer's EnumWindows callback. lParam's low word is
 * the global handle of the expected title (a native pointer would not fit
 * the 32-bit lParam); every window with that title, ASCII letters compared
 * without regard to case, is sent WM_CLOSE. Always answers 1.
 */
extern "C" BOOL ENUMDOREREPROC(HWND window, LPARAM lParam);

#endif
