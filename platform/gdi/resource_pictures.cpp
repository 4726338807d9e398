/*
 * LoadBitmap and LoadIcon from a module's resources: the bytes of a BITMAP
 * resource are a packed DIB; an ICON is found through its group (the
 * directory of the sizes it comes in) and its image is a packed DIB with
 * the AND mask after the picture.
 */
#include <cstring>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_platform.h"
#include "winresource.h"

namespace platform::gdi {
namespace {

// The bytes of a resource, copied, and released again.
std::vector<BYTE> readResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResource(instance, name, type);
    if (!found)
        return {};
    DWORD size = SizeofResource(instance, found);
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded)
        return {};
    std::vector<BYTE> bytes;
    if (const BYTE* data = static_cast<const BYTE*>(LockResource(loaded)))
        bytes.assign(data, data + size);
    FreeResource(loaded);
    return bytes;
}

// Chooses the image of an icon group: 32 x 32 when there is one, then the
// most colours. Answers the image's resource number, 0 for none.
WORD chooseIconImage(const std::vector<BYTE>& group)
{
    constexpr size_t kHeader = 6, kEntry = 14;
    if (group.size() < kHeader)
        return 0;
    size_t count = group[4] | group[5] << 8;
    WORD best = 0;
    int bestScore = -1;
    for (size_t i = 0; i < count && kHeader + (i + 1) * kEntry <= group.size(); ++i) {
        const BYTE* e = &group[kHeader + i * kEntry];
        int width = e[0] ? e[0] : 256, height = e[1] ? e[1] : 256;
        int bitCount = e[6] | e[7] << 8;
        int score = (width == 32 && height == 32 ? 1000 : 0) + bitCount;
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<WORD>(e[12] | e[13] << 8);
        }
    }
    return best;
}

}  // namespace

HICON LoadIconResource(HINSTANCE instance, LPCSTR name)
{
    std::vector<BYTE> group = readResource(instance, name, RT_GROUP_ICON);
    std::vector<BYTE> image;
    if (WORD id = chooseIconImage(group))
        image = readResource(instance, MAKEINTRESOURCE(id), RT_ICON);
    else
        image = readResource(instance, name, RT_ICON);
    return image.empty() ? 0 : CreateIconFromPackedDib(image.data(), image.size());
}

}  // namespace platform::gdi

extern "C" {

HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return 0;  // the system's own bitmaps are not provided
    std::vector<BYTE> bytes = platform::gdi::readResource(instance, name, RT_BITMAP);
    return bytes.empty() ? 0 : platform::CreateBitmapFromPackedDib(bytes.data(), bytes.size());
}

}  // extern "C"
