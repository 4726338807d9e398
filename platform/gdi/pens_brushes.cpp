/*
 * Making pens and brushes.
 */
#include "gdi/gdi_objects.h"

using namespace platform::gdi;

extern "C" {

HPEN WINAPI CreatePen(int style, int width, COLORREF color)
{
    // Styles outside PS_SOLID..PS_INSIDEFRAME are refused with 0, and a negative width is stored
    // as 0.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return 0;
    return AddObject(GdiObject{PenObject{style, width < 0 ? 0 : width, color}});
}

HPEN WINAPI CreatePenIndirect(const LOGPEN FAR* pen)
{
    // Only the x of lopnWidth is used as the width.
    return pen ? CreatePen(pen->lopnStyle, pen->lopnWidth.x, pen->lopnColor) : 0;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    return AddObject(GdiObject{BrushObject{BS_SOLID, color, 0, {}, false}});
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color)
{
    // Hatch numbers outside HS_HORIZONTAL..HS_DIAGCROSS are refused with 0.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return 0;
    return AddObject(GdiObject{BrushObject{BS_HATCHED, color, hatch, {}, false}});
}

// The brush takes the top-left 8 x 8 pixels of the bitmap (repeated when
// the bitmap is smaller); the bitmap may be deleted afterwards.
HBRUSH WINAPI CreatePatternBrush(HBITMAP handle)
{
    BitmapObject* bitmap = Get<BitmapObject>(handle);
    if (!bitmap || bitmap->width < 1 || bitmap->height < 1)
        return 0;
    // Copies 64 pixels and the bitmap's mono flag. Coordinates wrap modulo the bitmap size, so
    // with a 3 x 2 bitmap, pattern pixel (5, 4) takes source pixel (2, 0).
    BrushObject brush{BS_PATTERN, 0, 0, std::vector<Pixel>(64), bitmap->Mono()};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            brush.pattern[y * 8 + x] =
                bitmap->pixels[static_cast<size_t>(y % bitmap->height) * bitmap->width + x % bitmap->width];
    return AddObject(GdiObject{std::move(brush)});
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* brush)
{
    if (!brush)
        return 0;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return AddObject(GdiObject{BrushObject{BS_NULL, 0, 0, {}, false}});
    case BS_HATCHED: return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    // A pattern brush passes its bitmap handle in lbHatch.
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    default: return 0;
    }
}

}  // extern "C"
