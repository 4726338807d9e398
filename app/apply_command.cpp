/*
 * Drives one apply run from parsed options to an exit code. It opens the document, prepares drive
 * C:, reads the plug-in catalog into a host session, looks up the named plug-in and opens the host
 * window, answering exit 2 at the first step that fails. It then chooses the filter and runs the
 * session's queue until idle with the alert answerer hooked in. The image is written only when the
 * session reports no failure, no alert was answered and at least one run completed.
 */
#include "apply_command.h"

#include <cstdio>
#include <optional>

#include "alert_answerer.h"
#include "host_drive.h"
#include "host_session.h"
#include "image_file.h"
#include "kernel/modules.h"
#include "open_document.h"
#include "plugin_catalog.h"
#include "shadow_params.h"

namespace umbrix {
namespace {

const char kCategory[] = "Vorlane";
const char kTitle[] = "Umbrix...";

// The platform's module trace goes to stderr while --verbose is on.
void traceModule(const char *line)
{
    std::fprintf(stderr, "umbrix: %s\n", line);
}

int badInput(const std::string &message)
{
    std::fprintf(stderr, "umbrix: %s\n", message.c_str());
    return kExitBadInput;
}

}  // namespace

int runApply(const ApplyOptions &options, const std::string &root)
{
    std::optional<Document> document;
    std::string error;
    if (!openDocument(options, document, error))
        return badInput(error);
    // A null stream leaves the trace silent when --verbose is off.
    Trace trace(options.verbose ? stderr : nullptr);
    if (options.verbose)
        platform::SetModuleTrace(traceModule);

    if (!prepareHostDrive(root, programDirectory(), trace, error))
        return badInput(error);
    HostSession session(*document, readPluginCatalog(trace), trace);
    int plugin = session.findPlugin(kCategory, kTitle);
    if (plugin < 0)
        return badInput(std::string("no ") + kCategory + " " + kTitle + " plug-in in C:\\PLUGINS");
    if (!session.open(options.hostClass, error))
        return badInput(error);

    // Built after the window opens and before any command is chosen, so the idle hook is in place
    // for the whole queue; its destructor removes the hook on every return below.
    AlertAnswerer alerts;
    if (options.params) {
        trace.line("settings %s into the plug-in's parameters", formatShadowParams(*options.params).c_str());
        auto bytes = parameterBytes(*options.params);
        session.pluginState(plugin).setParameters(bytes);
        session.setLastFilter(plugin);
        session.choose(kLastFilterCommand);
    } else {
        // Without settings, the plug-in's own menu item is chosen: the first plug-in command plus
        // the catalog index found above.
        session.choose(kFirstPluginCommand + static_cast<UINT>(plugin));
    }
    session.runUntilIdle();

    // An answered alert alone is enough to refuse, even when the session itself reports no
    // failure.
    if (session.failed() || !alerts.messages().empty()) {
        if (!session.failure().empty())
            std::fprintf(stderr, "umbrix: %s\n", session.failure().c_str());
        return kExitRefused;
    }
    if (session.completedRuns() == 0) {
        std::fprintf(stderr, "umbrix: the filter did not run\n");
        return kExitRefused;
    }
    if (!writeImageFile(options.output, document->image(), error))
        return badInput(error);
    trace.line("wrote %s", options.output.c_str());
    return kExitDone;
}

}  // namespace umbrix
