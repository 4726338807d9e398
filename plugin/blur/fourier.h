/*
 * Fixed-point Fourier transforms for the large-radius blur.
 *
 * ComplexFft is a radix-2 decimation-in-time transform of interleaved
 * (re, im) points; RealFft transforms 2n real values through a complex
 * transform of n points and a split step, into a packed half-spectrum:
 *
 *   d[0] = F(0)   d[1] = F(n)   d[2k], d[2k+1] = re, im of F(k), k = 1..n-1
 *
 * Sign +1 is the forward transform, F(k) = Σ x(j) e^(+2πi jk/L); -1 the
 * inverse. Neither scales: forward then inverse RealFft gives the input
 * times n. Twiddle factors are not tabulated; each stage takes one sine pair
 * and walks the twiddle on by a recurrence, so the exact operations fix the
 * exact result. With samples of at most 65280 and 2n up to 16384 every
 * intermediate value stays within 32 bits.
 */
#ifndef UMBRIX_FOURIER_H
#define UMBRIX_FOURIER_H

#include <stdint.h>

#include "fixed16.h"

/* d holds nn points (2nn values); nn >= 1, a power of two; sign +1 or -1. */
void ComplexFft(Fixed16 *d, int32_t nn, int16_t sign);

/* d holds 2n real values (+1) or a packed half-spectrum (-1); n >= 2, a
 * power of two. */
void RealFft(Fixed16 *d, int32_t n, int16_t sign);

#endif
