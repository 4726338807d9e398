/*
 * The shadow settings as the host knows them: the filter's 10-byte
 * parameter block of five signed 16-bit values (x offset, y offset, blur,
 * opacity, colour choice), little-endian, and its text form
 * "X, Y, BLUR, OPACITY, COLOR".
 *
 * The host reads the text strictly, unlike the filter's own lenient reader:
 * a user who types settings on the command line is told what is wrong
 * instead of getting defaults and clamped values.
 */
#ifndef UMBRIX_APP_SHADOW_PARAMS_H
#define UMBRIX_APP_SHADOW_PARAMS_H

#include <array>
#include <cstdint>
#include <string>

namespace umbrix {

struct ShadowParams {
    int16_t xOffset = 10;
    int16_t yOffset = 10;
    int16_t blur = 3;
    int16_t opacity = 1;
    int16_t colorChoice = 2;
    bool operator==(const ShadowParams &) const = default;
};

// Exactly five comma-separated decimal integers, spaces allowed around each,
// within x and y -100..100, blur 0..100, opacity 1..100, colour 0..2
// (0 foreground, 1 background, 2 black).
bool parseShadowParams(const std::string &text, ShadowParams &out, std::string &error);

// "%d, %d, %d, %d, %d"
std::string formatShadowParams(const ShadowParams &params);

std::array<uint8_t, 10> parameterBytes(const ShadowParams &params);

}  // namespace umbrix

#endif
