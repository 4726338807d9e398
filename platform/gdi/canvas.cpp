/*
 * Canvas: the common first steps of every drawing primitive, and the raster
 * operations applied to single pixels.
 */
#include "gdi/canvas.h"

#include <algorithm>

#include "display/display.h"

namespace platform::gdi {

// The result can be inverted when the two rectangles don't meet, so callers test Empty.
Rect Rect::Intersect(const Rect& o) const
{
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
}

Surface SurfaceOf(const DCObject& dc)
{
    // A memory DC draws into its selected bitmap. Without one, the surface has no pixels, which
    // transfer rejects.
    if (dc.memory) {
        BitmapObject* bitmap = Get<BitmapObject>(dc.state.bitmap);
        if (!bitmap)
            return {};
        // A bitmap's rows are packed, so its stride equals its width.
        return {bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->width, bitmap->Mono()};
    }
    display::Framebuffer fb = display::Screen();
    return {fb.pixels, fb.width, fb.height, fb.stride, false};
}

Canvas::Canvas(HDC handle)
{
    dc = Get<DCObject>(handle);
    if (!dc)
        return;
    surface = SurfaceOf(*dc);
    screen_ = !dc->memory;
    originX = dc->LogicalX();
    originY = dc->LogicalY();
    // A memory DC may draw over the whole bitmap. A screen DC may draw only over its visible
    // rectangles cut to the screen. Each of these is then cut by every clip rectangle of the DC.
    Rect bounds{0, 0, surface.width, surface.height};
    std::vector<Rect> base;
    if (dc->memory)
        base.push_back(bounds);
    else
        for (const Rect& r : dc->visible)
            base.push_back(r.Intersect(bounds));
    if (!dc->state.clipped) {
        clip = std::move(base);
    } else {
        for (const Rect& b : base)
            for (const Rect& c : dc->state.clip)
                clip.push_back(b.Intersect(c));
    }
    // Dropping empty pieces lets the fill loops skip them without a check.
    std::erase_if(clip, [](const Rect& r) { return r.Empty(); });
}

Canvas::~Canvas()
{
    // Only screen canvases present, and only once, showing the bounding box of everything touched.
    if (screen_ && !damage_.Empty())
        display::Present({damage_.left, damage_.top, damage_.right, damage_.bottom});
}

void Canvas::Touch(const Rect& r)
{
    if (r.Empty())
        return;
    // The damage grows to the bounding box: touching {0,0,1,1} and then {3,2,4,3} presents
    // {0,0,4,3}.
    if (damage_.Empty())
        damage_ = r;
    else
        damage_ = {std::min(damage_.left, r.left), std::min(damage_.top, r.top),
                   std::max(damage_.right, r.right), std::max(damage_.bottom, r.bottom)};
}

bool Canvas::Visible(int x, int y) const
{
    for (const Rect& c : clip)
        if (c.Contains(x, y))
            return true;
    return false;
}

void Canvas::FillRop2(const Rect& device, Pixel color, int rop2)
{
    for (const Rect& c : clip) {
        Rect r = device.Intersect(c);
        if (r.Empty())
            continue;
        Touch(r);
        for (int y = r.top; y < r.bottom; ++y) {
            Pixel* row = &surface.At(0, y);
            // Copying the pen needs no read of the old pixel, so a plain fill is used.
            if (rop2 == R2_COPYPEN)
                std::fill(row + r.left, row + r.right, color);
            else
                for (int x = r.left; x < r.right; ++x)
                    row[x] = ApplyRop2(rop2, color, row[x]);
        }
    }
}

void Canvas::PlotRop2(int x, int y, Pixel color, int rop2)
{
    if (!Visible(x, y))
        return;
    Pixel& p = surface.At(x, y);
    p = ApplyRop2(rop2, color, p);
    Touch({x, y, x + 1, y + 1});
}

void Canvas::FillBrush(const Rect& device, const BrushObject& brush, DWORD rop)
{
    if (brush.style == BS_NULL)
        return;
    for (const Rect& c : clip) {
        Rect r = device.Intersect(c);
        if (r.Empty())
            continue;
        Touch(r);
        // Table 0xF0 answers the pattern alone, so a solid brush becomes a plain colour fill.
        if (brush.style == BS_SOLID && ((rop >> 16) & 0xFF) == 0xF0) {
            Pixel color = Color(brush.color);
            for (int y = r.top; y < r.bottom; ++y)
                std::fill(&surface.At(r.left, y), &surface.At(0, y) + r.right, color);
            continue;
        }
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                Pixel pattern;
                // A false answer leaves the pixel as it is, as in the gaps of a transparent hatch.
                if (!BrushPixel(*dc, brush, x, y, &pattern))
                    continue;
                Pixel& p = surface.At(x, y);
                // A brush fill has no source, so 0 stands in for it in the table lookup.
                p = ApplyRop3(rop, pattern, 0, p);
            }
    }
}

