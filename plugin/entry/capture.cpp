/*
 * The first run (see capture.h).
 *
 * Coordinates: objectMask is the size of the filter rectangle, its pixel
 * (x, y) being filter-rectangle pixel (left + x, top + y). shadowMask is the
 * size of region, in image coordinates; objectRect places objectMask on it
 * and may reach outside it. A mask value of 128 or more casts a full
 * shadow, 127 or less none: partial coverage is not carried over, the blur
 * makes the soft edge.
 *
 * The progress plan counts, for both runs together, the mask bands, one
 * step per row and per column of the blur, and the composite bands; the
 * counters live in ShadowStore and carry on into the second run.
 */
#include "capture.h"

#include <string.h>

#include "host_interface.h"
#include "blur.h"
#include "host/companion_server.h"
#include "host/menu_automation.h"
#include "ui/alerts.h"

/* Blur settings up to this one use the direct convolution. */
enum { largestSmallBlur = 25 };

/* A 32-bit edge brought back into the 16-bit range of a rectangle. */
static int16_t edge(int32_t value)
{
    if (value < -32768)
        return -32768;
    if (value > 32767)
        return 32767;
    return (int16_t)value;
}

void ComputeShadowGeometry(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    const FilterRect filter = record->filterRect;
    ShadowParams params;
    FilterRect shadow;
    FilterRect bounds;
    int32_t x, y, b;
    int16_t heightF, widthR, heightR, rows;

    ReadParams(record, &params);
    x = params.xOffset;
    y = params.yOffset;
    b = params.blur;

    /* Worked in 32 bits: settings from a host's stored block are not
       bounded by the dialog, and an edge must not wrap around. */
    shadow.top = edge(filter.top - b + y);
    shadow.left = edge(filter.left - b + x);
    shadow.bottom = edge(filter.bottom + b + y);
    shadow.right = edge(filter.right + b + x);
    if (record->isFloating) {
        shadow.top = edge((int32_t)shadow.top + record->floatCoord.v);
        shadow.bottom = edge((int32_t)shadow.bottom + record->floatCoord.v);
        shadow.left = edge((int32_t)shadow.left + record->floatCoord.h);
        shadow.right = edge((int32_t)shadow.right + record->floatCoord.h);
        SetRectangle(&bounds, 0, 0, record->wholeSize.h, record->wholeSize.v);
    } else {
        SetRectangle(&bounds, 0, 0, record->imageSize.h, record->imageSize.v);
    }
    IntersectRectangles(&shadow, &bounds, &ShadowStore.region);
    ShadowStore.bandStart = 0;

    ShadowStore.objectRect = filter;
    if (record->isFloating)
        OffsetRectangle(&ShadowStore.objectRect, record->floatCoord.h, record->floatCoord.v);
    OffsetRectangle(&ShadowStore.objectRect, (int16_t)-ShadowStore.region.left,
                    (int16_t)-ShadowStore.region.top);

    /* The plan's divisions are 16-bit and truncate. */
    heightF = (int16_t)RectHeight(filter);
    widthR = (int16_t)RectWidth(ShadowStore.region);
    heightR = (int16_t)RectHeight(ShadowStore.region);
    rows = ShadowStore.bandRows;
    ShadowStore.progressTotal = (int32_t)(heightF / rows + 2) + (heightR + widthR) + (heightR / rows + 2);
    ShadowStore.progressDone = 0;
}

void CaptureStart(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    const FilterRect filter = record->filterRect;
    FilterRect area;
    int16_t widthF = (int16_t)RectWidth(filter);
    int16_t heightF = (int16_t)RectHeight(filter);
    int32_t bottom;
    int16_t y;

    ReleaseMasks(); /* a first run that never finished may have left them */
    if (MakeGrid(widthF, heightF, 1, &ShadowStore.objectMask) != 0) {
        ShowAlert(alertNoMemory);
        block->result = memFullErr;
        return;
    }
    if (record->haveMask) {
        /* The host insists on delivering image data with the mask: ask for
           one pixel, which is neither read nor written. */
        SetRectangle(&area, filter.left, filter.top, (int16_t)(filter.left + 1), (int16_t)(filter.top + 1));
        record->inRect = area;
        record->outRect = area;
        bottom = (int32_t)filter.top + ShadowStore.bandRows;
        if (bottom > filter.bottom)
            bottom = filter.bottom;
        SetRectangle(&area, filter.left, filter.top, filter.right, (int16_t)bottom);
        record->maskRect = area;
        return;
    }
    /* The selection is the filter rectangle itself. */
    for (y = 0; y < heightF; y++)
        memset(ShadowStore.objectMask->rows[y], 255, (size_t)widthF);
    ShadowStore.progressDone += heightF / ShadowStore.bandRows;
    BuildShadowMask(block);
}

