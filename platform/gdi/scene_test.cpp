// A small scene of everything GDI draws, saved as a screenshot so that a
// person can look at it: set UMBRIX_SCENE_PNG to keep it at that path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "gdi/test_screen.h"

namespace {

// The slider thumb: 32 x 32 of 4 bits, transparent but for an 8 x 17 grip.
HICON thumbIcon()
{
    static const char* const grip[17] = {
        ".KKKKKK.", "KWWWWWWK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK",
        "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KDDDDDDK", ".KKKKKK.",
    };
    // Holds the header, 16 colour entries for 4 bits, then the picture at 16 bytes a row and the
    // AND mask at 4 bytes a row, 32 rows each.
    std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + 16 * 4 + 32 * 16 + 32 * 4, 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 32;
    // The height counts picture and mask together: twice the icon's 32 rows.
    h.biHeight = 64;
    h.biPlanes = 1;
    h.biBitCount = 4;
    std::memcpy(bytes.data(), &h, sizeof h);
    // Only the first 4 of the 16 entries are used; the rest stay zero.
    const RGBQUAD colors[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}};
    std::memcpy(bytes.data() + sizeof h, colors, sizeof colors);
    BYTE* picture = bytes.data() + sizeof h + 16 * 4;
    BYTE* mask = picture + 32 * 16;
    for (int y = 0; y < 32; ++y) {
        // DIB rows run bottom-up, so screen row 0 is memory row 31.
        int memoryRow = 31 - y;
        for (int x = 0; x < 32; ++x) {
            char c = (y < 17 && x < 8) ? grip[y][x] : '.';
            int index = c == 'W' ? 1 : c == 'L' ? 2 : c == 'D' ? 3 : 0;
            // Each byte holds two pixels, the even x in the high nibble. For example, the W at x =
            // 1, y = 1 ORs 1 into the low nibble of picture[30 * 16 + 0].
            picture[memoryRow * 16 + x / 2] |= static_cast<BYTE>(x % 2 ? index : index << 4);
            // A set mask bit lets the screen show through. Bits start from the high bit, so x = 0,
            // y = 0 sets 0x80 in mask[31 * 4].
            if (c == '.')
                mask[memoryRow * 4 + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    return platform::CreateIconFromPackedDib(bytes.data(), bytes.size());
}

HFONT font(const char* face, int height, int weight = 0)
{
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWeight = static_cast<int16_t>(weight);
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

TEST(Scene, DialogLikePictureWithTextLinesBitmapAndIcons)
{
    HDC dc = gditest::FreshScreen(320, 200);
    RECT all{0, 0, 320, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));

    // A dialog frame with a caption.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, 10, 10, 310, 190);
    HBRUSH caption = CreateSolidBrush(RGB(0, 0, 128));
    RECT bar{11, 11, 309, 29};
    FillRect(dc, &bar, caption);
    HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    SelectObject(dc, system);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, "Umbrix...", -1, &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // Dialog text in the dialog font.
    HFONT dialogFont = font("MS Sans Serif", -11);
    SelectObject(dc, dialogFont);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT label{20, 36, 150, 50};
    DrawText(dc, "&Shadow color:", -1, &label, DT_LEFT | DT_SINGLELINE);
    RECT note{20, 52, 150, 90};
    DrawText(dc, "The shadow falls outside the selection, which this run removes.", -1, &note, DT_WORDBREAK);

    // A slider groove drawn as the slider draws it, with its labels and thumb.
    int y = 120, left = 20, width = 170, L = width - 14;
    HPEN grey = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
    HPEN window = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    // Selects the pen, draws from the first point to the second, then on to the third unless x2 is
    // negative.
    auto line = [&](HGDIOBJ pen, int x0, int y0, int x1, int y1, int x2, int y2) {
        SelectObject(dc, pen);
        MoveTo(dc, left + x0, y0);
        LineTo(dc, left + x1, y1);
        if (x2 >= 0)
            LineTo(dc, left + x2, y2);
    };
    line(GetStockObject(BLACK_PEN), 8, y, 8, y - 1, L + 8, y - 1);
    line(GetStockObject(WHITE_PEN), 8, y + 2, L + 9, y + 2, L + 9, y - 2);
    line(grey, 7, y + 1, 7, y - 2, L + 9, y - 2);
    line(window, 9, y, L + 8, y, -1, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    HFONT helv = font("Helv", -10);
    SelectObject(dc, helv);
    TextOut(dc, left + 7, y - 14, "-100", 4);
    // LOWORD holds the text width, which is used to end "100" at left + L + 9.
    int w = LOWORD(GetTextExtent(dc, "100", 3));
    TextOut(dc, left + L + 9 - w, y - 14, "100", 3);
    HICON thumb = thumbIcon();
    ASSERT_NE(thumb, 0);
    DrawIcon(dc, left + 85 - 3, y - 8, thumb);

    // A 256-colour picture through a palette, as the picture button shows it.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 256 * 4 + 64 * 48);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 64;
    h.biHeight = 48;
    h.biPlanes = 1;
    h.biBitCount = 8;
    std::memcpy(dib.data(), &h, sizeof h);
    // LOGPALETTE layout: little-endian palVersion 0x300, then palNumEntries 256, then the entries
    // the loop fills.
    std::vector<BYTE> logPalette(4 + 256 * 4);
    logPalette[0] = 0x00;
    logPalette[1] = 0x03;
    logPalette[2] = 0x00;
    logPalette[3] = 0x01;
    for (int i = 0; i < 256; ++i) {
        // RGBQUAD stores blue first, so blue runs down from 255 while red runs up from 0. The
        // palette entry gets the same three values in its own field order.
        RGBQUAD q{static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), static_cast<BYTE>(i), 0};
        std::memcpy(dib.data() + sizeof h + i * 4, &q, 4);
        PALETTEENTRY e{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
        std::memcpy(logPalette.data() + 4 + i * 4, &e, 4);
    }
    BYTE* rows = dib.data() + sizeof h + 256 * 4;
    for (int r = 0; r < 48; ++r)
        for (int x = 0; x < 64; ++x)
            rows[r * 64 + x] = static_cast<BYTE>((x * 4 + r) & 0xFF);
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(logPalette.data()));
    HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    // DIB_RGB_COLORS takes the colours from the DIB's own table, so the realised palette plays no
    // part in the result.
    SetDIBitsToDevice(dc, 220, 40, 64, 48, 0, 0, 0, 48, rows, reinterpret_cast<BITMAPINFO*>(dib.data()),
                      DIB_RGB_COLORS);
    // Putting the old palette back frees palette for DeleteObject at the end.
    SelectPalette(dc, oldPalette, FALSE);

    // A two-faced picture button through a memory DC.
    HBITMAP faces = platform::CreateBitmapFromPackedDib(dib.data(), dib.size());
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(mem, faces);
    BitBlt(dc, 220, 100, 32, 48, mem, 32, 0, SRCCOPY);
    // faces is restored before DeleteDC, so it is not selected when it is deleted.
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);

    // The stock icons, and an ellipse.
    DrawIcon(dc, 20, 145, LoadIcon(0, IDI_APPLICATION));
    DrawIcon(dc, 56, 145, LoadIcon(0, IDI_HAND));
    DrawIcon(dc, 92, 145, LoadIcon(0, IDI_QUESTION));
    DrawIcon(dc, 128, 145, LoadIcon(0, IDI_EXCLAMATION));
    DrawIcon(dc, 164, 145, LoadIcon(0, IDI_ASTERISK));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Ellipse(dc, 262, 150, 302, 180);
    RECT focus{216, 96, 256, 152};
    DrawFocusRect(dc, &focus);

    std::filesystem::path path;
    // With UMBRIX_SCENE_PNG set, the screenshot is kept at that path. Otherwise it goes to a
    // per-process temporary file that is removed after the checks.
    if (const char* keep = std::getenv("UMBRIX_SCENE_PNG"))
        path = keep;
    else
        path = std::filesystem::temp_directory_path() / ("umbrix-scene-" + std::to_string(::getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(platform::display::SaveScreenshot(path.string(), &error)) << error;
    // More than 1000 bytes shows that a real picture was written.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    if (!std::getenv("UMBRIX_SCENE_PNG"))
        std::filesystem::remove(path);

    // Everything made here is released again.
    SelectObject(dc, system);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(caption), static_cast<HGDIOBJ>(dialogFont), static_cast<HGDIOBJ>(grey),
                      static_cast<HGDIOBJ>(window), static_cast<HGDIOBJ>(helv), static_cast<HGDIOBJ>(palette),
                      static_cast<HGDIOBJ>(faces)})
        EXPECT_TRUE(DeleteObject(o));
    EXPECT_TRUE(DestroyIcon(thumb));
    DeleteDC(dc);
}

}  // namespace
