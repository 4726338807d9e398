/*
 * Lines, rectangles, ellipses and single pixels.
 *
 * Lines leave out their end point. Rectangle and Ellipse cover the
 * rectangle without its right column and bottom row: the pen draws the
 * outline inside, the brush fills what is within. FillRect and PatBlt
 * cover their rectangle, right and bottom excluded.
 */
#include <algorithm>
#include <cstdlib>

#include "gdi/canvas.h"

namespace platform::gdi {
namespace {

// Dash patterns of styled one-pixel pens: lengths of on and off runs.
const std::vector<int>& dashPattern(int style)
{
    // The patterns are static, so the returned reference stays valid for the whole run. The empty
    // vector means a solid line with no off runs.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
        solid{};
    // Any style not listed here, PS_SOLID among them, gets the empty solid pattern.
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
    }
}

// Draws from (x0, y0) towards (x1, y1) in device pixels, the end point left
// out, with the DC's pen.
void drawLine(Canvas& c, int x0, int y0, int x1, int y1)
{
    // With no selected pen, or a null pen, nothing is drawn. LineTo still moves the current
    // position afterwards.
    PenObject* pen = Get<PenObject>(c.dc->state.pen);
    if (!pen || pen->style == PS_NULL)
        return;
    Pixel color = c.Color(pen->color);
    // The background colour is used only for the off runs of a dash pattern, and only in the
    // opaque background mode.
    Pixel gap = c.Color(c.dc->state.bkColor);
    bool opaqueGaps = c.dc->state.bkMode == OPAQUE;
    // A pen width of zero or less draws as one pixel.
    int width = std::max(pen->width, 1);
    // Dashes apply only to one-pixel pens. Wider pens of any style are drawn solid.
    const std::vector<int>& dashes = width == 1 ? dashPattern(pen->style) : dashPattern(PS_SOLID);
    int rop2 = c.dc->state.rop2;
    // Offset that centres the square stamp on each step. Width 3 gives half 1, so the stamp covers
    // x-1..x+1. Width 4 also gives half 1 and covers x-1..x+2, so the extra pixel falls to the
    // right and below.
    int half = (width - 1) / 2;

    // All-octant integer Bresenham: dx is kept positive and dy negative, and err tracks the signed
    // distance from the ideal line.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    size_t dashIndex = 0;
    int dashLeft = dashes.empty() ? 0 : dashes[0];
    int x = x0, y = y0;
    // The loop stops on reaching (x1, y1) before plotting it, which leaves the end point out.
    // Equal end points draw nothing.
    while (x != x1 || y != y1) {
        // Even indices of the pattern are on runs and odd indices are off runs.
        bool on = dashes.empty() || dashIndex % 2 == 0;
        if (on || opaqueGaps) {
            Pixel p = on ? color : gap;
            if (width == 1)
                c.PlotRop2(x, y, p, rop2);
            else
                c.FillRop2({x - half, y - half, x - half + width, y - half + width}, p, rop2);
        }
        // The pattern advances on every step, painted or not, and wraps around. dashIndex is
        // local, so each drawLine call starts again at the first on run.
        if (!dashes.empty() && --dashLeft == 0) {
            dashIndex = (dashIndex + 1) % dashes.size();
            dashLeft = dashes[dashIndex];
        }
        // Doubling err lets one step move in x, in y, or in both. From (0, 0) to (6, 2) this gives
        // two pixels on row 0, three on row 1 and one on row 2, as in the 'shallow' test.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Puts the smaller coordinate first, so a reversed rectangle draws the same as an ordered one.
void order(int& a, int& b)
{
    if (a > b)
        std::swap(a, b);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

// Answers the previous logical position packed with x in the low word and y in the high word. An
// unknown DC answers 0 and moves nothing.
DWORD WINAPI MoveTo(HDC handle, int x, int y)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0;
    DWORD previous = MAKELONG(dc->state.curX, dc->state.curY);
    dc->state.curX = x;
    dc->state.curY = y;
    return previous;
}

BOOL WINAPI MoveToEx(HDC handle, int x, int y, POINT FAR* previous)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = POINT{static_cast<int16_t>(dc->state.curX), static_cast<int16_t>(dc->state.curY)};
    dc->state.curX = x;
    dc->state.curY = y;
    return TRUE;
}

DWORD WINAPI GetCurrentPosition(HDC handle)
{
    DCObject* dc = Get<DCObject>(handle);
    // Uses the same packing as MoveTo.
    return dc ? MAKELONG(dc->state.curX, dc->state.curY) : 0;
}

BOOL WINAPI LineTo(HDC handle, int x, int y)
{
    Canvas c(handle);
    if (!c.Ok())
        return FALSE;
    // Both ends are mapped from logical to device pixels. The end point is left out, so a
    // following LineTo from here plots it as its first pixel and does not plot it twice, which
    // matters for inverting raster ops.
    drawLine(c, c.X(c.dc->state.curX), c.Y(c.dc->state.curY), c.X(x), c.Y(y));
    // The current position stays in logical units and is updated even when the pen is null.
    c.dc->state.curX = x;
    c.dc->state.curY = y;
    return TRUE;
}

BOOL WINAPI Polyline(HDC handle, const POINT FAR* points, int count)
{
    Canvas c(handle);
    if (!c.Ok() || !points || count < 2)
        return FALSE;
    // Each segment leaves out its end point, which is the next segment's start. Shared vertices
    // are drawn once and the last point is not drawn. The current position is neither used nor
    // changed.
    for (int i = 1; i < count; ++i)
        drawLine(c, c.X(points[i - 1].x), c.Y(points[i - 1].y), c.X(points[i].x), c.Y(points[i].y));
    return TRUE;
}

BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom)
{
    Canvas c(handle);
    if (!c.Ok())
        return FALSE;
    order(left, right);
    order(top, bottom);
    // From here r is in device pixels, offset by the canvas origin.
    Rect r = Rect{left, top, right, bottom}.Offset(c.originX, c.originY);
    PenObject* pen = Get<PenObject>(c.dc->state.pen);
    BrushObject* brush = Get<BrushObject>(c.dc->state.brush);
    int rop2 = c.dc->state.rop2;
    if (!pen || pen->style == PS_NULL) {
        // Without a pen the filled area is one pixel smaller each way.
        if (brush)
            c.FillBrush({r.left, r.top, r.right - 1, r.bottom - 1}, *brush, Rop2AsRop3(rop2));
        return TRUE;
    }
    // The outline is a band w pixels thick lying inside r.
    int w = std::max(pen->width, 1);
    // For r = (1, 1, 5, 4) and w = 1, inner is (2, 2, 4, 3): the single light-grey row in the 'pen
    // and brush' test.
    Rect inner{r.left + w, r.top + w, r.right - w, r.bottom - w};
    // A band wide enough to swallow the rectangle leaves inner empty, and the brush then fills
    // nothing.
    if (brush && !inner.Empty())
        c.FillBrush(inner, *brush, Rop2AsRop3(rop2));
    // Styled one-pixel pens go through drawLine so the dash pattern runs along the outline. Each
    // side leaves out its end point, which is the next side's start, so each corner is drawn once.
    if (w == 1 && pen->style != PS_SOLID && pen->style != PS_INSIDEFRAME) {
        drawLine(c, r.left, r.top, r.right - 1, r.top);
        drawLine(c, r.right - 1, r.top, r.right - 1, r.bottom - 1);
        drawLine(c, r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
        drawLine(c, r.left, r.bottom - 1, r.left, r.top);
        return TRUE;
    }
    Pixel color = c.Color(pen->color);
    // When the band meets itself, the whole rectangle takes the pen colour.
    if (inner.Empty()) {
        c.FillRop2(r, color, rop2);
        return TRUE;
    }
    // The top and bottom bands span the full width and the side bands fill only between them, so
    // no pixel is painted twice under an inverting raster op.
    c.FillRop2({r.left, r.top, r.right, inner.top}, color, rop2);
    c.FillRop2({r.left, inner.bottom, r.right, r.bottom}, color, rop2);
    c.FillRop2({r.left, inner.top, inner.left, inner.bottom}, color, rop2);
    c.FillRop2({inner.right, inner.top, r.right, inner.bottom}, color, rop2);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC handle, int left, int top, int right, int bottom)
{
    Canvas c(handle);
    if (!c.Ok())
        return FALSE;
    order(left, right);
    order(top, bottom);
    Rect r = Rect{left, top, right, bottom}.Offset(c.originX, c.originY);
    if (r.Empty())
        return TRUE;
    // A point is inside when its doubled offset from the doubled centre lies
    // within the doubled radii: all in integers, wide enough for any size.
    using Wide = __int128;
    // This is the doubled centre. For left 1 and right 7 the pixels run 1..6, so cx2 is 7, twice
    // the centre 3.5.
    Wide cx2 = r.left + r.right - 1, cy2 = r.top + r.bottom - 1;
    // The full width and height are the doubled radii.
    Wide a = r.right - r.left, b = r.bottom - r.top;
    auto inside = [&](int x, int y) {
        Wide ex = 2 * Wide(x) - cx2, ey = 2 * Wide(y) - cy2;
        // This is the ellipse inequality (ex/a)² + (ey/b)² <= 1 multiplied through by a²b², so no
        // division is needed.
        return ex * ex * b * b + ey * ey * a * a <= a * a * b * b;
    };
    // Only the part that can show is visited.
    Rect reach{};
    // reach is the bounding box of every clip rectangle, and visit is the ellipse's rectangle cut
    // to that box.
    for (const Rect& clip : c.clip)
        reach = reach.Empty() ? clip
                              : Rect{std::min(reach.left, clip.left), std::min(reach.top, clip.top),
                                     std::max(reach.right, clip.right), std::max(reach.bottom, clip.bottom)};
    Rect visit = r.Intersect(reach);
    PenObject* pen = Get<PenObject>(c.dc->state.pen);
    BrushObject* brush = Get<BrushObject>(c.dc->state.brush);
    bool hasPen = pen && pen->style != PS_NULL;
    Pixel penColor = hasPen ? c.Color(pen->color) : 0;
    for (int y = visit.top; y < visit.bottom; ++y)
        for (int x = visit.left; x < visit.right; ++x) {
            if (!inside(x, y))
                continue;
            // A pixel is on the edge when any of its four neighbours falls outside. The pen
            // outline is therefore one pixel thick whatever the pen width, and it has no dash
            // style.
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // Without a pen, edge pixels take the brush like the interior. With neither a pen nor
            // a brush, nothing is drawn.
            if (edge && hasPen)
                c.PlotRop2(x, y, penColor, c.dc->state.rop2);
            else if (brush)
                c.FillBrush({x, y, x + 1, y + 1}, *brush, Rop2AsRop3(c.dc->state.rop2));
        }
    return TRUE;
}

BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
{
    Canvas c(handle);
    if (!c.Ok())
        return FALSE;
    // A negative size flips the rectangle. For example, x 5 with width -3 becomes x 2 with width
    // 3, covering columns 2..4.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    BrushObject solidBlack{BS_SOLID, 0, 0, {}, false};
    BrushObject* brush = Get<BrushObject>(c.dc->state.brush);
    // Raster ops that use no pattern, such as DSTINVERT or WHITENESS, get a solid black brush, so
    // FillBrush always has one. A missing or null brush under a pattern op gets the same black
    // brush.
    if (!RopUsesPattern(rop) || !brush || brush->style == BS_NULL)
        brush = &solidBlack;
    c.FillBrush(Rect{x, y, x + width, y + height}.Offset(c.originX, c.originY), *brush, rop);
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color)
{
    Canvas c(handle);
    // 0xFFFFFFFF is the failure answer both for an unknown DC and for a pixel outside the visible
    // area.
    if (!c.Ok())
        return 0xFFFFFFFF;
    int dx = c.X(x), dy = c.Y(y);
    if (!c.Visible(dx, dy))
        return 0xFFFFFFFF;
    Pixel p = c.Color(color);
    // The pixel is written directly, with no raster op, and the one-pixel rectangle is passed to
    // Touch.
    c.surface.At(dx, dy) = p;
    c.Touch({dx, dy, dx + 1, dy + 1});
    // Answers the colour of the stored pixel rather than the argument.
    return ToColorRef(p);
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y)
{
    Canvas c(handle);
    if (!c.Ok())
        return 0xFFFFFFFF;
    int dx = c.X(x), dy = c.Y(y);
    if (!c.Visible(dx, dy))
        return 0xFFFFFFFF;
    return ToColorRef(c.surface.At(dx, dy));
}

int WINAPI FillRect(HDC handle, const RECT FAR* rect, HBRUSH brushHandle)
{
    Canvas c(handle);
    BrushObject* brush = Get<BrushObject>(brushHandle);
    if (!c.Ok() || !rect || !brush)
        return 0;
    // Always uses PATCOPY and the given brush; the DC's rop2 and its selected brush play no part.
    c.FillBrush(Rect{rect->left, rect->top, rect->right, rect->bottom}.Offset(c.originX, c.originY), *brush,
                PATCOPY);
    return 1;
}

int WINAPI FrameRect(HDC handle, const RECT FAR* rect, HBRUSH brushHandle)
{
    Canvas c(handle);
    BrushObject* brush = Get<BrushObject>(brushHandle);
    if (!c.Ok() || !rect || !brush)
        return 0;
    Rect r = Rect{rect->left, rect->top, rect->right, rect->bottom}.Offset(c.originX, c.originY);
    // An empty rectangle draws nothing but still answers 1.
    if (r.Empty())
        return 1;
    // The top and bottom rows span the full width and the side columns fill only between them. A
    // rectangle two rows high gets no side columns.
    c.FillBrush({r.left, r.top, r.right, r.top + 1}, *brush, PATCOPY);
    c.FillBrush({r.left, r.bottom - 1, r.right, r.bottom}, *brush, PATCOPY);
    c.FillBrush({r.left, r.top + 1, r.left + 1, r.bottom - 1}, *brush, PATCOPY);
    c.FillBrush({r.right - 1, r.top + 1, r.right, r.bottom - 1}, *brush, PATCOPY);
    return 1;
}

void WINAPI InvertRect(HDC handle, const RECT FAR* rect)
{
    Canvas c(handle);
    if (!c.Ok() || !rect)
        return;
    // R2_NOT inverts each destination pixel, so the colour argument has no effect.
    c.FillRop2(Rect{rect->left, rect->top, rect->right, rect->bottom}.Offset(c.originX, c.originY), 0, R2_NOT);
}

// Every other pixel of the rectangle's outline is inverted, so that a
// second call takes the mark away again.
void WINAPI DrawFocusRect(HDC handle, const RECT FAR* rect)
{
    Canvas c(handle);
    if (!c.Ok() || !rect)
        return;
    Rect r = Rect{rect->left, rect->top, rect->right, rect->bottom}.Offset(c.originX, c.originY);
    if (r.Empty())
        return;
    auto dot = [&](int x, int y) {
        // Only pixels whose x + y is even are inverted, which gives a checker pattern tied to
        // device coordinates.
        if (((x + y) & 1) == 0)
            c.PlotRop2(x, y, 0, R2_NOT);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // A one-row rectangle skips the second pass over the same row, which would otherwise
        // invert it back; one-column rectangles are handled the same way below.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The sides start one below the top and stop above the bottom, so corners are not inverted a
    // second time.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
}

}  // extern "C"
