/*
 * Tests for painting, built on the recording fixture. Each test makes windows of a freshly
 * registered class whose background is a system colour, pumps the queued messages so that pending
 * WM_PAINT and frame drawing happen, and then checks either single screen pixels read back from
 * the display or the recorder's message log. The tests cover the frame and caption of an active
 * and an inactive window, the messages UpdateWindow and BeginPaint produce, and how overlapping
 * top-level windows clip and repaint one another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "user/testing/recorder.h"
#include "windows.h"

using namespace usertest;
using Lines = std::vector<std::string>;
namespace display = platform::display;

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kNavy = 0x000080,
                   kYellow = 0xFFFF00;

// Reads one screen pixel by capturing the 1×1 box at (x, y) and taking its only value.
uint32_t pixel(int x, int y) { return display::CapturePixels({x, y, x + 1, y + 1}).at(0); }

class PaintTest : public RecorderTest {
protected:
    // Each call registers a class under a new name, so that every window can have its own
    // background; the static serial keeps names unique across tests, and the names are kept for
    // TearDown. The background uses the COLOR_x + 1 form of a system-colour brush.
    HWND makePainted(const char* label, DWORD style, int x, int y, int cx, int cy, int color)
    {
        static int serial;
        std::string name = "Painted" + std::to_string(serial++);
        classes.push_back(name);
        WNDCLASS wc{};
        wc.lpfnWndProc = recordingProc;
        wc.hbrBackground = static_cast<HBRUSH>(color + 1);
        wc.lpszClassName = classes.back().c_str();
        RegisterClass(&wc);
        return CreateWindow(classes.back().c_str(), label, style, x, y, cx, cy, 0, 0, 0, nullptr);
    }
    void pump()
    {
        MSG m;
        // Drains what is already waiting, dispatching each message, without yielding to other
        // tasks.
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD))
            DispatchMessage(&m);
    }
    void TearDown() override
    {
        // The base destroys the windows first, so no window of these classes is left when they are
        // unregistered.
        RecorderTest::TearDown();
        for (auto& name : classes)
            UnregisterClass(name.c_str(), 0);
    }
    std::vector<std::string> classes;
};

TEST_F(PaintTest, FrameCaptionAndBackground)
{
    // The window covers x 20..219 and y 30..149. Its client area starts at (21, 50), below the
    // one-pixel border, the caption band and the line at y 49.
    HWND w = makePainted("Title", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 20, 30, 200, 120,
                         COLOR_BTNFACE);
    ShowWindow(w, SW_SHOWNORMAL);
    pump();
    struct Probe {
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {20, 30, kBlack},          {219, 149, kBlack},  // the border's corners
        {215, 35, kNavy},          {21, 48, kGrey},     // caption end, system-menu box
        {39, 40, kBlack},                               // the box's right line
        {120, 49, kBlack},                              // the line under the caption
        {21, 50, kGrey},           {218, 148, kGrey},   // the client area
        {19, 30, 0xC0C0C0},                             // the desktop next to it
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
    // A screenshot is written only when this environment variable names a file.
    if (const char* out = std::getenv("UMBRIX_USER_SCREENSHOT"))
        display::SaveScreenshot(out);

    // Another active window turns this caption white.
    HWND other = makePainted("Other", WS_OVERLAPPED | WS_CAPTION, 300, 300, 100, 100, COLOR_WINDOW);
    ShowWindow(other, SW_SHOWNORMAL);
    pump();
    EXPECT_EQ(pixel(215, 35), kWhite);
}

TEST_F(PaintTest, BeginPaintDrawsFrameThenErasesThenValidates)
{
    HWND w = makePainted("W", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 50, 50, COLOR_WINDOW);
    pump();
    log().clear();
    // UpdateWindow sends WM_PAINT at once. The recorder logs a message before passing it to
    // DefWindowProc, so the WM_ERASEBKGND that the default painting causes comes second.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_EQ(log(), (Lines{"W:WM_PAINT", "W:WM_ERASEBKGND"}));
    RECT part{2, 3, 10, 12};
    // A part with no erase: BeginPaint reports exactly that box and fErase false, and it validates
    // the window, so GetUpdateRect is already false before EndPaint.
    InvalidateRect(w, &part, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    EXPECT_NE(dc, 0);
    EXPECT_EQ(ps.rcPaint.left, 2);
    EXPECT_EQ(ps.rcPaint.bottom, 12);
    EXPECT_FALSE(ps.fErase);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    EndPaint(w, &ps);
}

// A window drawn under another top-level window leaves that one alone, and
// the area a hidden window uncovers is drawn again.
TEST_F(PaintTest, WindowsAboveClipTheOnesBelow)
{
    HWND low = makePainted("L", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, COLOR_WINDOW);
    HWND high = makePainted("H", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, COLOR_ACTIVECAPTION);
    pump();
    EXPECT_EQ(pixel(75, 75), kNavy);
    // Only the part of the low window outside the high one is drawn: (25,25) turns white and
    // (75,75) stays the high window's colour.
    InvalidateRect(low, nullptr, TRUE);
    UpdateWindow(low);
    EXPECT_EQ(pixel(25, 25), kWhite);
    EXPECT_EQ(pixel(75, 75), kNavy);
    // Drawing through GetDC is clipped by the window above as well, so the fill stops at (49,49).
    HDC dc = GetDC(low);
    RECT all{0, 0, 100, 100};
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    FillRect(dc, &all, yellow);
    DeleteObject(yellow);
    ReleaseDC(low, dc);
    EXPECT_EQ(pixel(49, 49), kYellow);
    EXPECT_EQ(pixel(50, 50), kNavy);

    // Hiding the high window invalidates its old screen box. The uncovered part of the low window
    // is repainted, and the part over the desktop shows the desktop colour.
    ShowWindow(high, SW_HIDE);
    pump();
    EXPECT_EQ(pixel(75, 75), kWhite);   // the lower window repainted
    EXPECT_EQ(pixel(125, 125), kGrey);  // the desktop
}

}  // namespace
