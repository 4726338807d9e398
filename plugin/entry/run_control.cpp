/*
 * The entry point and the run control (see run_control.h; the diagram of
 * RunState is in run_state.h).
 *
 * Calls come from the host one at a time, in the interface's order: about
 * alone, or parameters (optional), prepare, start, continue until the host
 * is asked for nothing more, finish. A failed prepare or start is followed
 * by no further call of that run, so each step may assume the ones before
 * it succeeded; the steps still refuse to touch masks they do not hold, for
 * a host that calls once too often.
 *
 * Module-wide variables:
 *   RunState, ShadowStore, ModuleInstance  see run_state.h.
 *   ownSlot  the data slot used when the host passes none; GetRunBlock
 *            fills it, ENTRYPOINT1 empties it (releasing its block) at
 *            the end of every finish call made without a slot.
 */
#include "run_control.h"

#include <string.h>

#include "capture.h"
#include "composite.h"
#include "host_interface.h"
#include "host/companion_server.h"
#include "host/host_detection.h"
#include "host/menu_automation.h"
#include "settings/settings_dialog.h"
#include "ui/alerts.h"
#include "ui/bitmap_button.h"
#include "ui/slider.h"
#include "ui/splash_box.h"

int16_t RunState = Idle;
ShadowStoreRecord ShadowStore;
HINSTANCE ModuleInstance = 0;

static intptr_t ownSlot = 0;

/* Rows of image data a band may hold, in bytes: a 16-bit segment's worth. */
enum { bandBytes = 32000 };

static RunBlock *blockOf(intptr_t slot)
{
    return (RunBlock *)((Handle)slot)->data;
}

void ReadParams(const FilterRecord *record, ShadowParams *out)
{
    memcpy(out, record->parameters->data, sizeof(ShadowParams));
}

void WriteParams(FilterRecord *record, const ShadowParams *params)
{
    memcpy(record->parameters->data, params, sizeof(ShadowParams));
}

void ReleaseMasks(void)
{
    if (ShadowStore.objectMask != NULL)
        FreeGrid(ShadowStore.objectMask);
    ShadowStore.objectMask = NULL;
    if (ShadowStore.shadowMask != NULL)
        FreeGrid(ShadowStore.shadowMask);
    ShadowStore.shadowMask = NULL;
}

int16_t HasSelection(const FilterRecord *record)
{
    if (record->haveMask == 0 && record->imageSize.h == record->filterRect.right &&
        record->imageSize.v == record->filterRect.bottom)
        return 0;
    return 1;
}

intptr_t GetRunBlock(int16_t selector, intptr_t *data)
{
    intptr_t *slot;
    Handle block;

    slot = data != NULL ? data : &ownSlot;
    /* That host leaves its own value in the slot at the parameters call;
       it is not ours to read, nor to release. */
    if (data != NULL && selector == filterSelectorParameters && IsHost(hostMatisse))
        *slot = 0;
    if (*slot == 0) {
        block = MakeHandle((int32_t)sizeof(RunBlock));
        *slot = (intptr_t)block;
    }
    return *slot;
}

/*
 * The parameters selector. Answers 0 when the call went its whole way
 * (block->result then says how), or the result of a refusal, which leaves
 * RunState as it was.
 */
static int16_t parameters(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;

    if (IsHost(hostMatisse)) {
        ShowAlert(alertHostRefused);
        return userCanceledErr;
    }
    if (RunState != Idle)
        return noErr; /* the second run, or a first run already confirmed */
    if (!HasTransparencyMask()) {
        ShowAlert(alertNeedTransparency);
        return userCanceledErr;
    }
    if (!HasSelection(record)) {
        ShowAlert(alertNoSelection);
        return userCanceledErr;
    }
    if (!ShowSplashAndCheck())
        return userCanceledErr; /* the splash check has shown its own message */
    RunSettingsDialog(block);
    if (block->result == noErr)
        RunState = Capture;
    return noErr;
}

/* The prepare selector; answers as parameters() does. */
static int16_t prepare(RunBlock *block)
{
    if (IsHost(hostMatisse)) {
        ShowAlert(alertHostRefused);
        return userCanceledErr;
    }
    if (RunState == Idle && !HasTransparencyMask()) {
        ShowAlert(alertNeedTransparency);
        return userCanceledErr;
    }
    if (RunState == Idle)
        RunState = Capture; /* a repeated filter enters the first run here */
    PrepareRun(block);
    return noErr;
}

extern "C" __attribute__((visibility("default"))) void ENTRYPOINT1(int16_t selector, FilterRecord *record,
                                                                 intptr_t *data, int16_t *result)
{
    intptr_t slot;
    RunBlock *block;
    int16_t refused = noErr;

    slot = GetRunBlock(selector, data);
    if (slot == 0) {
        ShowAlert(alertNoMemory);
        *result = memFullErr;
        return; /* no block, so nothing of the own slot to empty */
    }
    block = blockOf(slot);
    block->filterRecord = record;
    block->result = noErr;

    switch (selector) {
    case filterSelectorAbout:
        ShowAboutBox();
        break;
    case filterSelectorParameters:
        refused = parameters(block);
        break;
    case filterSelectorPrepare:
        refused = prepare(block);
        break;
    case filterSelectorStart:
        StartRun(block);
        break;
    case filterSelectorContinue:
        ContinueRun(block);
        break;
    case filterSelectorFinish:
        FinishRun();
        break;
    default:
        block->result = filterBadParameters;
        break;
    }

    if (refused != noErr) {
        *result = refused;
    } else {
        if (block->result != noErr) {
            RunState = Idle;
            ReleaseMasks(); /* a stopped operation must not keep its masks */
        }
        *result = block->result;
    }

    if (selector == filterSelectorFinish && data == NULL) {
        FreeHandle((Handle)ownSlot);
        ownSlot = 0;
    }
}

