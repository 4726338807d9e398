/*
 * Logical palettes. The screen is true colour: a palette is kept,
 * selected and realised as published, but realising it changes no pixel
 * and no other palette; PALETTEINDEX colours and DIB_PAL_COLORS tables are
 * looked up in the DC's selected palette.
 */
#include <algorithm>
#include <climits>
#include <utility>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_platform.h"

using namespace platform::gdi;

extern "C" {

HPALETTE WINAPI CreatePalette(const LOGPALETTE FAR* logPalette)
{
    if (!logPalette || logPalette->palNumEntries == 0 || logPalette->palNumEntries > 1024)
        return 0;
    PaletteObject palette;
    palette.entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return AddObject(GdiObject{std::move(palette)});
}

HPALETTE WINAPI SelectPalette(HDC handle, HPALETTE palette, BOOL)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc || !Get<PaletteObject>(palette))
        return 0;
    return std::exchange(dc->state.palette, palette);
}

// Nothing in the hardware palette changes on a true-colour screen, so no
// entry is newly mapped.
UINT WINAPI RealizePalette(HDC handle)
{
    return Get<DCObject>(handle) ? 0 : 0xFFFF;
}

UINT WINAPI GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY FAR* entries)
{
    PaletteObject* palette = Get<PaletteObject>(handle);
    if (!palette)
        return 0;
    if (!entries)
        return static_cast<UINT>(palette->entries.size());
    UINT n = 0;
    for (; n < count && start + n < palette->entries.size(); ++n)
        entries[n] = palette->entries[start + n];
    return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY FAR* entries)
{
    PaletteObject* palette = Get<PaletteObject>(handle);
    if (!palette || !entries || platform::gdi::IsStockObject(handle))
        return 0;
    UINT n = 0;
    for (; n < count && start + n < palette->entries.size(); ++n)
        palette->entries[start + n] = entries[n];
    return n;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE handle, COLORREF color)
{
    PaletteObject* palette = Get<PaletteObject>(handle);
    if (!palette || palette->entries.empty())
        return 0;
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    long bestDistance = LONG_MAX;
    for (UINT i = 0; i < palette->entries.size(); ++i) {
        const PALETTEENTRY& e = palette->entries[i];
        long d = (e.peRed - r) * (e.peRed - r) + (e.peGreen - g) * (e.peGreen - g) + (e.peBlue - b) * (e.peBlue - b);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

COLORREF WINAPI GetNearestColor(HDC handle, COLORREF color)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0xFFFFFFFF;
    return ToColorRef(ResolveColor(*dc, color));
}

}  // extern "C"
