/*
 * Small operations over the host interface's own types: the movable Handle,
 * the rectangle, and the scaled progress report. They keep no state.
 *
 * Rectangles are top, left, bottom, right, with bottom and right outside;
 * the empty rectangle is always stored as (0, 0, 0, 0), so that a host can
 * tell "no more data wanted" by comparing with zero.
 */
#ifndef UMBRIX_HOST_INTERFACE_H
#define UMBRIX_HOST_INTERFACE_H

#include <stdint.h>

#include "filter_record.h"

struct RunBlock;

/*
 * MakeHandle: a Handle whose data is a zero-filled block of `bytes` bytes
 * and whose master record carries the tag "OTOF". Answers null when either
 * block is refused (0 bytes is refused too); nothing is left allocated then.
 */
Handle MakeHandle(int32_t bytes);

/*
 * FreeHandle: releases a Handle from MakeHandle, its data first. Null is
 * ignored. The module itself releases only the blocks of its own data slot;
 * a host frees the Handles it keeps with this when it is done with them.
 */
void FreeHandle(Handle handle);

/* SetRectangle: sets the four edges; note the argument order left, top, right, bottom. */
void SetRectangle(FilterRect *rect, int16_t left, int16_t top, int16_t right, int16_t bottom);

/*
 * IntersectRectangles: `out` = the common part of `a` and `b`. Answers 1 when
 * it is not empty; otherwise stores (0, 0, 0, 0) and answers 0. `out` may be
 * `a` or `b`.
 */
int16_t IntersectRectangles(const FilterRect *a, const FilterRect *b, FilterRect *out);

/* OffsetRectangle: moves left and right by dh, top and bottom by dv. */
void OffsetRectangle(FilterRect *rect, int16_t dh, int16_t dv);

/* The width and height of a rectangle, as 32-bit values. */
int32_t RectWidth(FilterRect rect);
int32_t RectHeight(FilterRect rect);

/*
 * The record is byte-packed, so its rectangles may sit at odd addresses:
 * code reads them into a local FilterRect and stores whole rectangles back,
 * never working through a pointer into the record.
 */
static const FilterRect noArea = {0, 0, 0, 0};

/*
 * ReportProgress: calls the record's progressProc once, with both values
 * scaled down by a common divisor so that neither exceeds 32767, and with
 * `done` never above the total shown (the larger of done and total).
 */
void ReportProgress(struct RunBlock *block, int32_t done, int32_t total);

#endif
