/*
 * The entry point and the run control: every call of the host comes
 * through ENTRYPOINT1, which keeps the per-call block in the host's data
 * slot, refuses what the module cannot serve, and steps RunState (its
 * diagram is in run_state.h) across the two runs of one shadow.
 */
#ifndef UMBRIX_RUN_CONTROL_H
#define UMBRIX_RUN_CONTROL_H

#include <stdint.h>

#include <wintypes.h>

#include "filter_record.h"
#include "run_state.h"

/*
 * ENTRYPOINT1: the filter entry point. `record` is the FilterRecord (for
 * the about selector the host's about record, never read); `data` the
 * host's data slot or null; `result` receives 0, 1 (the user has been told,
 * or cancelled), -108 (out of memory), -30100 (unknown selector) or the
 * settings dialog's negative failure, on every path.
 */
extern "C" void ENTRYPOINT1(int16_t selector, FilterRecord *record, intptr_t *data, int16_t *result);

/*
 * GetRunBlock: the slot's Handle of a RunBlock, making one when the slot is
 * empty. The slot is `data`, or the module's own slot when `data` is null.
 * Answers 0 when no block can be made (the slot then stays 0).
 */
intptr_t GetRunBlock(int16_t selector, intptr_t *data);

/*
 * RunSettingsDialog: runs the settings dialog on the ShadowParams of the
 * record's parameters Handle (made when null). Sets block->result to 1 when
 * cancelled, to the dialog's failure when negative, to -108 when no Handle
 * can be made; leaves it 0 and the confirmed values in the Handle otherwise.
 */
void RunSettingsDialog(RunBlock *block);

/* PrepareRun: band size, checks and geometry of the run RunState names. */
void PrepareRun(RunBlock *block);

/* StartRun: the first request of the run. */
void StartRun(RunBlock *block);

/* ContinueRun: the host's stop request, progress, then one band. */
void ContinueRun(RunBlock *block);

/* FinishRun: steps RunState at the end of a run; closes the server after the second. */
void FinishRun(void);

/*
 * HasSelection: 0 when the record describes no selection: no mask and a
 * filter rectangle whose bottom-right corner is the image's (its top-left
 * corner is not compared); 1 otherwise.
 */
int16_t HasSelection(const FilterRecord *record);

/*
 * ModuleInit: the load routine (called from the system's LibMain); records
 * the instance handle and, when the module has a local heap (`heapSize` not
 * 0), unlocks its data segment. Answers 1. WEP: the exit procedure; answers
 * 1 and releases nothing. Both are in module_load.cpp, built with the module.
 */
int16_t ModuleInit(HINSTANCE instance, WORD heapSize);
extern "C" int WEP(int exitType);

#endif
