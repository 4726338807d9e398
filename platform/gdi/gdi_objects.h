/*
 * The GDI object table: pens, brushes, fonts, bitmaps, palettes, icons and
 * device contexts, each named by a 16-bit handle from one table, so that no
 * two live objects of any kind share a handle.
 *
 * Every object remembers the task that made it, so that objects a task
 * forgets to delete can be counted (gdi_seam.h). Stock objects belong to no
 * task and are never deleted. Handles 1 to kReservedHandles - 1 are held by
 * placeholders and never issued: a window class may give a system colour
 * number plus one where a brush is expected, and such a number must not
 * name a real brush.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "kernel/handle_table.h"
#include "wingdi.h"

namespace platform::gdi {

// A pixel of the screen or of a bitmap: 0x00RRGGBB.
using Pixel = uint32_t;

inline Pixel ToPixel(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline COLORREF ToColorRef(Pixel p)
{
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;

// A rectangle in device pixels; right and bottom are outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    Rect Intersect(const Rect& o) const;
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct PenObject {
    int style = PS_SOLID;
    int width = 0;  // 0 and 1 both draw one pixel wide
    COLORREF color = 0;
};

struct BrushObject {
    int style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::vector<Pixel> pattern;  // BS_PATTERN: 8 x 8 pixels
    bool monoPattern = false;    // pattern from a monochrome bitmap: text/background colours apply
};

struct FontMetrics;  // font.h
struct FontObject {
    LOGFONT logFont{};
    std::shared_ptr<const FontMetrics> realized;  // made at first use
};

// Bitmaps are kept one Pixel per point whatever their format; a monochrome
// bitmap holds only kBlack and kWhite.
struct BitmapObject {
    int width = 0;
    int height = 0;
    int bitsPixel = 32;  // 1 or 32
    std::vector<Pixel> pixels;
    HDC selectedInto = 0;  // the memory DC that holds it, 0 when none
    bool Mono() const { return bitsPixel == 1; }
};

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
};

// An icon: its picture and its AND mask (true where the screen shows through,
// the picture then being XORed onto the screen).
struct IconObject {
    int width = 0;
    int height = 0;
    std::vector<Pixel> image;
    std::vector<uint8_t> mask;
};

// Everything SaveDC keeps and RestoreDC brings back.
struct DCState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory DCs only
    HPALETTE palette = 0;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    int curX = 0, curY = 0;  // logical
    int windowOrgX = 0, windowOrgY = 0;      // SetWindowOrg
    int viewportOrgX = 0, viewportOrgY = 0;  // SetViewportOrg
    bool clipped = false;     // the program restricted drawing further
    std::vector<Rect> clip;   // device coordinates, valid when clipped
};

struct DCObject {
    bool memory = false;     // draws into state.bitmap, else onto the screen
    int originX = 0;         // device position of the DC's corner
    int originY = 0;
    std::vector<Rect> visible;  // screen DCs: where drawing may reach, in screen pixels
    DCState state;
    std::vector<DCState> saved;

    // Device position of the logical point (0, 0): the DC's corner moved
    // by the viewport origin, less the window origin (MM_TEXT).
    int LogicalX() const { return originX + state.viewportOrgX - state.windowOrgX; }
    int LogicalY() const { return originY + state.viewportOrgY - state.windowOrgY; }
};

struct Reserved {};

struct GdiObject {
    std::variant<Reserved, PenObject, BrushObject, FontObject, BitmapObject, PaletteObject, IconObject,
                 DCObject>
        body;
    HTASK owner = 0;
    bool stock = false;
};

constexpr uint16_t kReservedHandles = 0x40;

// Bytes per row of a device-dependent bitmap: rows are word-aligned.
inline int BitmapRowBytes(int width, int bitsPixel) { return (width * bitsPixel + 15) / 16 * 2; }

// The table, created with its stock objects on first use.
HandleTable<GdiObject>& Objects();

// Adds an object owned by the current task; 0 when the table is full.
HANDLE AddObject(GdiObject object);

template <class T>
T* Get(HANDLE handle)
{
    GdiObject* object = Objects().Get(handle);
    return object ? std::get_if<T>(&object->body) : nullptr;
}

// The task that owns new objects.
HTASK CurrentOwner();

// The objects a new DC starts with.
DCState DefaultDCState();

// Stock bitmap selected into new memory DCs: one monochrome pixel.
HBITMAP DefaultBitmap();

// Resolves a colour for drawing on a DC: PALETTEINDEX through the DC's
// palette, monochrome targets to black or white.
Pixel ResolveColor(const DCObject& dc, COLORREF color);
bool TargetIsMono(const DCObject& dc);

// LoadIcon from a module's resources (resource_pictures.cpp).
HICON LoadIconResource(HINSTANCE instance, LPCSTR name);

}  // namespace platform::gdi
