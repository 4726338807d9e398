/*
 * Tests of posting and getting messages through the public API, plus registered message numbers,
 * MulDiv and default system settings. The MessageTest cases use the RecorderTest fixture: make
 * creates a window and log holds the recorded lines, which a test clears before the part it
 * checks. Each queue case drains what it posts so the queue ends empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "kernel/task.h"
#include "user/testing/recorder.h"
#include "windows.h"

using namespace usertest;
using Lines = std::vector<std::string>;

namespace {

class MessageTest : public RecorderTest {};

TEST_F(MessageTest, PostedMessagesComeInPostingOrder)
{
    HWND a = make("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = make("B", WS_POPUP, 0, 0, 10, 10);
    EXPECT_TRUE(PostMessage(a, WM_USER + 1, 1, 10));
    EXPECT_TRUE(PostMessage(b, WM_USER + 2, 2, 20));
    EXPECT_TRUE(PostMessage(0, WM_USER + 3, 3, 30));
    EXPECT_TRUE(PostAppMessage(GetCurrentTask(), WM_USER + 4, 4, 40));
    EXPECT_TRUE(PostMessage(a, WM_COMMAND, 210, 0));
    // No window is found for this handle, so PostMessage returns FALSE and queues nothing.
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));

    MSG m;
    // PM_NOREMOVE returns the oldest posted message but leaves it queued, so it comes again below.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    // A window filter skips what is not for that window, a range what is outside it.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u);
    // The range admits only WM_COMMAND, so the earlier WM_USER messages are passed over and stay
    // queued in their order.
    ASSERT_TRUE(GetMessage(&m, 0, WM_COMMAND, WM_COMMAND));
    EXPECT_EQ(m.wParam, 210);
    struct Expected {
        HWND hwnd;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    } rest[] = {{a, WM_USER + 1, 1, 10}, {0, WM_USER + 3, 3, 30}, {0, WM_USER + 4, 4, 40}};
    for (const Expected& e : rest) {
        ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
        EXPECT_EQ(m.hwnd, e.hwnd);
        EXPECT_EQ(m.message, e.msg);
        EXPECT_EQ(m.wParam, e.wParam);
        EXPECT_EQ(m.lParam, e.lParam);
    }
    // PM_NOYIELD skips the yield and second look, so an empty queue answers FALSE at once.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageTest, QuitComesAfterWhatWasPostedBefore)
{
    HWND a = make("A", WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG m;
    // Posted messages are looked at before the quit flag, so WM_USER comes first although
    // PostQuitMessage was called with it still queued.
    EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 0u);
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT + 0u);
    EXPECT_EQ(m.wParam, 7);
}

TEST_F(MessageTest, DispatchAndDefaultClose)
{
    HWND a = make("A", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 100);
    // The system menu's Close posts WM_CLOSE; DefWindowProc's WM_CLOSE destroys.
    SendMessage(a, WM_SYSCOMMAND, SC_CLOSE, 0);
    // SendMessage to a window of the same task runs its procedure at once; the window survives
    // because the close only reached the queue.
    EXPECT_TRUE(IsWindow(a));
    log().clear();
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_CLOSE + 0u);
    DispatchMessage(&m);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(log(), (Lines{"A:WM_CLOSE", "A:WM_DESTROY", "A:WM_NCDESTROY"}));
}

TEST(RegisterWindowMessage, SameStringSameNumberWhateverTheCase)
{
    UINT slider = RegisterWindowMessage("SLIDER");
    // The test requires registered numbers of at least 0xC000, one number per string whatever its
    // case, and 0 for an empty or null string.
    EXPECT_GE(slider, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("slider"), slider);
    EXPECT_EQ(RegisterWindowMessage("Slider"), slider);
    UINT other = RegisterWindowMessage("SLIDER2");
    EXPECT_GE(other, 0xC000u);
    EXPECT_NE(other, slider);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

// With nothing to do and nobody else to run, GetMessage stops instead of
// hanging: FALSE, WM_QUIT with 0xFFFF. The idle hook can still feed it.
TEST_F(MessageTest, IdleHookFeedsAnEmptyQueueThenTheWaitStops)
{
    static HWND target;
    target = make("A", WS_POPUP, 0, 0, 10, 10);
    static int calls;
    calls = 0;
    // The lambda captures nothing so it converts to a plain function pointer, which is why target
    // and calls are static.
    UmbrixSetIdleHook([](LPVOID) {
        if (calls++ == 0)
            PostMessage(target, WM_USER + 9, 0, 0);
    }, nullptr);
    MSG m;
    EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 9u);
    // The first wait was fed by the hook; on the second the hook posts nothing, so the scheduler
    // counts one stall and GetMessage gives up.
    unsigned stalls = platform::task::StallCount();
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT + 0u);
    EXPECT_EQ(m.wParam, 0xFFFF);
    EXPECT_EQ(platform::task::StallCount(), stalls + 1);
    // Clearing the hook keeps later tests from being fed by it.
    UmbrixSetIdleHook(nullptr, nullptr);
}

TEST_F(MessageTest, PaintComesWhenTheQueueIsEmpty)
{
    HWND a = make("A", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30);
    MSG m;
    // Showing the window leaves paint work queued; draining it first gives an empty update area.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD))
        DispatchMessage(&m);
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
    RECT part{5, 5, 10, 10};
    InvalidateRect(a, &part, FALSE);
    PostMessage(a, WM_USER, 0, 0);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    // Posted messages come before WM_PAINT even when the window is invalid.
    EXPECT_EQ(m.message, WM_USER + 0u);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(m.message, WM_PAINT + 0u);
    RECT u;
    // Taking WM_PAINT off the queue does not validate, so the update area is still the part
    // invalidated, 5,5 to 10,10.
    EXPECT_TRUE(GetUpdateRect(a, &u, FALSE));
    EXPECT_EQ(u.left, 5);
    EXPECT_EQ(u.bottom, 10);
    log().clear();
    DispatchMessage(&m);  // DefWindowProc's BeginPaint validates
    EXPECT_EQ(log(), (Lines{"A:WM_PAINT"}));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
    InvalidateRect(a, nullptr, TRUE);
    ValidateRect(a, nullptr);
    // Validating the whole window empties the update area, so no WM_PAINT comes even though
    // erasing was asked for.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
}

TEST(MulDiv, RoundsToNearest)
{
    struct Case {
        int a, b, c, result;
    } cases[] = {
        {41, 200, 152, 54},  {-41, 200, 152, -54}, {1, 1, 2, 1},    {-1, 1, 2, -1},
        {7, 1, -2, -4},      {0, 100, 3, 0},       {5, 0, 0, -32768}, {32767, 2, 1, -32768},
        {-100, 76, 200, -38}, {100, 152, 200, 76},
    };
    // Worked values: 41*200/152 is 53.95, giving 54; 1*1/2 is 0.5, giving 1 and -1 for its
    // negative; 7*1/-2 gives -4; dividing by 0 and 32767*2/1 both give -32768.
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(SystemSettings, DefaultColoursAndMetrics)
{
    struct Color {
        int index;
        COLORREF rgb;
    } colors[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},     {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},  {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},       {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)}, {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
    };
    for (const Color& c : colors)
        EXPECT_EQ(GetSysColor(c.index), c.rgb) << c.index;
    // The screen metrics must match the display's size, not fixed numbers.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), platform::display::ScreenWidth());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), platform::display::ScreenHeight());
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 4);
    int index = COLOR_WINDOW;
    COLORREF yellow = RGB(255, 255, 0);
    SetSysColors(1, &index, &yellow);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), yellow);
    COLORREF white = RGB(255, 255, 255);
    // COLOR_WINDOW is put back to white so later tests see the default colour.
    SetSysColors(1, &index, &white);
    EXPECT_NE(LoadCursor(0, IDC_ARROW), 0);
}

}  // namespace
