/*
 * The filter runner: calls, band delivery, callbacks.
 */
#include "filter_runner.h"

#include <new>
#include <optional>
#include <vector>

#include "band.h"
#include "interrupt.h"
#include "progress_bar.h"

namespace umbrix {
namespace {

// The run in progress, for the callbacks that get no context. Set for the
// length of runFilter only.
const RunRequest *activeRequest = nullptr;
// The terminal bar that receives progress when the request gives no onProgress; it is null outside
// a run.
ProgressBar *activeBar = nullptr;
// Limits the Ctrl-C trace line to one per run; ActiveRun resets it when each run starts.
bool abortTraced = false;

// A filter may poll this once per band or per pixel, so the stop is traced once while every call
// after Ctrl-C keeps answering 1.
uint8_t hostAbort()
{
    bool stop = InterruptGuard::requested();
    if (stop && !abortTraced && activeRequest) {
        activeRequest->trace.line("abortProc: stop requested (Ctrl-C)");
        abortTraced = true;
    }
    return stop ? 1 : 0;
}

void hostProgress(int32_t done, int32_t total)
{
    // The request's own onProgress takes precedence and the bar is used only without it; neither
    // is reached outside a run.
    if (activeRequest && activeRequest->onProgress)
        activeRequest->onProgress(done, total);
    else if (activeBar)
        activeBar->show(done, total);
}

// A scoped guard that publishes the run to the context-free callbacks and clears the pointers on
// every exit from go, including early returns and exceptions.
class ActiveRun {
public:
    ActiveRun(const RunRequest &request, ProgressBar &bar)
    {
        activeRequest = &request;
        activeBar = &bar;
        abortTraced = false;
    }
    ~ActiveRun()
    {
        activeRequest = nullptr;
        activeBar = nullptr;
    }
};

// Produces "(top,left,bottom,right)", for example "(0,0,7,1)" for the inRect in a host-fault
// message.
std::string rectText(FilterRect r)
{
    return "(" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right) + ")";
}

// The areas one continue call is given, as the filter asked for them.
struct Request {
    FilterRect in, out, mask;
    int inLo, inHi, outLo, outHi;

    // The filter ends its continue loop by zeroing all three rectangles; while any one of them is
    // set, another continue call follows.
    bool done() const { return isEmpty(in) && isEmpty(out) && isEmpty(mask); }
};

Request takeRequest(const FilterRecord &record)
{
    return Request{record.inRect,    record.outRect,    record.maskRect,   record.inLoPlane,
                   record.inHiPlane, record.outLoPlane, record.outHiPlane};
}

// Empty when the request can be served, else why not.
std::string checkRequest(const Request &q, const Image &image)
{
    // An empty area needs no check, so a filter may ask for only some of the three. Plane bounds
    // are checked only for in and out, because the mask has a single byte per pixel.
    auto area = [&](const char *name, FilterRect r, int lo, int hi, bool planes) -> std::string {
        if (isEmpty(r))
            return {};
        if (!insideImage(r, image.width, image.height))
            return std::string("the filter asked for ") + name + " " + rectText(r) + " outside the " +
                   std::to_string(image.width) + " x " + std::to_string(image.height) + " image";
        if (planes && (lo < 0 || lo > hi || hi >= image.planes()))
            return std::string("the filter asked for planes ") + std::to_string(lo) + " to " + std::to_string(hi) +
                   " of " + name + " in an image of " + std::to_string(image.planes());
        return {};
    };
    // The first failing area wins, in the order in, out, mask. For example, hi 3 in a 3-plane RGB
    // image gives "planes 0 to 3 of inRect in an image of 3".
    std::string why = area("inRect", q.in, q.inLo, q.inHi, true);
    if (why.empty())
        why = area("outRect", q.out, q.outLo, q.outHi, true);
    if (why.empty())
        why = area("maskRect", q.mask, 0, 0, false);
    return why;
}

void fillRecord(FilterRecord &record, const Document &document, PluginState &state,
                FilterPlatformData &platform)
{
    const Image &image = document.image();
    record.abortProc = hostAbort;
    record.progressProc = hostProgress;
    record.parameters = state.parameters;
    // The vertical size comes first: a 6 x 5 image gives imageSize {5, 6}.
    record.imageSize = FilterPoint{int16_t(image.height), int16_t(image.width)};
    record.wholeSize = record.imageSize;
    record.planes = int16_t(image.planes());
    record.filterRect = document.filterRect();
    record.isFloating = 0;
    // Set for mask selections only; a rectangle still answers maskRect requests from its coverage.
    record.haveMask = document.selectionKind() == SelectionKind::Mask ? 1 : 0;
    record.autoMask = 1;  // the host clips the output to the selection unless told not to
    // The swatches are converted to plane bytes of the image's mode before being copied into the
    // record's 4-byte arrays.
    auto fore = document.foreColor(), back = document.backColor();
    std::copy(fore.begin(), fore.end(), record.foreColor);
    std::copy(back.begin(), back.end(), record.backColor);
    record.imageMode = int16_t(document.mode());
    record.platformData = &platform;
}

class Run {
public:
    Run(const RunRequest &request, PluginState &state, Document &document)
        : request_(request), state_(state), document_(document)
    {
    }

