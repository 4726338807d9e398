/*
 * Device-dependent bitmaps and the block transfers between DCs: BitBlt and
 * StretchBlt.
 *
 * Our device's bitmaps are monochrome (1 bit per pixel, rows word-aligned,
 * a set bit white) or colour (32 bits per pixel, bytes blue, green, red,
 * unused). Colour passes between the two kinds as published: a monochrome
 * source's black takes the destination's text colour and its white the
 * destination's background colour; a colour source becomes white where it
 * equals the source DC's background colour and black elsewhere.
 */
#include <algorithm>
#include <cstring>

#include "gdi/canvas.h"

namespace platform::gdi {
namespace {

constexpr long kMaxPixels = 64L * 1024 * 1024;

HBITMAP makeBitmap(int width, int height, bool mono)
{
    if (width < 0 || height < 0)
        return 0;
    if (width == 0 || height == 0) {
        width = height = 1;
        mono = true;
    }
    if (static_cast<long>(width) * height > kMaxPixels)
        return 0;
    BitmapObject bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPixel = mono ? 1 : 32;
    bitmap.pixels.assign(static_cast<size_t>(width) * height, kBlack);
    return AddObject(GdiObject{std::move(bitmap)});
}

// Reads device-dependent bits in the bitmap's format; 24-bit rows are
// accepted for colour bitmaps too. Answers the bytes consumed.
long readBits(BitmapObject& bitmap, int bitsPixel, const BYTE* bits, long size)
{
    int rowBytes = BitmapRowBytes(bitmap.width, bitsPixel);
    long used = 0;
    for (int y = 0; y < bitmap.height && used + rowBytes <= size; ++y, used += rowBytes) {
        const BYTE* row = bits + used;
        Pixel* out = &bitmap.pixels[static_cast<size_t>(y) * bitmap.width];
        for (int x = 0; x < bitmap.width; ++x) {
            switch (bitsPixel) {
            case 1: out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? kWhite : kBlack; break;
            case 24: out[x] = row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16; break;
            default: out[x] = row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16; break;
            }
            if (bitmap.Mono() && bitsPixel != 1)
                out[x] = out[x] == kWhite ? kWhite : kBlack;
        }
    }
    return used;
}

// Converts one source pixel for the destination (see the file comment).
struct ColorBridge {
    bool monoToColor = false, colorToMono = false;
    Pixel text = 0, back = 0, sourceBack = 0;

