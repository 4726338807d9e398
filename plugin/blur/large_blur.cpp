/*
 * The large-radius blur: a separable Gaussian by way of the transform.
 *
 * Each line is widened into a circle of N samples, N a power of two above
 * L + 2n: the line itself, n mirrored samples after its end, n mirrored
 * samples before its start (stored at the end of the circle, so that index
 * N - 1 stands for position -1), and the line's first sample over the gap
 * between them. The circle is transformed, multiplied by the spectrum of the
 * circular kernel, and transformed back; the inverse leaves every value
 * times N/2, which the store shifts away before it clamps to 0..255. The
 * kernel covers the whole circle, so its normalisation sees every far weight
 * of 2; that is why a uniform level keeps slightly less of itself on long
 * circles than on short ones.
 *
 *   LargeBlur:  row pass --> column pass --> 0
 *                 |   |          |   |
 *              -108   5       -108   5
 *   (grid unchanged)          (rows blurred, columns not)
 *
 * Each pass: kernel block, line block [, carry block]; build and transform
 * the kernel; then per line the callback and the filter; release.
 *
 * Lines too long for one circle. The circle stops at 16384 samples: beyond
 * it the 32-bit bound of the transform no longer holds (2n values of up to
 * 65280 summed) and the counts that hold N overflow their 16 bits. Images
 * are up to 32767 wide, so a line with L + 2n >= 16384 is blurred in
 * overlapping segments, each one a circle of its own:
 *
 *   circle:  [ core: C samples written back | right margin M | left margin M ]
 *   line:      s ............ s + C - 1       s + C ...          s - M ... s - 1
 *
 * M = 2(n + 1) is at least 2r, past which every weight of the kernel is the
 * far weight of 2 and, normalised, 0; the margins hold the line's real
 * neighbouring samples, so each core is convolved with the whole kernel and
 * the segments meet without a seam. At the line's two ends the margins read
 * the same mirrored samples and first-sample gap as a short line's circle.
 *
 * The segment circle is the smallest power of two of at least 4M (256 for
 * setting 26, 1024 for 100), not the longest one: the transform's walked
 * twiddles drift more the longer the circle, and on circles of thousands
 * the result strays by several levels from the Gaussian (a ripple at the
 * half-sample rate, the level of a uniform area sinking), while on a few
 * hundred it is the Gaussian of the short lines to within a level. So a long
 * line is blurred like the short lines, uniform areas keeping their level
 * less two, rather than like the lines just under the limit.
 *
 * Segments are written back in place, left to right, so the original samples
 * that the next segment's left margin needs are kept first in a carry block
 * of M bytes, requested after the line block. n is limited to 2047 on such
 * lines, which keeps the circle within 16384 with a core of at least half of
 * it; the module's radii stay far below that.
 */
#include <stddef.h>

#include "blur.h"
#include "block_memory.h"
#include "fourier.h"
#include "grid_line.h"

#define LONGEST_CIRCLE 16384
#define LONG_LINE_REACH 2047 /* n at most, on lines past the longest circle */

/* How one pass cuts its lines into circles; set up by largePass. */
typedef struct Circle {
    int32_t L;       /* line length */
    int32_t n;       /* mirrored samples at each end */
    int32_t N;       /* circle length */
    int32_t e;       /* log2(N/2), the scale the inverse leaves */
    int32_t margin;  /* samples either side of a segment: n, or 2(n + 1) */
    int32_t core;    /* samples a segment writes back: L, or N - 2 margin */
    const Fixed16 *K; /* the kernel spectrum */
    Fixed16 *x;      /* the circle */
    uint8_t *carry;  /* original samples s - margin .. s - 1 (long lines) */
} Circle;

void BuildCircularKernel(Fixed16 *w, Fixed16 r, int32_t N)
{
    Fixed16 c = FixedRatio(131072, r); /* 2/r */
    Fixed16 t, weight, s, norm;
    int32_t i;

    w[0] = 65536;
    for (i = 1; i <= N / 2; i++) {
        t = FixedMul(c, i * 65536);
        /* Past 2d/r = 4 the exponential is at its floor of 2 anyway; saying
         * so spares the square, which would leave 32 bits on long circles. */
        weight = t > 262144 ? 2 : FixedExp(-FixedMul(t, t));
        w[i] = weight;
        w[N - i] = weight;
    }
    s = 0;
    for (i = 0; i < N; i++)
        s += w[i];
    norm = FixedRecip(s);
    for (i = 0; i < N; i++)
        w[i] = FixedMul(norm, w[i]);
}

/*
 * The sample at position q of the line as widened: the line itself, n
 * mirrored samples beyond each end, the line's first sample everywhere else.
 * Positions before s that the segment at s reads were overwritten by the
 * segment before; they come from the carry, and the first sample from first.
 */
