/*
 * Fixed-point arithmetic of the blur engine.
 *
 * Every real quantity of the blurs and their transform (kernel weights,
 * angles, transform coefficients, samples scaled to 1.0) is a Fixed16: a
 * signed 32-bit number with 16 fraction bits, 1.0 = 65536. The blurs are
 * defined by these operations, truncations included, so each one keeps its
 * exact shifts, rounding direction, loop counts and table values; changing
 * any of them changes the pixels.
 *
 * Sums and differences of raw values are 32-bit and wrap; nothing saturates.
 * The library is compiled with wrapping signed arithmetic so that this holds
 * in the language as well as on the machine.
 */
#ifndef UMBRIX_FIXED16_H
#define UMBRIX_FIXED16_H

#include <stdint.h>

typedef int32_t Fixed16;

/* Angles, true value times 65536, truncated or rounded as the tables had them. */
#define FIXED_TWO_PI 411775  /* 2π */
#define FIXED_PI 205887      /* π */
#define FIXED_HALF_PI 102943 /* π/2 */

/* atan(2) and atan(2^-k), k = 0..28, with 28 fraction bits, rounded. */
extern const int32_t AtanOfTwo;
extern const int32_t AtanTable[29];

/* e^(2^(k-16)) times 65536, rounded: the exponential of bit k of a Fixed16. */
extern const int32_t ExpTable[20];

/* (a * b) >> 16 on 64 bits, rounding toward minus infinity, low 32 bits kept. */
Fixed16 FixedMul(Fixed16 a, Fixed16 b);

/* (a * 65536) / b truncated toward zero. b must not be 0 and the quotient
 * must fit 32 bits; every caller guarantees both. */
Fixed16 FixedDiv(Fixed16 a, Fixed16 b);

/* 1 / x with divisors within ±4 raw units replaced by ±4 (0 counts as
 * negative), so the answer is bounded by ±16384.0 and never traps. */
Fixed16 FixedRecip(Fixed16 x);

/* a / b through the truncated reciprocal: FixedMul(a, FixedRecip(b)). Its
 * low bits differ from FixedDiv's; the blurs are defined with this one. */
Fixed16 FixedRatio(Fixed16 a, Fixed16 b);

/* Remainder of a by m (m > 0): in [0, m) for a >= 0, in (0, m] for a < 0. */
Fixed16 FixedMod(Fixed16 a, Fixed16 m);

/* Rotates (x, y), 28 fraction bits, by the angle z (28 fraction bits) in 30
 * CORDIC steps; the result carries the gain of about 3.682268. |z| may reach
 * about 2.85 rad. */
void CordicRotate(int32_t *x, int32_t *y, int32_t z);

/* Sine of an angle in radians, any angle. */
Fixed16 FixedSin(Fixed16 a);

/* e^x; 1853524667 above 10.25, and 2 (never 0) below -10.25. */
Fixed16 FixedExp(Fixed16 x);

/* Index of the highest set bit of v; 0 for v <= 0. */
int16_t FloorLog2(int16_t v);

#endif