    Pixel operator()(Pixel s) const
    {
        if (monoToColor)
            return s == kBlack ? text : back;
        if (colorToMono)
            return s == sourceBack ? kWhite : kBlack;
        return s;
    }
};

// The general transfer: destination rectangle (logical) from a source
// rectangle (logical) of the same or another size, nearest pixel.
BOOL transfer(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int xSrc, int ySrc, int widthSrc,
              int heightSrc, DWORD rop)
{
    if (!RopUsesSource(rop))
        return PatBlt(destHandle, x, y, width, height, rop);
    Canvas dst(destHandle);
    Canvas src(srcHandle);
    if (!dst.Ok() || !src.Ok() || width <= 0 || height <= 0 || widthSrc <= 0 || heightSrc <= 0)
        return FALSE;
    if (!src.surface.pixels || !dst.surface.pixels)
        return FALSE;

    ColorBridge bridge;
    bridge.monoToColor = src.surface.mono && !dst.surface.mono;
    bridge.colorToMono = !src.surface.mono && dst.surface.mono;
    bridge.text = ResolveColor(*dst.dc, dst.dc->state.textColor);
    bridge.back = ResolveColor(*dst.dc, dst.dc->state.bkColor);
    bridge.sourceBack = ResolveColor(*src.dc, src.dc->state.bkColor);

    bool usesPattern = RopUsesPattern(rop);
    BrushObject* brush = Get<BrushObject>(dst.dc->state.brush);
    BrushObject solidBlack{BS_SOLID, 0, 0, {}, false};
    if (!brush || brush->style == BS_NULL)
        brush = &solidBlack;

    int dx0 = dst.X(x), dy0 = dst.Y(y), sx0 = src.X(xSrc), sy0 = src.Y(ySrc);
    // Source column and row of each destination column and row.
    auto sourceOf = [](int i, int dstLen, int srcLen, int start) {
        return start + static_cast<int>((2L * i + 1) * srcLen / (2L * dstLen));
    };

    // A transfer within one surface reads from a copy, so that overlapping
    // rectangles move as a whole.
    std::vector<Pixel> copy;
    Surface from = src.surface;
    if (src.surface.pixels == dst.surface.pixels) {
        copy.assign(from.pixels, from.pixels + static_cast<size_t>(from.stride) * from.height);
        from.pixels = copy.data();
    }

    Rect target{dx0, dy0, dx0 + width, dy0 + height};
    for (const Rect& clip : dst.clip) {
        Rect r = target.Intersect(clip);
        if (r.Empty())
            continue;
        dst.Touch(r);
        for (int py = r.top; py < r.bottom; ++py) {
            int sy = sourceOf(py - dy0, height, heightSrc, sy0);
            if (sy < 0 || sy >= from.height)
                continue;
            for (int px = r.left; px < r.right; ++px) {
                int sx = sourceOf(px - dx0, width, widthSrc, sx0);
                if (sx < 0 || sx >= from.width)
                    continue;
                Pixel s = bridge(from.At(sx, sy));
                Pixel& d = dst.surface.At(px, py);
                Pixel p = 0;
                if (usesPattern && !BrushPixel(*dst.dc, *brush, px, py, &p))
                    p = 0;
                d = ApplyRop3(rop, p, s, d);
            }
        }
    }
    return TRUE;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void FAR* bits)
{
    int depth = static_cast<int>(planes * bitsPerPixel);
    if (depth < 1)
        return 0;
    HBITMAP handle = makeBitmap(width, height, depth == 1);
    BitmapObject* bitmap = Get<BitmapObject>(handle);
    if (bitmap && bits && (depth == 1 || depth == 24 || depth == 32) && width > 0 && height > 0)
        readBits(*bitmap, depth, static_cast<const BYTE*>(bits), kMaxPixels * 4);
    return handle;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP FAR* bm)
{
    if (!bm)
        return 0;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC handle, int width, int height)
{
    DCObject* dc = Get<DCObject>(handle);
    if (!dc)
        return 0;
    return makeBitmap(width, height, TargetIsMono(*dc));
}

LONG WINAPI GetBitmapBits(HBITMAP handle, LONG size, void FAR* bits)
{
    BitmapObject* bitmap = Get<BitmapObject>(handle);
    if (!bitmap || !bits || size <= 0)
        return 0;
    int rowBytes = BitmapRowBytes(bitmap->width, bitmap->bitsPixel);
    BYTE* out = static_cast<BYTE*>(bits);
    long used = 0;
    for (int y = 0; y < bitmap->height && used + rowBytes <= size; ++y, used += rowBytes) {
        BYTE* row = out + used;
        std::memset(row, 0, rowBytes);
        const Pixel* in = &bitmap->pixels[static_cast<size_t>(y) * bitmap->width];
        for (int x = 0; x < bitmap->width; ++x) {
            if (bitmap->Mono()) {
                if (in[x] == kWhite)
                    row[x >> 3] |= 0x80 >> (x & 7);
            } else {
                row[x * 4] = in[x] & 0xFF;
                row[x * 4 + 1] = (in[x] >> 8) & 0xFF;
                row[x * 4 + 2] = (in[x] >> 16) & 0xFF;
            }
        }
    }
    return used;
}

LONG WINAPI SetBitmapBits(HBITMAP handle, DWORD size, const void FAR* bits)
{
    BitmapObject* bitmap = Get<BitmapObject>(handle);
    if (!bitmap || !bits)
        return 0;
    return readBits(*bitmap, bitmap->bitsPixel, static_cast<const BYTE*>(bits), static_cast<long>(size));
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    return transfer(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                       int heightSrc, DWORD rop)
{
    return transfer(dest, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop);
}

}  // extern "C"
