/*
 * Pins the fixed-point library to exact raw results, since the blurs depend on every truncation.
 * It checks the tables against their literal values and the rounding direction of multiply and
 * divide, along with the clamped reciprocal, the sign rule of the remainder, and sine through the
 * rotation. It also covers the rotation's gain, the bounds and table path of the exponential, and
 * the edge cases of the integer log.
 */
#include "fixed16.h"

#include <gtest/gtest.h>

namespace {

TEST(Fixed16, Tables)
{
    const int32_t atanHead[10] = {210828714, 124459457, 65760959, 33381290, 16755422,
                                  8385879,   4193963,   2097109,  1048571,  524287};
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(AtanTable[k], atanHead[k]) << k;
    // From k = 10 on, atan(2^-k) rounds to 2^-k itself, so each entry is 2^(28-k).
    for (int k = 10; k <= 28; k++)
        EXPECT_EQ(AtanTable[k], 1 << (28 - k)) << k;
    EXPECT_EQ(AtanOfTwo, 297197971);

    const int32_t exps[20] = {65537, 65538, 65540, 65544, 65552, 65568, 65600,
                              65664, 65793, 66050, 66568, 67616, 69763, 74262,
                              84150, 108051, 178145, 484249, 3578144, 195360063};
    for (int k = 0; k < 20; k++)
        EXPECT_EQ(ExpTable[k], exps[k]) << k;
}

struct Case2 {
    Fixed16 a, b, want;
};

TEST(Fixed16, MulRoundsTowardMinusInfinity)
{
    // -1 * 1 shifted right 16 is -1, not 0, and 131072 * -7 = -917504 shifts to -14: the
    // arithmetic shift rounds down.
    const Case2 cases[] = {{-1, 1, -1}, {65536, 65536, 65536}, {131072, 12345, 24690},
                           {131072, -7, -14}, {-65536, 3, -3}, {98304, 98304, 147456}};
    for (const Case2 &c : cases)
        EXPECT_EQ(FixedMul(c.a, c.b), c.want) << c.a << " * " << c.b;
}

TEST(Fixed16, DivTruncatesTowardZeroAndRatioGoesThroughTheReciprocal)
{
    EXPECT_EQ(FixedDiv(FIXED_TWO_PI, 2 * 65536), 205887);
    // 2π / 2 is 205887.5 raw; truncation gives 205887 for both signs, not -205888.
    EXPECT_EQ(FixedDiv(FIXED_TWO_PI, -2 * 65536), -205887);
    EXPECT_EQ(FixedDiv(FIXED_PI, 8 * 65536), 25735);
    EXPECT_EQ(FixedRatio(131072, 27 * 65536), 4854); /* 2/27 */
    /* 5/3: the truncated reciprocal loses a low bit the division keeps */
    EXPECT_EQ(FixedDiv(65536 * 5, 3 * 65536), 109226);
    // The reciprocal of 3.0 is 65536 * 65536 / 196608 = 21845 truncated, and 5 * 21845 = 109225;
    // direct division gives 109226.67, which truncates to 109226.
    EXPECT_EQ(FixedRatio(65536 * 5, 3 * 65536), 109225);
}

TEST(Fixed16, Recip)
{
    // 3 and 4 are both raised to 4, giving 2^32 / 4 = 1073741824; 0 and -1 become -4. 300.0 gives
    // 2^32 / 19660800 = 218.
    const Case2 cases[] = {{19660800, 0, 218},       {65536, 0, 65536},        {131072, 0, 32768},
                           {3, 0, 1073741824},       {4, 0, 1073741824},       {5, 0, 858993459},
                           {0, 0, -1073741824},      {-1, 0, -1073741824},     {-65536, 0, -65536}};
    for (const Case2 &c : cases)
        EXPECT_EQ(FixedRecip(c.a), c.want) << c.a;
}

TEST(Fixed16, Mod)
{
    // -411775 % 411775 is 0, and a negative a then adds m, giving 411775 rather than 0; -5 gives
    // 411770.
    const Case2 cases[] = {{-411775, 411775, 411775}, {-5, 411775, 411770}, {411775, 411775, 0},
                           {411776, 411775, 1},       {7, 411775, 7}};
    for (const Case2 &c : cases)
        EXPECT_EQ(FixedMod(c.a, c.b), c.want) << c.a;
}

TEST(Fixed16, Sin)
{
    // Truncation leaves sin(π/2) at 65533, not 65536; π and 2π fold to a zero angle and give 0.
    const Case2 cases[] = {{32768, 0, 31418},   {65536, 0, 55144},   {-65536, 0, -55145},
                           {102943, 0, 65533},  {205887, 0, 0},      {308831, 0, -65534},
                           {411775, 0, 0},      {-411775, 0, 0},     {4096, 0, 4092}};
    for (const Case2 &c : cases)
        EXPECT_EQ(FixedSin(c.a), c.want) << c.a;
}

TEST(Fixed16, CordicRotateTakesEveryStepAndCarriesTheGain)
{
    /* 1.0 comes back as K = 3.682268 on 28 fraction bits; a zero angle is
     * still 30 steps of wobble around zero, not a no-op */
    int32_t x = 1 << 28, y = 0;
    CordicRotate(&x, &y, 0);
    // x is the gain times 2^28 and y a small remainder: even a zero angle takes all 30 steps.
    EXPECT_EQ(x, 988451264);
    EXPECT_EQ(y, 8);
    x = 1 << 28;
    y = 0;
    CordicRotate(&x, &y, FIXED_HALF_PI * 4096);
    EXPECT_EQ(x, 10672);
    EXPECT_EQ(y, 988451258);
}

TEST(Fixed16, Exp)
{
    // 1.5 sets bits 15 and 16 and multiplies their entries. 671744 still goes through the table
    // and gives 1853523908, while 671745 gets the ceiling. At or below -671744 the result is the
    // reciprocal of a value near the ceiling, 2, and INT32_MIN takes the first branch without
    // being negated.
    const Case2 cases[] = {{0, 0, 65536},           {1, 0, 65537},          {32768, 0, 108051},
                           {65536, 0, 178145},      {98304, 0, 293712},     {262144, 0, 3578144},
                           {671744, 0, 1853523908}, {671745, 0, 1853524667}, {-65536, 0, 24109},
                           {-262144, 0, 1200},      {-671744, 0, 2},        {-671745, 0, 2},
                           {INT32_MIN, 0, 2},       {INT32_MAX, 0, 1853524667}};
    for (const Case2 &c : cases)
        EXPECT_EQ(FixedExp(c.a), c.want) << c.a;
}

TEST(Fixed16, FloorLog2)
{
    // 32767 has its highest bit at 14; zero and negatives answer 0.
    const int16_t cases[][2] = {{0, 0}, {-5, 0}, {1, 0}, {2, 1}, {3, 1}, {255, 7}, {256, 8}, {32767, 14}};
    for (const auto &c : cases)
        EXPECT_EQ(FloorLog2(c[0]), c[1]) << c[0];
}

} // namespace
