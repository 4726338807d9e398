/*
 * The second run (see composite.h).
 *
 * The blend works in integers only: an 8-bit alpha from the opacity, a
 * 24-bit weight per pixel, and one multiply-add pair per plane:
 *
 *   w   = alpha * shadow * (255 - object)   inside the object's rectangle
 *   w   = alpha * shadow * 256              outside it
 *   out = (colour * w + in * (16777215 - w)) div 16777216
 *
 * w stays below 16777215 (at most 255 * 255 * 256 = 16646400), so even a
 * full shadow keeps a trace of the image, and the sum stays within 32 bits
 * (at most 255 * 16777215). A pixel of weight 0 is copied, not blended: the
 * formula alone would lower every non-zero value by one.
 *
 * The bands cover compositeArea, the part of region inside this run's
 * image. That is all of region when the image is the first run's; a smaller
 * image gets its share of the shadow, and the host is never asked for
 * pixels it does not have. bandStart and bandEnd count shadowMask rows.
 */
#include "composite.h"

#include <string.h>

#include "host_interface.h"

/* Black for each image mode that does not store it as zero. */
enum { modeCMYK = 4, modeLab = 9 };

/* The colour bytes of foreColor and backColor; further planes (an alpha or
   spot channel) get 0, as black does in grey and RGB images. */
enum { colorBytes = 4 };

static void fillShadowColor(const FilterRecord *record, int16_t choice)
{
    int32_t planes = record->planes;
    int32_t i;

    memset(ShadowStore.shadowColor, 0, sizeof(ShadowStore.shadowColor));
    if (choice == 0 || choice == 1) {
        const uint8_t *color = choice == 0 ? record->foreColor : record->backColor;
        for (i = 0; i < planes && i < colorBytes; i++)
            ShadowStore.shadowColor[i] = color[i];
        return;
    }
    if (record->imageMode == modeCMYK) {
        ShadowStore.shadowColor[0] = 255;
        ShadowStore.shadowColor[1] = 255;
        ShadowStore.shadowColor[2] = 255;
        ShadowStore.shadowColor[3] = 0;
    } else if (record->imageMode == modeLab) {
        ShadowStore.shadowColor[0] = 0;
        ShadowStore.shadowColor[1] = 128;
        ShadowStore.shadowColor[2] = 128;
    }
}

/* Sets inRect (and outRect) to the band of compositeArea starting at `top`. */
static void requestBand(FilterRecord *record, int16_t top)
{
    const FilterRect area = ShadowStore.compositeArea;
    FilterRect band;
    int32_t bottom = (int32_t)top + ShadowStore.bandRows;

    if (bottom > area.bottom)
        bottom = area.bottom;
    SetRectangle(&band, area.left, top, area.right, (int16_t)bottom);
    record->inRect = band;
    record->outRect = band;
}

void CompositeStart(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    ShadowParams params;
    FilterRect image;

    ReadParams(record, &params);
    fillShadowColor(record, params.colorChoice);
    record->maskRect = noArea;

    SetRectangle(&image, 0, 0, record->imageSize.h, record->imageSize.v);
    if (ShadowStore.shadowMask == NULL ||
        !IntersectRectangles(&ShadowStore.region, &image, &ShadowStore.compositeArea)) {
        EndComposite(block); /* nothing of the shadow to paint here */
        return;
    }
    requestBand(record, ShadowStore.compositeArea.top);
    ShadowStore.bandStart = (int16_t)(ShadowStore.compositeArea.top - ShadowStore.region.top);
    ShadowStore.bandEnd = (int16_t)(ShadowStore.bandStart + RectHeight(record->inRect));
    record->inLoPlane = 0;
    record->inHiPlane = (int16_t)(record->planes - 1);
    record->outLoPlane = 0;
    record->outHiPlane = (int16_t)(record->planes - 1);
}

void CompositeBand(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;
    const PixelGrid *shadow = ShadowStore.shadowMask;
    const PixelGrid *object = ShadowStore.objectMask;
    int32_t planes = record->planes;
    ShadowParams params;
    uint32_t alpha, w;
    int32_t firstCol, endCol, r, c, i, ox, oy;
    const uint8_t *in;
    uint8_t *out;

    ReadParams(record, &params);
    alpha = (uint8_t)((int32_t)params.opacity * 255 / 100); /* 100 gives 255, 1 gives 2 */
    firstCol = (int32_t)ShadowStore.compositeArea.left - ShadowStore.region.left;
    endCol = (int32_t)ShadowStore.compositeArea.right - ShadowStore.region.left;

    for (r = ShadowStore.bandStart; r < ShadowStore.bandEnd; r++) {
        in = (const uint8_t *)record->inData + (r - ShadowStore.bandStart) * record->inRowBytes;
        out = (uint8_t *)record->outData + (r - ShadowStore.bandStart) * record->outRowBytes;
        oy = r - ShadowStore.objectRect.top;
        for (c = firstCol; c < endCol; c++, in += planes, out += planes) {
            w = alpha * shadow->rows[r][c];
            ox = c - ShadowStore.objectRect.left;
            if (object != NULL && ox >= 0 && ox < object->width && oy >= 0 && oy < object->height)
                w *= 255u - object->rows[oy][ox];
            else
                w <<= 8; /* 256, not 255: outside the object's rectangle */
            if (w == 0) {
                memmove(out, in, (size_t)planes);
                continue;
            }
            for (i = 0; i < planes; i++)
                out[i] = (uint8_t)((ShadowStore.shadowColor[i] * w + in[i] * (16777215u - w)) / 16777216u);
        }
    }
}

int16_t NextCompositeBand(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;

    if (record->inRect.bottom == ShadowStore.compositeArea.bottom)
        return 1;
    requestBand(record, record->inRect.bottom);
    ShadowStore.bandStart = ShadowStore.bandEnd;
    ShadowStore.bandEnd = (int16_t)(ShadowStore.bandStart + RectHeight(record->inRect));
    return 0;
}

void EndComposite(RunBlock *block)
{
    FilterRecord *record = block->filterRecord;

    ReleaseMasks();
    record->inRect = noArea;
    record->outRect = noArea;
    record->maskRect = noArea;
}
