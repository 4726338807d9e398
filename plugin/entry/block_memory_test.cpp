/*
 * Checks the block layer's contract. Blocks arrive zero-filled and are counted while live. Sizes
 * of zero or less answer null without using an armed fault, and a fault fails exactly the n-th
 * allocation and then disarms. Allocations go through whichever block system is installed. Each
 * test compares LiveBlockCount with the value it read on entry, since the counter is module-wide
 * and never reset.
 */
#include "block_memory.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockMemory, BlocksAreZeroFilledAndCounted)
{
    int32_t base = LiveBlockCount();
    unsigned char *a = (unsigned char *)AllocBlock(1000);
    unsigned char *b = (unsigned char *)AllocBlock(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(a[i], 0) << "byte " << i;
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(LiveBlockCount(), base + 2);
    FreeBlock(a);
    FreeBlock(b);
    // Releasing null must neither reach the block system nor lower the count.
    FreeBlock(nullptr);
    EXPECT_EQ(LiveBlockCount(), base);
}

TEST(BlockMemory, ZeroOrNegativeSizeAnswersNullWithoutUsingTheFault)
{
    int32_t base = LiveBlockCount();
    FailBlockAt(1);
    EXPECT_EQ(AllocBlock(0), nullptr);
    EXPECT_EQ(AllocBlock(-4), nullptr);
    // The fault is still pending: the zero and negative requests returned before the countdown was
    // touched.
    EXPECT_EQ(BlockFaultPending(), 1);
    EXPECT_EQ(AllocBlock(8), nullptr); /* the armed fault fires here */
    EXPECT_EQ(BlockFaultPending(), 0);
    EXPECT_EQ(LiveBlockCount(), base);
}

TEST(BlockMemory, FaultFailsOnlyTheNthAllocation)
{
    int32_t base = LiveBlockCount();
    // The countdown goes 3 → 2 → 1 on the first two calls. The third brings it to 0 and answers
    // null, and the fourth finds it disarmed.
    FailBlockAt(3);
    void *first = AllocBlock(4);
    void *second = AllocBlock(4);
    void *third = AllocBlock(4);
    void *fourth = AllocBlock(4);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    // Three live blocks, since the failed call never reached the block system.
    EXPECT_EQ(LiveBlockCount(), base + 3);
    FreeBlock(first);
    FreeBlock(second);
    FreeBlock(fourth);

    // Arming again and then passing 0 clears the countdown, so the next two calls both succeed.
    FailBlockAt(2);
    FailBlockAt(0); /* disarmed */
    void *block = AllocBlock(4);
    void *next = AllocBlock(4);
    EXPECT_NE(block, nullptr);
    EXPECT_NE(next, nullptr);
    FreeBlock(block);
    FreeBlock(next);
    EXPECT_EQ(LiveBlockCount(), base);
}

int systemCalls;
void *countingAllocate(size_t bytes)
{
    systemCalls++;
    return calloc(1, bytes);
}
void countingRelease(void *block)
{
    systemCalls++;
    free(block);
}

TEST(BlockMemory, BlocksComeFromTheInstalledSystem)
{
    static const BlockSystem counting = {countingAllocate, countingRelease};
    systemCalls = 0;
    SetBlockSystem(&counting);
    void *block = AllocBlock(16);
    FreeBlock(block);
    SetBlockSystem(nullptr);
    // One allocate and one release, both through the counting table.
    EXPECT_EQ(systemCalls, 2);
    block = AllocBlock(16);
    FreeBlock(block);
    // After null restores the C allocator, the counting table sees no further calls.
    EXPECT_EQ(systemCalls, 2);
}

} // namespace
