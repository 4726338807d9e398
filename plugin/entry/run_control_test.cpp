/*
 * The entry point's refusals, results and moves of RunState, driven through
 * ENTRYPOINT1 by the test host, with the other subsystems' answers chosen
 * through their double.
 */
#include <gtest/gtest.h>

#include "host_interface.h"
#include "run_control.h"
#include "testing/entry_fixture.h"
#include "testing/test_host.h"

using RunControl = EntryTest;

// Alerts gathers the ShowAlert calls the double recorded; Alert(n) builds the one-entry list a
// single alert numbered n would leave.
static std::vector<std::string> Alerts()
{
    return OtherSubsystems().Calls("ShowAlert ");
}
static std::vector<std::string> Alert(int number)
{
    return {"ShowAlert " + std::to_string(number)};
}

/* A 20 x 10 grey image with a rectangular selection and stored settings. */
struct SmallHost : TestHost {
    SmallHost() : TestHost(20, 10, 1, 1, 200)
    {
        SelectRect(2, 3, 6, 8);
        SetParams(2, 1, 0, 100, 2);
    }
};

// The cases stop parameters() at each of its checks in turn; every refusal answers 1, skips
// ENTRYPOINT1's reset and leaves RunState Idle without reaching the dialog.
TEST_F(RunControl, RefusalsOfTheParametersCallLeaveTheStateAsItWas)
{
    struct Case {
        const char *what;
        int hostKind, transparency, splash;
        bool selection;
        std::vector<std::string> alerts;
    } cases[] = {
        {"matisse", 1, 1, 1, true, Alert(17003)},
        {"no transparency mask", 0, 0, 1, true, Alert(17006)},
        {"no selection", 0, 1, 1, false, Alert(17001)},
        {"splash check", 0, 1, 0, true, {}},
    };
    for (const Case &c : cases) {
        ResetModule();
        OtherSubsystems().hostKind = c.hostKind;
        OtherSubsystems().hasTransparencyMask = c.transparency;
        OtherSubsystems().splashAnswer = c.splash;
        SmallHost host;
        if (!c.selection)
            host.DropSelection();
        EXPECT_EQ(host.Call(filterSelectorParameters), 1) << c.what;
        EXPECT_EQ(Alerts(), c.alerts) << c.what;
        EXPECT_EQ(RunState, Idle) << c.what;
        EXPECT_TRUE(OtherSubsystems().Calls("RunSetupDialog").empty()) << c.what;
    }
    /* Matisse is refused in the middle of an operation too, which goes on. */
    ResetModule();
    RunState = Composite;
    OtherSubsystems().hostKind = 1;
    SmallHost host;
    EXPECT_EQ(host.Call(filterSelectorParameters), 1);
    // prepare refuses that host before it looks at RunState, and a refused call skips
    // ENTRYPOINT1's reset, so the Composite run is neither ended nor stripped of its masks.
    EXPECT_EQ(host.Call(filterSelectorPrepare), 1);
    EXPECT_EQ(RunState, Composite);
}