    RunResult go();

private:
    // Returns true only for noErr. Whatever the answer, result_ records the selector and its
    // result, so the run reports the last call it made.
    bool call(int16_t selector);
    bool deliver(const Request &q);
    void takeBack(const Request &q);
    Image &working();

    const RunRequest &request_;
    PluginState &state_;
    Document &document_;
    FilterRecord record_{};
    FilterPlatformData platform_{};
    RunResult result_;
    std::optional<Image> working_;  // made at the first output band
    std::vector<uint8_t> in_, out_, mask_;
};

bool Run::call(int16_t selector)
{
    request_.trace.line("%s: %s", request_.name.c_str(), selectorName(selector));
    int16_t answer = noErr;
    request_.entry(selector, &record_, &state_.dataSlot, &answer);
    // The filter may have made its parameters Handle on this call.
    state_.parameters = record_.parameters;
    request_.trace.line("%s: %s -> %d", request_.name.c_str(), selectorName(selector), answer);
    result_.selector = selector;
    result_.result = answer;
    return answer == noErr;
}

Image &Run::working()
{
    // Copied lazily: a run that never takes back an output band never copies the image.
    if (!working_)
        working_ = document_.image();
    return *working_;
}

bool Run::deliver(const Request &q)
{
    // Once output has been taken back, later bands draw their input from the working copy, so a
    // band can see what earlier bands wrote.
    const Image &source = working_ ? *working_ : document_.image();
    if (std::string why = checkRequest(q, source); !why.empty()) {
        result_.hostFault = why;
        return false;
    }
    // Pointers and row sizes are reset first, so an area the filter did not ask for this time
    // reaches it as null and 0 instead of as the last band's buffer.
    record_.inData = nullptr;
    record_.outData = nullptr;
    record_.maskData = nullptr;
    record_.inRowBytes = 0;
    record_.outRowBytes = 0;
    record_.maskRowBytes = 0;
    if (!isEmpty(q.in)) {
        // The buffers in_, out_ and mask_ are reused across bands, and each copy refills one of
        // them for the current request.
        copyBandOut(source, q.in, q.inLo, q.inHi, in_);
        record_.inData = in_.data();
        record_.inRowBytes = bandRowBytes(q.in, q.inLo, q.inHi);
    }
    if (!isEmpty(q.out)) {
        copyBandOut(source, q.out, q.outLo, q.outHi, out_);
        record_.outData = out_.data();
        record_.outRowBytes = bandRowBytes(q.out, q.outLo, q.outHi);
    }
    if (!isEmpty(q.mask)) {
        copyCoverageOut(document_, q.mask, mask_);
        record_.maskData = mask_.data();
        // There is one coverage byte per pixel, so a mask row is as many bytes as the rectangle is
        // wide.
        record_.maskRowBytes = q.mask.right - q.mask.left;
    }
    // The check avoids building the rectText strings when tracing is off.
    if (request_.trace.on())
        request_.trace.line("%s: deliver in %s planes %d-%d, out %s planes %d-%d, mask %s", request_.name.c_str(),
                            rectText(q.in).c_str(), q.inLo, q.inHi, rectText(q.out).c_str(), q.outLo, q.outHi,
                            rectText(q.mask).c_str());
    return true;
}

void Run::takeBack(const Request &q)
{
    // Runs only after a successful continue call. autoMask is read at this point, so a filter that
    // cleared it at prepare gets its bytes written back unclipped. The document and its image,
    // still holding the pre-run pixels, are passed along too.
    if (!isEmpty(q.out))
        copyBandIn(working(), q.out, q.outLo, q.outHi, out_.data(), record_.autoMask != 0, document_,
                   document_.image());
    // The buffers stay alive, but between calls the record no longer points into them.
    record_.inData = nullptr;
    record_.outData = nullptr;
    record_.maskData = nullptr;
}

RunResult Run::go()
{
    // The callbacks read the module-wide pointers, so a second run while one is live is refused
    // before anything is touched.
    if (activeRequest) {
        result_.hostFault = "another filter is already running";
        return result_;
    }
    // Trace lines would land in the middle of the bar: a traced run has none.
    ProgressBar bar(request_.onProgress || request_.trace.on() ? nullptr : progressTerminal());
    ActiveRun active(request_, bar);
    // Lives until go returns; both hostAbort and the interrupted flag read
    // InterruptGuard::requested.
    InterruptGuard interrupt;
    fillRecord(record_, document_, state_, platform_);
    platform_.hwnd = request_.hostWindow;

    // Short-circuit order: with lastFilter the parameters call is skipped and prepare runs
    // directly, and a failed parameters call means prepare is never made.
    bool ok = (request_.lastFilter || call(filterSelectorParameters)) && call(filterSelectorPrepare);
    // bufferSpace is whatever the filter set at prepare. For example, (1 << 30) + 1 against the
    // default budget of 1 << 30 is refused with memFullErr, so start is never called.
    if (ok && (record_.bufferSpace < 0 || record_.bufferSpace > request_.memoryBudget)) {
        result_.result = memFullErr;
        result_.hostFault = "not enough memory: " + request_.name + " asks for " +
                            std::to_string(record_.bufferSpace) + " bytes and the host has " +
                            std::to_string(request_.memoryBudget);
        request_.trace.line("%s: %s", request_.name.c_str(), result_.hostFault.c_str());
        ok = false;
    }
    // Each later step is guarded by ok, so the first failure skips every remaining selector,
    // finish included.
    ok = ok && call(filterSelectorStart);
    try {
        while (ok) {
            Request q = takeRequest(record_);
            // The request is read again after every continue call, and the loop ends once the
            // filter has cleared all three rectangles.
            if (q.done())
                break;
            // When deliver refuses a request, the loop stops before continue; result_ keeps the
            // noErr of the last successful call, and hostFault carries the reason.
            ok = deliver(q) && call(filterSelectorContinue);
            if (ok)
                takeBack(q);
        }
    } catch (const std::bad_alloc &) {
        // Band buffers and the working copy are the host's own memory; the
        // filter is not called again, so it never sees a buffer half made.
        result_.result = memFullErr;
        result_.hostFault = "not enough memory for the image areas " + request_.name + " asked for";
        ok = false;
    }
    ok = ok && call(filterSelectorFinish);
    // Sampled after finish, so a Ctrl-C during any call is reported, even one the filter ignored.
    result_.interrupted = InterruptGuard::requested();
    // The working copy replaces the image only after finish succeeds; otherwise it is dropped
    // along with the Run and the document is unchanged.
    if (ok && working_)
        document_.image() = std::move(*working_);
    return result_;
}

}  // namespace

