/*
 * The task scheduler: threads that pass one baton (see task.h for the
 * states). All scheduler state is guarded by one mutex, and only the baton
 * holder changes it; a task waiting for the baton sleeps on its own
 * condition variable until `running` names it.
 *
 * The state lives in a block that is never freed: tasks still waiting when
 * the process ends sleep on its condition variables, and destroying those
 * under them is not allowed.
 */
#include "kernel/task.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "kernel/handle_table.h"
#include "kernel/task_module.h"

namespace platform::task {
namespace {

struct Task {
    HTASK handle = 0;
    State state = State::Ready;
    bool woken = false;    // a Wake arrived while it was not waiting
    bool stalled = false;  // its input wait was stopped by the watchdog
    bool host = false;
    HINSTANCE instance = 0;
    std::string cmdLine;
    Entry entry = nullptr;
    void* arg = nullptr;
    std::condition_variable cv;
};

struct Scheduler {
    std::mutex lock;
    HandleTable<std::unique_ptr<Task>> tasks;
    Task* running = nullptr;
    unsigned stalls = 0;
    std::vector<void (*)(HTASK)> exitHooks;
    std::vector<void (*)()> pollHooks;
    void (*resumeHook)() = nullptr;
    void (*idleHook)(void*) = nullptr;
    void* idleContext = nullptr;
};

Scheduler& sched()
{
    static Scheduler* s = new Scheduler;
    return *s;
}

thread_local Task* t_self = nullptr;

using Lock = std::unique_lock<std::mutex>;

Task* find(HTASK handle)
{
    auto* slot = sched().tasks.Get(handle);
    return slot ? slot->get() : nullptr;
}

// The next Ready task after `from` in handle order, wrapping round, `from`
// itself last.
Task* pickReady(Task* from)
{
    Task* first = nullptr;
    Task* after = nullptr;
    bool passed = false;
    sched().tasks.ForEach([&](HTASK, std::unique_ptr<Task>& t) {
        if (t.get() == from) {
            passed = true;
            return;
        }
        if (t->state != State::Ready)
            return;
        if (passed && !after)
            after = t.get();
        if (!first)
            first = t.get();
    });
    if (after)
        return after;
    if (first)
        return first;
    return from && from->state == State::Ready ? from : nullptr;
}

void runPollHooks(Lock& lk)
{
    auto hooks = sched().pollHooks;
    lk.unlock();
    for (auto hook : hooks)
        hook();
    lk.lock();
}

// Nobody is Ready: poll, ask the idle hook, poll again, and when still
// nobody can run, stop one input wait rather than sleep for ever.
Task* pickAfterIdle(Lock& lk, Task* me)
{
    Scheduler& s = sched();
    runPollHooks(lk);
    if (Task* next = pickReady(me))
        return next;
    if (s.idleHook) {
        auto hook = s.idleHook;
        void* context = s.idleContext;
        lk.unlock();
        hook(context);
        lk.lock();
        runPollHooks(lk);
        if (Task* next = pickReady(me))
            return next;
    }
    Task* victim = me && me->state == State::WaitInput ? me : nullptr;
    s.tasks.ForEach([&](HTASK, std::unique_ptr<Task>& t) {
        if (!victim && t->state == State::WaitInput)
            victim = t.get();
    });
    if (!victim) {
        std::fprintf(stderr, "umbrix: no task can run and none waits for input\n");
        std::abort();
    }
    s.stalls++;
    std::fprintf(stderr,
                 "umbrix: every task is waiting for input and nothing can run; "
                 "stopping the wait of task %u\n",
                 victim->handle);
    victim->stalled = true;
    victim->state = State::Ready;
    return victim;
}

// Gives the baton to next and, unless me has ended, sleeps until it comes
// back. me's state must already say why it stops running.
void handOver(Lock& lk, Task* me, Task* next)
{
    Scheduler& s = sched();
    next->state = State::Running;
    if (next == me)
        return;
    s.running = next;
    next->cv.notify_one();
    if (!me)
        return;
    me->cv.wait(lk, [&] { return s.running == me; });
}

// Back from a switch: answer what other tasks sent meanwhile.
void resumed(Lock& lk)
{
    auto hook = sched().resumeHook;
    if (!hook)
        return;
    lk.unlock();
    hook();
    lk.lock();
}

void wakeLocked(Task* t)
{
    if (t->state == State::WaitInput || t->state == State::WaitReply)
        t->state = State::Ready;
    else
        t->woken = true;
}

Task* selfLocked()
{
    Scheduler& s = sched();
    if (t_self)
        return t_self;
    if (s.tasks.Count() != 0)
        return nullptr;
    auto t = std::make_unique<Task>();
    t->host = true;
    t->state = State::Running;
    Task* raw = t.get();
    raw->handle = s.tasks.Add(std::move(t));
    s.running = raw;
    t_self = raw;
    return raw;
}

void endTask(Task* me)
{
    Scheduler& s = sched();
    std::vector<void (*)(HTASK)> hooks;
    {
        Lock lk(s.lock);
        hooks = s.exitHooks;
    }
    for (auto hook : hooks)
        hook(me->handle);
    if (me->instance)
        releaseTaskInstance(me->instance);

    Lock lk(s.lock);
    HTASK handle = me->handle;
    std::unique_ptr<Task> keep = std::move(*s.tasks.Get(handle));
    s.tasks.Remove(handle);
    Task* next = pickReady(nullptr);
    if (!next)
        next = pickAfterIdle(lk, nullptr);
    handOver(lk, nullptr, next);
}

void threadMain(Task* me)
{
    t_self = me;
    {
        Lock lk(sched().lock);
        me->cv.wait(lk, [&] { return sched().running == me; });
    }
    me->entry(me->arg);
    endTask(me);
}

}  // namespace

std::vector<Info> Table()
{
    Lock lk(sched().lock);
    selfLocked();
    std::vector<Info> rows;
    sched().tasks.ForEach([&](HTASK handle, std::unique_ptr<Task>& t) {
        rows.push_back({handle, t->state, t->instance, t->cmdLine, t->host});
    });
    return rows;
}

HTASK Current()
{
    Lock lk(sched().lock);
    Task* me = selfLocked();
    return me ? me->handle : 0;
}

unsigned StallCount()
{
    Lock lk(sched().lock);
    return sched().stalls;
}

HTASK Start(Entry entry, void* arg, HINSTANCE instance, const std::string& cmdLine)
{
    Scheduler& s = sched();
    Lock lk(s.lock);
    Task* me = selfLocked();
    if (!me)
        return 0;
    auto t = std::make_unique<Task>();
    t->entry = entry;
    t->arg = arg;
    t->instance = instance;
    t->cmdLine = cmdLine;
    Task* raw = t.get();
    raw->handle = s.tasks.Add(std::move(t));
    if (!raw->handle)
        return 0;
    try {
        std::thread(threadMain, raw).detach();
    } catch (const std::system_error&) {
        s.tasks.Remove(raw->handle);
        return 0;
    }
    HTASK handle = raw->handle;
    me->state = State::Ready;
    handOver(lk, me, raw);
    resumed(lk);
    return handle;
}

void Yield()
{
    Scheduler& s = sched();
    Lock lk(s.lock);
    Task* me = selfLocked();
    if (!me)
        return;
    me->state = State::Ready;
    Task* next = pickReady(me);
    handOver(lk, me, next);
    if (next != me)
        resumed(lk);
}

bool WaitForInput()
{
    Scheduler& s = sched();
    Lock lk(s.lock);
    Task* me = selfLocked();
    if (!me)
        return false;
    if (me->woken) {
        me->woken = false;
        return true;
    }
    me->state = State::WaitInput;
    Task* next = pickReady(me);
    if (!next)
        next = pickAfterIdle(lk, me);
    handOver(lk, me, next);
    me->woken = false;
    if (next != me)
        resumed(lk);
    if (me->stalled) {
        me->stalled = false;
        return false;
    }
    return true;
}

void WaitForReply(HTASK target)
{
    Scheduler& s = sched();
    Lock lk(s.lock);
    Task* me = selfLocked();
    Task* to = find(target);
    if (!me)
        return;
    if (!to && me->woken) {
        me->woken = false;
        return;
    }
    me->state = State::WaitReply;
    Task* next = to && to != me ? to : pickReady(me);
    if (!next)
        next = pickAfterIdle(lk, me);
    handOver(lk, me, next);
    me->woken = false;
    resumed(lk);
}

void DirectedYield(HTASK target)
{
    Scheduler& s = sched();
    Lock lk(s.lock);
    Task* me = selfLocked();
    Task* to = find(target);
    if (!me || !to || to == me)
        return;
    me->state = State::Ready;
    handOver(lk, me, to);
    resumed(lk);
}

void Wake(HTASK task)
{
    Lock lk(sched().lock);
    if (Task* t = find(task))
        wakeLocked(t);
}

bool IsLive(HTASK task)
{
    Lock lk(sched().lock);
    selfLocked();
    return find(task) != nullptr;
}

HINSTANCE InstanceOf(HTASK task)
{
    Lock lk(sched().lock);
    Task* t = find(task);
    return t ? t->instance : 0;
}

HTASK FindByInstance(HINSTANCE instance, HTASK except)
{
    Lock lk(sched().lock);
    HTASK found = 0;
    sched().tasks.ForEach([&](HTASK handle, std::unique_ptr<Task>& t) {
        if (!found && handle != except && instance && t->instance == instance)
            found = handle;
    });
    return found;
}

void AddExitHook(void (*hook)(HTASK))
{
    Lock lk(sched().lock);
    sched().exitHooks.push_back(hook);
}

void SetResumeHook(void (*hook)())
{
    Lock lk(sched().lock);
    sched().resumeHook = hook;
}

void AddPollHook(void (*hook)())
{
    Lock lk(sched().lock);
    sched().pollHooks.push_back(hook);
}

void SetIdleHook(void (*hook)(void*), void* context)
{
    Lock lk(sched().lock);
    sched().idleHook = hook;
    sched().idleContext = context;
}

}  // namespace platform::task
