/*
 * Fixed-point operations (see fixed16.h). All shifts of signed values are
 * arithmetic; every product goes through 64 bits before it is cut back.
 */
#include "fixed16.h"

const int32_t AtanOfTwo = 297197971; /* atan(2) * 2^28 */

const int32_t AtanTable[29] = {
    210828714, 124459457, 65760959, 33381290, 16755422, 8385879, 4193963, 2097109,
    1048571, 524287, 262144, 131072, 65536, 32768, 16384, 8192,
    4096, 2048, 1024, 512, 256, 128, 64, 32,
    16, 8, 4, 2, 1,
};

const int32_t ExpTable[20] = {
    65537, 65538, 65540, 65544, 65552, 65568, 65600, 65664, 65793, 66050,
    66568, 67616, 69763, 74262, 84150, 108051, 178145 /* e^1 */, 484249, 3578144,
    195360063 /* e^8 */,
};

/* e^10.25 or so: what FixedExp answers for anything larger. */
static const Fixed16 expCeiling = 1853524667;

/* 65536 / K truncated, where K is the gain of CordicRotate. */
static const Fixed16 cordicInverseGain = 17797;

Fixed16 FixedMul(Fixed16 a, Fixed16 b)
{
    return (Fixed16)(((int64_t)a * (int64_t)b) >> 16);
}

Fixed16 FixedDiv(Fixed16 a, Fixed16 b)
{
    return (Fixed16)(((int64_t)a * 65536) / (int64_t)b);
}

Fixed16 FixedRecip(Fixed16 x)
{
    if (x >= -4 && x <= 4)
        x = x > 0 ? 4 : -4;
    return FixedDiv(65536, x);
}

Fixed16 FixedRatio(Fixed16 a, Fixed16 b)
{
    return FixedMul(a, FixedRecip(b));
}

Fixed16 FixedMod(Fixed16 a, Fixed16 m)
{
    Fixed16 r = a % m;

    if (a < 0)
        r += m;
    return r;
}

void CordicRotate(int32_t *x, int32_t *y, int32_t z)
{
    int32_t vx = *x;
    int32_t vy = *y;
    int32_t t;
    int i;

    /* The table alone reaches only about ±1.74 rad; a first turn by atan(2)
     * (a rotation by the vector (1, 2)) widens that past π/2. */
    t = vx;
    if (z < 0) {
        vx = t + 2 * vy;
        vy = vy - 2 * t;
        z += AtanOfTwo;
    } else {
        vx = t - 2 * vy;
        vy = vy + 2 * t;
        z -= AtanOfTwo;
    }
    for (i = 0; i <= 28; i++) {
        t = vx;
        if (z < 0) {
            vx = t + (vy >> i);
            vy = vy - (t >> i);
            z += AtanTable[i];
        } else {
            vx = t - (vy >> i);
            vy = vy + (t >> i);
            z -= AtanTable[i];
        }
    }
    *x = vx;
    *y = vy;
}

Fixed16 FixedSin(Fixed16 a)
{
    Fixed16 x = FixedMod(a, FIXED_TWO_PI);
    int32_t vx = 1 << 28;
    int32_t vy = 0;

    if (x > FIXED_PI)
        x -= FIXED_TWO_PI;
    /* Fold into [-π/2, π/2], where the rotation reaches; sin(π - x) = sin x. */
    if (x > FIXED_HALF_PI)
        x = FIXED_PI - x;
    if (x < -FIXED_HALF_PI)
        x = -FIXED_PI - x;
    CordicRotate(&vx, &vy, x * 4096); /* 16 to 28 fraction bits */
    return FixedMul(cordicInverseGain, vy >> 12);
}

Fixed16 FixedExp(Fixed16 x)
{
    Fixed16 r = 65536;
    int k;

    /* Below -10.25 the answer is the reciprocal of the ceiling, 2; saying so
     * first keeps the most negative value from negating into itself. */
    if (x < -671744)
        return FixedRecip(expCeiling);
    if (x < 0)
        return FixedRecip(FixedExp(-x));
    if (x > 671744) /* 10.25 */
        return expCeiling;
    for (k = 0; k < 20; k++) {
        if (x & ((Fixed16)1 << k))
            r = FixedMul(r, ExpTable[k]);
    }
    return r;
}

int16_t FloorLog2(int16_t v)
{
    int16_t bit = 0;

    if (v <= 0)
        return 0;
    while (v > 1) {
        v >>= 1;
        bit++;
    }
    return bit;
}
