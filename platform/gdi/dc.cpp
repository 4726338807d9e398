/*
 * Device contexts: screen DCs (made by USER for windows, or by CreateDC for
 * the whole display), memory DCs (CreateCompatibleDC, drawing into the
 * bitmap selected into them), their attributes, SaveDC/RestoreDC and the
 * program's own clipping.
 *
 * A DC's clip is kept in device pixels as a list of disjoint rectangles.
 * The area a DC may reach is its visible area (screen DCs, set by USER) or
 * its bitmap (memory DCs), further cut by IntersectClipRect and
 * ExcludeClipRect.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <strings.h>
#include <utility>

#include "display/display.h"
#include "gdi/canvas.h"
#include "gdi/gdi_objects.h"
#include "gdi/gdi_platform.h"

namespace platform::gdi {
namespace {

// Copies the four edges unchanged, turning the caller's RECTs into the clip type.
Rect toRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// CreateScreenDC and CreateDC build their DCs here: each visible rectangle is copied as given, the
// attributes start from DefaultDCState, and the caller gets the handle AddObject returns.
HDC addScreenDC(POINT origin, const std::vector<RECT>& visible)
{
    DCObject dc;
    dc.originX = origin.x;
    dc.originY = origin.y;
    for (const RECT& r : visible)
        dc.visible.push_back(toRect(r));
    dc.state = DefaultDCState();
    return AddObject(GdiObject{std::move(dc)});
}

// The pieces of `from` outside `hole`.
void subtract(const Rect& from, const Rect& hole, std::vector<Rect>& out)
{
    // Cuts by the overlap h rather than by hole, so a hole reaching past from cannot make pieces
    // outside it. With no overlap, from is kept whole. Example: from {0,0,10,10} minus {3,4,6,8}
    // gives top {0,0,10,4}, bottom {0,8,10,10}, left {0,4,3,8} and right {6,4,10,8}.
    Rect h = from.Intersect(hole);
    if (h.Empty()) {
        out.push_back(from);
        return;
    }
    // The top and bottom strips span the full width, and the side strips cover only the overlap's
    // rows. The four pieces therefore never overlap, and the clip list stays disjoint.
    Rect pieces[4] = {
        {from.left, from.top, from.right, h.top},
        {from.left, h.bottom, from.right, from.bottom},
        {from.left, h.top, h.left, h.bottom},
        {h.right, h.top, from.right, h.bottom},
    };
    // Strips of zero width or height are dropped, as when the hole touches an edge of from. A hole
    // that covers from entirely leaves nothing.
    for (const Rect& p : pieces)
        if (!p.Empty())
            out.push_back(p);
}

// This is the unbounded starting clip for ExcludeClipRect. Using a quarter of each int limit
// leaves room to shift it by an origin, or to take its width, without overflowing int.
constexpr Rect kEverywhere{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// Classifies the clip a drawing would really use, as Canvas computes it, not the stored list
// alone. It counts rectangles: none is NULLREGION, one is SIMPLEREGION, and two or more are
// COMPLEXREGION even when they tile a rectangle. A handle that is no DC gives ERROR.
int regionKind(HDC handle)
{
    Canvas canvas(handle);
    if (!canvas.Ok())
        return ERROR;
    if (canvas.clip.empty())
        return NULLREGION;
    return canvas.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Clears the claim only when it names this DC, so a bitmap that another DC now holds keeps that
// owner.
void releaseBitmap(DCObject& dc, HDC handle)
{
    if (BitmapObject* bitmap = Get<BitmapObject>(dc.state.bitmap); bitmap && bitmap->selectedInto == handle)
        bitmap->selectedInto = 0;
}

}  // namespace
}  // namespace platform::gdi

namespace platform {

using namespace gdi;

HDC CreateScreenDC(POINT origin, RECT visible) { return addScreenDC(origin, {visible}); }

HDC CreateScreenDC(POINT origin, const std::vector<RECT>& visible) { return addScreenDC(origin, visible); }

// Memory DCs and handles that are not DCs are refused. The origin and visible list are replaced
// wholesale, while the attributes and the program's clip in state stay as they were.
bool SetScreenDCGeometry(HDC handle, POINT origin, const std::vector<RECT>& visible)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc || dc->memory)
        return false;
    dc->originX = origin.x;
    dc->originY = origin.y;
    dc->visible.clear();
    for (const RECT& r : visible)
        dc->visible.push_back(toRect(r));
    return true;
}

}  // namespace platform

using namespace platform;
using namespace platform::gdi;

extern "C" {

// Only the display driver name is accepted, compared without regard to case, and the other
// arguments are ignored. The DC covers the whole framebuffer from device origin (0, 0).
HDC WINAPI CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void FAR*)
{
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return 0;
    display::Framebuffer fb = display::Screen();
    return addScreenDC({0, 0}, {RECT{0, 0, static_cast<int16_t>(fb.width), static_cast<int16_t>(fb.height)}});
}

// The argument is ignored. DefaultBitmap starts selected without being marked as held by this DC,
// matching RestoreDC, which never marks stock bitmaps.
HDC WINAPI CreateCompatibleDC(HDC)
{
    DCObject dc;
    dc.memory = true;
    dc.state = DefaultDCState();
    dc.state.bitmap = DefaultBitmap();
    return AddObject(GdiObject{std::move(dc)});
}

BOOL WINAPI DeleteDC(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return FALSE;
    // The bitmap's claim is dropped while the handle still resolves to this DC.
    releaseBitmap(*dc, handle);
    Objects().Remove(handle);
    return TRUE;
}

// Pushes a copy of the whole state, clip included. It returns the new depth, which is the positive
// number RestoreDC takes: the first save returns 1.
int WINAPI SaveDC(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC handle, int savedDC)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Example with three saves: savedDC 2 gives index 1, -1 gives 2, and -3 gives 0. The values 0,
    // 4 and -4 fall outside the range and fail.
    int index = savedDC < 0 ? depth + savedDC : savedDC - 1;  // -1 is the latest
    if (index < 0 || index >= depth)
        return FALSE;
    DCState state = dc->saved[index];
    // Drops the chosen save and every later one, so the same number cannot be restored twice.
    dc->saved.resize(index);
    // Objects deleted since the save are replaced by the defaults.
    DCState defaults = DefaultDCState();
    if (!Get<PenObject>(state.pen)) state.pen = defaults.pen;
    if (!Get<BrushObject>(state.brush)) state.brush = defaults.brush;
    if (!Get<FontObject>(state.font)) state.font = defaults.font;
    if (!Get<PaletteObject>(state.palette)) state.palette = defaults.palette;
    // A saved bitmap that was deleted, or that another DC now holds, is replaced by DefaultBitmap.
    // The current claim is released before the new one is made, and stock bitmaps are never
    // claimed.
    if (dc->memory && state.bitmap != dc->state.bitmap) {
        BitmapObject* bitmap = Get<BitmapObject>(state.bitmap);
        if (!bitmap || (bitmap->selectedInto && bitmap->selectedInto != handle))
            state.bitmap = DefaultBitmap();
        releaseBitmap(*dc, handle);
        if (BitmapObject* b = Get<BitmapObject>(state.bitmap); b && !IsStockObject(state.bitmap))
            b->selectedInto = handle;
    }
    dc->state = std::move(state);
    return TRUE;
}

// Sizes come from the screen framebuffer for every DC, memory DCs included. The millimetre sizes
// assume 96 pixels per inch: 640 pixels give 640 * 254 / 960 = 169. BITSPIXEL is 1 only for a
// monochrome target, and unknown indexes return 0.
int WINAPI GetDeviceCaps(HDC handle, int index)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0;
    display::Framebuffer fb = display::Screen();
    switch (index) {
    case DRIVERVERSION: return 0x30A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return fb.width * 254 / 960;
    case VERTSIZE: return fb.height * 254 / 960;
    case HORZRES: return fb.width;
    case VERTRES: return fb.height;
    case BITSPIXEL: return TargetIsMono(*dc) ? 1 : 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    default: return 0;
    }
}

DWORD WINAPI GetDCOrg(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0;
    // The x value goes in the low word and y in the high word, the same packing the origin setters
    // return.
    return MAKELONG(dc->originX, dc->originY);
}

int WINAPI SetBkMode(HDC handle, int mode)
{
    DCObject* dc = Get<DCObject>(handle);
    // Other modes return 0 and leave the DC unchanged; on success the previous mode is returned.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    return std::exchange(dc->state.bkMode, mode);
}

int WINAPI GetBkMode(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? dc->state.bkMode : 0;
}

COLORREF WINAPI SetBkColor(HDC handle, COLORREF color)
{
    DCObject* dc = Get<DCObject>(handle);
    // An invalid handle gives 0x80000000 here, while GetBkColor gives 0 for the same case.
    return dc ? std::exchange(dc->state.bkColor, color) : 0x80000000;
}

COLORREF WINAPI GetBkColor(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? dc->state.bkColor : 0;
}

COLORREF WINAPI SetTextColor(HDC handle, COLORREF color)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? std::exchange(dc->state.textColor, color) : 0x80000000;
}

COLORREF WINAPI GetTextColor(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? dc->state.textColor : 0;
}

int WINAPI SetROP2(HDC handle, int mode)
{
    DCObject* dc = Get<DCObject>(handle);
    // Codes outside R2_BLACK..R2_WHITE return 0 and store nothing.
    if (!dc || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(dc->state.rop2, mode);
}

int WINAPI GetROP2(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? dc->state.rop2 : 0;
}

UINT WINAPI SetTextAlign(HDC handle, UINT align)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? std::exchange(dc->state.textAlign, align) : 0;
}

UINT WINAPI GetTextAlign(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? dc->state.textAlign : 0;
}

int WINAPI SetStretchBltMode(HDC handle, int mode)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc || mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    return std::exchange(dc->state.stretchMode, mode);
}

int WINAPI GetStretchBltMode(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? dc->state.stretchMode : 0;
}

int WINAPI IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return ERROR;
    // The rectangle arrives in logical units and is offset by the DC's LogicalX and LogicalY
    // before it is kept.
    Rect r = Rect{left, top, right, bottom}.Offset(dc->LogicalX(), dc->LogicalY());
    DCState& s = dc->state;
    // The first clip replaces the unclipped state outright. Later clips shrink each piece in
    // place, which keeps the pieces disjoint.
    if (!s.clipped) {
        s.clipped = true;
        s.clip = {r};
    } else {
        for (Rect& c : s.clip)
            c = c.Intersect(r);
    }
    // Removes the pieces the intersection emptied, so regionKind and GetClipBox do not count them.
    std::erase_if(s.clip, [](const Rect& c) { return c.Empty(); });
    return regionKind(handle);
}

int WINAPI ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return ERROR;
    Rect hole = Rect{left, top, right, bottom}.Offset(dc->LogicalX(), dc->LogicalY());
    DCState& s = dc->state;
    // Without an earlier clip, the hole is cut from kEverywhere, so only the hole becomes
    // unreachable. Each piece can split into as many as four.
    if (!s.clipped) {
        s.clipped = true;
        s.clip = {kEverywhere};
    }
    std::vector<Rect> pieces;
    for (const Rect& c : s.clip)
        subtract(c, hole, pieces);
    s.clip = std::move(pieces);
    return regionKind(handle);
}

int WINAPI GetClipBox(HDC handle, RECT FAR* rect)
{
    Canvas canvas(handle);
    if (!canvas.Ok() || !rect)
        return ERROR;
    // The box starts empty, so the first piece replaces it and later pieces widen it.
    Rect box{};
    for (const Rect& c : canvas.clip)
        box = box.Empty() ? c
                          : Rect{std::min(box.left, c.left), std::min(box.top, c.top),
                                 std::max(box.right, c.right), std::max(box.bottom, c.bottom)};
    // Subtracting the canvas origin moves the box from device units back to logical units.
    box = box.Offset(-canvas.originX, -canvas.originY);
    // Reset after the offset, because offsetting the empty box by a nonzero origin would report
    // nonzero edges.
    if (canvas.clip.empty())
        box = {};
    *rect = RECT{static_cast<int16_t>(box.left), static_cast<int16_t>(box.top), static_cast<int16_t>(box.right),
                 static_cast<int16_t>(box.bottom)};
    return regionKind(handle);
}

int WINAPI SetMapMode(HDC handle, int mode)
{
    // Only MM_TEXT: one logical unit is one pixel.
    return Get<DCObject>(handle) && mode == MM_TEXT ? MM_TEXT : 0;
}

int WINAPI GetMapMode(HDC handle)
{
    return Get<DCObject>(handle) ? MM_TEXT : 0;
}

DWORD WINAPI SetViewportOrg(HDC handle, int x, int y)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0;
    // The previous origin is returned packed, with x low and y high. DPtoLP and LPtoDP read the
    // stored values.
    DWORD previous = MAKELONG(dc->state.viewportOrgX, dc->state.viewportOrgY);
    dc->state.viewportOrgX = x;
    dc->state.viewportOrgY = y;
    return previous;
}

DWORD WINAPI GetViewportOrg(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? MAKELONG(dc->state.viewportOrgX, dc->state.viewportOrgY) : 0;
}

DWORD WINAPI SetWindowOrg(HDC handle, int x, int y)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0;
    DWORD previous = MAKELONG(dc->state.windowOrgX, dc->state.windowOrgY);
    dc->state.windowOrgX = x;
    dc->state.windowOrgY = y;
    return previous;
}

DWORD WINAPI GetWindowOrg(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    return dc ? MAKELONG(dc->state.windowOrgX, dc->state.windowOrgY) : 0;
}

// Device points here are relative to the DC's corner, as published.
BOOL WINAPI DPtoLP(HDC handle, POINT FAR* points, int count)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc || (count > 0 && !points))
        return FALSE;
    // Logical equals device minus the viewport origin plus the window origin. Example: with
    // viewport (10, 0) and window (0, 5), device (15, 2) becomes logical (5, 7). Results are cut
    // to 16 bits.
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<int16_t>(points[i].x - dc->state.viewportOrgX + dc->state.windowOrgX);
        points[i].y = static_cast<int16_t>(points[i].y - dc->state.viewportOrgY + dc->state.windowOrgY);
    }
    return TRUE;
}

BOOL WINAPI LPtoDP(HDC handle, POINT FAR* points, int count)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc || (count > 0 && !points))
        return FALSE;
    // This is the inverse of DPtoLP: logical (5, 7) with the same origins gives back device (15,
    // 2).
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<int16_t>(points[i].x + dc->state.viewportOrgX - dc->state.windowOrgX);
        points[i].y = static_cast<int16_t>(points[i].y + dc->state.viewportOrgY - dc->state.windowOrgY);
    }
    return TRUE;
}

BOOL WINAPI PtVisible(HDC handle, int x, int y)
{
    Canvas canvas(handle);
    // Translates through the canvas origin and tests the device point with Canvas::Visible against
    // the clip Canvas built.
    return canvas.Ok() && canvas.Visible(canvas.X(x), canvas.Y(y));
}

}  // extern "C"
