/*
 * Drives the cooperative scheduler from the host thread. Started tasks append to g_log, so the
 * log's order is the order in which the baton moved. Further tests cover the idle hook, the
 * watchdog that stops a wait when nobody can run, exit hooks, and WinExec's answers to bad command
 * lines.
 */
#include "kernel/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/testing/temp_drive.h"
#include "wintask.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;

int yieldingTask(void* arg)
{
    const char* name = static_cast<const char*>(arg);
    g_log.push_back(std::string(name) + " starts");
    task::Yield();
    g_log.push_back(std::string(name) + " resumes");
    return 0;
}

int waitingTask(void* arg)
{
    const char* name = static_cast<const char*>(arg);
    g_log.push_back(std::string(name) + " waits");
    bool woken = task::WaitForInput();
    g_log.push_back(std::string(name) + (woken ? " woken" : " stopped"));
    return 0;
}

size_t liveTasks() { return task::Table().size(); }

TEST(Task, HostThreadIsTheFirstTask)
{
    HTASK host = GetCurrentTask();
    ASSERT_NE(host, 0);
    EXPECT_TRUE(IsTask(host));
    EXPECT_FALSE(IsTask(0));
    auto table = task::Table();
    ASSERT_FALSE(table.empty());
    EXPECT_TRUE(table.front().host);
    EXPECT_EQ(table.front().task, host);
    EXPECT_EQ(table.front().state, task::State::Running);
}

// The baton moves only at yields, waits and task ends, in handle order
// after the task that lets go.
TEST(Task, SwitchesOnlyWhereTasksLetGo)
{
    g_log.clear();
    size_t before = liveTasks();
    // Start runs A at once, up to its Yield, so "A starts" is logged before the host gets the
    // baton back.
    HTASK a = task::Start(yieldingTask, (void*)"A", 0, "");
    g_log.push_back("host after A started");
    // B's wait picks the next Ready task after B in handle order, wrapping round to the host, so A
    // stays Ready.
    HTASK b = task::Start(waitingTask, (void*)"B", 0, "");
    g_log.push_back("host after B started");
    EXPECT_EQ(GetNumTasks(), before + 2);
    task::Yield();  // A resumes and ends; B waits on
    g_log.push_back("host after yield");
    EXPECT_FALSE(IsTask(a));
    EXPECT_TRUE(IsTask(b));
    // Wake turns B from WaitInput to Ready; the Yield hands B the baton, and B's end returns it to
    // the host.
    task::Wake(b);
    task::Yield();
    g_log.push_back("host after waking B");
    EXPECT_FALSE(IsTask(b));
    EXPECT_EQ(liveTasks(), before);

    std::vector<std::string> expected = {
        "A starts", "host after A started", "B waits",  "host after B started",
        "A resumes", "host after yield",    "B woken", "host after waking B",
    };
    EXPECT_EQ(g_log, expected);
}

int g_idleCalls;

// Wakes the host only on the first idle call, so the second wait finds nothing that can run.
void wakeHostOnce(void* context)
{
    g_idleCalls++;
    if (g_idleCalls == 1)
        task::Wake(*static_cast<HTASK*>(context));
}

// When every task waits, the idle hook runs; when it leaves nothing to do,
// the wait stops with an error instead of hanging.
TEST(Task, IdleHookThenStoppedWait)
{
    HTASK host = GetCurrentTask();
    g_idleCalls = 0;
    unsigned stalls = task::StallCount();
    UmbrixSetIdleHook(wakeHostOnce, &host);
    // With the host the only task, nobody is Ready; the idle hook wakes the host, so the wait
    // answers true without a stall.
    EXPECT_TRUE(task::WaitForInput());
    EXPECT_EQ(g_idleCalls, 1);
    EXPECT_EQ(task::StallCount(), stalls);
    // The hook now wakes nobody, so the watchdog stops the host's own wait, counts one stall, and
    // the wait answers false.
    EXPECT_FALSE(task::WaitForInput());
    EXPECT_EQ(g_idleCalls, 2);
    EXPECT_EQ(task::StallCount(), stalls + 1);
    UmbrixSetIdleHook(nullptr, nullptr);
}

// A waiting second task is stopped too when the host's wait leaves nobody
// to run: the watchdog stops the waiter that holds the baton first.
TEST(Task, StoppedWaitReachesTheLastWaiter)
{
    g_log.clear();
    HTASK b = task::Start(waitingTask, (void*)"B", 0, "");
    EXPECT_FALSE(task::WaitForInput());  // host waited last: host is stopped
    EXPECT_TRUE(IsTask(b));
    task::Wake(b);
    task::Yield();
    EXPECT_FALSE(IsTask(b));
    std::vector<std::string> expected = {"B waits", "B woken"};
    EXPECT_EQ(g_log, expected);
}

std::vector<HTASK> g_ended;
void recordEnd(HTASK t) { g_ended.push_back(t); }

int quickTask(void*) { return 7; }

TEST(Task, EndRunsExitHooksOnItsOwnTask)
{
    // Registers the exit hook only once per process, since hooks cannot be removed and a repeated
    // run would record each end twice.
    static bool once = [] {
        task::AddExitHook(recordEnd);
        return true;
    }();
    (void)once;
    g_ended.clear();
    // quickTask returns at once, so its exit hook has run and the task is gone before Start
    // returns.
    HTASK t = task::Start(quickTask, nullptr, 0, "x");
    ASSERT_EQ(g_ended.size(), 1u);
    EXPECT_EQ(g_ended[0], t);
    EXPECT_FALSE(IsTask(t));
}

TEST(WinExec, RefusesBadCommandLines)
{
    platform::testing::TempDrive drive;
    ASSERT_TRUE(drive.ok());
    drive.write("PLUGINS/NOTEXE.EXE", "not a program");
    // Empty names, quotes, * and |, and a path cut at its first blank all answer 2; NOTEXE.EXE
    // exists but is no program, so it answers 11, also when reached through the added .EXE.
    struct Case {
        const char* cmdLine;
        UINT result;
    } cases[] = {
        {"", 2},
        {"   ", 2},
        {"C:\\NO\\SUCH.EXE", 2},
        {"\"C:\\PLUGINS\\DORERE.EXE\" arg", 2},
        {"C:\\PLUGINS\\DO*.EXE", 2},
        {"C:\\PLUGINS\\A|B.EXE", 2},
        {"C:\\MY PROGS\\NOTEXE.EXE", 2},  // names C:\MY.EXE
        {"C:\\..\\..\\etc\\passwd", 2},
        {"D:\\PLUGINS\\NOTEXE.EXE", 2},
        {"C:\\PLUGINS\\NOTEXE.EXE", 11},
        {"C:\\PLUGINS\\NOTEXE", 11},
    };
    size_t before = liveTasks();
    for (const Case& c : cases)
        EXPECT_EQ(WinExec(c.cmdLine, 1), c.result) << c.cmdLine;
    EXPECT_EQ(WinExec(nullptr, 1), 2u);
    EXPECT_EQ(liveTasks(), before);
}

}  // namespace