bool BrushPixel(const DCObject& dc, const BrushObject& brush, int x, int y, Pixel* out)
{
    switch (brush.style) {
    case BS_SOLID:
        *out = ResolveColor(dc, brush.color);
        return true;
    case BS_HATCHED: {
        // Hatches repeat in 8 x 8 cells of device coordinates. For example, (3, 4) lies on the
        // backward diagonal because 3 + 4 = 7.
        int hx = x & 7, hy = y & 7;
        bool horizontal = hy == 0, vertical = hx == 0;
        bool forward = hx == hy, backward = ((hx + hy) & 7) == 7;
        bool on = false;
        switch (brush.hatch) {
        case HS_HORIZONTAL: on = horizontal; break;
        case HS_VERTICAL: on = vertical; break;
        case HS_FDIAGONAL: on = forward; break;
        case HS_BDIAGONAL: on = backward; break;
        case HS_CROSS: on = horizontal || vertical; break;
        default: on = forward || backward; break;
        }
        if (on)
            *out = ResolveColor(dc, brush.color);
        else if (dc.state.bkMode == OPAQUE)
            *out = ResolveColor(dc, dc.state.bkColor);
        else
            return false;
        return true;
    }
    case BS_PATTERN: {
        // The 8 x 8 pattern is indexed by device position, so it stays aligned to the surface.
        Pixel p = brush.pattern[(y & 7) * 8 + (x & 7)];
        if (brush.monoPattern)
            p = ResolveColor(dc, p == kBlack ? dc.state.textColor : dc.state.bkColor);
        *out = p;
        return true;
    }
    default:
        return false;
    }
}

Pixel ApplyRop2(int rop2, Pixel pen, Pixel dst)
{
    switch (rop2) {
    case R2_COPYPEN: return pen;
    case R2_NOT: return ~dst & 0xFFFFFF;
    case R2_XORPEN: return pen ^ dst;
    case R2_NOP: return dst;
    default: break;
    }
    // The binary raster code minus 1 is a 4-bit table indexed by pen * 2 + dest. For example, code
    // 9 gives table 8, where only bit 3 (both 1) is set, so the result is pen & dst.
    unsigned table = static_cast<unsigned>(rop2 - 1) & 15;
    Pixel r = 0;
    for (int i = 0; i < 4; ++i)
        if (table >> i & 1)
            r |= ((i & 2) ? pen : ~pen) & ((i & 1) ? dst : ~dst);
    return r & 0xFFFFFF;
}

Pixel ApplyRop3(DWORD rop, Pixel p, Pixel s, Pixel d)
{
    // The ternary table sits in bits 16..23 and is indexed by p * 4 + s * 2 + d. For example, 0x88
    // sets bits 3 and 7, both with s and d set, which gives s & d.
    unsigned table = (rop >> 16) & 0xFF;
    switch (table) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x5A: return p ^ d;
    case 0x33: return ~s & 0xFFFFFF;
    default: break;
    }
    Pixel r = 0;
    for (int i = 0; i < 8; ++i)
        if (table >> i & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r & 0xFFFFFF;
}

DWORD Rop2AsRop3(int rop2)
{
    // The pen bit moves to the pattern position and each entry is repeated for both source values.
    // For example, code 13 has table 0xC, which becomes 0xF0.
    unsigned table2 = static_cast<unsigned>(rop2 - 1) & 15, table3 = 0;
    for (int i = 0; i < 8; ++i) {
        int pattern = (i >> 2) & 1, dest = i & 1;
        if (table2 >> ((pattern << 1) | dest) & 1)
            table3 |= 1u << i;
    }
    return table3 << 16;
}

bool RopUsesSource(DWORD rop)
{
    unsigned t = (rop >> 16) & 0xFF;
    // The source matters when the entries with s = 1 differ from those with s = 0. For 0xF0 both
    // give 0x30, so no source is used, while for 0xCC they give 0x33 and 0.
    return ((t >> 2) & 0x33) != (t & 0x33);
}

bool RopUsesPattern(DWORD rop)
{
    unsigned t = (rop >> 16) & 0xFF;
    // The same test for the pattern compares the upper nibble with the lower: 0xCC gives 0x0C on
    // both sides, so it uses no pattern.
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

}  // namespace platform::gdi
