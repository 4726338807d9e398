/*
 * Colour parsing and conversion to the planes of each image mode.
 */
#include "color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace umbrix {
namespace {

int hexDigit(char c)
{
    // Digits are checked first; letters are lowered so A-F and a-f both count, and any other
    // character answers -1.
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string trimmed(const std::string &text)
{
    // Only the space character is trimmed; a tab stays in and then fails the digit check.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A decimal 0..255 with nothing else in it but surrounding spaces.
bool parseChannel(const std::string &field, uint8_t &out)
{
    std::string digits = trimmed(field);
    // More than three characters is refused before summing, so a long run of digits cannot
    // overflow; this also refuses a padded form such as 0255.
    if (digits.empty() || digits.size() > 3)
        return false;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 255)
        return false;
    out = uint8_t(value);
    return true;
}

double linearFromSrgb(uint8_t value)
{
    double v = value / 255.0;
    // Standard sRGB decoding to linear light, the first step of the Lab conversion.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double labCurve(double t)
{
    // The CIE epsilon and kappa: above epsilon the cube root, below it the linear segment that
    // meets it.
    const double e = 216.0 / 24389.0;
    const double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

uint8_t clampedByte(double value)
{
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

bool parseColor(const std::string &text, Rgb &out, std::string &error)
{
    // The hex form needs exactly seven characters, '#' and six digits; the loop stops at the first
    // character that is not a hex digit.
    if (!text.empty() && text[0] == '#') {
        int digits[6];
        bool ok = text.size() == 7;
        for (size_t i = 0; ok && i < 6; ++i)
            ok = (digits[i] = hexDigit(text[i + 1])) >= 0;
        if (!ok) {
            error = "'" + text + "' is not a colour: #rrggbb takes six hex digits";
            return false;
        }
        out = Rgb{uint8_t(digits[0] * 16 + digits[1]), uint8_t(digits[2] * 16 + digits[3]),
                  uint8_t(digits[4] * 16 + digits[5])};
        return true;
    }
    size_t first = text.find(',');
    // Exactly two commas are required: a third is refused below, and one or none leaves `second`
    // at npos. "1,,3" finds both commas, but its empty middle field fails parseChannel.
    size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    Rgb color;
    if (second == std::string::npos || text.find(',', second + 1) != std::string::npos ||
        !parseChannel(text.substr(0, first), color.r) ||
        !parseChannel(text.substr(first + 1, second - first - 1), color.g) ||
        !parseChannel(text.substr(second + 1), color.b)) {
        error = "'" + text + "' is not a colour: give #rrggbb or R,G,B with each of R, G, B from 0 to 255";
        return false;
    }
    out = color;
    return true;
}

uint8_t luma(Rgb color)
{
    return uint8_t((299 * color.r + 587 * color.g + 114 * color.b + 500) / 1000);
}

std::array<uint8_t, 4> planeColor(Rgb color, ImageMode mode)
{
    switch (mode) {
    case ImageMode::Grey:
        return {luma(color), 0, 0, 0};
    case ImageMode::RGB:
        return {color.r, color.g, color.b, 0};
    case ImageMode::CMYK: {
        // K is what the brightest channel leaves out; pure black gives k = 255 and is answered
        // apart, since the ink formula divides by 255 - k.
        int k = 255 - std::max({color.r, color.g, color.b});
        if (k == 255)
            return {255, 255, 255, 0};
        // Ink of each colorant with black taken out, rounded; then inverted.
        auto ink = [k](int channel) { return ((255 - channel - k) * 255 + (255 - k) / 2) / (255 - k); };
        // Red 255,0,0 gives k = 0, ink 0 for R and 255 for G and B, so the planes are 255, 0, 0,
        // 255; grey 128 gives k = 127, no ink, and K plane 128.
        return {uint8_t(255 - ink(color.r)), uint8_t(255 - ink(color.g)), uint8_t(255 - ink(color.b)),
                uint8_t(255 - k)};
    }
    case ImageMode::Lab: {
        double r = linearFromSrgb(color.r), g = linearFromSrgb(color.g), b = linearFromSrgb(color.b);
        // sRGB to XYZ, each divided by the D65 white's own X, Y or Z.
        double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
        double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
        double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
        double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
        // L runs 0..100 and is stretched to 0..255: white gives x, y and z of about 1, so L = 100
        // and the byte is 255.
        double lightness = 116.0 * fy - 16.0;
        return {clampedByte(lightness * 255.0 / 100.0), clampedByte(500.0 * (fx - fy) + 128.0),
                clampedByte(200.0 * (fy - fz) + 128.0), 0};
    }
    }
    // Reached only for a mode value outside the listed ones.
    return {0, 0, 0, 0};
}

}  // namespace umbrix