TEST_F(RunControl, ConfirmedDialogStartsTheFirstRun)
{
    OtherSubsystems().dialogParams = {-4, 7, 3, 80, 1};
    {
        SmallHost host;
        FreeHandle(host.record.parameters);
        host.record.parameters = nullptr; /* a first use: the module makes the Handle */
        EXPECT_EQ(host.Call(filterSelectorParameters), 0);
        EXPECT_EQ(RunState, Capture);
        ASSERT_NE(Handle(host.record.parameters), nullptr);
        ShadowParams kept;
        memcpy(&kept, host.record.parameters->data, 10);
        EXPECT_EQ(memcmp(&kept, &OtherSubsystems().dialogParams, 10), 0);
        EXPECT_EQ(OtherSubsystems().dialogOwner, 77);
        // IsHost is asked once by GetRunBlock and once by parameters(); the dialog calls then
        // follow RunSettingsDialog's order, with the detach and both unregistrations after
        // RunSetupDialog returns.
        const std::vector<std::string> expected = {
            "IsHost 1" /* the data slot */, "IsHost 1", "HasTransparencyMask", "ShowSplashAndCheck", "Ctl3dAttach 0 ShowAlertText",
            "RegisterSliderClass 0", "RegisterButtonClass 0", "RunSetupDialog 0", "Ctl3dDetach 0",
            "UnregisterSliderClass 0", "UnregisterButtonClass 0"};
        EXPECT_EQ(OtherSubsystems().calls, expected);
    }
    // Checked after the host's scope has closed, so blocks the module still holds would show here.
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(RunControl, DialogThatDoesNotConfirmEndsIdle)
{
    struct Case {
        int answer, attach;
        int16_t result;
    } cases[] = {{2, 1, 1}, {-7, 1, -7}, {2, 0, 1}};
    for (const Case &c : cases) {
        ResetModule();
        OtherSubsystems().dialogAnswer = c.answer;
        OtherSubsystems().ctl3dAttachAnswer = c.attach;
        OtherSubsystems().dialogParams = {1, 1, 1, 1, 1};
        SmallHost host;
        EXPECT_EQ(host.Call(filterSelectorParameters), c.result);
        EXPECT_EQ(RunState, Idle);
        // WriteParams runs only on a confirmed answer, so SetParams' first value 2 stays instead
        // of the double's 1.
        EXPECT_EQ(((int16_t *)host.record.parameters->data)[0], 2) << "the stored settings stay";
        EXPECT_EQ(OtherSubsystems().Calls("Ctl3dDetach").size(), (size_t)c.attach);
        EXPECT_TRUE(Alerts().empty());
    }
}

TEST_F(RunControl, NoParametersHandleForTheDialogIsOutOfMemoryWithoutAlert)
{
    {
        SmallHost host;
        FreeHandle(host.record.parameters);
        host.record.parameters = nullptr;
        EXPECT_EQ(host.Call(filterSelectorAbout), 0); /* the block exists now */
        // The refused allocation is the parameters Handle RunSettingsDialog tries to make; it sets
        // -108 without ShowAlert, unlike ensureParams in the prepare path.
        FailBlockAt(1);
        EXPECT_EQ(host.Call(filterSelectorParameters), -108);
        EXPECT_EQ(Handle(host.record.parameters), nullptr);
        EXPECT_TRUE(Alerts().empty());
        EXPECT_EQ(RunState, Idle);
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(RunControl, ParametersCallDuringAnOperationShowsNothing)
{
    // During an operation parameters() answers noErr right after the host check, so the missing
    // transparency mask and selection go unreported.
    for (int16_t state : {Capture, Composite}) {
        ResetModule();
        RunState = state;
        OtherSubsystems().hasTransparencyMask = 0;
        SmallHost host;
        host.DropSelection();
        EXPECT_EQ(host.Call(filterSelectorParameters), 0);
        EXPECT_EQ(RunState, state);
        EXPECT_EQ(OtherSubsystems().calls, (std::vector<std::string>{"IsHost 1", "IsHost 1"}));
    }
}

TEST_F(RunControl, PrepareWhileIdleChecksTheTransparencyMaskThenCaptures)
{
    {
        OtherSubsystems().hasTransparencyMask = 0;
        SmallHost host;
        EXPECT_EQ(host.Call(filterSelectorPrepare), 1);
        EXPECT_EQ(Alerts(), Alert(17006));
        EXPECT_EQ(RunState, Idle);

        OtherSubsystems().hasTransparencyMask = 1;
        EXPECT_EQ(host.Call(filterSelectorPrepare), 0);
        EXPECT_EQ(RunState, Capture);
        EXPECT_EQ(+host.record.autoMask, 0);
        // The selection is 5 by 4 pixels, so prepareCapture asks 5 * 4 * 2 + 2000 = 2040 bytes of
        // buffer.
        EXPECT_EQ(+host.record.bufferSpace, 5 * 4 * 2 + 2000);

        /* The second run's prepare asks no more. */
        RunState = Composite;
        // Clearing the double forgets the calls so far, so only this prepare's calls are
        // inspected.
        OtherSubsystems() = {};
        OtherSubsystems().hasTransparencyMask = 0;
        EXPECT_EQ(host.Call(filterSelectorPrepare), 0);
        EXPECT_TRUE(OtherSubsystems().Calls("HasTransparencyMask").empty());
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(RunControl, NoSelectionMeansNoMaskAndTheImagesBottomRightCorner)
{
    FilterRecord record{};
    record.imageSize = {10, 20};
    struct Case {
        uint8_t haveMask;
        FilterRect filter;
        int16_t selection;
    } cases[] = {
        {0, {0, 0, 10, 20}, 0},
        {0, {4, 5, 10, 20}, 0}, /* the top-left corner is not compared */
        {0, {0, 0, 9, 20}, 1},
        {0, {0, 0, 10, 19}, 1},
        {1, {0, 0, 10, 20}, 1},
    };
    for (const Case &c : cases) {
        record.haveMask = c.haveMask;
        record.filterRect = c.filter;
        // HasSelection answers 1 as soon as the mask flag is set or either compared corner value
        // differs from the image size.
        EXPECT_EQ(HasSelection(&record), c.selection);
    }

    /* The first run refuses it at prepare and ends idle. */
    SmallHost host;
    host.DropSelection();
    // prepare() moves Idle to Capture, prepareCapture then fails HasSelection, and ENTRYPOINT1's
    // reset on a non-zero result brings RunState back to Idle.
    EXPECT_EQ(host.Call(filterSelectorPrepare), 1);
    EXPECT_EQ(Alerts(), Alert(17001));
    EXPECT_EQ(RunState, Idle);
}

TEST_F(RunControl, BandsThatWouldHoldNoRowAreRefused)
{
    // 32000 / 32001 is 0 band rows and 32000 / 32000 is 1; in Composite a row spans every plane,
    // so 8001 * 4 = 32004 leaves 0 and 8000 * 4 = 32000 leaves 1; 17 planes fail the plane check
    // before any division.
    struct Case {
        int16_t width, planes, state, result;
    } cases[] = {
        {32001, 1, Idle, 1}, {32000, 1, Idle, 0},
        {8001, 4, Composite, 1}, {8000, 4, Composite, 0},
        {17, 17, Idle, 1}, {17, 17, Composite, 1}, /* more planes than shadow colours */
    };
    for (const Case &c : cases) {
        ResetModule();
        RunState = c.state;
        TestHost host(c.width, 2, c.planes, 3, 0);
        host.SelectRect(0, 0, 1, c.width);
        host.SetParams(0, 0, 0, 100, 2);
        EXPECT_EQ(host.Call(filterSelectorPrepare), c.result) << c.width << " x " << c.planes;
        EXPECT_EQ(Alerts(), c.result ? Alert(17000) : std::vector<std::string>{});
        // A refusal ends in Idle through ENTRYPOINT1's reset, an accepted Idle prepare enters
        // Capture, and an accepted Composite prepare keeps its state.
        int16_t after = c.result ? (int16_t)Idle : c.state == Idle ? (int16_t)Capture : c.state;
        EXPECT_EQ(RunState, after);
    }
}

TEST_F(RunControl, UnrecognisedSelectorEndsTheOperationAndReleasesItsMasks)
{
    {
        SmallHost host;
        // A whole first run ends in Composite with the shadow mask still held for the second run.
        EXPECT_EQ(host.Run(false), 0);
        EXPECT_EQ(RunState, Composite);
        EXPECT_NE(ShadowStore.shadowMask, nullptr);
        // ENTRYPOINT1's switch has no case for 6, so its default sets -30100 and the non-zero
        // result ends the operation and releases both masks.
        EXPECT_EQ(host.Call(6), -30100);
        EXPECT_EQ(RunState, Idle);
        EXPECT_EQ(ShadowStore.shadowMask, nullptr);
        EXPECT_EQ(ShadowStore.objectMask, nullptr);
        RunState = Capture;
        EXPECT_EQ(host.Call(-1), -30100);
        EXPECT_EQ(RunState, Idle);
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(RunControl, AboutShowsTheAboutBoxInAnyState)
{
    SmallHost host;
    RunState = Composite;
    // The about selector leaves block->result 0, so RunState is not reset.
    EXPECT_EQ(host.Call(filterSelectorAbout), 0);
    EXPECT_EQ(OtherSubsystems().Calls("ShowAboutBox").size(), 1u);
    EXPECT_EQ(RunState, Composite);
}

TEST_F(RunControl, NoBlockIsOutOfMemoryAndChangesNothing)
{
    {
        SmallHost host;
        RunState = Capture;
        // The refused allocation is the RunBlock itself, so GetRunBlock leaves the slot 0 and
        // ENTRYPOINT1 answers before any step, never reaching the reset.
        FailBlockAt(1);
        EXPECT_EQ(host.Call(filterSelectorPrepare), -108);
        EXPECT_EQ(host.slot, 0);
        EXPECT_EQ(Alerts(), Alert(17002));
        EXPECT_EQ(RunState, Capture);
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(RunControl, MatisseSlotIsDisregardedAtTheParametersCall)
{
    OtherSubsystems().hostKind = 1;
    SmallHost host;
    host.slot = 0x5A5A; /* that host's own value: neither read nor released */
    EXPECT_EQ(host.Call(filterSelectorParameters), 1);
    // GetRunBlock zeroed the slot for that host at the parameters call and made a block of its
    // own, which the tag check confirms.
    EXPECT_NE(host.slot, 0x5A5A);
    ASSERT_NE(host.slot, 0);
    EXPECT_EQ(memcmp(((Handle)host.slot)->tag, "OTOF", 4), 0);
}

TEST_F(RunControl, WholeShadowMovesThroughTheStatesAndClosesTheServer)
{
    {
        SmallHost host;
        EXPECT_EQ(host.Run(false), 0);
        EXPECT_EQ(RunState, Composite);
        const std::vector<std::string> handOver = {"StartServer", "DropSelection", "RerunFilter 0"};
        std::vector<std::string> seen;
        for (const std::string &call : OtherSubsystems().calls)
            if (call == "StartServer" || call == "DropSelection" || call.rfind("RerunFilter", 0) == 0 ||
                call == "CloseServer")
                seen.push_back(call);
        // The first run hands over in this order and does not close the server; only the second
        // run's FinishRun calls CloseServer.
        EXPECT_EQ(seen, handOver);
        host.DropSelection();
        EXPECT_EQ(host.Run(true), 0);
        EXPECT_EQ(RunState, Idle);
        EXPECT_EQ(OtherSubsystems().Calls("CloseServer").size(), 1u);
        EXPECT_EQ(ShadowStore.shadowMask, nullptr);
        // FinishRun in Idle matches neither branch, so the server is not closed twice.
        EXPECT_EQ(host.Call(filterSelectorFinish), 0); /* idle: nothing */
        EXPECT_EQ(OtherSubsystems().Calls("CloseServer").size(), 1u);
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(RunControl, NullDataSlotUsesTheModulesOwnSlotEmptiedAtFinish)
{
    {
        SmallHost host;
        // With no slot passed, GetRunBlock uses ownSlot, and ENTRYPOINT1 frees its block after
        // every finish call.
        host.passSlot = false;
        int32_t live = LiveBlockCount();
        EXPECT_EQ(host.Shadow(false), 0);
        EXPECT_EQ(LiveBlockCount(), live) << "the own slot's block goes with the finish call";
        EXPECT_EQ(host.Call(filterSelectorAbout), 0); /* a new block ... */
        EXPECT_EQ(host.Call(filterSelectorFinish), 0); /* ... dropped again */
        EXPECT_EQ(LiveBlockCount(), live);
    }
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(RunControl, StopAtAContinueCallReleasesTheMasks)
{
    // ContinueRun releases the object mask, and in Composite the shadow mask, then sets
    // userCanceledErr; ENTRYPOINT1's reset returns RunState to Idle either way.
    for (int16_t stopIn : {Capture, Composite}) {
        ResetModule();
        {
            TestHost host(12, 40, 1, 1, 90);
            std::vector<uint8_t> mask(12 * 40, 0);
            // A column one pixel wide gives the mask a selection, so the first run passes
            // HasSelection.
            for (int y = 5; y < 35; y++)
                mask[y * 12 + 4] = 255;
            host.SelectMask(mask);
            host.SetParams(1, 1, 0, 100, 2);
            if (stopIn == Capture) {
                host.abortAfter = 0;
            } else {
                ASSERT_EQ(host.Run(false), 0);
                host.DropSelection();
                // Counting from the abort queries of the finished first run puts the stop in the
                // second run.
                host.abortAfter = host.abortCalls;
            }
            EXPECT_EQ(host.Run(stopIn == Composite), 1);
            EXPECT_EQ(RunState, Idle);
            EXPECT_EQ(ShadowStore.objectMask, nullptr);
            EXPECT_EQ(ShadowStore.shadowMask, nullptr);
            // A stop shows nothing: ContinueRun sets userCanceledErr without an alert.
            EXPECT_TRUE(Alerts().empty());
        }
        EXPECT_EQ(Leaked(), 0) << "stopped in state " << stopIn;
    }
}
