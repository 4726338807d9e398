/*
 * The module of the dialog tests: it carries the sample dialogs and
 * registers its own control class "Swatch" (a filled box) while loaded.
 */
#include "windows.h"

namespace {

LRESULT CALLBACK swatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

extern "C" {

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = swatchProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "Swatch";
    RegisterClass(&wc);
    return 1;
}

int WEP(int)
{
    return 1;
}
}