void CopyMaskBand(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    const uint8_t *source = (const uint8_t *)record->maskData;
    int32_t first = (int32_t)record->maskRect.top - record->filterRect.top;
    int32_t last = (int32_t)record->maskRect.bottom - record->filterRect.top;
    int32_t y;

    for (y = first; y < last; y++) {
        memcpy(ShadowStore.objectMask->rows[y], source, (size_t)ShadowStore.objectMask->width);
        source += record->maskRowBytes;
    }
}

int16_t NextMaskBand(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    FilterRect mask = record->maskRect;
    int32_t bottom;

    if (mask.bottom == record->filterRect.bottom)
        return 1;
    mask.top = mask.bottom;
    bottom = (int32_t)mask.top + ShadowStore.bandRows;
    if (bottom > record->filterRect.bottom)
        bottom = record->filterRect.bottom;
    mask.bottom = (int16_t)bottom;
    record->maskRect = mask;
    return 0;
}

/* Draws the thresholded, offset selection into the zero-filled shadowMask. */
static void castShadow(const ShadowParams *params)
{
    const PixelGrid *object = ShadowStore.objectMask;
    PixelGrid *shadow = ShadowStore.shadowMask;
    int32_t dx = (int32_t)ShadowStore.objectRect.left + params->xOffset;
    int32_t dy = (int32_t)ShadowStore.objectRect.top + params->yOffset;
    int32_t row, col, tx, ty;

    for (row = 0; row < object->height; row++) {
        ty = row + dy;
        if (ty < 0 || ty >= shadow->height)
            continue;
        for (col = 0; col < object->width; col++) {
            tx = col + dx;
            if (object->rows[row][col] >= 128 && tx >= 0 && tx < shadow->width)
                shadow->rows[ty][tx] = 255;
        }
    }
}

void BuildShadowMask(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    ShadowParams params;
    int16_t answer;
    Fixed16 radius;

    record->inRect = noArea;
    record->outRect = noArea;
    record->maskRect = noArea;
    ReadParams(record, &params);

    if (RectWidth(ShadowStore.region) <= 0 || RectHeight(ShadowStore.region) <= 0) {
        /* The shadow falls wholly outside the image: there is nothing to
           paint, which is no shortage of memory. The run still hands over,
           and the second run finds no shadow and leaves the image as it is. */
        ReleaseMasks();
        answer = HandOver(block);
        if (answer != noErr)
            block->result = answer;
        return;
    }

    if (MakeGrid((int16_t)RectWidth(ShadowStore.region), (int16_t)RectHeight(ShadowStore.region), 1,
                 &ShadowStore.shadowMask) != 0) {
        ShowAlert(alertNoMemory);
        ReleaseMasks();
        block->result = memFullErr;
        return;
    }
    /* MakeGrid's rows come zero-filled: no shadow yet. */
    castShadow(&params);

    if (params.blur > 0) {
        radius = (int32_t)((uint32_t)(params.blur + 1) << 16); /* (blur + 1) as Fixed16 */
        if (params.blur <= largestSmallBlur)
            answer = SmallBlur(ShadowStore.shadowMask, radius, BlurProgress);
        else
            answer = LargeBlur(ShadowStore.shadowMask, radius, BlurProgress);
        if (answer == blurStopped) {
            ReleaseMasks();
            block->result = userCanceledErr;
            return;
        }
        if (answer != blurDone) {
            /* Out of working memory: a half-blurred mask would paint a
               wrong shadow, so the run ends here instead. */
            ShowAlert(alertNoMemory);
            ReleaseMasks();
            block->result = memFullErr;
            return;
        }
    }

    answer = HandOver(block);
    if (answer != noErr) {
        ReleaseMasks();
        block->result = answer;
    }
}

int16_t HandOver(RunBlock *block)
{
    ReadParams(block->filterRecord, &ShadowStore.savedParams);
    /* The server keeps the module, and so ShadowStore, loaded until the
       second run has finished. Without it the masks may not survive. */
    if (!StartServer()) {
        ShowAlert(alertMissingServer);
        return userCanceledErr;
    }
    /* Both requests are queued to the host's window and act after this run
       has returned, the selection dropped before the filter runs again. */
    DropSelection();
    if (!RerunFilter(0))
        ShowAlert(alertRemoveAndRerun); /* the user can still do it by hand */
    return noErr;
}

int16_t BlurProgress(void)
{
    ShadowStore.progressDone++;
    ShadowStore.hostProgress(ShadowStore.progressDone, ShadowStore.progressTotal);
    return ShadowStore.hostAbort() ? 0 : 1;
}
