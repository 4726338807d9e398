/*
 * A device context made ready for drawing: the pixels it draws on, its
 * clip as rectangles in device pixels (already inside the pixels), and its
 * origin. Every primitive translates its logical coordinates by the origin,
 * intersects with each clip rectangle, returns when nothing is left, and
 * then runs its scanline loop.
 *
 * Drawing on the screen tells the display back-end what changed when the
 * canvas goes out of scope.
 */
#pragma once

#include "gdi/gdi_objects.h"

namespace platform::gdi {

struct Surface {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
    bool mono = false;

    Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * stride + x]; }
};

class Canvas {
public:
    // Opens the DC behind `handle`; Ok() is false when it is no DC.
    explicit Canvas(HDC handle);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ok() const { return dc != nullptr; }

    DCObject* dc = nullptr;
    Surface surface;
    std::vector<Rect> clip;  // device pixels
    int originX = 0, originY = 0;  // device position of the logical point (0, 0)

    // Logical to device.
    int X(int x) const { return x + originX; }
    int Y(int y) const { return y + originY; }

    Pixel Color(COLORREF c) const { return ResolveColor(*dc, c); }

    // Fills with one colour through a binary raster operation.
    void FillRop2(const Rect& device, Pixel color, int rop2);
    void PlotRop2(int x, int y, Pixel color, int rop2);
    // Fills with a brush through a ternary raster operation (destination
    // and pattern only).
    void FillBrush(const Rect& device, const BrushObject& brush, DWORD rop);
    bool Visible(int x, int y) const;
    void Touch(const Rect& device);

private:
    Rect damage_;
    bool screen_ = false;
};

Pixel ApplyRop2(int rop2, Pixel pen, Pixel dst);
// The ternary raster operation's truth table in bits 16-23 of `rop`:
// pattern has weight 4, source 2, destination 1.
Pixel ApplyRop3(DWORD rop, Pixel pattern, Pixel source, Pixel dest);
bool RopUsesSource(DWORD rop);
// The ternary operation that applies a binary one to pattern and destination.
DWORD Rop2AsRop3(int rop2);
bool RopUsesPattern(DWORD rop);

// The colour of a brush at a device pixel; false where a hatch leaves the
// pixel alone (transparent background mode).
bool BrushPixel(const DCObject& dc, const BrushObject& brush, int x, int y, Pixel* out);

// The surface a DC draws on: the screen or its selected bitmap.
Surface SurfaceOf(const DCObject& dc);

}  // namespace platform::gdi
