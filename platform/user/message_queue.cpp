/*
 * Per-task message queues, sending and posting.
 *
 * A message sent to a window of the sending task calls its procedure at
 * once. A message sent to another task's window is queued for that task as
 * a request, and the baton goes straight to the receiver: wherever it
 * waits, it answers its requests when it resumes (the scheduler's resume
 * hook), hands the baton straight back with the reply, and carries on
 * waiting. A sender waiting for its reply still answers what others send
 * to it, so two tasks may send to each other.
 *
 * GetMessage and PeekMessage look, in this order, at: requests sent by
 * other tasks (answered, never returned), posted messages in posting order,
 * WM_QUIT after PostQuitMessage, hardware input, and WM_PAINT for a window
 * with an invalid area. With nothing to return, GetMessage waits for input,
 * letting other tasks run; when the scheduler finds that every task waits
 * and nothing can run even after the idle hook, GetMessage answers FALSE
 * with a WM_QUIT message whose wParam is 0xFFFF.
 */
#include <chrono>
#include <deque>
#include <map>

#include "kernel/task.h"
#include "user/user_state.h"

namespace platform::user {
namespace {

constexpr WPARAM kStalledQuitCode = 0xFFFF;

struct SentRequest {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    HTASK sender;
    LRESULT result = 0;
    bool done = false;
};

struct Queue {
    std::deque<MSG> posted;
    std::deque<SentRequest*> incoming;
    bool quit = false;
    int quitCode = 0;
    int inSend = 0;  // depth of requests from other tasks being answered
    DWORD lastTime = 0;
    POINT lastPos{};
};

std::map<HTASK, Queue>& queues()
{
    static auto* map = new std::map<HTASK, Queue>;
    return *map;
}

Queue& queueOf(HTASK task) { return queues()[task]; }

void answerRequests()
{
    HTASK me = task::Current();
    if (!me)
        return;
    for (;;) {
        Queue& q = queueOf(me);
        if (q.incoming.empty())
            return;
        SentRequest* req = q.incoming.front();
        q.incoming.pop_front();
        if (Window* w = findWindow(req->hwnd)) {
            queueOf(me).inSend++;
            req->result = callProc(w->proc, req->hwnd, req->msg, req->wParam, req->lParam);
            queueOf(me).inSend--;
        }
        req->done = true;
        task::DirectedYield(req->sender);
    }
}

void taskEnded(HTASK ending)
{
    destroyTaskWindows(ending);
    auto it = queues().find(ending);
    if (it != queues().end()) {
        for (SentRequest* req : it->second.incoming) {
            req->done = true;
            task::Wake(req->sender);
        }
        queues().erase(it);
    }
    dropInstanceClasses(task::InstanceOf(ending), ending);
}

const bool g_hooked = [] {
    task::SetResumeHook(answerRequests);
    task::AddExitHook(taskEnded);
    return true;
}();

MSG makeMsg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = tickCount();
    m.pt = cursorPosition();
    return m;
}

bool postTo(HTASK task, const MSG& m)
{
    if (!task || !task::IsLive(task))
        return false;
    queueOf(task).posted.push_back(m);
    task::Wake(task);
    return true;
}

// One look at the queue; false when nothing is there for the filters.
bool look(HTASK me, HWND filter, UINT first, UINT last, bool remove, MSG* out)
{
    answerRequests();
    Queue& q = queueOf(me);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!passesFilter(it->hwnd, it->message, filter, first, last))
            continue;
        *out = *it;
        if (remove)
            q.posted.erase(it);
        return true;
    }
    if (q.quit && passesFilter(0, WM_QUIT, 0, first, last)) {
        *out = makeMsg(0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove)
            q.quit = false;
        return true;
    }
    if (takeInputMessage(me, filter, first, last, remove, out))
        return true;
    if (passesFilter(filter, WM_PAINT, filter, first, last)) {
        while (HWND hwnd = findPaintWindow(me, filter)) {
            Window* w = findWindow(hwnd);
            if (w->update.right > w->update.left && w->update.bottom > w->update.top) {
                *out = makeMsg(hwnd, WM_PAINT, 0, 0);
                return true;
            }
            paintNonClientNow(hwnd);
        }
    }
    return false;
}

