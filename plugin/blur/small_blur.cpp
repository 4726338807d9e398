/*
 * The small-radius blur: a separable Gaussian by direct convolution.
 *
 * The kernel keeps one weight per distance, w[0] for the centre and w[d] for
 * both samples at distance d; it stops at d = n - 1, where 2d/r nears 2 and
 * the weight e^-4 is still about 2% of the centre's, and is normalised so
 * that the 2n - 1 taps sum to just under 1.0. A sample times a weight is at
 * most 255 * 65536, so the sums never leave 32 bits and the results, shifted
 * back by 16, never exceed 255.
 *
 * Lines are mirrored at both ends with the edge sample repeated (position -1
 * reads 0, L reads L - 1). Because n <= L, a mirrored tap always lands
 * inside the line. Each line is computed whole into a work line first and
 * only then written back, so it is filtered from its own unaltered samples.
 *
 *   SmallBlur:  blocks --> row pass --> column pass --> release
 *                  |           |             |
 *                  -108        5             5      (blocks released)
 */
#include <stddef.h>

#include "blur.h"
#include "block_memory.h"
#include "grid_line.h"


int16_t BuildTapKernel(Fixed16 *w, Fixed16 r, int16_t n)
{
    Fixed16 c = FixedMul(131072, FixedRecip(r)); /* 2/r */
    Fixed16 s = 0;
    Fixed16 t, norm;
    int32_t d;

    w[0] = 65536;
    for (d = 1; d < n; d++) {
        t = FixedMul(c, d * 65536);
        w[d] = FixedExp(-FixedMul(t, t));
        s += w[d];
    }
    norm = FixedRecip(FixedMul(131072, s) + w[0]); /* 1 / (2s + 1.0) */
    for (d = 0; d < n; d++)
        w[d] = FixedMul(norm, w[d]);
    return n;
}

/* Convolves one line of length L with the n-weight kernel through the work
 * line, then writes it back. Each side takes the taps inside the line first
 * and then walks back from the edge for the mirrored ones, so no tap is
 * tested; since n <= L the walk never leaves the line. */
static void filterTaps(const GridLine *line, int32_t L, const Fixed16 *w, int32_t n, int32_t *work)
{
    int32_t x, d, i, inside, acc;

    for (x = 0; x < L; x++) {
        acc = *cell(line, x) * w[0];
        inside = L - 1 - x < n - 1 ? L - 1 - x : n - 1;
        for (d = 1; d <= inside; d++)
            acc += *cell(line, x + d) * w[d];
        for (i = L - 1; d < n; d++, i--)
            acc += *cell(line, i) * w[d]; /* L reads L - 1, L + 1 reads L - 2 */
        inside = x < n - 1 ? x : n - 1;
        for (d = 1; d <= inside; d++)
            acc += *cell(line, x - d) * w[d];
        for (i = 0; d < n; d++, i++)
            acc += *cell(line, i) * w[d]; /* -1 reads 0, -2 reads 1 */
        work[x] = acc >> 16;
    }
    for (x = 0; x < L; x++)
        *cell(line, x) = (uint8_t)work[x];
}

int16_t SmallBlur(PixelGrid *grid, Fixed16 r, BlurCallback callback)
{
    int32_t W = grid->width;
    int32_t H = grid->height;
    int32_t n = r >> 16;
    Fixed16 *kernel;
    int32_t *rowWork, *columnWork;
    GridLine line;
    int16_t status;

    if (n > W)
        n = W;
    if (n > H)
        n = H;
    if ((r >> 16) > n)
        r = n * 65536; /* the kernel must not outreach the shorter side */

    status = blurNoMemory;
    rowWork = columnWork = NULL;
    kernel = (Fixed16 *)AllocBlock(4 * n);
    if (kernel == NULL)
        goto release;
    rowWork = (int32_t *)AllocBlock(4 * W);
    if (rowWork == NULL)
        goto release;
    columnWork = (int32_t *)AllocBlock(4 * H);
    if (columnWork == NULL)
        goto release;
    BuildTapKernel(kernel, r, (int16_t)n);

    status = blurStopped;
    line.rows = grid->rows;
    line.isColumn = 0;
    for (line.index = 0; line.index < H; line.index++) {
        if (!callback())
            goto release;
        filterTaps(&line, W, kernel, n, rowWork);
    }
    line.isColumn = 1;
    for (line.index = 0; line.index < W; line.index++) {
        if (!callback())
            goto release;
        filterTaps(&line, H, kernel, n, columnWork);
    }
    status = blurDone;

release:
    FreeBlock(columnWork);
    FreeBlock(rowWork);
    FreeBlock(kernel);
    return status;
}
