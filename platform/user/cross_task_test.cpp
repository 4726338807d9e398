/*
 * Tests that a message sent to another task's window runs that window's procedure inside the
 * owning task, that a task's leftover windows are destroyed when it ends, and that WinExec starts
 * a program in a task of its own. The fixture registers the global "Echo" class and creates a host
 * window in the test's own task. echoProc answers WM_USER with the running task, which is how each
 * test tells which task ran the procedure. messageLoopTask and leavingTask run in tasks started by
 * the tests. The last test copies a test program onto a temporary drive and queries its windows
 * with WM_USER.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/task.h"
#include "kernel/testing/temp_drive.h"
#include "user/testing/recorder.h"
#include "windows.h"

using namespace usertest;
namespace task = platform::task;

namespace {

HWND g_hostWindow;
// Set from inside the started task; the test expects it to be valid as soon as task::Start
// returns.
HWND g_taskWindow;

// WM_USER answers the running task; WM_USER + 1 sends WM_USER to the window
// in lParam from inside and adds 1000.
LRESULT CALLBACK echoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_USER: return GetCurrentTask();
    case WM_USER + 1: return 1000 + SendMessage(static_cast<HWND>(lParam), WM_USER, 0, 0);
    case WM_DESTROY:
        // Destroying any Echo window except the host ends messageLoopTask's GetMessage loop with
        // exit code 3, and the test's own task never gets a WM_QUIT.
        if (hwnd != g_hostWindow)
            PostQuitMessage(3);
        break;
    }
    // WM_DESTROY and every unhandled message reach recordingProc, whose log
    // TaskEndDestroysItsWindows checks.
    return recordingProc(hwnd, msg, wParam, lParam);
}

int messageLoopTask(void*)
{
    g_taskWindow = CreateWindow("Echo", "T", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    MSG m;
    while (GetMessage(&m, 0, 0, 0))
        DispatchMessage(&m);
    // This is WM_QUIT's wParam, 3 when the window was destroyed.
    return m.wParam;
}

int leavingTask(void*)
{
    // The window is left alive on return, so only the end of the task can destroy it.
    CreateWindow("Echo", "L", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    return 0;
}

class CrossTaskTest : public RecorderTest {
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = echoProc;
        wc.lpszClassName = "Echo";
        ASSERT_NE(RegisterClass(&wc), 0u);
        g_hostWindow = CreateWindow("Echo", "H", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }
    void TearDown() override
    {
        RecorderTest::TearDown();
        UnregisterClass("Echo", 0);
    }
};

TEST_F(CrossTaskTest, SendRunsTheProcedureAsTheWindowsTask)
{
    HTASK host = GetCurrentTask();
    HTASK other = task::Start(messageLoopTask, nullptr, 0, "");
    ASSERT_TRUE(IsTask(other));
    ASSERT_TRUE(IsWindow(g_taskWindow));
    EXPECT_EQ(GetWindowTask(g_taskWindow), other);
    // If the procedure ran in the sender's task, this would answer host instead of other.
    EXPECT_EQ(SendMessage(g_taskWindow, WM_USER, 0, 0), other);
    // The receiver sends back into the sender while the sender waits.
    EXPECT_EQ(SendMessage(g_taskWindow, WM_USER + 1, 0, g_hostWindow), 1000 + host);
    EXPECT_EQ(SendMessage(g_hostWindow, WM_USER, 0, 0), host);

    // A posted WM_CLOSE runs when the other task gets its turn.
    PostMessage(g_taskWindow, WM_CLOSE, 0, 0);
    // PostMessage only queues the message, so the window survives until the other task runs.
    EXPECT_TRUE(IsWindow(g_taskWindow));
    // Yield lets the other task close its window, get the quit message from WM_DESTROY and return,
    // ending the task.
    Yield();
    EXPECT_FALSE(IsWindow(g_taskWindow));
    EXPECT_FALSE(IsTask(other));
}

TEST_F(CrossTaskTest, TaskEndDestroysItsWindows)
{
    log().clear();
    HTASK t = task::Start(leavingTask, nullptr, 0, "");
    // leavingTask returns at once, so the task has already ended when Start returns.
    EXPECT_FALSE(IsTask(t));
    EXPECT_EQ(log(), (std::vector<std::string>{"L:WM_NCCREATE", "L:WM_CREATE", "L:WM_SIZE",
                                               "L:WM_MOVE", "L:WM_DESTROY", "L:WM_NCDESTROY"}));
    EXPECT_EQ(FindWindow("Echo", "L"), 0);
}

TEST(WinExecProgram, StartsCommunicatesAndEnds)
{
    platform::testing::TempDrive drive;
    ASSERT_TRUE(drive.ok());
    const char* bin = std::getenv("UMBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    std::filesystem::copy_file(std::string(bin) + "/TESTAPP.EXE", drive.host("PLUGINS/TESTAPP.EXE"));

    UINT tasks = GetNumTasks();
    UINT first = WinExec("C:\\PLUGINS\\TESTAPP.EXE C:\\PLUGINS\\UMBRIX.8BF", SW_SHOWNORMAL);
    // Any value of 32 or less is an error code.
    ASSERT_GT(first, 32u);
    EXPECT_EQ(GetNumTasks(), tasks + 1);
    HWND w1 = FindWindow("TestAppClass", "TestApp - C:\\PLUGINS\\UMBRIX.8BF");
    ASSERT_NE(w1, 0);
    EXPECT_FALSE(IsWindowVisible(w1));
    LRESULT info = SendMessage(w1, WM_USER, 0, 0);
    // The low word counts the copies of the program that were already running; the high word is
    // the task answering.
    EXPECT_EQ(LOWORD(info), 0);  // no copy ran before
    EXPECT_EQ(HIWORD(info), GetWindowTask(w1));
    EXPECT_NE(GetWindowTask(w1), GetCurrentTask());

    UINT second = WinExec("  c:\\plugins\\testapp   second copy", SW_HIDE);
    // The lowercase path without an extension and the extra spaces still name the same module.
    EXPECT_EQ(second, first);  // one module, one instance handle
    HWND w2 = FindWindow(nullptr, "TestApp - second copy");
    ASSERT_NE(w2, 0);
    EXPECT_EQ(LOWORD(SendMessage(w2, WM_USER, 0, 0)), 1);

    // WM_CLOSE destroys the window before SendMessage returns; the tasks end
    // at their next turn and release the module.
    SendMessage(w1, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w1));
    SendMessage(w2, WM_CLOSE, 0, 0);
    // At most four turns are allowed for both tasks to finish.
    for (int i = 0; i < 4 && GetNumTasks() > tasks; i++)
        Yield();
    EXPECT_EQ(GetNumTasks(), tasks);
}

}  // namespace