void remember(HTASK me, const MSG& m)
{
    Queue& q = queueOf(me);
    q.lastTime = m.time;
    q.lastPos = m.pt;
}

}  // namespace

DWORD tickCount()
{
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void queueChanged(HTASK task) { task::Wake(task); }

void dropTaskQueue(HTASK task) { queues().erase(task); }

bool passesFilter(HWND msgHwnd, UINT msg, HWND filter, UINT first, UINT last)
{
    if (filter && msgHwnd != filter && !IsChild(filter, msgHwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg >= first && msg <= last;
}

LRESULT callProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    proc = resolveProc(proc);
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    HTASK me = task::Current();
    if (!w->task || w->task == me || !task::IsLive(w->task))
        return callProc(w->proc, hwnd, msg, wParam, lParam);
    SentRequest req{hwnd, msg, wParam, lParam, me};
    HTASK receiver = w->task;
    queueOf(receiver).incoming.push_back(&req);
    task::WaitForReply(receiver);
    while (!req.done)
        task::WaitForReply(0);
    return req.result;
}

}  // namespace platform::user

using namespace platform::user;
namespace task = platform::task;

extern "C" {

LRESULT WINAPI SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> list = topLevel();
        for (HWND top : list)
            send(top, uMsg, wParam, lParam);
        return 0;
    }
    return send(hwnd, uMsg, wParam, lParam);
}

LRESULT WINAPI CallWindowProc(WNDPROC wndprc, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return callProc(wndprc, hwnd, uMsg, wParam, lParam);
}

BOOL WINAPI PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : topLevel())
            postTo(findWindow(top)->task, makeMsg(top, uMsg, wParam, lParam));
        return TRUE;
    }
    if (!hwnd)
        return postTo(task::Current(), makeMsg(0, uMsg, wParam, lParam));
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    return postTo(w->task ? w->task : task::Current(), makeMsg(hwnd, uMsg, wParam, lParam));
}

BOOL WINAPI PostAppMessage(HTASK hTask, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return postTo(hTask, makeMsg(0, uMsg, wParam, lParam));
}

void WINAPI PostQuitMessage(int nExitCode)
{
    HTASK me = task::Current();
    if (!me)
        return;
    Queue& q = queueOf(me);
    q.quit = true;
    q.quitCode = nExitCode;
}

BOOL WINAPI GetMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax)
{
    HTASK me = task::Current();
    MSG m{};
    for (;;) {
        if (me && look(me, hwnd, uMsgFilterMin, uMsgFilterMax, true, &m))
            break;
        if (!me || !task::WaitForInput()) {
            m = makeMsg(0, WM_QUIT, kStalledQuitCode, 0);
            break;
        }
    }
    if (me)
        remember(me, m);
    if (lpmsg)
        *lpmsg = m;
    return m.message != WM_QUIT;
}

BOOL WINAPI PeekMessage(LPMSG lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast, UINT fuRemove)
{
    HTASK me = task::Current();
    if (!me)
        return FALSE;
    MSG m{};
    bool remove = (fuRemove & PM_REMOVE) != 0;
    bool found = look(me, hwnd, uFilterFirst, uFilterLast, remove, &m);
    if (!found && !(fuRemove & PM_NOYIELD)) {
        task::Yield();
        found = look(me, hwnd, uFilterFirst, uFilterLast, remove, &m);
    }
    if (!found)
        return FALSE;
    remember(me, m);
    if (lpmsg)
        *lpmsg = m;
    return TRUE;
}

void WINAPI WaitMessage(void)
{
    HTASK me = task::Current();
    MSG m;
    if (me && !look(me, 0, 0, 0, false, &m))
        task::WaitForInput();
}

LONG WINAPI DispatchMessage(const MSG FAR* lpmsg)
{
    if (!lpmsg || !lpmsg->hwnd)
        return 0;
    return send(lpmsg->hwnd, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
}

BOOL WINAPI InSendMessage(void)
{
    HTASK me = task::Current();
    return me && queueOf(me).inSend > 0;
}

DWORD WINAPI GetMessagePos(void)
{
    HTASK me = task::Current();
    POINT p = me ? queueOf(me).lastPos : POINT{};
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

LONG WINAPI GetMessageTime(void)
{
    HTASK me = task::Current();
    return me ? static_cast<LONG>(queueOf(me).lastTime) : 0;
}

}  // extern "C"
