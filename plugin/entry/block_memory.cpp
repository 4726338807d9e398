/*
 * Zero-filled blocks through a replaceable block system (see block_memory.h).
 *
 * State, all module-wide and reset only by the calls named:
 *   blockSystem the installed block system; SetBlockSystem sets it, null there
 *               restores the C allocator.
 *   faultIn     counts down to the allocation that fails; FailBlockAt sets it,
 *               it reaches 0 when the fault fires and stays 0 (disarmed).
 *   liveBlocks  blocks handed out and not yet released; AllocBlock and
 *               FreeBlock move it, nothing resets it.
 */
#include "block_memory.h"

#include <stdlib.h>

static void *callocBlock(size_t bytes)
{
    return calloc(1, bytes);
}

static void freeBlock(void *block)
{
    free(block);
}

static const BlockSystem cSystem = {callocBlock, freeBlock};

static const BlockSystem *blockSystem = &cSystem;
static int32_t faultIn = 0;
static int32_t liveBlocks = 0;

void *AllocBlock(int32_t bytes)
{
    void *block;

    if (bytes <= 0)
        return NULL;
    if (faultIn > 0) {
        faultIn--;
        if (faultIn == 0)
            return NULL;
    }
    block = blockSystem->allocate((size_t)bytes);
    if (block != NULL)
        liveBlocks++;
    return block;
}

void FreeBlock(void *block)
{
    if (block == NULL)
        return;
    blockSystem->release(block);
    liveBlocks--;
}

void SetBlockSystem(const BlockSystem *replacement)
{
    blockSystem = replacement != NULL ? replacement : &cSystem;
}

void FailBlockAt(int32_t n)
{
    faultIn = n > 0 ? n : 0;
}

int16_t BlockFaultPending(void)
{
    return faultIn > 0 ? 1 : 0;
}

int32_t LiveBlockCount(void)
{
    return liveBlocks;
}
