/*
 * TESTAPP.EXE: a small program for USER's tests, started with WinExec. It
 * makes one hidden window titled "TestApp - " and its command line, answers
 * WM_USER with whether another copy was running when it started (low word)
 * and the task that runs its window procedure (high word), and ends when
 * its window is closed.
 */
#include <cstring>

#include "windows.h"

namespace {

HINSTANCE g_prevInstance;  // set by WinMain of the latest copy

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_USER: return MAKELONG(g_prevInstance ? 1 : 0, GetCurrentTask());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

extern "C" int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                              int nCmdShow)
{
    (void)nCmdShow;
    g_prevInstance = hPrevInstance;
    if (!hPrevInstance) {
        WNDCLASS wc{};
        wc.lpfnWndProc = MainWndProc;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = "TestAppClass";
        if (!RegisterClass(&wc))
            return 0;
    }
    char title[160] = "TestApp - ";
    std::strncat(title, lpCmdLine, sizeof title - std::strlen(title) - 1);
    HWND hwnd = CreateWindow("TestAppClass", title, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0,
                             hInstance, nullptr);
    if (!hwnd)
        return 0;
    ShowWindow(hwnd, SW_HIDE);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
