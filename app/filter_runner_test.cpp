/*
 * The runner driving a real filter: `invertFilter` below is a complete
 * little filter on the host interface, compiled into the test. It inverts
 * the filter rectangle band by band, either leaving the clipping to the
 * selection to the host (autoMask) or weighting by the mask it asks for
 * itself; both give the same pixels, which the test computes on its own.
 */
#include "filter_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace umbrix {
namespace {

// How the filter behaves in the run at hand (reset by each test).
struct FilterSetup {
    // Rows per band; the last band is cut off at the filter rectangle's bottom.
    int bandRows = 2;
    int lo = 0, hi = -1;  // planes asked for; hi -1 means the last plane
    bool ownMask = false;  // clear autoMask and weight by maskData
    int interruptAtBand = -1;  // raise SIGINT while serving this band
    // Reported at prepare, where the host compares it with its memory budget.
    int32_t bufferSpace = 1000;
    FilterRect extraRequest{};  // asked for at start instead of the first band, when set
    int16_t failAt = -1;     // selector that answers filterBadParameters
};

// What the filter saw.
struct FilterLog {
    std::vector<int16_t> selectors;
    std::vector<std::pair<int32_t, int32_t>> progress;
    FilterRecord atPrepare{};
    int16_t hwnd = 0;
    Handle parametersAtPrepare = nullptr;
    uint8_t firstParameterByte = 0;
    intptr_t slotAtPrepare = 0;
};

// Module-wide because invertFilter is a plain function pointer with no context, like the real
// callbacks; SetUp resets both.
FilterSetup setup;
FilterLog seen;

// The filter's own memory for the Handles it makes; the host never frees
// them, the test drops them all between tests.
struct FilterHandle {
    MasterRecord master{};
    uint8_t data[10] = {};
};
// A deque keeps each Handle's address fixed as more are added, since PluginState keeps the pointer
// between runs.
std::deque<FilterHandle> filterHandles;
// Counts continue calls within a run; start resets it to 0.
int band = 0;

void requestBand(FilterRecord *r, int top)
{
    FilterRect b = r->filterRect;
    b.top = int16_t(top);
    // Clipped at the filter rectangle: with filterRect rows 1 to 4 and bandRows 2, the bands are
    // [1,3) and then [3,4).
    b.bottom = int16_t(std::min<int>(top + setup.bandRows, r->filterRect.bottom));
    // One field at a time: the record is packed, and a chained assignment
    // would bind a reference to a misaligned field.
    r->inRect = b;
    r->outRect = b;
    r->maskRect = b;
    r->inLoPlane = int16_t(setup.lo);
    r->outLoPlane = r->inLoPlane;
    // hi -1 selects the last plane, for example 2 for RGB or 3 for CMYK.
    r->inHiPlane = int16_t(setup.hi < 0 ? r->planes - 1 : setup.hi);
    r->outHiPlane = r->inHiPlane;
}

void invertBand(FilterRecord *r)
{
    // The in, out and mask rectangles are the same band here, so out's width and plane count serve
    // all three.
    int width = r->outRect.right - r->outRect.left, planes = r->outHiPlane - r->outLoPlane + 1;
    for (int y = 0; y < r->outRect.bottom - r->outRect.top; ++y) {
        const uint8_t *in = static_cast<const uint8_t *>(r->inData) + y * r->inRowBytes;
        uint8_t *out = static_cast<uint8_t *>(r->outData) + y * r->outRowBytes;
        const uint8_t *mask = static_cast<const uint8_t *>(r->maskData) + y * r->maskRowBytes;
        for (int x = 0; x < width; ++x)
            for (int p = 0; p < planes; ++p) {
                // With ownMask off the weight is always 255, and the host's autoMask does the
                // clipping instead.
                unsigned v = in[x * planes + p], m = setup.ownMask ? mask[x] : 255;
                // A rounded blend of the inverted and original values by m. With v 10 and m 255 it
                // gives (245*255+127)/255 = 245; with m 0 it gives 10 back.
                out[x * planes + p] = uint8_t(((255 - v) * m + v * (255 - m) + 127) / 255);
            }
    }
}

// Follows the host interface: a single entry point dispatched on selector, which answers through
// *result.
void invertFilter(int16_t selector, FilterRecord *r, intptr_t *slot, int16_t *result)
{
    seen.selectors.push_back(selector);
    *result = selector == setup.failAt ? filterBadParameters : noErr;
    if (*result)
        return;
    switch (selector) {
    case filterSelectorParameters:
        // A Handle is made only when the host has none, so a kept Handle or one the host set is
        // reused.
        if (!r->parameters) {
            FilterHandle &made = filterHandles.emplace_back();
            made.master.data = made.data;
            std::memcpy(made.master.tag, "OTOF", 4);
            r->parameters = &made.master;
        }
        // Counts parameters calls in the Handle's first byte; after one run the test reads 1.
        static_cast<uint8_t *>(r->parameters->data)[0] += 1;
        break;
    case filterSelectorPrepare:
        // The data slot survives between runs; prepare raises it so the test sees 1 and then 2.
        ++*slot;
        // A copy of the whole record as the host filled it, checked later against the document.
        seen.atPrepare = *r;
        seen.hwnd = r->platformData->hwnd;
        seen.parametersAtPrepare = r->parameters;
        seen.firstParameterByte = r->parameters ? static_cast<uint8_t *>(r->parameters->data)[0] : 0;
        seen.slotAtPrepare = *slot;
        r->bufferSpace = setup.bufferSpace;
        // Clearing autoMask makes the host write outData back unclipped, so the filter's own
        // weighting must produce the same pixels.
        if (setup.ownMask)
            r->autoMask = 0;
        break;
    case filterSelectorStart:
        band = 0;
        requestBand(r, r->filterRect.top);
        // When set, extraRequest replaces the first inRect so the host stops the run before any
        // continue call.
        if (setup.extraRequest.bottom != 0)
            r->inRect = setup.extraRequest;
        break;
    case filterSelectorContinue:
        // Polled at the start of each continue call, so a SIGINT raised while serving band 0 is
        // seen at band 1's call.
        if (r->abortProc()) {
            *result = userCanceledErr;
            return;
        }
        invertBand(r);
        // Each band reports once; the counts are not scaled to the total, because the host only
        // forwards them.
        r->progressProc(band + 1, 100);
        if (band == setup.interruptAtBand)
            std::raise(SIGINT);
        ++band;
        // The last band is the one whose bottom reaches the filter rectangle's bottom; clearing
        // all three rectangles ends the host's loop.
        if (r->outRect.bottom == r->filterRect.bottom) {
            r->progressProc(70000, 65534);  // the unscaled counters some filters pass on
            r->inRect = FilterRect{};
            r->outRect = FilterRect{};
            r->maskRect = FilterRect{};
        } else {
            requestBand(r, r->outRect.bottom);
        }
        break;
    }
}

Image patterned(int width, int height, ImageMode mode)
{
    Image image = makeImage(width, height, mode);
    // The bytes vary along the buffer, so any row, column or plane that lands in the wrong place
    // shows up in the comparison.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = uint8_t(i * 53 + 7);
    return image;
}

// The filter's effect computed independently: planes lo..hi inverted, weighted
// by the selection's coverage.
Image expectedAfter(const Document &document, int lo, int hi)
{
    // Works on a copy at offset x * planes + p, the same interleaving the bands use.
    Image image = document.image();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int p = lo; p <= hi; ++p) {
                uint8_t &v = image.row(y)[x * image.planes() + p];
                // The weight comes from the document itself, so no selection, a rectangle and a
                // mask all weight pixels the way the host should.
                unsigned m = document.coverage(x, y);
                v = uint8_t(((255 - v) * m + v * (255 - m) + 127) / 255);
            }
    return image;
}

class FilterRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Also called by hand at the top of each table case, so every case starts with the default
        // setup and an empty log.
        setup = FilterSetup{};
        seen = FilterLog{};
    }
    // Dropped after the test, once no PluginState still points at them.
    void TearDown() override { filterHandles.clear(); }

    // Every run goes to invertFilter, records its progress into seen, and passes 0x1234 as
    // hostWindow so that the filter's platformData can be checked.
    RunRequest request(bool lastFilter = false)
    {
        RunRequest r;
        r.entry = invertFilter;
        r.name = "Invert";
        r.lastFilter = lastFilter;
        r.hostWindow = 0x1234;
        r.onProgress = [](int32_t done, int32_t total) { seen.progress.emplace_back(done, total); };
        return r;
    }

    PluginState state;
};

TEST_F(FilterRunnerTest, DeliversEveryBandAndFiltersUnderTheSelection)
{
    Image mask = makeImage(6, 5, ImageMode::Grey);
    // Only rows 1..3 and columns 1..4 are non-zero, so the mask's box is {1,1,4,5}: three rows,
    // which bandRows 2 splits into two bands.
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 5; ++x)
            mask.row(y)[x] = uint8_t(x * 60 + y);  // 61 .. 243: partial coverage throughout
    struct Case {
        const char *name;
        ImageMode mode;
        int selection;  // 0 none, 1 rectangle (1,2)-(5,4), 2 the mask
        bool ownMask;
        int lo, hi;
        // The rectangle {1,2,5,4} has 4 rows and gives two bands; the whole 5-row image gives
        // three.
        int bands;
    } cases[] = {
        {"RGB, mask, host clips", ImageMode::RGB, 2, false, 0, 2, 2},
        {"RGB, mask, filter weights", ImageMode::RGB, 2, true, 0, 2, 2},
        {"grey, rectangle", ImageMode::Grey, 1, false, 0, 0, 2},
        {"grey, rectangle, filter weights", ImageMode::Grey, 1, true, 0, 0, 2},
        {"CMYK, whole image", ImageMode::CMYK, 0, true, 0, 3, 3},
        {"Lab, mask, planes 1 to 2 only", ImageMode::Lab, 2, false, 1, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Run again by hand because the fixture resets the globals only once per TEST_F.
        SetUp();
        setup.ownMask = c.ownMask;
        setup.lo = c.lo;
        setup.hi = c.hi;
        Document document(patterned(6, 5, c.mode));
        std::string error;
        if (c.selection == 1) {
            ASSERT_TRUE(document.selectRectangle(FilterRect{1, 2, 5, 4}, error));
        } else if (c.selection == 2) {
            ASSERT_TRUE(document.selectMask(mask, error));
        }
        // Computed before the run, because the run replaces the document's image.
        Image expected = expectedAfter(document, c.lo, c.hi);

        // A fresh state for each case, so no parameters Handle from an earlier case is passed in.
        PluginState fresh;
        RunResult run = runFilter(request(), fresh, document);
        ASSERT_TRUE(run.ok()) << describeRunResult(run, "Invert");
        EXPECT_EQ(document.image().pixels, expected.pixels);

        // Selectors 1, 2 and 3 are parameters, prepare and start; each band adds a 4 and finish is
        // 5.
        std::vector<int16_t> calls = {1, 2, 3};
        calls.insert(calls.end(), size_t(c.bands), 4);
        calls.push_back(5);
        EXPECT_EQ(seen.selectors, calls);
        // One report per band, plus the unscaled pair that the last band adds.
        ASSERT_EQ(seen.progress.size(), size_t(c.bands) + 1);
        EXPECT_EQ(seen.progress.front(), std::make_pair(1, 100));
        EXPECT_EQ(seen.progress.back(), std::make_pair(70000, 65534));

        // Captured at prepare, when the host has already filled the record from the document.
        const FilterRecord &r = seen.atPrepare;
        EXPECT_EQ(int(r.imageSize.v), 5);
        EXPECT_EQ(int(r.imageSize.h), 6);
        EXPECT_EQ(int(r.planes), planesOf(c.mode));
        EXPECT_EQ(int(r.imageMode), int16_t(c.mode));
        EXPECT_EQ(int(r.haveMask), c.selection == 2 ? 1 : 0);
        EXPECT_EQ(int(r.isFloating), 0);
        FilterRect f = document.filterRect();
        EXPECT_EQ(std::vector<int>({r.filterRect.top, r.filterRect.left, r.filterRect.bottom, r.filterRect.right}),
                  std::vector<int>({f.top, f.left, f.bottom, f.right}));
        EXPECT_EQ(0, std::memcmp(r.foreColor, document.foreColor().data(), 4));
        EXPECT_EQ(0, std::memcmp(r.backColor, document.backColor().data(), 4));
        EXPECT_EQ(seen.hwnd, 0x1234);
    }
}

