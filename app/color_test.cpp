/*
 * Table tests of the colour functions: each case gives its input and the expected answer, and
 * SCOPED_TRACE tags failures with the case text or mode name. Parsing is checked for both forms
 * and for refusals whose error carries a shared phrase. Luma is checked for its rounding at the
 * 500 boundary, and planeColor for sample colours in each of the four modes.
 */
#include "color.h"

#include <gtest/gtest.h>

namespace umbrix {
namespace {

TEST(Color, ParsesBothFormsAndRefusesTheRest)
{
    struct Case {
        const char *text;
        bool ok;
        Rgb color;
    } cases[] = {
        {"#000000", true, {0, 0, 0}},       {"#FFffFF", true, {255, 255, 255}},
        {"#1a2B3c", true, {0x1a, 0x2b, 0x3c}}, {"12,34,56", true, {12, 34, 56}},
        {" 0 , 255 ,7 ", true, {0, 255, 7}}, {"#12345", false, {}},
        {"#1234567", false, {}},            {"#12345g", false, {}},
        {"1,2", false, {}},                 {"1,2,3,4", false, {}},
        {"1,2,256", false, {}},             {"1,-2,3", false, {}},
        {"1,,3", false, {}},                {"red", false, {}},
        {"", false, {}},                    {"1,2,3x", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 9, 9, 9 makes any success that leaves a channel unwritten show up as a
        // mismatch.
        Rgb color{9, 9, 9};
        std::string error;
        EXPECT_EQ(parseColor(c.text, color, error), c.ok);
        if (c.ok)
            EXPECT_EQ(color, c.color);
        else
            EXPECT_NE(error.find("is not a colour"), std::string::npos) << error;
    }
}

TEST(Color, LumaRoundsTheWeightedSum)
{
    struct Case {
        Rgb color;
        int grey;
    } cases[] = {
        {{0, 0, 0}, 0},     {{255, 255, 255}, 255}, {{255, 0, 0}, 76},  // 76245 + 500 = 76745
        {{0, 255, 0}, 150},  // 149685 + 500
        {{0, 0, 255}, 29},   // 29070 + 500
        {{1, 1, 1}, 1},     {{0, 0, 5}, 1},          // 570 + 500 = 1070
        {{0, 0, 4}, 0},                              // 456 + 500 = 956
    };
    for (const Case &c : cases)
        EXPECT_EQ(luma(c.color), c.grey) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
}

TEST(Color, PlaneBytesPerMode)
{
    using Planes = std::array<uint8_t, 4>;
    struct Case {
        Rgb color;
        ImageMode mode;
        // For 128 grey in CMYK, k = 127 leaves no ink, so C, M and Y stay 255 and K is 128.
        Planes planes;
    } cases[] = {
        {{0, 0, 0}, ImageMode::Grey, {0, 0, 0, 0}},
        {{255, 0, 0}, ImageMode::Grey, {76, 0, 0, 0}},
        {{1, 2, 3}, ImageMode::RGB, {1, 2, 3, 0}},
        {{0, 0, 0}, ImageMode::CMYK, {255, 255, 255, 0}},      // black is K only
        {{255, 255, 255}, ImageMode::CMYK, {255, 255, 255, 255}},
        {{255, 0, 0}, ImageMode::CMYK, {255, 0, 0, 255}},      // red: M and Y ink
        {{128, 128, 128}, ImageMode::CMYK, {255, 255, 255, 128}},
        {{0, 0, 0}, ImageMode::Lab, {0, 128, 128, 0}},
        {{255, 255, 255}, ImageMode::Lab, {255, 128, 128, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(modeName(c.mode));
        EXPECT_EQ(planeColor(c.color, c.mode), c.planes);
    }
}

}  // namespace
}  // namespace umbrix
