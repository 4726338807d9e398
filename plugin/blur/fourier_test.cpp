#include "fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(Fourier, ForwardRealOfOneSampleFixesTheSignConvention)
{
    Fixed16 d[16] = {0};
    d[1] = 65536;
    RealFft(d, 8, 1);
    EXPECT_EQ(d[0], 65536);
    EXPECT_EQ(d[1], -65536);
    EXPECT_EQ(d[2], 60549); /* F(1) = (cos 2π/16, +sin 2π/16) */
    EXPECT_EQ(d[3], 25077);
}

/* With n = 2 there is no split step and the twiddles are exactly 1, so both
 * directions are plain sums: F(0) = a+b+c+d, F(2) = a-b+c-d, F(1) = (a-c, b-d). */
TEST(Fourier, RealOfTwoPointsIsExact)
{
    Fixed16 d[4] = {65536, 2 * 65536, 3 * 65536, 5 * 65536};
    RealFft(d, 2, 1);
    EXPECT_EQ(d[0], 11 * 65536);
    EXPECT_EQ(d[1], -3 * 65536);
    EXPECT_EQ(d[2], -2 * 65536);
    EXPECT_EQ(d[3], -3 * 65536);
    RealFft(d, 2, -1);
    EXPECT_EQ(d[0], 2 * 65536);
    EXPECT_EQ(d[1], 4 * 65536);
    EXPECT_EQ(d[2], 6 * 65536);
    EXPECT_EQ(d[3], 10 * 65536);
}

/* Against a slow transform in doubles: catches a wrong reordering, stage or
 * sign by far more than the fixed-point drift of a few hundred raw units
 * (out of millions) that the walked twiddles gather. */
TEST(Fourier, ComplexMatchesTheDefinition)
{
    for (int16_t sign : {1, -1}) {
        const int nn = 64;
        std::mt19937 random(20261216);
        Fixed16 d[2 * nn];
        double want[2 * nn];
        for (int i = 0; i < 2 * nn; i++)
            d[i] = (Fixed16)(random() % 65281);
        for (int k = 0; k < nn; k++) {
            double re = 0, im = 0;
            for (int j = 0; j < nn; j++) {
                double a = sign * 2 * M_PI * j * k / nn;
                re += d[2 * j] * cos(a) - d[2 * j + 1] * sin(a);
                im += d[2 * j] * sin(a) + d[2 * j + 1] * cos(a);
            }
            want[2 * k] = re;
            want[2 * k + 1] = im;
        }
        ComplexFft(d, nn, sign);
        for (int i = 0; i < 2 * nn; i++)
            EXPECT_NEAR(d[i], want[i], 1000.0) << "sign " << sign << " value " << i;
    }
}

TEST(Fourier, RealForwardThenInverseGivesTheInputTimesN)
{
    std::mt19937 random(7);
    Fixed16 in[16], d[16];
    for (int i = 0; i < 16; i++)
        in[i] = d[i] = (Fixed16)(random() % 256) * 256;
    RealFft(d, 8, 1);
    RealFft(d, 8, -1);
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(d[i] / 8.0, in[i], 12.0) << i;
}

} // namespace