void RunSettingsDialog(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    ShadowParams local;
    int16_t attached;
    int16_t answer;
    HWND owner;

    if (record->parameters == NULL) {
        record->parameters = MakeHandle((int32_t)sizeof(ShadowParams));
        if (record->parameters == NULL) {
            block->result = memFullErr;
            return;
        }
    }
    attached = Ctl3dAttach(ModuleInstance, ShowAlertText);
    RegisterSliderClass(ModuleInstance);
    RegisterButtonClass(ModuleInstance);

    ReadParams(record, &local);
    owner = record->platformData != NULL ? (HWND)record->platformData->hwnd : 0;
    answer = RunSetupDialog(ModuleInstance, owner, &local);

    if (attached)
        Ctl3dDetach(ModuleInstance);
    UnregisterSliderClass(ModuleInstance);
    UnregisterButtonClass(ModuleInstance);

    if (answer == 2)
        block->result = userCanceledErr;
    else if (answer < 0)
        block->result = answer;
    else
        WriteParams(record, &local);
}

/*
 * Gives the record a parameters Handle when it has none. Answers 0, or
 * -108 after telling the user.
 */
static int16_t ensureParams(FilterRecord *record)
{
    if (record->parameters != NULL)
        return noErr;
    record->parameters = MakeHandle((int32_t)sizeof(ShadowParams));
    if (record->parameters == NULL) {
        ShowAlert(alertNoMemory);
        return memFullErr;
    }
    return noErr;
}

/* The second run's prepare: band rows over all planes, settings restored. */
static void prepareComposite(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    int32_t rowBytes;

    /* The colour table has one entry per plane; an image of more planes
       cannot be painted, and refusing here keeps the table in bounds. */
    if (record->planes < 1 || record->planes > maxShadowPlanes) {
        ShowAlert(alertImageTooLarge);
        block->result = userCanceledErr;
        return;
    }
    rowBytes = RectWidth(record->filterRect) * record->planes;
    /* An empty filter rectangle puts no limit on the band. */
    ShadowStore.bandRows = (int16_t)(rowBytes > 0 ? bandBytes / rowBytes : bandBytes);
    if (ShadowStore.bandRows < 1) {
        ShowAlert(alertImageTooLarge);
        block->result = userCanceledErr;
        return;
    }
    if (!HasSelection(record)) {
        block->result = ensureParams(record);
        if (block->result != noErr)
            return;
        WriteParams(record, &ShadowStore.savedParams);
    }
}

/* The first run's prepare: band rows over the mask, geometry, buffer need. */
static void prepareCapture(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    int32_t width = RectWidth(record->filterRect);
    int32_t height = RectHeight(record->filterRect);

    if (record->planes > maxShadowPlanes) {
        /* Refused now rather than after the selection has been dropped. */
        ShowAlert(alertImageTooLarge);
        block->result = userCanceledErr;
        return;
    }
    /* An empty filter rectangle is an empty selection: nothing casts a
       shadow, and the band arithmetic below would divide by zero. */
    if (width <= 0 || height <= 0) {
        ShowAlert(alertNoSelection);
        block->result = userCanceledErr;
        return;
    }
    ShadowStore.bandRows = (int16_t)(bandBytes / width);
    if (ShadowStore.bandRows < 1) {
        ShowAlert(alertImageTooLarge);
        block->result = userCanceledErr;
        return;
    }
    if (!HasSelection(record)) {
        ShowAlert(alertNoSelection);
        block->result = userCanceledErr;
        return;
    }
    /* A repeated filter may come without stored settings: it then runs on
       zeroed ones, like a fresh Handle, rather than reading through null. */
    block->result = ensureParams(record);
    if (block->result != noErr)
        return;
    ComputeShadowGeometry(block);
    record->bufferSpace = width * height * 2 + 2000;
}

void PrepareRun(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;

    record->autoMask = 0; /* the shadow falls outside the selection */
    if (RunState == Composite)
        prepareComposite(block);
    else if (RunState == Capture)
        prepareCapture(block);
    if (block->result != noErr)
        return;
    ShadowStore.hostProgress = record->progressProc;
    ShadowStore.hostAbort = record->abortProc;
}

void StartRun(RunBlock *block)
{
    if (RunState == Capture)
        CaptureStart(block);
    else
        CompositeStart(block);
}

void ContinueRun(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;

    if (record->abortProc()) {
        block->result = userCanceledErr;
        if (ShadowStore.objectMask != NULL)
            FreeGrid(ShadowStore.objectMask);
        ShadowStore.objectMask = NULL;
        if (RunState == Composite) {
            if (ShadowStore.shadowMask != NULL)
                FreeGrid(ShadowStore.shadowMask);
            ShadowStore.shadowMask = NULL;
        }
        return;
    }
    ShadowStore.progressDone++;
    ReportProgress(block, ShadowStore.progressDone, ShadowStore.progressTotal);

    if (RunState == Capture) {
        if (ShadowStore.objectMask == NULL)
            return; /* the capture has already ended */
        CopyMaskBand(block);
        if (NextMaskBand(block))
            BuildShadowMask(block);
    } else {
        if (ShadowStore.shadowMask == NULL)
            return; /* the composite has already ended */
        CompositeBand(block);
        if (NextCompositeBand(block))
            EndComposite(block);
    }
}

void FinishRun(void)
{
    if (RunState == Capture) {
        RunState = Composite;
    } else if (RunState == Composite) {
        ReleaseMasks(); /* held only when the host stopped calling early */
        CloseServer();
        RunState = Idle;
    }
}