TEST_F(FilterRunnerTest, KeepsSlotAndParametersBetweenRunsAndLastFilterSkipsTheDialog)
{
    Document document(patterned(3, 3, ImageMode::Grey));
    // First run: the parameters call creates the Handle and writes 1, and prepare raises the slot
    // to 1.
    ASSERT_TRUE(runFilter(request(), state, document).ok());
    Handle made = state.parameters;
    ASSERT_NE(made, nullptr);  // the filter made it; the host keeps it
    EXPECT_EQ(seen.firstParameterByte, 1);
    EXPECT_EQ(state.dataSlot, 1);

    seen = FilterLog{};
    ASSERT_TRUE(runFilter(request(/*lastFilter=*/true), state, document).ok());
    EXPECT_EQ(seen.selectors.front(), filterSelectorPrepare);
    EXPECT_EQ(seen.parametersAtPrepare, made);
    // lastFilter skips the parameters call, so the byte stays at 1 while prepare still raises the
    // slot to 2.
    EXPECT_EQ(seen.firstParameterByte, 1);  // no parameters call this time
    EXPECT_EQ(seen.slotAtPrepare, 2);

    // Settings the host puts in, as a command line's --params does.
    const uint8_t settings[10] = {77, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    // Bytes set by the host reach the filter through the same Handle at the next prepare.
    state.setParameters(settings);
    seen = FilterLog{};
    ASSERT_TRUE(runFilter(request(true), state, document).ok());
    EXPECT_EQ(seen.firstParameterByte, 77);
    EXPECT_EQ(handleBytes(state.parameters, 10), std::vector<uint8_t>(settings, settings + 10));
}

// Installed only so it can be found again after the run, which shows that the runner restores
// whatever handler was there before.
void testInterruptHandler(int) {}

TEST_F(FilterRunnerTest, CtrlCStopsTheFilterAndChangesNothing)
{
    struct sigaction mine = {}, before = {}, after = {};
    mine.sa_handler = testInterruptHandler;
    sigemptyset(&mine.sa_mask);
    // Saved so the test can put back the process's handler after the check.
    sigaction(SIGINT, &mine, &before);

    // SIGINT is raised right after band 0 is inverted, and abortProc then stops band 1 with
    // userCanceledErr.
    setup.interruptAtBand = 0;
    Document document(patterned(4, 6, ImageMode::RGB));
    Image original = document.image();
    RunResult run = runFilter(request(), state, document);

    // Reads the current handler without changing it, then restores the saved one.
    sigaction(SIGINT, nullptr, &after);
    sigaction(SIGINT, &before, nullptr);
    EXPECT_EQ(after.sa_handler, testInterruptHandler) << "the runner puts the old handler back";
    EXPECT_EQ(run.result, userCanceledErr);
    EXPECT_EQ(run.selector, filterSelectorContinue);
    EXPECT_TRUE(run.interrupted);
    EXPECT_EQ(describeRunResult(run, "Invert"), "cancelled");
    EXPECT_EQ(seen.selectors, (std::vector<int16_t>{1, 2, 3, 4, 4}));  // no finish after a stop
    EXPECT_EQ(document.image().pixels, original.pixels);                // band 0 was filtered, then undone
}

TEST_F(FilterRunnerTest, RefusalsEndTheRunAtTheirCall)
{
    struct Case {
        const char *name;
        void (*arrange)();
        std::vector<int16_t> calls;
        int16_t result;
        const char *message;
    } cases[] = {
        {"bufferSpace beyond the budget", [] { setup.bufferSpace = (1 << 30) + 1; }, {1, 2}, memFullErr,
         "not enough memory: Invert asks for 1073741825 bytes"},
        {"negative bufferSpace", [] { setup.bufferSpace = -2; }, {1, 2}, memFullErr, "asks for -2 bytes"},
        {"area outside the image", [] { setup.extraRequest = FilterRect{0, 0, 7, 1}; }, {1, 2, 3}, noErr,
         "asked for inRect (0,0,7,1) outside the 4 x 6 image"},
        {"a plane the image lacks", [] { setup.hi = 3; }, {1, 2, 3}, noErr,
         "asked for planes 0 to 3 of inRect in an image of 3"},
        {"unknown call", [] { setup.failAt = filterSelectorPrepare; }, {1, 2}, filterBadParameters,
         "Invert did not recognise the prepare call"},
        {"failure at finish", [] { setup.failAt = filterSelectorFinish; }, {1, 2, 3, 4, 4, 4, 5},
         filterBadParameters, "finish"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        // The image is 4 wide and 6 tall, so bandRows 2 gives three continue calls when nothing
        // fails, as the finish case shows.
        Document document(patterned(4, 6, ImageMode::RGB));
        Image original = document.image();
        PluginState fresh;
        RunResult run = runFilter(request(), fresh, document);
        EXPECT_FALSE(run.ok());
        EXPECT_EQ(seen.selectors, c.calls);
        EXPECT_EQ(run.result, c.result);
        EXPECT_NE(describeRunResult(run, "Invert").find(c.message), std::string::npos)
            << describeRunResult(run, "Invert");
        // No case may alter the document, including the one that fails at finish after every band
        // has run.
        EXPECT_EQ(document.image().pixels, original.pixels);
    }
}

TEST_F(FilterRunnerTest, AboutIsACallOfItsOwn)
{
    // Only the about selector is called; there is no record filling and no prepare.
    RunResult run = runAbout(request(), state);
    EXPECT_TRUE(run.ok());
    EXPECT_EQ(seen.selectors, std::vector<int16_t>{filterSelectorAbout});
}

TEST_F(FilterRunnerTest, VerboseTracesEachCallAndItsResult)
{
    char *text = nullptr;
    size_t size = 0;
    // A POSIX memory stream collects the trace text so it can be compared exactly.
    std::FILE *stream = open_memstream(&text, &size);
    RunRequest r = request(true);
    r.trace = Trace(stream);
    // A band taller than the 2-row image is cut to it, so there is one continue call and one
    // deliver line.
    setup.bandRows = 6;
    Document document(patterned(2, 2, ImageMode::Grey));
    ASSERT_TRUE(runFilter(r, state, document).ok());
    std::fclose(stream);
    std::string out(text, size);
    std::free(text);
    // lastFilter means no parameters lines; each call produces a pair of lines, and deliver logs
    // the single band.
    EXPECT_EQ(out,
              "umbrix: Invert: prepare\n"
              "umbrix: Invert: prepare -> 0\n"
              "umbrix: Invert: start\n"
              "umbrix: Invert: start -> 0\n"
              "umbrix: Invert: deliver in (0,0,2,2) planes 0-0, out (0,0,2,2) planes 0-0, mask (0,0,2,2)\n"
              "umbrix: Invert: continue\n"
              "umbrix: Invert: continue -> 0\n"
              "umbrix: Invert: finish\n"
              "umbrix: Invert: finish -> 0\n");
}

}  // namespace
}  // namespace umbrix
