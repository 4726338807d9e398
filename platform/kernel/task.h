/*
 * The cooperative task scheduler, as the rest of the platform sees it.
 *
 * Every task is a thread, but one baton lets only one of them run platform
 * or program code at a time. The baton changes hands only at the points
 * where the 16-bit system switched tasks: a task that waits for input with
 * nothing to do, Yield, a task's end, WinExec (the new task runs until it
 * first gives the baton away), and a message sent to another task's window
 * (the sender hands the baton to the receiver and gets it back with the
 * reply). The host program's thread is the first task; it is registered the
 * first time any platform call asks for the current task.
 *
 * Task states and who moves a task between them:
 *
 *            Start                     handOver / pick
 *   (new) ---------> Ready  ---------------------------------> Running
 *                     ^  ^                                        |
 *            Wake     |  |  Yield, DirectedYield (stays Ready)    |
 *     +---------------+  +----------------------------------------+
 *     |                                                           |
 *   WaitInput <--------------- WaitForInput ----------------------+
 *   WaitReply <--------------- WaitForReply ----------------------+
 *                                                                 |
 *   (gone)    <--------------- entry returns (exit hooks run) ----+
 *
 * When nobody is Ready, the scheduler asks the poll hooks (USER routes
 * pending hardware input to its task), then the idle hook (tests and the
 * headless host inject input or post messages there), then the poll hooks
 * again. When still nobody can run, the wait is stopped instead of hanging:
 * a task waiting for input (the current one, else the oldest) is resumed and
 * its WaitForInput answers false, and a line goes to stderr.
 */
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace platform::task {

enum class State { Ready, Running, WaitInput, WaitReply };

// One row of the task table, for tests and tracing.
struct Info {
    HTASK task;
    State state;
    HINSTANCE instance;  // the module the task holds; 0 for the host task
    std::string cmdLine;
    bool host;
};

// The task table in handle order.
std::vector<Info> Table();

// The calling thread's task, registering the host thread as the first task
// on the first call. 0 for a thread that is neither.
HTASK Current();

// The number of stopped waits so far (a test seam for the idle watchdog).
unsigned StallCount();

using Entry = int (*)(void* arg);

// Makes a new task running entry(arg) and hands it the baton; returns when
// the baton comes back to the caller. instance is the module instance the
// task holds (0 for none); its reference is released with FreeLibrary at the
// task's end. Answers the new task, or 0 when no thread could be made.
HTASK Start(Entry entry, void* arg, HINSTANCE instance, const std::string& cmdLine);

// Gives the baton to another task that is Ready, if any; the caller stays
// Ready.
void Yield();

// The caller has nothing to do until Wake: answers true once woken (or at
// once when a Wake came while it ran), false when every task waited and the
// idle hook could not help, so the wait is stopped.
bool WaitForInput();

// Hands the baton to target (or, for 0, to whoever is Ready) and waits,
// not for input, until woken (the reply to a sent message). Tasks in this
// state are never stopped by the idle watchdog; they wait for another task,
// not for the user.
void WaitForReply(HTASK target);

// Hands the baton straight back to target (after a reply); the caller stays
// Ready and continues later.
void DirectedYield(HTASK target);

// Marks a task as having something to do.
void Wake(HTASK task);

bool IsLive(HTASK task);
HINSTANCE InstanceOf(HTASK task);
// Another live task started from the same module instance, or 0.
HTASK FindByInstance(HINSTANCE instance, HTASK except);

// Called on the ending task's thread, while it still holds the baton, before
// its module reference is released.
void AddExitHook(void (*hook)(HTASK task));
// Called on a task's own thread each time it gets the baton back inside a
// scheduler call (USER answers messages sent to it there).
void SetResumeHook(void (*hook)());
// Called when nobody is Ready, before and after the idle hook.
void AddPollHook(void (*hook)());
// The idle hook; null removes it.
void SetIdleHook(void (*hook)(void* context), void* context);

}  // namespace platform::task
