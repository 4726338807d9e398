/*
 * Icons: a picture and an AND mask. DrawIcon keeps the screen where the
 * mask is set and XORs the picture over it, so a mask bit of 1 with a black
 * picture pixel is transparent, and with a white one inverts the screen.
 *
 * An ICON image resource is a packed DIB whose height counts both parts:
 * the colour picture's rows, then the 1-bit mask's rows, both bottom-up.
 * The stock icons (LoadIcon with a null instance) are drawn here, once.
 */
#include <cstring>

#include "gdi/canvas.h"
#include "gdi/dib.h"
#include "gdi/gdi_platform.h"

namespace platform::gdi {
namespace {

// Stock icons go straight into the table with the stock flag set and no owner, bypassing
// AddObject. As a result they are not counted against the task that first asked for them, and
// DestroyIcon leaves them alive.
HICON addIcon(IconObject icon, bool stock)
{
    GdiObject object{std::move(icon)};
    if (!stock)
        return AddObject(std::move(object));
    object.stock = true;
    return Objects().Add(std::move(object));
}

// Draws one stock icon through our own GDI: a shape on black for the
// picture, the same shape in black on white for the mask.
IconObject drawStockIcon(int id)
{
    constexpr int kSize = 32;
    // The picture pass paints onto black and the shape pass draws the same figure in black on
    // white. Afterwards, a shape pixel still white marks the outside, where the mask lets the
    // screen show and the black picture XORs to no change.
    HDC mem = CreateCompatibleDC(0);
    HBITMAP picture = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    HBITMAP shape = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(mem, picture);
    HGDIOBJ oldPen = SelectObject(mem, GetStockObject(BLACK_PEN));
    HBRUSH fill = 0;
    COLORREF ink = RGB(255, 255, 255);
    const char* mark = "";
    switch (id) {
    case 32513: fill = CreateSolidBrush(RGB(255, 0, 0)); mark = "X"; break;             // IDI_HAND
    case 32514: fill = CreateSolidBrush(RGB(0, 128, 0)); mark = "?"; break;             // IDI_QUESTION
    case 32515: fill = CreateSolidBrush(RGB(255, 255, 0)); mark = "!"; ink = 0; break;  // IDI_EXCLAMATION
    case 32516: fill = CreateSolidBrush(RGB(0, 0, 255)); mark = "i"; break;             // IDI_ASTERISK
    default: fill = CreateSolidBrush(RGB(255, 255, 255)); break;                        // IDI_APPLICATION
    }
    HGDIOBJ oldBrush = SelectObject(mem, fill);
    // Ids 32513 to 32516 get a round symbol; 32512 and any other id get the window picture.
    bool window = id < 32513 || id > 32516;
    for (HBITMAP target : {picture, shape}) {
        SelectObject(mem, target);
        RECT all{0, 0, kSize, kSize};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(target == picture ? BLACK_BRUSH : WHITE_BRUSH)));
        // The shape pass fills with black, so the whole figure, outline included, is opaque in the
        // mask.
        SelectObject(mem, target == picture ? fill : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (window) {
            Rectangle(mem, 2, 4, 30, 28);
            // The title bar, and later the mark, go only on the picture; inside the shape the mask
            // is 0, so they show exactly as drawn.
            if (target == picture) {
                RECT title{3, 5, 29, 10};
                HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
                FillRect(mem, &title, blue);
                DeleteObject(blue);
            }
        } else {
            Ellipse(mem, 1, 1, 31, 31);
        }
    }
    SelectObject(mem, picture);
    LOGFONT lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    // "Arial" is not a known name, so it maps to the sans family, bold, at a 20-pixel em.
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(mem, font);
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, ink);
    RECT box{0, 0, kSize, kSize};
    DrawText(mem, mark, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    IconObject icon;
    icon.width = icon.height = kSize;
    // The pixels are copied out before the bitmaps are deleted below.
    icon.image = Get<BitmapObject>(picture)->pixels;
    for (Pixel p : Get<BitmapObject>(shape)->pixels)
        icon.mask.push_back(p == kWhite);
    // The original objects go back into the DC before the ones made here are deleted, so none is
    // deleted while still selected.
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBrush);
    SelectObject(mem, oldPen);
    SelectObject(mem, oldBitmap);
    DeleteObject(font);
    DeleteObject(fill);
    DeleteObject(picture);
    DeleteObject(shape);
    DeleteDC(mem);
    return icon;
}

}  // namespace
}  // namespace platform::gdi

