/*
 * The first run: the region the shadow can reach, the copy of the selection
 * into objectMask band by band, the shadow mask built from it, and the
 * hand-over to the second run. The first run neither reads nor changes the
 * image.
 */
#ifndef UMBRIX_CAPTURE_H
#define UMBRIX_CAPTURE_H

#include <stdint.h>

#include "run_state.h"

/*
 * ComputeShadowGeometry: region, objectRect and the progress plan of both
 * runs from the record's filter rectangle and the settings in parameters
 * (not null). bandRows must be set and positive. Cannot fail.
 */
void ComputeShadowGeometry(RunBlock *block);

/*
 * CaptureStart: makes objectMask and asks for the first mask band; for a
 * rectangular selection fills it and builds the shadow at once (no continue
 * call follows). On failure sets block->result (-108 after "Insufficient
 * memory.") and holds no grid.
 */
void CaptureStart(RunBlock *block);

/* CopyMaskBand: copies the mask band the host delivered into objectMask. */
void CopyMaskBand(RunBlock *block);

/* NextMaskBand: 1 when the band just copied was the last, else asks for the next and answers 0. */
int16_t NextMaskBand(RunBlock *block);

/*
 * BuildShadowMask: asks the host for nothing more, makes shadowMask from
 * objectMask (thresholded, moved, blurred) and hands over. On success both
 * grids stay in ShadowStore; on failure block->result is set and neither
 * grid is held.
 */
void BuildShadowMask(RunBlock *block);

/*
 * HandOver: keeps the settings, starts the filter server and asks the host
 * to drop the selection and run the filter again. Answers 0, also when the
 * re-run request failed (the user has been told to do it by hand), or 1
 * when the server could not be started (the user has been told).
 */
int16_t HandOver(RunBlock *block);

/*
 * BlurProgress: the blurs' callback; one progress step, reported unscaled.
 * Answers 1 to go on, 0 when the host asks to stop.
 */
int16_t BlurProgress(void);

#endif
