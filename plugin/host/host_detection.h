/*
 * Host detection: which image editor called the module, found by the class
 * names of its windows and cached for as long as the module stays loaded.
 *
 * Declared here for the run control, which refuses one host by number.
 */
#ifndef UMBRIX_HOST_DETECTION_H
#define UMBRIX_HOST_DETECTION_H

#include <stdint.h>

/* Host numbers of the built-in table. */
enum {
    hostUnknown = -1,
    hostPhotoshop = 0,
    hostMatisse = 1, /* refused by the module */
    hostPP4 = 2,
    hostCPP = 3
};

/*
 * IsHost: 1 when the host that called the module has host number `kind`,
 * else 0 (also while no host is recognised). Runs the detection first while
 * the cache still says that no host is known.
 */
int16_t IsHost(int16_t kind);

#endif
