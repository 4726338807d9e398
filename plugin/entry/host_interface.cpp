/*
 * Handles, rectangles and the progress report (see host_interface.h).
 *
 * A Handle is the host interface's movable block: an 8-byte master record
 * whose first field points at the data and whose last four bytes say
 * "OTOF". Nothing reads the tag back; it is there because the interface
 * lays the record out that way. Both blocks come from AllocBlock, so they
 * are zero-filled and counted like all other working memory.
 */
#include "host_interface.h"

#include <string.h>

#include "block_memory.h"
#include "run_state.h"

Handle MakeHandle(int32_t bytes)
{
    Handle handle;
    void *data;

    handle = (Handle)AllocBlock((int32_t)sizeof(MasterRecord));
    data = AllocBlock(bytes);
    if (handle == NULL || data == NULL) {
        FreeBlock(data);
        FreeBlock(handle);
        return NULL;
    }
    handle->data = data;
    memcpy(handle->tag, "OTOF", 4);
    return handle;
}

void FreeHandle(Handle handle)
{
    if (handle == NULL)
        return;
    FreeBlock(handle->data);
    FreeBlock(handle);
}

void SetRectangle(FilterRect *rect, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    rect->top = top;
    rect->left = left;
    rect->bottom = bottom;
    rect->right = right;
}

int16_t IntersectRectangles(const FilterRect *a, const FilterRect *b, FilterRect *out)
{
    FilterRect common;

    common.left = a->left > b->left ? a->left : b->left;
    common.top = a->top > b->top ? a->top : b->top;
    common.right = a->right < b->right ? a->right : b->right;
    common.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    if (common.left < common.right && common.top < common.bottom) {
        *out = common;
        return 1;
    }
    SetRectangle(out, 0, 0, 0, 0);
    return 0;
}

void OffsetRectangle(FilterRect *rect, int16_t dh, int16_t dv)
{
    rect->left = (int16_t)(rect->left + dh);
    rect->right = (int16_t)(rect->right + dh);
    rect->top = (int16_t)(rect->top + dv);
    rect->bottom = (int16_t)(rect->bottom + dv);
}

int32_t RectWidth(FilterRect rect)
{
    return (int32_t)rect.right - rect.left;
}

int32_t RectHeight(FilterRect rect)
{
    return (int32_t)rect.bottom - rect.top;
}

void ReportProgress(RunBlock *block, int32_t done, int32_t total)
{
    int32_t most;
    int32_t k;

    /* Hosts of the 16-bit era keep progress in 16 bits: scale both down by
       one divisor so the bar's proportion survives, and show done as the
       total once it has passed it. */
    most = done > total ? done : total;
    if (most > 32767) {
        k = most / 32767 + 1;
        block->filterRecord->progressProc(done / k, most / k);
    } else {
        block->filterRecord->progressProc(done, most);
    }
}
