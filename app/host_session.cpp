/*
 * Runs one host session: it registers a window class named as the host, puts up its menu bar, and
 * turns menu commands that reach the window procedure into filter runs on the document. The static
 * window procedure and the task-end hook have no object of their own, so open points file-level
 * pointers at this session, its trace and its task map, and the destructor clears them. Callers
 * construct, open, then choose commands and drain them with runUntilIdle. Each run loads the
 * plug-in, runs it, notes new tasks, frees the module and rebuilds the menu.
 */
#include "host_session.h"

#include "filter_runner.h"
#include "kernel/modules.h"
#include "kernel/task.h"

namespace umbrix {
namespace {

// A menu text as the user reads it, without its '&' marks.
std::string plain(const char *text)
{
    std::string out;
    for (; *text; ++text)
        if (*text != '&')
            out += *text;
    return out;
}

// A task as the trace names it: its program and command line.
std::string taskName(const platform::task::Info &row)
{
    return platform::ModuleName(row.instance) + " " + row.cmdLine;
}

// The session the window procedure serves; set by open, cleared by the
// destructor.
HostSession *activeSession;
// Where the task-end hook writes; registered once, silent while null.
const Trace *taskTrace;
std::map<HTASK, std::string> *taskNames;
// The platform hook is added once per process and never removed, so later sessions reach it
// through the pointers above.
bool taskHookAdded;

}  // namespace

HostSession::HostSession(Document &document, std::vector<PluginEntry> catalog, Trace trace)
    : document_(document), catalog_(std::move(catalog)), states_(catalog_.size()), trace_(trace)
{
}

HostSession::~HostSession()
{
    // The window is destroyed before its class is unregistered, because a class that still has
    // windows cannot be unregistered.
    if (window_)
        DestroyWindow(window_);
    if (!className_.empty())
        UnregisterClass(className_.c_str(), 0);
    // Only the active session clears the shared pointers, so destroying an older session leaves a
    // newer one's hook output in place.
    if (activeSession == this) {
        activeSession = nullptr;
        taskTrace = nullptr;
        taskNames = nullptr;
    }
}

bool HostSession::open(const std::string &hostClass, std::string &error)
{
    activeSession = this;
    taskTrace = &trace_;
    taskNames = &tasks_;
    if (!taskHookAdded) {
        platform::task::AddExitHook(&HostSession::taskEnded);
        taskHookAdded = true;
    }
    // Tasks already running are recorded without tracing, so noteNewTasks reports only the tasks
    // that appear later.
    for (const auto &row : platform::task::Table())
        if (!row.host)
            tasks_[row.task] = taskName(row);

    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &HostSession::windowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.lpszClassName = hostClass.c_str();
    if (!RegisterClass(&windowClass)) {
        error = "cannot register the host window class \"" + hostClass + "\"";
        return false;
    }
    // className_ and window_ are set only once each step succeeds, so the destructor undoes only
    // what was made.
    className_ = hostClass;
    layout_ = hostMenuLayout(hostClass);
    window_ = CreateWindow(className_.c_str(), "umbrix", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 0, nullptr);
    if (!window_) {
        error = "cannot create the host window";
        return false;
    }
    rebuildMenu();
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetFocus(window_);
    trace_.line("host window \"%s\" open", className_.c_str());
    return true;
}

int HostSession::findPlugin(const std::string &category, const std::string &title) const
{
    for (size_t n = 0; n < catalog_.size(); ++n)
        if (catalog_[n].category == category && catalog_[n].title == title)
            return static_cast<int>(n);
    return -1;
}

void HostSession::setLastFilter(int index)
{
    lastFilter_ = index;
    rebuildMenu();
}

void HostSession::choose(UINT command)
{
    PostMessage(window_, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void HostSession::runUntilIdle()
{
    MSG message;
    // PeekMessage lets the other tasks run when the queue is empty, so a
    // server told to close gets to end before the queue is found empty.
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

LRESULT CALLBACK HostSession::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window check keeps commands meant for any other window of the class away from the
    // session.
    if (message == WM_COMMAND && activeSession && activeSession->window_ == window) {
        activeSession->command(wParam);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void HostSession::command(UINT id)
{
    if (id == kDropSelectionCommand) {
        trace_.line("menu command %u: %s > %s", id, plain(layout_.selectMenu).c_str(),
                    plain(layout_.selectItem).c_str());
        document_.dropSelection();
        rebuildMenu();
    } else if (id == kLastFilterCommand) {
        trace_.line("menu command %u: %s > Last Filter", id, plain(layout_.pluginMenu).c_str());
        // Last Filter with nothing set is traced and then ignored.
        if (lastFilter_ >= 0)
            runPlugin(lastFilter_, true);
    } else if (id >= kFirstPluginCommand && id < kFirstPluginCommand + catalog_.size()) {
        int index = static_cast<int>(id - kFirstPluginCommand);
        trace_.line("menu command %u: %s > %s > %s", id, plain(layout_.pluginMenu).c_str(), catalog_[index].category.c_str(),
                    catalog_[index].title.c_str());
        runPlugin(index, false);
    } else {
        trace_.line("menu command %u: no such command", id);
    }
}

void HostSession::runPlugin(int index, bool lastFilter)
{
    const PluginEntry &entry = catalog_[index];
    // A plug-in that does not accept the document's mode fails before its module is loaded.
    if (!entry.accepts(static_cast<int>(document_.mode()))) {
        fail(entry.title + " does not work on " + modeName(document_.mode()) + " images");
        return;
    }
    HINSTANCE module = LoadLibrary(entry.dosPath.c_str());
    // A result below 32 is a load error code in the 16-bit convention, and the number goes into
    // the message.
    if (module < 32) {
        fail("cannot load " + entry.dosPath + " (error " + std::to_string(module) + ")");
        return;
    }
    auto entryPoint = reinterpret_cast<FilterEntryProc>(reinterpret_cast<void (*)(void)>(GetProcAddress(module, "ENTRYPOINT1")));
    if (!entryPoint) {
        FreeLibrary(module);
        fail(entry.dosPath + " has no ENTRYPOINT1");
        return;
    }
    RunRequest request;
    request.entry = entryPoint;
    request.name = entry.title;
    request.lastFilter = lastFilter;
    request.hostWindow = static_cast<int16_t>(window_);
    request.trace = trace_;
    RunResult run = runFilter(request, states_[index], document_);
    // Tasks the filter started are traced before its module is freed.
    noteNewTasks();
    trace_.line("host releases %s (FreeLibrary)", entry.dosPath.c_str());
    FreeLibrary(module);
    // lastFilter_ is set even when the run failed, so Last Filter can repeat it.
    lastFilter_ = index;
    rebuildMenu();
    if (run.ok())
        ++completedRuns_;
    else
        fail(describeRunResult(run, entry.title));
}

void HostSession::fail(const std::string &message)
{
    // Only the first message is kept; later failures just keep failed_ set.
    if (!failed_)
        failure_ = message;
    failed_ = true;
}

void HostSession::rebuildMenu()
{
    HMENU old = GetMenu(window_);
    // The new bar is set before the old one is destroyed, so the window never holds a destroyed
    // menu; the first call finds no old menu.
    SetMenu(window_, buildHostMenuBar(layout_, catalog_, document_, lastFilter_ >= 0));
    if (old)
        DestroyMenu(old);
}

void HostSession::noteNewTasks()
{
    for (const auto &row : platform::task::Table())
        if (!row.host && tasks_.emplace(row.task, taskName(row)).second)
            trace_.line("task %u started: %s", row.task, tasks_[row.task].c_str());
}

void HostSession::taskEnded(HTASK task)
{
    // Called at every task end for the rest of the process; it stays silent between sessions, and
    // an unknown task is traced with an empty name.
    if (!taskTrace || !taskNames)
        return;
    auto found = taskNames->find(task);
    taskTrace->line("task %u ended: %s", task, found == taskNames->end() ? "" : found->second.c_str());
}

}  // namespace umbrix
