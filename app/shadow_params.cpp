/*
 * The shadow settings' text form and parameter block.
 */
#include "shadow_params.h"

#include <cctype>

namespace umbrix {
namespace {

// One entry per setting, giving its name for messages, its allowed range and the member it fills;
// kFields lists them in text order, which parameterBytes also uses as the byte order.
struct Field {
    const char *name;
    int low;
    int high;
    int16_t ShadowParams::*member;
};

const Field kFields[] = {
    {"X offset", -100, 100, &ShadowParams::xOffset}, {"Y offset", -100, 100, &ShadowParams::yOffset},
    {"blur", 0, 100, &ShadowParams::blur},           {"opacity", 1, 100, &ShadowParams::opacity},
    {"colour", 0, 2, &ShadowParams::colorChoice},
};

// Reads an optionally signed decimal with spaces around it; at most six
// digits are taken in, enough to tell any out-of-range value.
bool parseInteger(const std::string &field, int &out)
{
    size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    size_t digits = 0;
    long value = 0;
    // From the seventh digit on the value is pinned at 1000000, outside every field's range, so
    // long digit runs cannot overflow `long`.
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i, ++digits)
        if (digits < 6)
            value = value * 10 + (field[i] - '0');
        else
            value = 1000000;
    while (i < field.size() && field[i] == ' ')
        ++i;
    // Rejects an empty field or a lone sign, and anything but spaces after the digits, such as
    // "12a" or "1 2".
    if (digits == 0 || i != field.size())
        return false;
    out = int(negative ? -value : value);
    return true;
}

}  // namespace

bool parseShadowParams(const std::string &text, ShadowParams &out, std::string &error)
{
    ShadowParams params;
    size_t start = 0;
    // Each pass takes the text up to the next comma; the first four fields need a comma after them
    // and the fifth must not have one, so "1,2,3,4" and "1,2,3,4,5,6" both fail.
    for (size_t n = 0; n < 5; ++n) {
        size_t comma = text.find(',', start);
        bool last = n == 4;
        if (last != (comma == std::string::npos)) {
            error = "the settings '" + text + "' must be five numbers: X, Y, BLUR, OPACITY, COLOR";
            return false;
        }
        std::string field = text.substr(start, last ? std::string::npos : comma - start);
        const Field &f = kFields[n];
        int value = 0;
        if (!parseInteger(field, value)) {
            error = std::string("the ") + f.name + " in the settings '" + text + "' is not a whole number";
            return false;
        }
        if (value < f.low || value > f.high) {
            error = std::string("the ") + f.name + " " + std::to_string(value) + " is out of range (" +
                    std::to_string(f.low) + " to " + std::to_string(f.high) + ")";
            return false;
        }
        params.*f.member = int16_t(value);
        start = comma + 1;
    }
    // `out` is assigned only after all five fields pass, so a failed parse leaves it untouched.
    out = params;
    return true;
}

std::string formatShadowParams(const ShadowParams &p)
{
    return std::to_string(p.xOffset) + ", " + std::to_string(p.yOffset) + ", " + std::to_string(p.blur) + ", " +
           std::to_string(p.opacity) + ", " + std::to_string(p.colorChoice);
}

std::array<uint8_t, 10> parameterBytes(const ShadowParams &params)
{
    std::array<uint8_t, 10> bytes{};
    for (size_t n = 0; n < 5; ++n) {
        // The cast keeps the two's-complement bits, so -3 becomes 0xFFFD and is stored as FD then
        // FF, low byte first.
        uint16_t value = uint16_t(params.*kFields[n].member);
        bytes[n * 2] = uint8_t(value & 0xFF);
        bytes[n * 2 + 1] = uint8_t(value >> 8);
    }
    return bytes;
}

}  // namespace umbrix
