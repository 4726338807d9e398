/*
 * The state that joins the two runs of one shadow, and the per-call block.
 *
 * One shadow takes two runs of the filter: the first, made while a
 * selection is active, captures the selection and builds the shadow mask;
 * the second, made after the host has dropped the selection, paints the
 * shadow into the image. The host does not know that the runs belong
 * together; only RunState does. Everything the second run needs waits in
 * ShadowStore in between, and the filter server keeps the module loaded so
 * that neither vanishes when the host releases the module after a run.
 *
 * RunState, with the procedure behind each move (run_control.cpp):
 *
 *            ENTRYPOINT1: parameters confirmed,
 *            or prepare while Idle
 *   +------+ ------------------------------> +---------+
 *   | Idle |                                 | Capture |  first run:
 *   +------+ <------------------------------ +---------+  CaptureStart,
 *      ^      any non-zero result (ENTRYPOINT1)   |       CopyMaskBand,
 *      |                                          |       BuildShadowMask
 *      |      FinishRun (after CloseServer)       | FinishRun
 *      |      or any non-zero result              v
 *      +---------------------------------- +-----------+  second run:
 *                                          | Composite |  CompositeStart,
 *                                          +-----------+  CompositeBand
 *
 * Every move back to Idle releases whatever masks ShadowStore still holds
 * (ReleaseMasks), so that Idle never holds memory.
 *
 * The module has one data segment in the system it was written for: these
 * variables are shared by every program that has the module loaded, and the
 * design assumes one two-run operation at a time.
 */
#ifndef UMBRIX_RUN_STATE_H
#define UMBRIX_RUN_STATE_H

#include <stdint.h>

#include <wintypes.h>

#include "filter_record.h"
#include "pixel_grid.h"
#include "settings/shadow_params.h"

/* Values of RunState. */
enum {
    Idle = 0,     /* no two-run operation under way */
    Capture = 1,  /* the run in progress is the first run */
    Composite = 2 /* the next run composites the stored shadow */
};

/* The per-call block, the data of the Handle in the host's data slot. */
typedef struct RunBlock {
    int16_t result;             /* result of the call in progress; 0 at its start */
    FilterRecord *filterRecord; /* the record of the call in progress */
} RunBlock;

/* What the first run leaves for the second. All zero when loaded. */
typedef struct ShadowStoreRecord {
    PixelGrid *objectMask;  /* the selection, filter-rectangle size */
    PixelGrid *shadowMask;  /* the offset, blurred shadow, region size */
    FilterRect region;      /* image rectangle the shadow can reach */
    FilterRect objectRect;  /* filter rectangle in region coordinates */
    FilterRect compositeArea; /* the part of region inside the second run's image */
    int16_t bandRows;       /* rows per band in the current run */
    int16_t bandStart;      /* first shadowMask row of the current composite band */
    int16_t bandEnd;        /* shadowMask row after it */
    int32_t progressDone;   /* progress counters, carried through both runs */
    int32_t progressTotal;
    uint32_t shadowColor[16]; /* shadow colour value per plane */
    ShadowParams savedParams; /* the first run's settings */
    FilterProgressProc hostProgress; /* kept for BlurProgress, which gets no arguments */
    FilterAbortProc hostAbort;
} ShadowStoreRecord;

/* The most planes a second run can paint: one colour entry each. */
enum { maxShadowPlanes = 16 };

/*
 * Module-wide state. RunState is moved only by ENTRYPOINT1 and FinishRun;
 * ShadowStore is filled by the capture and composite steps and emptied by
 * ReleaseMasks; ModuleInstance is set once by ModuleInit. All three start at
 * zero when the module is loaded, and nothing else resets them.
 */
extern int16_t RunState;
extern ShadowStoreRecord ShadowStore;
extern HINSTANCE ModuleInstance;

/*
 * ReadParams, WriteParams: copy the ten bytes of ShadowParams out of and into
 * the record's parameters Handle, which must not be null. Byte copies: the
 * host's block need not be aligned for 16-bit access.
 */
void ReadParams(const FilterRecord *record, ShadowParams *out);
void WriteParams(FilterRecord *record, const ShadowParams *params);

/*
 * ReleaseMasks: releases objectMask and shadowMask when they are held and
 * clears both pointers. Safe to call at any time.
 */
void ReleaseMasks(void);

#endif
