/*
 * One session of the host: its main window of the chosen class with the
 * host's menu bar, the document, the plug-ins of C:\PLUGINS and what the
 * host keeps for each of them between runs.
 *
 * Every filter run starts from a menu command that reaches the window's
 * procedure: the plug-in's own item (with the parameters call) or "Last
 * Filter" (without). The run loads the module with LoadLibrary, calls its
 * ENTRYPOINT1 through the filter runner, and releases the module with
 * FreeLibrary when the run is over, as hosts of that time did. Commands the
 * filter posts to the window during a run (drop the selection, run a filter)
 * wait in the queue and are carried out by `runUntilIdle` after the run has
 * returned, in the order posted.
 *
 *   choose(command) --> [queue] --runUntilIdle--> window procedure
 *                          ^                          |
 *                          +--- posted by the filter -+
 *
 * The session is the one window procedure's context: one session at a
 * time in a process.
 */
#ifndef UMBRIX_APP_HOST_SESSION_H
#define UMBRIX_APP_HOST_SESSION_H

#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "document.h"
#include "host_menus.h"
#include "plugin_catalog.h"
#include "plugin_state.h"
#include "trace.h"

namespace umbrix {

class HostSession {
public:
    HostSession(Document &document, std::vector<PluginEntry> catalog, Trace trace);
    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    // Makes the main window of that class with its menu bar, shows it and
    // gives it the focus. False with a reason when it cannot.
    bool open(const std::string &hostClass, std::string &error);

    // The catalog index of the plug-in with this title in this category, or
    // -1.
    int findPlugin(const std::string &category, const std::string &title) const;
    PluginState &pluginState(int index) { return states_[index]; }
    // Makes `index` the plug-in that "Last Filter" repeats.
    void setLastFilter(int index);

    // Chooses a menu command, as the user's click would: it is posted to
    // the main window and carried out by runUntilIdle.
    void choose(UINT command);
    // Carries out queued messages until none is left and no other task has
    // anything to do.
    void runUntilIdle();

    // How the session went: how many runs ended well, and the first
    // failure's message (empty when none failed, or when the filter told
    // the user itself).
    int completedRuns() const { return completedRuns_; }
    bool failed() const { return failed_; }
    const std::string &failure() const { return failure_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void command(UINT id);
    void runPlugin(int index, bool lastFilter);
    void fail(const std::string &message);
    void rebuildMenu();
    void noteNewTasks();
    static void taskEnded(HTASK task);

    Document &document_;
    std::vector<PluginEntry> catalog_;
    std::vector<PluginState> states_;
    Trace trace_;
    HostMenuLayout layout_{};
    std::string className_;
    HWND window_ = 0;
    int lastFilter_ = -1;
    int completedRuns_ = 0;
    bool failed_ = false;
    std::string failure_;
    std::map<HTASK, std::string> tasks_;  // the other tasks seen, by handle
};

}  // namespace umbrix

#endif
