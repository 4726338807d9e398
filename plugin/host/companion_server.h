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

/*
 * StartServer: writes the server file next to the module when it is
 * missing and starts it. Answers 1 when the server was started, 0 when not
 * (file not writable, or the start failed); shows nothing itself.
 */
int16_t StartServer(void);

/*
 * CloseServer: closes every running server of this module (the module may
 * be unloaded once the last one has gone). Always answers 1, also when no
 * server is running.
 */
int16_t CloseServer(void);

#endif
