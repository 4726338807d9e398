/*
 * The 16-bit dialog template, as a DIALOG resource holds it, read into a
 * plain record for the dialog manager.
 *
 * Layout (little-endian, strings zero-terminated):
 *   DWORD style; BYTE item count; WORD x, y, cx, cy;
 *   menu:  0 none | 0xFF then a WORD resource number | the menu's name;
 *   class: 0 the standard dialog class | the class name;
 *   caption;
 *   when style has DS_SETFONT (0x40): WORD point size, face name;
 *   then each item: WORD x, y, cx, cy, id; DWORD style;
 *     class: one byte 0x80 button, 0x81 edit, 0x82 static, 0x83 list box,
 *            0x84 scroll bar, 0x85 combo box | the class name;
 *     text:  0xFF then a WORD number (a resource number, e.g. an icon) |
 *            the text;
 *     BYTE count of extra bytes, then those bytes.
 *
 * The template comes from a module file and is not trusted: a count, string
 * or item reaching past the end, or a class byte 0x80-0xFF outside the
 * predefined set, refuses the whole template.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr uint32_t kDsSetFont = 0x40;

// The predefined control classes, as the class byte names them.
enum class DialogClass : uint8_t {
    None = 0,  // the item names its class by string
    Button = 0x80,
    Edit = 0x81,
    Static = 0x82,
    ListBox = 0x83,
    ScrollBar = 0x84,
    ComboBox = 0x85,
};

struct DialogItem {
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint32_t style = 0;
    DialogClass predefined = DialogClass::None;
    std::string className;  // also set for predefined classes ("Button", ...)
    bool textIsNumber = false;
    uint16_t textNumber = 0;
    std::string text;
    std::vector<uint8_t> extra;
};

struct DialogTemplate {
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    bool hasMenu = false;
    bool menuIsNumber = false;
    uint16_t menuNumber = 0;
    std::string menuName;
    std::string className;  // empty: the standard dialog class
    std::string caption;
    bool hasFont = false;
    uint16_t pointSize = 0;
    std::string faceName;
    std::vector<DialogItem> items;
};

// Reads a template; answers false, with *out unspecified, when it is
// malformed. Bytes after the last item are ignored.
bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out);

}  // namespace platform
