/*
 * Working memory of the filter: zero-filled blocks.
 *
 * Every block the filter uses for its own work (grid rows, row tables, the
 * blurs' kernels and work lines) comes from AllocBlock and goes back through
 * FreeBlock. The blocks themselves come from a small table of two functions,
 * the block system. By default it is the C allocator, so that the blur builds
 * and runs with nothing else around it; the platform may install its own
 * table once at start-up. Nothing here knows which one is in place.
 *
 * Two seams exist for tests and nothing else reads them: a fault that makes
 * the N-th allocation from now fail, and the number of live blocks, which is
 * how a test proves that a failed or stopped operation released everything.
 *
 * There are no threads in the filter; none of this is guarded.
 */
#ifndef UMBRIX_BLOCK_MEMORY_H
#define UMBRIX_BLOCK_MEMORY_H

#include <stddef.h>
#include <stdint.h>

/* Where blocks come from: allocate answers a zero-filled block or null. */
typedef struct BlockSystem {
    void *(*allocate)(size_t bytes);
    void (*release)(void *block);
} BlockSystem;

/*
 * A zero-filled block of `bytes` bytes, or null when the block system refuses
 * it. 0 bytes always answers null, and so does a negative count: a caller's
 * size arithmetic that went wrong must not turn into a huge request.
 */
void *AllocBlock(int32_t bytes);

/* Releases a block from AllocBlock; null is ignored. */
void FreeBlock(void *block);

/*
 * Installs a block system; null puts the C allocator back. Only to be called
 * while no block is live, since a block must go back where it came from.
 */
void SetBlockSystem(const BlockSystem *system);

/*
 * Test seam: the n-th AllocBlock call from now answers null (1 = the next
 * call), once; later calls succeed again. 0 disarms the fault. Calls that
 * answer null for a zero or negative size do not count.
 */
void FailBlockAt(int32_t n);

/* Test seam: 1 while a fault set by FailBlockAt has not yet fired, else 0. */
int16_t BlockFaultPending(void);

/* Test seam: the number of blocks obtained and not yet released. */
int32_t LiveBlockCount(void);

#endif
