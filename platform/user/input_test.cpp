/*
 * Tests of input routing that inject events through the display back-end and read back the
 * messages the queues produce. Each test starts from an empty input queue and a pop-up with one
 * child, and gathers messages with drain, which dispatches paint and keeps the rest in order.
 * Events become messages only as they are read, so injecting several events and then draining sees
 * their messages in queue order, with targets chosen at read time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "kernel/task.h"
#include "user/testing/recorder.h"
#include "windows.h"

using namespace usertest;
namespace display = platform::display;

namespace {

class InputTest : public RecorderTest {
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        // Events left by an earlier test would otherwise be routed to these windows.
        display::ClearInput();
        // A visible pop-up at (10,10) with a child at (20,20) in its client area.
        parent = make("P", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
        child = make("C", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, parent, 5);
        // Creation and activation messages are cleared so each test counts only what its own
        // injections cause.
        drain();
    }
    void TearDown() override
    {
        // Events a test left undelivered must not leak into the next test.
        display::ClearInput();
        RecorderTest::TearDown();
    }
    // Every message waiting now, input included; paint is handled.
    std::vector<MSG> drain()
    {
        std::vector<MSG> got;
        MSG m;
        // PM_NOYIELD keeps the loop from handing control to other tasks, so it ends once this task
        // has nothing waiting.
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
            // Paint is dispatched rather than collected, so the expected counts hold input
            // messages only.
            if (m.message == WM_PAINT) {
                DispatchMessage(&m);
                continue;
            }
            got.push_back(m);
        }
        return got;
    }
    HWND parent = 0;
    HWND child = 0;
};

TEST_F(InputTest, ClickBecomesClientMessagesOfTheWindowUnderIt)
{
    // Screen point (35,37) lies in the child, whose client origin is at screen (30,30), so the
    // client point is (5,7); a click injects a move, a press and a release.
    display::InjectClick(10 + 25, 10 + 27);
    auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    UINT messages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    // The flags describe the buttons after each event, so only the press carries MK_LBUTTON and
    // the release has it cleared.
    WPARAM keys[] = {0, MK_LBUTTON, 0};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(got[i].hwnd, child);
        EXPECT_EQ(got[i].message, messages[i]);
        EXPECT_EQ(got[i].wParam, keys[i]);
        EXPECT_EQ(got[i].lParam, MAKELONG(5, 7));
        EXPECT_EQ(got[i].pt.x, 35);
    }
    // Outside the child, the parent gets it in its own coordinates.
    display::InjectMouseMove(10 + 90, 10 + 1);
    got = drain();
    // Screen (100,11) is right of the child, so it reaches the parent at client (90,1).
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, parent);
    EXPECT_EQ(got[0].lParam, MAKELONG(90, 1));
}

TEST_F(InputTest, CaptionClickIsNonClient)
{
    HWND framed = make("F", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 200, 100, 60);
    drain();
    // Screen (260,205) falls in the caption and (203,205) on the system-menu box at its left; both
    // are presses with no release.
    display::InjectMouseButton(display::kLeftButton, true, 260, 205);
    display::InjectMouseButton(display::kLeftButton, true, 203, 205);
    auto got = drain();
    // Non-client messages carry the hit code in wParam and screen coordinates in lParam.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, framed);
    EXPECT_EQ(got[0].message, WM_NCLBUTTONDOWN + 0u);
    EXPECT_EQ(got[0].wParam, HTCAPTION);
    EXPECT_EQ(got[0].lParam, MAKELONG(260, 205));
    EXPECT_EQ(got[1].wParam, HTSYSMENU);
}

TEST_F(InputTest, CaptureTakesMovesAnywhereAndDoubleClicksCount)
{
    display::InjectMouseButton(display::kLeftButton, true, 35, 35);
    auto got = drain();
    ASSERT_EQ(got.size(), 1u);
    // Capture is set after the press was read, yet still steers the move and release queued next,
    // because targets are chosen when events are read.
    SetCapture(child);
    display::InjectMouseMove(300, 200);
    display::InjectMouseButton(display::kLeftButton, false, 300, 200);
    got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, child);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE + 0u);
    // The press left the button down, so the move carries MK_LBUTTON; lParam is (300,200) less the
    // child's client origin (30,30), though the point lies outside the child.
    EXPECT_EQ(got[0].wParam, MK_LBUTTON);
    EXPECT_EQ(got[0].lParam, MAKELONG(300 - 30, 200 - 30));
    EXPECT_EQ(got[1].message, WM_LBUTTONUP + 0u);
    // Released so the next clicks are hit-tested again.
    ReleaseCapture();

    display::InjectClick(40, 40);
    display::InjectClick(40, 40);
    got = drain();
    // Two clicks make six messages; the second press (index 4) becomes WM_LBUTTONDBLCLK, which
    // needs the child's class to have CS_DBLCLKS and both presses to fall within the double-click
    // time and distance.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN + 0u);
    EXPECT_EQ(got[4].message, WM_LBUTTONDBLCLK + 0u);
}

TEST_F(InputTest, DisabledWindowsGetNoMouseInput)
{
    EnableWindow(child, FALSE);
    display::InjectClick(35, 35);
    auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].hwnd, parent);  // the disabled child is passed through
    // With the top-level parent disabled the events have no target and are dropped from the input
    // queue instead of waiting, so none remain pending.
    EnableWindow(parent, FALSE);
    display::InjectClick(35, 35);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(display::PendingInputEvents(), 0u);
}

TEST_F(InputTest, KeysGoToTheFocusAndTranslateToCharacters)
{
    SetFocus(child);
    drain();
    display::InjectKey('A', true);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.hwnd, child);
    EXPECT_EQ(m.message, WM_KEYDOWN + 0u);
    EXPECT_EQ(m.wParam, 'A');
    // Reading the key-down applied it to the key state, so 'A' reads as down.
    EXPECT_LT(GetKeyState('A'), 0);
    // With no shift, control or caps lock, 'A' translates to 'a', posted as WM_CHAR.
    EXPECT_TRUE(TranslateMessage(&m));
    display::InjectKey('A', false);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    // The posted WM_CHAR is read before the key-up still waiting as input.
    EXPECT_EQ(m.message, WM_CHAR + 0u);
    EXPECT_EQ(m.wParam, 'a');
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_KEYUP + 0u);
    EXPECT_GE(GetKeyState('A'), 0);

    display::InjectKey(VK_SHIFT, true);
    display::InjectKey('7', true);
    auto got = drain();
    ASSERT_EQ(got.size(), 2u);
    // got[0] is the shift key-down; translating the '7' key-down while shift is held gives '&'.
    EXPECT_TRUE(TranslateMessage(&got[1]));
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, '&');
    display::InjectKey('7', false);
    // Both keys are released so shift is up for the strokes that follow.
    display::InjectKey(VK_SHIFT, false);
    drain();

    // A back-end that reports the character itself gets it once.
    display::InjectKeyStroke(VK_RETURN, '\r');
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_KEYDOWN + 0u);
    // The next queued event is a character, so TranslateMessage posts nothing and the carriage
    // return arrives once.
    EXPECT_FALSE(TranslateMessage(&m));
    got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_CHAR + 0u);
    EXPECT_EQ(got[0].wParam, '\r');
    EXPECT_EQ(got[1].message, WM_KEYUP + 0u);
}

TEST_F(InputTest, IdleHookInjectsInputForAWaitingTask)
{
    // Static so the capture-less lambda, passed as a plain function, can count its calls.
    static int calls;
    calls = 0;
    UmbrixSetIdleHook([](LPVOID) {
        // Injects only on the first call; GetMessage then returns that press, so the hook runs
        // once.
        if (calls++ == 0)
            display::InjectMouseButton(display::kLeftButton, true, 35, 35);
    }, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN + 0u);
    EXPECT_EQ(m.hwnd, child);
    EXPECT_EQ(calls, 1);
    UmbrixSetIdleHook(nullptr, nullptr);
    // The release balances the press so the shared left-button state is not left down for later
    // tests.
    display::InjectMouseButton(display::kLeftButton, false, 35, 35);
    drain();
}

std::vector<UINT> g_otherTaskGot;

int otherTaskLoop(void* arg)
{
    // Runs in the other task, so this window belongs to that task.
    HWND w = CreateWindow(kRecorderClass, "O", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, 0, 0, 0,
                          nullptr);
    *static_cast<HWND*>(arg) = w;
    MSG m;
    // Ends on WM_QUIT, letting the task finish.
    while (GetMessage(&m, 0, 0, 0)) {
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
            g_otherTaskGot.push_back(m.message);
        DispatchMessage(&m);
    }
    return 0;
}

// Input over another task's window waits for that task; it is not lost.
TEST_F(InputTest, InputForAnotherTaskGoesToThatTask)
{
    g_otherTaskGot.clear();
    HWND other = 0;
    // The test relies on the new task having made its window by the time Start returns.
    HTASK t = platform::task::Start(otherTaskLoop, &other, 0, "");
    ASSERT_NE(other, 0);
    // This click is queued first; reading it here finds the other task's window, wakes that task
    // and leaves the event, and the child's click reaches this task only after that task takes all
    // three events.
    display::InjectClick(310, 310);
    display::InjectClick(35, 35);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST));
    EXPECT_EQ(m.hwnd, child);
    EXPECT_EQ(g_otherTaskGot, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    drain();
    // Closing the window and quitting the loop, then yielding, lets the task end so IsTask turns
    // false.
    PostMessage(other, WM_CLOSE, 0, 0);
    PostAppMessage(t, WM_QUIT, 0, 0);
    Yield();
    EXPECT_FALSE(IsTask(t));
}

}  // namespace