RunResult runFilter(const RunRequest &request, PluginState &state, Document &document)
{
    // A fresh Run for each call keeps the record, buffers and result from carrying over between
    // runs.
    return Run(request, state, document).go();
}

RunResult runAbout(const RunRequest &request, PluginState &state)
{
    // The zeroed record carries no callbacks, and none of the module-wide run state is set up for
    // about.
    FilterRecord aboutRecord{};
    RunResult run;
    // Set before the call so that describeRunResult can name "about" if the call fails.
    run.selector = filterSelectorAbout;
    request.trace.line("%s: about", request.name.c_str());
    request.entry(filterSelectorAbout, &aboutRecord, &state.dataSlot, &run.result);
    request.trace.line("%s: about -> %d", request.name.c_str(), run.result);
    return run;
}

const char *selectorName(int16_t selector)
{
    switch (selector) {
    case filterSelectorAbout: return "about";
    case filterSelectorParameters: return "parameters";
    case filterSelectorPrepare: return "prepare";
    case filterSelectorStart: return "start";
    case filterSelectorContinue: return "continue";
    case filterSelectorFinish: return "finish";
    }
    // Keeps traces and messages readable for any selector value outside the six.
    return "unknown selector";
}

std::string describeRunResult(const RunResult &run, const std::string &name)
{
    // A host fault takes priority over the filter's result, since the host may stop a run while
    // result is still noErr.
    if (!run.hostFault.empty())
        return run.hostFault;
    switch (run.result) {
    case noErr:
        return {};
    case userCanceledErr:
        // userCanceledErr without a Ctrl-C gives an empty message.
        return run.interrupted ? "cancelled" : "";
    case memFullErr:
        return name + " ran out of memory";
    case filterBadParameters:
        return name + " did not recognise the " + selectorName(run.selector) + " call";
    }
    // Any other code reads as "NAME failed at SELECTOR (error N)", for example naming start and
    // the filter's code.
    return name + " failed at " + selectorName(run.selector) + " (error " + std::to_string(run.result) + ")";
}

}  // namespace umbrix
