/*
 * Fixed-point transforms (see fourier.h).
 *
 * The twiddle recurrence: for a step angle θ, wpr = -2 sin²(θ/2) = cos θ - 1
 * and wpi = sin θ; one step is (wr, wi) += (wr wpr - wi wpi, wi wpr + wr wpi).
 * Working from cos θ - 1 instead of cos θ keeps the small step angles of the
 * late stages from drowning in the 16 fraction bits.
 */
#include "fourier.h"

typedef struct Twiddle {
    Fixed16 wr, wi;   /* the current factor */
    Fixed16 wpr, wpi; /* one step: cos θ - 1, sin θ */
} Twiddle;

static void startTwiddle(Twiddle *w, Fixed16 theta)
{
    Fixed16 s = FixedSin(FixedMul(32768, theta)); /* sin(θ/2) */

    w->wpr = FixedMul(FixedMul(-131072, s), s);
    w->wpi = FixedSin(theta);
    w->wr = 65536;
    w->wi = 0;
}

static void stepTwiddle(Twiddle *w)
{
    Fixed16 t = w->wr;

    w->wr = FixedMul(t, w->wpr) - FixedMul(w->wi, w->wpi) + w->wr;
    w->wi = FixedMul(w->wi, w->wpr) + FixedMul(t, w->wpi) + w->wi;
}

/* Puts every point at its bit-reversed index. */
static void reorder(Fixed16 *d, int32_t nn)
{
    int32_t m, j, bit;
    Fixed16 t;

    j = 0;
    for (m = 0; m < nn; m++) {
        if (j > m) {
            t = d[2 * m];
            d[2 * m] = d[2 * j];
            d[2 * j] = t;
            t = d[2 * m + 1];
            d[2 * m + 1] = d[2 * j + 1];
            d[2 * j + 1] = t;
        }
        /* j + 1 in bit-reversed order: carry from the top bit downward. */
        bit = nn >> 1;
        while (bit >= 1 && (j & bit)) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
}

void ComplexFft(Fixed16 *d, int32_t nn, int16_t sign)
{
    int32_t h, q, g, e;
    Fixed16 tr, ti;
    Twiddle w;

    reorder(d, nn);
    for (h = 1; h < nn; h *= 2) {
        startTwiddle(&w, FixedDiv(FIXED_TWO_PI, sign * 2 * h * 65536));
        for (q = 0; q < h; q++) {
            for (g = q; g < nn; g += 2 * h) {
                e = g + h;
                tr = FixedMul(w.wr, d[2 * e]) - FixedMul(w.wi, d[2 * e + 1]);
                ti = FixedMul(w.wr, d[2 * e + 1]) + FixedMul(w.wi, d[2 * e]);
                d[2 * e] = d[2 * g] - tr;
                d[2 * e + 1] = d[2 * g + 1] - ti;
                d[2 * g] = d[2 * g] + tr;
                d[2 * g + 1] = d[2 * g + 1] + ti;
            }
            stepTwiddle(&w);
        }
    }
}

void RealFft(Fixed16 *d, int32_t n, int16_t sign)
{
    Fixed16 theta = FixedDiv(FIXED_PI, n * 65536);
    Fixed16 c2, h1r, h1i, h2r, h2i, t;
    int32_t j, p;
    Twiddle w;

    if (sign == 1) {
        c2 = -32768; /* -0.5 */
        ComplexFft(d, n, 1);
    } else {
        c2 = 32768; /* 0.5 */
        theta = -theta;
    }
    startTwiddle(&w, theta);
    w.wr = 65536 + w.wpr; /* the split step starts one step in */
    w.wi = w.wpi;

    /* Untangle the spectra of the even and the odd values, pairing bin j with
     * its mirror n - j; the middle bin n/2 is its own mirror and stays. */
    for (j = 1; j < n / 2; j++) {
        p = n - j;
        h1r = FixedMul(32768, d[2 * j] + d[2 * p]);
        h1i = FixedMul(32768, d[2 * j + 1] - d[2 * p + 1]);
        h2r = FixedMul(-c2, d[2 * j + 1] + d[2 * p + 1]);
        h2i = FixedMul(c2, d[2 * j] - d[2 * p]);
        d[2 * j] = h1r + FixedMul(w.wr, h2r) - FixedMul(w.wi, h2i);
        d[2 * j + 1] = h1i + FixedMul(w.wr, h2i) + FixedMul(w.wi, h2r);
        d[2 * p] = h1r - FixedMul(w.wr, h2r) + FixedMul(w.wi, h2i);
        d[2 * p + 1] = -h1i + FixedMul(w.wr, h2i) + FixedMul(w.wi, h2r);
        stepTwiddle(&w);
    }

    t = d[0];
    if (sign == 1) {
        d[0] = t + d[1];
        d[1] = t - d[1];
    } else {
        d[0] = FixedMul(32768, t + d[1]);
        d[1] = FixedMul(32768, t - d[1]);
        ComplexFft(d, n, -1);
    }
}
