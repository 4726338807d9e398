/*
 * DORERE.EXE, the filter server: a program that does nothing but hold a
 * load reference on the filter module named by its command line, so that
 * the module's memory survives a host that releases its plug-ins between
 * the two runs of one shadow.
 *
 * Its one window is hidden and carries the title "DORere - " followed by
 * the command line; the module finds its servers by that title and ends
 * each with WM_CLOSE. Life of one server:
 *
 *     WinMain --CreateServerWindow--> window made, module loaded, hidden
 *             --WM_CLOSE (MAINWNDPROC)--> window destroyed
 *             --WM_DESTROY--> module freed, quit posted --> WinMain returns 0
 *
 * A server that cannot load the module or make its window ends at once
 * and quietly: the module was already told that the start succeeded.
 *
 * Server state: heldModule, set by CreateServerWindow, cleared by
 * WM_DESTROY; it belongs to the task's own copy of the program (a second
 * copy started for another path has its own).
 */
#include <windows.h>

#define EXPORT extern "C" __attribute__((visibility("default")))

DECLARE_MODULE_NAME("DORERE");
EXPORT const char ModuleDescription[] = "Quorrel filter server";

static const char serverClass[] = "DORereClass";
static const char titlePrefix[] = "DORere - ";

/* Title buffer, terminator included; a longer command line is cut. */
enum { titleSize = 160 };

/* The module this server holds, or 0. */
static HINSTANCE heldModule = 0;

EXPORT LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (heldModule >= 32) {
            FreeLibrary(heldModule);
            heldModule = 0;
        }
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

/* RegisterServerClass: the hidden window's class; RegisterClass's answer. */
static ATOM RegisterServerClass(HINSTANCE instance)
{
    WNDCLASS wc;

    wc.style = 0;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = 0;
    wc.lpszClassName = serverClass;
    return RegisterClass(&wc);
}

/*
 * CreateServerWindow: makes the titled window, loads the module named by
 * the whole command line and hides the window. 0 when either fails (the
 * window then goes with the task).
 */
static int CreateServerWindow(HINSTANCE instance, int cmdShow, LPSTR cmdLine)
{
    char title[titleSize];
    HWND window;
    HINSTANCE loaded;

    (void)cmdShow; /* the server is never seen, whatever the caller asks */
    lstrcpy(title, titlePrefix);
    lstrcpyn(title + sizeof titlePrefix - 1, cmdLine, titleSize - (int)(sizeof titlePrefix - 1));

    window = CreateWindow(serverClass, title, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, instance, 0);
    if (window == 0)
        return 0;
    loaded = LoadLibrary(cmdLine);
    if (loaded < 32)
        return 0;
    heldModule = loaded;
    ShowWindow(window, SW_HIDE);
    UpdateWindow(window);
    return 1;
}

EXPORT int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    MSG message;

    if (previous == 0 && !RegisterServerClass(instance))
        return 0;
    if (!CreateServerWindow(instance, cmdShow, cmdLine))
        return 0;
    message.wParam = 0;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return (int)message.wParam;
}
