/*
 * The GDI object table and the calls that work on any object:
 * GetStockObject, SelectObject, DeleteObject, GetObject, UnrealizeObject.
 *
 * Stock objects are made with the table and belong to no task; deleting
 * one succeeds and does nothing. An object selected into a DC cannot be
 * deleted (DeleteObject answers FALSE and the object stays), so that no DC
 * ever draws with a freed object.
 */
#include <algorithm>
#include <cstring>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_platform.h"
#include "wintask.h"

namespace platform::gdi {
namespace {

// Slots run from 0 to SYSTEM_FIXED_FONT, so a stock number indexes the array directly. A slot that
// makeStockObjects does not fill stays 0 because the array has static storage, and GetStockObject
// then answers 0.
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;
HANDLE stockHandles[kStockCount];  // set with the table
HBITMAP defaultBitmap;             // likewise

// The 20 colours that Windows reserves in every palette.
const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Zero-initialising lf and copying at most LF_FACESIZE - 1 characters keeps the face name
// terminated even when the name is long.
LOGFONT stockFont(const char* face, int height, int weight, BYTE pitchAndFamily)
{
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The object gets stock set and owner 0 before it is added. ListObjects and CountObjects then skip
// it, and DeleteObject answers TRUE without removing it.
HANDLE addStock(GdiObject object)
{
    object.stock = true;
    object.owner = 0;
    return Objects().Add(std::move(object));
}

void makeStockObjects(HandleTable<GdiObject>& table)
{
    // These kReservedHandles - 1 placeholders are added before any real object. DeleteObject
    // refuses them and GetObject answers 0 for them.
    for (uint16_t i = 1; i < kReservedHandles; ++i)
        table.Add(GdiObject{Reserved{}, 0, true});
    auto brush = [](COLORREF c) { return GdiObject{BrushObject{BS_SOLID, c, 0, {}, false}}; };
    auto pen = [](int style, COLORREF c) { return GdiObject{PenObject{style, 0, c}}; };
    auto font = [](LOGFONT lf) { return GdiObject{FontObject{lf, nullptr}}; };
    stockHandles[WHITE_BRUSH] = addStock(brush(RGB(255, 255, 255)));
    stockHandles[LTGRAY_BRUSH] = addStock(brush(RGB(192, 192, 192)));
    stockHandles[GRAY_BRUSH] = addStock(brush(RGB(128, 128, 128)));
    stockHandles[DKGRAY_BRUSH] = addStock(brush(RGB(64, 64, 64)));
    stockHandles[BLACK_BRUSH] = addStock(brush(RGB(0, 0, 0)));
    stockHandles[NULL_BRUSH] = addStock(GdiObject{BrushObject{BS_NULL, 0, 0, {}, false}});
    stockHandles[WHITE_PEN] = addStock(pen(PS_SOLID, RGB(255, 255, 255)));
    stockHandles[BLACK_PEN] = addStock(pen(PS_SOLID, RGB(0, 0, 0)));
    stockHandles[NULL_PEN] = addStock(pen(PS_NULL, 0));
    stockHandles[OEM_FIXED_FONT] = addStock(font(stockFont("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN)));
    stockHandles[ANSI_FIXED_FONT] = addStock(font(stockFont("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN)));
    stockHandles[ANSI_VAR_FONT] = addStock(font(stockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS)));
    stockHandles[SYSTEM_FONT] = addStock(font(stockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS)));
    // DEVICE_DEFAULT_FONT shares the SYSTEM_FONT handle instead of getting its own object.
    stockHandles[DEVICE_DEFAULT_FONT] = stockHandles[SYSTEM_FONT];
    stockHandles[SYSTEM_FIXED_FONT] = addStock(font(stockFont("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN)));
    // The stock palette copies the 20 reserved colours, so GetObject on it reports 20 entries.
    PaletteObject palette;
    palette.entries.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
    stockHandles[DEFAULT_PALETTE] = addStock(GdiObject{std::move(palette)});
    // A 1 x 1 one-bit black bitmap. Because it is stock, SelectObject never records a DC in its
    // selectedInto, so any number of DCs may hold it at once.
    BitmapObject one;
    one.width = one.height = 1;
    one.bitsPixel = 1;
    one.pixels.assign(1, kBlack);
    defaultBitmap = addStock(GdiObject{std::move(one)});
}

// True when some DC (its current state) uses the object.
bool selectedAnywhere(HGDIOBJ handle)
{
    // Visits every table entry and looks only at the current state of each DC, without stopping at
    // the first match. The cost therefore grows with the table.
    bool found = false;
    Objects().ForEach([&](uint16_t, GdiObject& object) {
        if (auto* dc = std::get_if<DCObject>(&object.body)) {
            const DCState& s = dc->state;
            if (s.pen == handle || s.brush == handle || s.font == handle || s.palette == handle ||
                s.bitmap == handle)
                found = true;
        }
    });
    return found;
}

// Null buffer: answers sizeof(T). Size of zero or less: copies nothing and answers 0. Otherwise:
// copies and answers min(size, sizeof(T)) bytes, so a 2-byte WORD into a 2-byte buffer answers 2.
template <class T>
int copyOut(const T& value, int size, void* buffer)
{
    if (!buffer)
        return sizeof(T);
    int n = std::min<int>(size, sizeof(T));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, &value, n);
    return n;
}

}  // namespace

HandleTable<GdiObject>& Objects()
{
    static HandleTable<GdiObject> table;
    static bool stocked = false;  // the stock objects are added through Objects() itself
    // stocked is set before makeStockObjects runs because each addStock calls Objects() again. Set
    // afterwards, it would let that inner call rebuild the stock objects recursively without end.
    if (!stocked) {
        stocked = true;
        makeStockObjects(table);
    }
    return table;
}

HANDLE AddObject(GdiObject object)
{
    // Ties the object to the calling task so that CountObjects and ListObjects report it under
    // that task. The owner stays recorded after the task has ended.
    object.owner = CurrentOwner();
    object.stock = false;
    return Objects().Add(std::move(object));
}

HTASK CurrentOwner() { return GetCurrentTask(); }

HBITMAP DefaultBitmap()
{
    // The first Objects() call fills defaultBitmap, so it must come before the value is read.
    Objects();
    return defaultBitmap;
}

DCState DefaultDCState()
{
    // The stock handles are filled only by the first Objects() call, so it must come before they
    // are read. The bitmap field keeps the value DCState gives it.
    Objects();
    DCState s;
    s.pen = stockHandles[BLACK_PEN];
    s.brush = stockHandles[WHITE_BRUSH];
    s.font = stockHandles[SYSTEM_FONT];
    s.palette = stockHandles[DEFAULT_PALETTE];
    return s;
}

bool TargetIsMono(const DCObject& dc)
{
    // Only a memory DC can target a mono bitmap; a screen DC never counts as mono.
    if (!dc.memory)
        return false;
    BitmapObject* bitmap = Get<BitmapObject>(dc.state.bitmap);
    return bitmap && bitmap->Mono();
}

Pixel ResolveColor(const DCObject& dc, COLORREF color)
{
    Pixel p;
    // A top byte of 1 marks a palette index held in the low 16 bits. With no palette, or an empty
    // one, the colour is black. An index past the end falls back to entry 0, so index 25 in the
    // 20-entry stock palette gives entry 0.
    if ((color >> 24) == 1) {
        PaletteObject* palette = Get<PaletteObject>(dc.state.palette);
        size_t index = color & 0xFFFF;
        if (!palette || palette->entries.empty())
            p = kBlack;
        else {
            const PALETTEENTRY& e = palette->entries[index < palette->entries.size() ? index : 0];
            p = ToPixel(RGB(e.peRed, e.peGreen, e.peBlue));
        }
    } else {
        p = ToPixel(color & 0xFFFFFF);
    }
    // A mono target turns the colour black or white by weighted brightness against 128000. A grey
    // with every channel at 128 scores 128000 and becomes white; one at 127 scores 127000 and
    // becomes black.
    if (TargetIsMono(dc)) {
        unsigned luma = ((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114;
        p = luma >= 128 * 1000 ? kWhite : kBlack;
    }
    return p;
}

std::vector<ObjectInfo> ListObjects()
{
    std::vector<ObjectInfo> out;
    Objects().ForEach([&](uint16_t handle, GdiObject& object) {
        if (object.stock)
            return;
        // The names follow the order of the alternatives in body, so kinds must change whenever
        // that order does.
        static const char* const kinds[] = {"reserved", "pen", "brush", "font", "bitmap", "palette", "icon", "dc"};
        out.push_back({handle, object.owner, kinds[object.body.index()]});
    });
    return out;
}

size_t CountObjects(HTASK owner)
{
    size_t n = 0;
    // Counts through ListObjects, so stock objects are never counted, not even for owner 0.
    for (const ObjectInfo& info : ListObjects())
        n += info.owner == owner;
    return n;
}

bool IsStockObject(HGDIOBJ handle)
{
    GdiObject* object = Objects().Get(handle);
    return object && object->stock;
}

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int object)
{
    Objects();
    // A number inside the range whose slot is unfilled still answers 0.
    if (object < 0 || object >= kStockCount)
        return 0;
    return stockHandles[object];
}

HGDIOBJ WINAPI SelectObject(HDC dcHandle, HGDIOBJ handle)
{
    DCObject* dc = Get<DCObject>(dcHandle);
    GdiObject* object = Objects().Get(handle);
    if (!dc || !object)
        return 0;
    DCState& s = dc->state;
    HGDIOBJ previous = 0;
    // Pens, brushes and fonts just swap in. Any other kind, a palette included, falls through,
    // answers 0 and leaves the DC unchanged.
    if (std::holds_alternative<PenObject>(object->body)) {
        previous = s.pen;
        s.pen = handle;
    } else if (std::holds_alternative<BrushObject>(object->body)) {
        previous = s.brush;
        s.brush = handle;
    } else if (std::holds_alternative<FontObject>(object->body)) {
        previous = s.font;
        s.font = handle;
    } else if (auto* bitmap = std::get_if<BitmapObject>(&object->body)) {
        if (!dc->memory)
            return 0;
        // A bitmap lives in one DC at a time.
        if (!object->stock && bitmap->selectedInto && bitmap->selectedInto != dcHandle)
            return 0;
        previous = s.bitmap;
        // Releases the previous bitmap for other DCs unless the same bitmap is being selected
        // again, in which case its record must stay.
        if (BitmapObject* old = Get<BitmapObject>(previous); old && old != bitmap)
            old->selectedInto = 0;
        if (!object->stock)
            bitmap->selectedInto = dcHandle;
        s.bitmap = handle;
    }
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = Objects().Get(handle);
    // Reserved entries, DCs and icons cannot be deleted here; the tests release DCs through
    // DeleteDC and icons through DestroyIcon.
    if (!object || std::holds_alternative<Reserved>(object->body) ||
        std::holds_alternative<DCObject>(object->body) || std::holds_alternative<IconObject>(object->body))
        return FALSE;
    if (object->stock)
        return TRUE;
    // The delete is refused while any current DC state uses the object, so no DC draws with a
    // freed one. The caller must select something else first.
    if (selectedAnywhere(handle))
        return FALSE;
    Objects().Remove(handle);
    return TRUE;
}

int WINAPI GetObject(HGDIOBJ handle, int size, void FAR* buffer)
{
    GdiObject* object = Objects().Get(handle);
    if (!object)
        return 0;
    if (auto* pen = std::get_if<PenObject>(&object->body)) {
        // The pen width goes in the x of lopnWidth; y is always 0.
        LOGPEN lp{static_cast<UINT>(pen->style), {static_cast<int16_t>(pen->width), 0}, pen->color};
        return copyOut(lp, size, buffer);
    }
    if (auto* brush = std::get_if<BrushObject>(&object->body)) {
        LOGBRUSH lb{static_cast<UINT>(brush->style), brush->color, static_cast<int16_t>(brush->hatch)};
        return copyOut(lb, size, buffer);
    }
    if (auto* font = std::get_if<FontObject>(&object->body))
        return copyOut(font->logFont, size, buffer);
    if (auto* bitmap = std::get_if<BitmapObject>(&object->body)) {
        BITMAP bm{};
        bm.bmWidth = static_cast<int16_t>(bitmap->width);
        bm.bmHeight = static_cast<int16_t>(bitmap->height);
        bm.bmWidthBytes = static_cast<int16_t>(BitmapRowBytes(bitmap->width, bitmap->bitsPixel));
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<BYTE>(bitmap->bitsPixel);
        return copyOut(bm, size, buffer);
    }
    if (auto* palette = std::get_if<PaletteObject>(&object->body)) {
        // A palette reports only its entry count, as a 2-byte WORD.
        WORD count = static_cast<WORD>(palette->entries.size());
        return copyOut(count, size, buffer);
    }
    return 0;
}

BOOL WINAPI UnrealizeObject(HGDIOBJ handle)
{
    // Only reports whether the handle names any object.
    return Objects().Get(handle) != nullptr;
}

}  // extern "C"
