// LoadBitmap and LoadIcon from a real module's resources (GDIPICT.DLL).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gdi/test_screen.h"
#include "kernel/testing/temp_drive.h"
#include "windows.h"

using gditest::FreshScreen;
using gditest::ScreenText;
using Rows = std::vector<std::string>;

namespace {

class Pictures : public ::testing::Test {
protected:
    // Each test copies the module onto a fresh temporary drive and loads it from there.
    // LoadLibrary answers below 32 on failure, which the check catches.
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        const char* bin = std::getenv("UMBRIX_BIN_DIR");
        ASSERT_TRUE(bin) << "UMBRIX_BIN_DIR names build/bin";
        std::filesystem::copy_file(std::string(bin) + "/GDIPICT.DLL", drive.host("PLUGINS/GDIPICT.DLL"));
        module = LoadLibrary("C:\\PLUGINS\\GDIPICT.DLL");
        ASSERT_GE(module, 32);
    }
    void TearDown() override { FreeLibrary(module); }

    platform::testing::TempDrive drive;
    HINSTANCE module = 0;
};

TEST_F(Pictures, LoadBitmapByNameAndNumber)
{
    // The name in two cases and the resource number 100 must each find the same 4 x 2 picture.
    for (LPCSTR name : {static_cast<LPCSTR>("Faces"), static_cast<LPCSTR>("FACES"), MAKEINTRESOURCE(100)}) {
        HBITMAP bitmap = LoadBitmap(module, name);
        ASSERT_NE(bitmap, 0);
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 4);
        EXPECT_EQ(bm.bmHeight, 2);
        HDC screen = FreshScreen(4, 2);
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(screen, 0, 0, 4, 2, mem, 0, 0, SRCCOPY);
        EXPECT_EQ(ScreenText(), (Rows{"rgbr", "bbgg"}));
        // The memory DC's own bitmap goes back first, because DeleteObject refuses a bitmap that
        // is still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteDC(screen);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_EQ(LoadBitmap(module, "Thumb"), 0);  // an icon, not a bitmap
    EXPECT_EQ(LoadBitmap(module, "Missing"), 0);
}

TEST_F(Pictures, LoadIconDrawsTheThumbWithItsTransparentParts)
{
    HICON thumb = LoadIcon(module, "Thumb");
    ASSERT_NE(thumb, 0);
    HDC dc = FreshScreen(10, 18);
    RECT all{0, 0, 10, 18};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // Drawn at x = 1, so the grip lands one column to the right of the left edge.
    DrawIcon(dc, 1, 0, thumb);
    // K black, W white, L light grey, D dark grey; the corners and the
    // column right of the grip show the light grey below.
    Rows grip(18, std::string(10, 'l'));
    const char* const rows[17] = {".KKKKKK.", "KWWWWWWK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK",
                                  "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KWLWDLDK",
                                  "KWLWDLDK", "KWLWDLDK", "KWLWDLDK", "KDDDDDDK", ".KKKKKK."};
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 8; ++x) {
            char c = rows[y][x];
            // Black becomes '.', white '#' and dark grey 'd'. Light grey and the transparent cells
            // both become 'l'.
            grip[y][x + 1] = c == 'K' ? '.' : c == 'W' ? '#' : c == 'D' ? 'd' : 'l';
        }
    EXPECT_EQ(ScreenText(), grip);
    EXPECT_TRUE(DestroyIcon(thumb));
    // Faces is a bitmap, so LoadIcon finds no icon and answers 0.
    EXPECT_EQ(LoadIcon(module, "Faces"), 0);
    DeleteDC(dc);
}

}  // namespace
