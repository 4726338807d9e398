/*
 * The shadow settings: five signed 16-bit values in this order, which is also
 * their order in the host's parameter block and in their text form. The
 * record is exactly ten bytes; the parameter block is copied byte for byte.
 *
 * Ranges kept by the settings dialog and the text parser: offsets -100 to
 * 100, blur 0 to 100, opacity 1 to 100, colour choice 0 foreground,
 * 1 background, 2 black.
 */
#ifndef UMBRIX_SHADOW_PARAMS_H
#define UMBRIX_SHADOW_PARAMS_H

#include <stdint.h>

typedef struct ShadowParams {
    int16_t xOffset;     /* pixels, positive moves the shadow right */
    int16_t yOffset;     /* pixels, positive moves the shadow down */
    int16_t blur;        /* pixels */
    int16_t opacity;     /* percent */
    int16_t colorChoice; /* 0 foreground, 1 background, anything else black */
} ShadowParams;

static_assert(sizeof(ShadowParams) == 10, "the host keeps the settings as ten bytes");

#endif
