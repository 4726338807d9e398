/*
 * Test helpers: a tiny screen drawn as text, one character per pixel.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "display/display.h"
#include "gdi/gdi_platform.h"

namespace gditest {

// Recreates the screen at the given size, black, and answers a DC on all of it.
inline HDC FreshScreen(int width, int height)
{
    platform::display::ConfigureScreen(width, height);
    return platform::CreateScreenDC(POINT{0, 0}, RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
}

// The screen as rows of characters: '.' black, '#' white, 'r' red, 'g' green,
// 'b' blue, 'l' light grey, 'd' grey 128, '?' anything else.
inline std::vector<std::string> ScreenText()
{
    static const std::map<uint32_t, char> names = {
        {0x000000, '.'}, {0xFFFFFF, '#'}, {0xFF0000, 'r'}, {0x00FF00, 'g'},
        {0x0000FF, 'b'}, {0xC0C0C0, 'l'}, {0x808080, 'd'},
    };
    platform::display::Framebuffer fb = platform::display::Screen();
    std::vector<std::string> rows;
    for (int y = 0; y < fb.height; ++y) {
        std::string row;
        for (int x = 0; x < fb.width; ++x) {
            auto it = names.find(fb.pixels[y * fb.stride + x]);
            row += it == names.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace gditest
