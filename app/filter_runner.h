/*
 * The host side of one filter run: the calls of the filter interface, in
 * their order, with the record filled from the document and every area the
 * filter asks for delivered.
 *
 *   parameters (unless "Last Filter") -> prepare -> [bufferSpace check]
 *     -> start -> continue ... (while inRect, outRect or maskRect is set)
 *     -> finish -> the result replaces the document's image
 *
 * A non-zero result ends the run at that call: no later selector is called
 * (finish included) and the document keeps its image. The filter writes into
 * a copy of the image, so a cancelled or failed run changes nothing.
 *
 * Before each continue call the host copies the requested areas into band
 * buffers (inRect and outRect: planes inLoPlane..inHiPlane and
 * outLoPlane..outHiPlane interleaved; maskRect: the selection's coverage, a
 * byte per pixel, 255 inside a rectangle selection) and after it copies
 * outData back, clipped to the selection when the filter left `autoMask`
 * set. A request outside the image or for planes the image does not have
 * ends the run with a host fault.
 *
 * The filter's callbacks are plain function pointers without context, so
 * one run at a time: the run in progress is module-wide here. `abortProc`
 * answers true after Ctrl-C (SIGINT is caught for the length of the run and
 * its handler restored afterwards); `progressProc` reaches the request's
 * onProgress, or by default the terminal progress bar.
 */
#ifndef UMBRIX_APP_FILTER_RUNNER_H
#define UMBRIX_APP_FILTER_RUNNER_H

#include <cstdint>
#include <functional>
#include <string>

#include "document.h"
#include "filter_record.h"
#include "plugin_state.h"
#include "trace.h"

namespace umbrix {

struct RunRequest {
    FilterEntryProc entry = nullptr;
    std::string name = "filter";   // for the trace and messages
    bool lastFilter = false;       // "Last Filter": no parameters call
    int16_t hostWindow = 0;        // the first field of platformData
    int64_t memoryBudget = int64_t(1) << 30;  // most bytes a filter may ask for in bufferSpace
    // Where progressProc reports go; when unset, a progress bar on stderr
    // if that is a terminal and the run is not traced, cleared at the end.
    std::function<void(int32_t done, int32_t total)> onProgress;
    Trace trace;
};

struct RunResult {
    int16_t result = 0;     // the last call's result, or memFullErr for a bufferSpace refusal
    int16_t selector = -1;  // the call that ended the run; -1 when none was made
    std::string hostFault;  // why the host stopped the run itself; empty when it did not
    bool interrupted = false;  // Ctrl-C came during the run
    bool ok() const { return result == noErr && hostFault.empty(); }
};

// Runs the filter over the document. The plug-in's state keeps the data slot
// and the parameters Handle for the next run.
RunResult runFilter(const RunRequest &request, PluginState &state, Document &document);

// The about selector alone, as the host's About item calls it. The filter is
// handed a zeroed record in place of the host's about record, which it does
// not read, and the plug-in's data slot.
RunResult runAbout(const RunRequest &request, PluginState &state);

// What to tell the user about a run's end; empty when there is nothing to
// say (success, or a refusal the filter has already shown).
std::string describeRunResult(const RunResult &run, const std::string &name);

const char *selectorName(int16_t selector);

}  // namespace umbrix

#endif
