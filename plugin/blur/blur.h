/*
 * The two Gaussian blurs of the shadow mask.
 *
 * Both blur a PixelGrid of one byte per pixel in place, rows first, then
 * columns, with the weight exp(-(2d/r)²) of the distance d (a Gaussian of
 * standard deviation r / (2√2)). SmallBlur convolves directly with a
 * truncated kernel and serves the blur settings 1 to 25; LargeBlur convolves
 * each line through the fixed-point transform with a kernel that covers the
 * whole circle, for the settings 26 and up. The caller passes the radius as
 * (blur setting + 1) * 65536.
 *
 * Statuses, the same for both:
 *   0     both passes done
 *   5     the callback answered 0; the lines finished so far stay blurred
 *   -108  a working block was refused; see each blur for the grid's state
 *
 * The callback is called once before each line, H + W times in a complete
 * run, and answers non-zero to go on. Working memory comes from AllocBlock
 * at the start of a pass, never per line, and is released on every path.
 * Neither blur keeps any state between calls.
 */
#ifndef UMBRIX_BLUR_H
#define UMBRIX_BLUR_H

#include <stdint.h>

#include "fixed16.h"
#include "pixel_grid.h"

typedef int16_t (*BlurCallback)(void);

enum {
    blurDone = 0,
    blurStopped = 5,
    blurNoMemory = -108
};

/*
 * Direct convolution with n = min(r, W, H) taps per side (the centre one
 * included). Three blocks are requested before any sample is touched: the
 * kernel, the row work line and the column work line; when one is refused
 * the grid is unchanged. r must be at least 1.0.
 */
int16_t SmallBlur(PixelGrid *grid, Fixed16 r, BlurCallback callback);

/* Fills w[0..n-1] with the normalised weights of distances 0..n-1; answers
 * the number of taps, n. */
int16_t BuildTapKernel(Fixed16 *w, Fixed16 r, int16_t n);

/*
 * Transform-based convolution. Each pass requests its own blocks: when the
 * row pass is refused one the grid is unchanged, when the column pass is,
 * the grid is left blurred along its rows only. r must be at least 1.0.
 */
int16_t LargeBlur(PixelGrid *grid, Fixed16 r, BlurCallback callback);

/* Fills w[0..N-1] with the normalised circular kernel of N entries (N a
 * power of two, 4 to 16384): w[i] and w[N - i] weigh distance i. */
void BuildCircularKernel(Fixed16 *w, Fixed16 r, int32_t N);

#endif
