/*
 * Device-independent bitmaps: SetDIBitsToDevice, StretchDIBits,
 * CreateDIBitmap, SetDIBits, GetDIBits, and pictures made from the bytes
 * of a BITMAP resource (a packed DIB: the header, the colour table and the
 * rows, without the file header).
 */
#include "gdi/dib.h"

#include <algorithm>
#include <cstring>

#include "gdi/canvas.h"
#include "gdi/gdi_platform.h"

namespace platform::gdi {
namespace {

// ReadDibLayout refuses any picture whose width times height exceeds 67,108,864 pixels.
constexpr long kMaxPixels = 64L * 1024 * 1024;

// Writes the DIB's rows into a bitmap's pixels: memory rows from
// startScan on, `lines` of them.
int copyRowsToBitmap(BitmapObject& bitmap, const DibLayout& dib, UINT startScan, UINT lines, const BYTE* bits)
{
    // Counts only rows actually written: rows past the DIB's height end the loop, and rows below
    // the bitmap's height are skipped uncounted.
    int done = 0;
    for (UINT i = 0; i < lines; ++i) {
        int memoryRow = static_cast<int>(startScan + i);
        if (memoryRow >= dib.height)
            break;
        // MemoryRow(y) is height - 1 - y for a bottom-up picture, and applying it twice returns y,
        // so it also maps a memory row to its picture row.
        int y = dib.MemoryRow(memoryRow);  // the mapping is its own inverse
        if (y >= bitmap.height)
            continue;
        const BYTE* row = bits + static_cast<size_t>(i) * dib.stride;
        Pixel* out = &bitmap.pixels[static_cast<size_t>(y) * bitmap.width];
        // Columns beyond the narrower of the two widths are left as they were.
        for (int x = 0; x < std::min(dib.width, bitmap.width); ++x) {
            Pixel p = dib.At(row, x);
            if (bitmap.Mono()) {
                // Weights of 299, 587 and 114 per thousand for red, green and blue, with the
                // threshold at 128. Pure red gives 76245, which is below 128000 and so black; pure
                // green gives 149685, which is white.
                unsigned luma = ((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114;
                p = luma >= 128 * 1000 ? kWhite : kBlack;
            }
            out[x] = p;
        }
        ++done;
    }
    return done;
}

}  // namespace

// Indexes past the colour table give black.
Pixel DibLayout::At(const BYTE* row, int x) const
{
    auto table = [&](unsigned index) { return index < colors.size() ? colors[index] : kBlack; };
    switch (bitCount) {
    // The most significant bit is the leftmost pixel: x = 3 reads byte 0 shifted right by 4.
    case 1: return table((row[x >> 3] >> (7 - (x & 7))) & 1);
    // Even x takes the high nibble and odd x the low one.
    case 4: return table((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    case 8: return table(row[x]);
    case 16: {
        unsigned v = row[x * 2] | row[x * 2 + 1] << 8;
        // Five bits per channel, red highest. Each is widened by repeating its top bits: 31
        // becomes 255 and 16 becomes 132.
        unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
    // Bytes are stored blue, green, red; the 32-bit case ignores the fourth byte.
    case 24: return row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16;
    default: return row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16;
    }
}

bool ReadDibLayout(const BITMAPINFO* info, UINT colorUse, const DCObject* dc, size_t available, DibLayout* out)
{
    if (!info || (available && available < sizeof(BITMAPCOREHEADER)))
        return false;
    DibLayout d;
    DWORD size;
    // The first DWORD is the header's size, and a size of exactly sizeof(BITMAPCOREHEADER) selects
    // the core layout.
    std::memcpy(&size, info, sizeof size);
    bool core = size == sizeof(BITMAPCOREHEADER);
    if (core) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, info, sizeof h);
        d.width = h.bcWidth;
        d.height = h.bcHeight;
        d.bitCount = h.bcBitCount;
    } else {
        if (size < sizeof(BITMAPINFOHEADER) || (available && available < size))
            return false;
        const BITMAPINFOHEADER& h = info->bmiHeader;
        if (h.biCompression != BI_RGB)
            return false;
        // Only the low 16 bits of the dimensions count, as on the 16-bit system.
        d.width = static_cast<int16_t>(h.biWidth & 0xFFFF);
        int height = static_cast<int16_t>(h.biHeight & 0xFFFF);
        d.topDown = height < 0;
        d.height = height < 0 ? -height : height;
        d.bitCount = h.biBitCount;
        // biClrUsed is capped at 2^bitCount, and 0 means a full table. Depths above 8 have no
        // table, so colorCount stays 0.
        if (d.bitCount <= 8)
            d.colorCount = h.biClrUsed ? static_cast<int>(std::min<DWORD>(h.biClrUsed, 1u << d.bitCount))
                                       : 1 << d.bitCount;
    }
    // Core headers have no count field, so their table is always full.
    if (core && d.bitCount <= 8)
        d.colorCount = 1 << d.bitCount;
    switch (d.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    if (d.width <= 0 || d.height <= 0 || static_cast<long>(d.width) * d.height > kMaxPixels)
        return false;
    d.headerSize = static_cast<int>(size);
    // Rows round up to whole DWORDs: 3 pixels at 8 bits give (24 + 31) / 32 * 4 = 4 bytes, and 3
    // pixels at 1 bit also give 4.
    d.stride = (d.width * d.bitCount + 31) / 32 * 4;
    const BYTE* table = reinterpret_cast<const BYTE*>(info) + size;
    // Entries are WORD palette indexes, RGBTRIPLEs for core headers, and RGBQUADs otherwise.
    int entryBytes = colorUse == DIB_PAL_COLORS ? 2 : core ? 3 : 4;
    d.tableBytes = d.colorCount * entryBytes;
    // A zero value of available skips this and the earlier bounds checks.
    if (available && available < size + d.tableBytes)
        return false;
    PaletteObject* palette = dc ? Get<PaletteObject>(dc->state.palette) : nullptr;
    for (int i = 0; i < d.colorCount; ++i) {
        const BYTE* e = table + i * entryBytes;
        if (colorUse == DIB_PAL_COLORS) {
            unsigned index = e[0] | e[1] << 8;
            if (palette && !palette->entries.empty()) {
                // An index past the palette's end falls back to entry 0; with no palette, or an
                // empty one, the entry is black.
                const PALETTEENTRY& pe = palette->entries[index < palette->entries.size() ? index : 0];
                d.colors.push_back(static_cast<Pixel>(pe.peRed) << 16 | pe.peGreen << 8 | pe.peBlue);
            } else {
                d.colors.push_back(kBlack);
            }
        } else {
            // Table bytes run blue, green, red and are packed as red in bits 16-23, green in 8-15
            // and blue in 0-7.
            d.colors.push_back(static_cast<Pixel>(e[2]) << 16 | e[1] << 8 | e[0]);
        }
    }
    *out = std::move(d);
    return true;
}

}  // namespace platform::gdi

namespace platform {

// The rows start after the header and colour table, and size must cover all of them. A 32-bit
// bitmap of the DIB's size receives every row. Rows come back in picture order, so the top row is
// row 0.
HBITMAP CreateBitmapFromPackedDib(const void* data, size_t size)
{
    using namespace gdi;
    const BITMAPINFO* info = static_cast<const BITMAPINFO*>(data);
    DibLayout dib;
    if (!ReadDibLayout(info, DIB_RGB_COLORS, nullptr, size, &dib))
        return 0;
    size_t offset = static_cast<size_t>(dib.headerSize) + dib.tableBytes;
    if (size < offset + static_cast<size_t>(dib.stride) * dib.height)
        return 0;
    HBITMAP handle = CreateBitmap(dib.width, dib.height, 1, 32, nullptr);
    BitmapObject* bitmap = Get<BitmapObject>(handle);
    if (!bitmap)
        return 0;
    copyRowsToBitmap(*bitmap, dib, 0, dib.height, static_cast<const BYTE*>(data) + offset);
    return handle;
}

}  // namespace platform

using namespace platform::gdi;

extern "C" {

// bits holds only the band of memory rows from startScan to startScan + scanLines - 1. Each
// destination pixel inside a clip piece is traced back to its source pixel. Source pixels outside
// the band or the picture leave the destination untouched. The return value is scanLines, however
// many rows were drawn.
int WINAPI SetDIBitsToDevice(HDC handle, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                             UINT startScan, UINT scanLines, const void FAR* bits, const BITMAPINFO FAR* info,
                             UINT colorUse)
{
    Canvas c(handle);
    DibLayout dib;
    if (!c.Ok() || !bits || width <= 0 || height <= 0 || !ReadDibLayout(info, colorUse, c.dc, 0, &dib))
        return 0;
    const BYTE* rows = static_cast<const BYTE*>(bits);
    int dx0 = c.X(xDest), dy0 = c.Y(yDest);
    Rect target{dx0, dy0, dx0 + width, dy0 + height};
    for (const Rect& clip : c.clip) {
        Rect r = target.Intersect(clip);
        if (r.Empty())
            continue;
        c.Touch(r);
        for (int py = r.top; py < r.bottom; ++py) {
            int j = py - dy0;
            // The source rectangle's corner is its lower-left one in a
            // bottom-up picture and its upper-left one in a top-down one.
            long memoryRow = dib.topDown ? static_cast<long>(ySrc) + j : static_cast<long>(ySrc) + (height - 1 - j);
            if (memoryRow < static_cast<long>(startScan) || memoryRow >= static_cast<long>(startScan) + scanLines ||
                memoryRow >= dib.height)
                continue;
            // The row offset is taken from startScan, because bits begins at the band's first row.
            const BYTE* row = rows + (memoryRow - startScan) * dib.stride;
            for (int px = r.left; px < r.right; ++px) {
                int sx = xSrc + (px - dx0);
                if (sx < 0 || sx >= dib.width)
                    continue;
                Pixel p = dib.At(row, sx);
                // On a monochrome surface, the colour goes back through ResolveColor for the DC;
                // otherwise the pixel is stored as read.
                c.surface.At(px, py) = c.surface.mono ? ResolveColor(*c.dc, ToColorRef(p)) : p;
            }
        }
    }
    return static_cast<int>(scanLines);
}

// Only the low 16 bits of the header's dimensions count, and a negative height gives its absolute
// value. Rows are written only with CBM_INIT, bits and info all given. If SetDIBits writes none,
// the new bitmap is deleted and 0 returned.
HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER FAR* header, DWORD init, const void FAR* bits,
                              const BITMAPINFO FAR* info, UINT colorUse)
{
    if (!header)
        return 0;
    int width = static_cast<int16_t>(header->biWidth & 0xFFFF);
    int height = static_cast<int16_t>(header->biHeight & 0xFFFF);
    // The bitmap is made for the device (colour), whatever the DC holds.
    HBITMAP handle = CreateBitmap(width, height < 0 ? -height : height, 1, 32, nullptr);
    if (handle && (init & CBM_INIT) && bits && info &&
        !SetDIBits(dc, handle, 0, static_cast<UINT>(height < 0 ? -height : height), bits, info, colorUse)) {
        DeleteObject(handle);
        return 0;
    }
    return handle;
}

// Returns the rows copyRowsToBitmap wrote, 0 when the handle or header cannot be used. The DC is
// used only for DIB_PAL_COLORS lookups.
int WINAPI SetDIBits(HDC dc, HBITMAP handle, UINT startScan, UINT scanLines, const void FAR* bits,
                     const BITMAPINFO FAR* info, UINT colorUse)
{
    BitmapObject* bitmap = Get<BitmapObject>(handle);
    DibLayout dib;
    if (!bitmap || !bits || !ReadDibLayout(info, colorUse, Get<DCObject>(dc), 0, &dib))
        return 0;
    return copyRowsToBitmap(*bitmap, dib, startScan, scanLines, static_cast<const BYTE*>(bits));
}

int WINAPI GetDIBits(HDC, HBITMAP handle, UINT startScan, UINT scanLines, void FAR* bits, BITMAPINFO FAR* info,
                     UINT)
{
    BitmapObject* bitmap = Get<BitmapObject>(handle);
    if (!bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A zero bit count asks for a format: 1 bit for a monochrome bitmap and 24 otherwise. Only 1,
    // 24 and 32 bits are written.
    if (h.biBitCount == 0)
        h.biBitCount = bitmap->Mono() ? 1 : 24;
    int bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 24 && bitCount != 32)
        return 0;
    int stride = (bitmap->width * bitCount + 31) / 32 * 4;
    h.biWidth = bitmap->width;
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(stride) * bitmap->height;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    if (bitCount == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        RGBQUAD* colors = info->bmiColors;
        colors[1] = RGBQUAD{255, 255, 255, 0};
    }
    // With no buffer, the header and table are still filled in, and the bitmap's height is
    // returned.
    if (!bits)
        return bitmap->height;
    BYTE* out = static_cast<BYTE*>(bits);
    int done = 0;
    for (UINT i = 0; i < scanLines; ++i) {
        int memoryRow = static_cast<int>(startScan + i);
        if (memoryRow >= bitmap->height)
            break;
        // Output is bottom-up: memory row 0 is the bitmap's last row.
        int y = bitmap->height - 1 - memoryRow;
        BYTE* row = out + static_cast<size_t>(i) * stride;
        // Zeroing the row clears the padding and gives the 1-bit format its black default.
        std::memset(row, 0, stride);
        const Pixel* in = &bitmap->pixels[static_cast<size_t>(y) * bitmap->width];
        for (int x = 0; x < bitmap->width; ++x) {
            Pixel p = in[x];
            switch (bitCount) {
            case 1:
                // Only exact white sets a bit; every other colour comes out black.
                if (p == kWhite)
                    row[x >> 3] |= 0x80 >> (x & 7);
                break;
            case 24:
                row[x * 3] = p & 0xFF;
                row[x * 3 + 1] = (p >> 8) & 0xFF;
                row[x * 3 + 2] = (p >> 16) & 0xFF;
                break;
            default:
                row[x * 4] = p & 0xFF;
                row[x * 4 + 1] = (p >> 8) & 0xFF;
                row[x * 4 + 2] = (p >> 16) & 0xFF;
                break;
            }
        }
        ++done;
    }
    return done;
}

int WINAPI StretchDIBits(HDC dc, int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc,
                         int widthSrc, int heightSrc, const void FAR* bits, const BITMAPINFO FAR* info,
                         UINT colorUse, DWORD rop)
{
    DibLayout dib;
    if (!Get<DCObject>(dc) || !bits || !ReadDibLayout(info, colorUse, Get<DCObject>(dc), 0, &dib))
        return 0;
    // The whole DIB is converted once, then stretched from a temporary memory DC with StretchBlt.
    HBITMAP picture = CreateBitmap(dib.width, dib.height, 1, 32, nullptr);
    BitmapObject* bitmap = Get<BitmapObject>(picture);
    if (!bitmap)
        return 0;
    copyRowsToBitmap(*bitmap, dib, 0, dib.height, static_cast<const BYTE*>(bits));
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture);
    // The source corner is the lower-left one in a bottom-up picture.
    int top = dib.topDown ? ySrc : dib.height - ySrc - heightSrc;
    BOOL ok = StretchBlt(dc, xDest, yDest, widthDest, heightDest, mem, xSrc, top, widthSrc, heightSrc, rop);
    // The old bitmap goes back into the memory DC before the DC and the picture are deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(picture);
    // Success returns heightSrc.
    return ok ? heightSrc : 0;
}

}  // extern "C"