static uint8_t widened(const Circle *c, const GridLine *line, int32_t q, int32_t s, uint8_t first)
{
    if (q < -c->n || q >= c->L + c->n)
        return first;
    if (q < 0)
        q = -q - 1; /* -1 reads 0, -2 reads 1 */
    else if (q >= c->L)
        q = 2 * c->L - 1 - q; /* L reads L - 1, L + 1 reads L - 2 */
    if (q < s)
        return c->carry[q - (s - c->margin)];
    return *cell(line, q);
}

/* Filters the segment of a line whose core starts at s (0 for a short line,
 * whose only segment is the whole line). */
static void filterSegment(Circle *c, const GridLine *line, int32_t s, uint8_t first)
{
    Fixed16 *x = c->x;
    const Fixed16 *K = c->K;
    int32_t N = c->N;
    int32_t i, j, q, next;
    Fixed16 re, im, v;

    for (i = 0; i < N; i++) {
        q = i < N - c->margin ? s + i : s + i - N;
        x[i] = widened(c, line, q, s, first) * 256;
    }

    RealFft(x, N / 2, 1);
    x[0] = FixedMul(x[0], K[0]); /* the two real terms, F(0) and F(N/2) */
    x[1] = FixedMul(x[1], K[1]);
    for (j = 1; j < N / 2; j++) {
        re = x[2 * j];
        im = x[2 * j + 1];
        x[2 * j] = FixedMul(re, K[2 * j]) - FixedMul(im, K[2 * j + 1]);
        x[2 * j + 1] = FixedMul(re, K[2 * j + 1]) + FixedMul(im, K[2 * j]);
    }
    RealFft(x, N / 2, -1);

    next = s + c->core;
    if (next < c->L) {
        for (i = 0; i < c->margin; i++)
            c->carry[i] = *cell(line, next - c->margin + i);
    }
    for (i = 0; i < c->core && s + i < c->L; i++) {
        v = x[i] >> c->e;
        if (v < 0)
            v = 0; /* undershoot beside a hard edge */
        if (v > 65280)
            v = 65280; /* rounding above full level */
        *cell(line, s + i) = (uint8_t)(v >> 8);
    }
}

/* One pass over every row (isColumn 0) or every column (1). */
static int16_t largePass(PixelGrid *grid, int16_t isColumn, Fixed16 r, int32_t n, BlurCallback callback)
{
    int32_t lines = isColumn ? grid->width : grid->height;
    Fixed16 *kernel;
    GridLine line;
    Circle c;
    int32_t s;
    uint8_t first;
    int16_t status;

    c.L = isColumn ? grid->height : grid->width;
    if (c.L + 2 * n < LONGEST_CIRCLE) {
        c.e = FloorLog2((int16_t)(c.L + 2 * n));
        c.N = 2 << c.e;
        c.margin = n;
        c.core = c.L;
    } else {
        if (n > LONG_LINE_REACH) {
            n = LONG_LINE_REACH;
            r = n * 65536;
        }
        c.margin = 2 * (n + 1);
        c.e = FloorLog2((int16_t)(4 * c.margin - 1));
        c.N = 2 << c.e; /* the power of two of at least 4 margins */
        c.core = c.N - 2 * c.margin;
    }
    c.n = n;

    status = blurNoMemory;
    c.x = NULL;
    c.carry = NULL;
    kernel = (Fixed16 *)AllocBlock(4 * c.N);
    if (kernel == NULL)
        goto release;
    c.x = (Fixed16 *)AllocBlock(4 * c.N);
    if (c.x == NULL)
        goto release;
    if (c.core < c.L) {
        c.carry = (uint8_t *)AllocBlock(c.margin);
        if (c.carry == NULL)
            goto release;
    }
    BuildCircularKernel(kernel, r, c.N);
    RealFft(kernel, c.N / 2, 1);
    c.K = kernel;

    status = blurStopped;
    line.rows = grid->rows;
    line.isColumn = isColumn;
    for (line.index = 0; line.index < lines; line.index++) {
        if (!callback())
            goto release;
        first = *cell(&line, 0);
        for (s = 0; s < c.L; s += c.core)
            filterSegment(&c, &line, s, first);
    }
    status = blurDone;

release:
    FreeBlock(c.carry);
    FreeBlock(c.x);
    FreeBlock(kernel);
    return status;
}

int16_t LargeBlur(PixelGrid *grid, Fixed16 r, BlurCallback callback)
{
    int32_t n = r >> 16;
    int16_t status;

    if (n > grid->width)
        n = grid->width;
    if (n > grid->height)
        n = grid->height;
    if ((r >> 16) > n)
        r = n * 65536;

    status = largePass(grid, 0, r, n, callback);
    if (status != blurDone)
        return status;
    return largePass(grid, 1, r, n, callback);
}
