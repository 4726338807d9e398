/*
 * The second run: the stored shadow mask blended into the image in the
 * shadow colour, band by band over all planes at once, everywhere in the
 * region except where the object of the first run lies; then the masks are
 * released.
 */
#ifndef UMBRIX_COMPOSITE_H
#define UMBRIX_COMPOSITE_H

#include <stdint.h>

#include "run_state.h"

/*
 * CompositeStart: fills shadowColor and asks for the first band. When there
 * is nothing to paint (no shadow kept, or none of it inside this image) it
 * ends the composite at once and asks for nothing. Cannot fail.
 */
void CompositeStart(RunBlock *block);

/* CompositeBand: blends the band the host delivered, input to output. */
void CompositeBand(RunBlock *block);

/* NextCompositeBand: 1 when the band just blended was the last, else asks for the next and answers 0. */
int16_t NextCompositeBand(RunBlock *block);

/* EndComposite: releases both masks and asks the host for nothing more. */
void EndComposite(RunBlock *block);

#endif
