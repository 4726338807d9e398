/*
 * For USER's tests: a window class whose procedure writes down the messages
 * it gets, as "label:WM_NAME" lines, and then leaves them to DefWindowProc.
 * A window's label is its window text at creation ("P", "C1", ...).
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "windows.h"

namespace usertest {

inline std::vector<std::string>& log()
{
    static std::vector<std::string> lines;
    return lines;
}

inline std::map<HWND, std::string>& labels()
{
    static std::map<HWND, std::string> names;
    return names;
}

inline const char* messageName(UINT msg)
{
    switch (msg) {
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_CREATE: return "WM_CREATE";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_PARENTNOTIFY: return "WM_PARENTNOTIFY";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_PAINT: return "WM_PAINT";
    default: return nullptr;
    }
}

// Messages that tests do not look at (hit tests, text queries) are left out.
inline LRESULT CALLBACK recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(static_cast<intptr_t>(lParam));
        labels()[hwnd] = cs->lpszName ? cs->lpszName : "?";
    }
    if (const char* name = messageName(msg))
        log().push_back(labels()[hwnd] + ":" + name);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

constexpr const char* kRecorderClass = "Recorder";

// Registers the recording class (global, so other tasks' windows may use
// it) for the fixture's life and destroys every window the test left.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = recordingProc;
        wc.cbWndExtra = 10;
        wc.cbClsExtra = 4;
        wc.lpszClassName = kRecorderClass;
        ASSERT_NE(RegisterClass(&wc), 0u);
        log().clear();
    }
    void TearDown() override
    {
        while (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD))
            DestroyWindow(top);
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        }
        UnregisterClass(kRecorderClass, 0);
        labels().clear();
        log().clear();
    }

    HWND make(const char* label, DWORD style, int x, int y, int cx, int cy, HWND parent = 0,
              WORD id = 0)
    {
        return CreateWindow(kRecorderClass, label, style, x, y, cx, cy, parent, id, 0, nullptr);
    }
};

}  // namespace usertest