namespace platform {

HICON CreateIconFromPackedDib(const void* data, size_t size)
{
    using namespace gdi;
    DibLayout dib;
    // Accepts only bottom-up DIBs with at least two rows, since the height is split between
    // picture and mask: a 32 x 64 resource gives a 32 x 32 icon.
    if (!ReadDibLayout(static_cast<const BITMAPINFO*>(data), DIB_RGB_COLORS, nullptr, size, &dib) ||
        dib.height < 2 || dib.topDown)
        return 0;
    int height = dib.height / 2;
    // Mask rows are 1 bit per pixel, padded to 32 bits: width 20 needs 3 bytes but is stored in 4.
    int maskStride = (dib.width + 31) / 32 * 4;
    size_t offset = static_cast<size_t>(dib.headerSize) + dib.tableBytes;
    size_t pictureBytes = static_cast<size_t>(dib.stride) * height;
    // Rejects data too short to hold the picture rows followed by the mask rows.
    if (size < offset + pictureBytes + static_cast<size_t>(maskStride) * height)
        return 0;
    const BYTE* picture = static_cast<const BYTE*>(data) + offset;
    const BYTE* mask = picture + pictureBytes;
    IconObject icon;
    icon.width = dib.width;
    icon.height = height;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so the icon's top row is the last one in memory; mask bits
        // are read with the leftmost pixel in the high bit.
        int memoryRow = height - 1 - y;
        const BYTE* row = picture + static_cast<size_t>(memoryRow) * dib.stride;
        const BYTE* maskRow = mask + static_cast<size_t>(memoryRow) * maskStride;
        for (int x = 0; x < dib.width; ++x) {
            icon.image.push_back(dib.At(row, x));
            icon.mask.push_back((maskRow[x >> 3] >> (7 - (x & 7))) & 1);
        }
    }
    return addIcon(std::move(icon), false);
}

}  // namespace platform

using namespace platform::gdi;

extern "C" {

HICON WINAPI CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel, const void FAR* andBits,
                        const void FAR* xorBits)
{
    int depth = planes * bitsPerPixel;
    // Only 1, 24 or 32 bits in total are accepted, and at most 256 pixels each way.
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andBits || !xorBits ||
        (depth != 1 && depth != 24 && depth != 32))
        return 0;
    HBITMAP mask = CreateBitmap(width, height, 1, 1, andBits);
    HBITMAP picture = CreateBitmap(width, height, 1, depth, xorBits);
    IconObject icon;
    icon.width = width;
    icon.height = height;
    if (BitmapObject* p = Get<BitmapObject>(picture))
        icon.image = p->pixels;
    // In the monochrome mask bitmap, white marks a set AND bit, where the screen shows through.
    if (BitmapObject* m = Get<BitmapObject>(mask))
        for (Pixel p : m->pixels)
            icon.mask.push_back(p == kWhite);
    DeleteObject(mask);
    DeleteObject(picture);
    // Both sizes must match and be non-empty, which also rejects a bitmap that CreateBitmap could
    // not make.
    if (icon.image.size() != icon.mask.size() || icon.image.empty())
        return 0;
    return platform::gdi::addIcon(std::move(icon), false);
}

BOOL WINAPI DrawIcon(HDC handle, int x, int y, HICON iconHandle)
{
    Canvas c(handle);
    IconObject* icon = Get<IconObject>(iconHandle);
    if (!c.Ok() || !icon)
        return FALSE;
    // Converts the logical position to device pixels; the icon is drawn at its own size, unscaled.
    int dx0 = c.X(x), dy0 = c.Y(y);
    Rect target{dx0, dy0, dx0 + icon->width, dy0 + icon->height};
    // Each clip rectangle is intersected with the icon's area separately; i indexes the icon by
    // the offset from its corner.
    for (const Rect& clip : c.clip) {
        Rect r = target.Intersect(clip);
        if (r.Empty())
            continue;
        c.Touch(r);
        for (int py = r.top; py < r.bottom; ++py)
            for (int px = r.left; px < r.right; ++px) {
                size_t i = static_cast<size_t>(py - dy0) * icon->width + (px - dx0);
                Pixel& d = c.surface.At(px, py);
                // On a monochrome surface, each picture pixel is first resolved to black or white
                // through the DC.
                Pixel image = c.surface.mono ? ResolveColor(*c.dc, ToColorRef(icon->image[i])) : icon->image[i];
                // Screen 0x00FF00 under picture 0x0000FF gives 0x0000FF with mask 0 and 0x00FFFF
                // with mask 1.
                d = (icon->mask[i] ? d : 0) ^ image;
            }
    }
    return TRUE;
}

BOOL WINAPI DestroyIcon(HICON handle)
{
    GdiObject* object = Objects().Get(handle);
    if (!object || !std::holds_alternative<IconObject>(object->body))
        return FALSE;
    // Stock icons report success but stay in the table, since LoadIcon keeps handing out the same
    // handle.
    if (object->stock)
        return TRUE;
    Objects().Remove(handle);
    return TRUE;
}

HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name)
{
    if (instance == 0) {
        if (!IS_INTRESOURCE(name))
            return 0;
        // A numeric name is an id carried in the pointer. With a null instance, only the five
        // stock ids are served, and a string name gives 0.
        WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        if (id < 32512 || id > 32516)
            return 0;
        static HICON stock[5];  // made at the first request of each
        // Slots are indexed from 32512, so 32514 uses slot 2; once a handle is made, it is
        // returned for every later request.
        HICON& icon = stock[id - 32512];
        if (!icon)
            icon = platform::gdi::addIcon(platform::gdi::drawStockIcon(id), true);
        return icon;
    }
    // A real instance loads the icon from that module's resources instead.
    return platform::gdi::LoadIconResource(instance, name);
}

}  // extern "C"
