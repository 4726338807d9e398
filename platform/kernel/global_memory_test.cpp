/*
 * Tests global memory through its public calls: allocating fixed and moveable blocks, locking and
 * unlocking them, finding a block from any pointer into it, and freeing. It also covers the host
 * seam that makes the n-th allocation fail, alone or from then on. Each test compares
 * GlobalBlockCount with its value at the start, so every block a test makes must be freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/host_os.h"
#include "windows.h"

namespace platform {
namespace {

TEST(GlobalMemory, AllocatesLocksAndFrees)
{
    size_t before = GlobalBlockCount();
    HGLOBAL fixed = GlobalAlloc(GPTR, 100);
    // GHND asks for a moveable, zero-filled block, which the count of zero bytes and the lock
    // count below rely on.
    HGLOBAL moveable = GlobalAlloc(GHND, 40000);
    ASSERT_NE(fixed, 0);
    ASSERT_NE(moveable, 0);
    EXPECT_EQ(GlobalSize(fixed), 100u);
    EXPECT_EQ(GlobalSize(moveable), 40000u);

    auto* bytes = static_cast<unsigned char*>(GlobalLock(moveable));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::count(bytes, bytes + 40000, 0), 40000);
    EXPECT_EQ(GlobalLock(moveable), bytes);  // blocks never move
    // Two locks were taken, so the first unlock leaves one and returns TRUE, and the second
    // returns FALSE.
    EXPECT_TRUE(GlobalUnlock(moveable));      // still locked once
    EXPECT_FALSE(GlobalUnlock(moveable));
    EXPECT_FALSE(GlobalUnlock(fixed));        // fixed blocks keep no count

    EXPECT_EQ(GlobalHandle(bytes), moveable);
    EXPECT_EQ(GlobalHandle(bytes + 39999), moveable);  // anywhere inside names the block
    EXPECT_EQ(GlobalHandle(GlobalLock(fixed)), fixed);
    // GlobalHandle returns a DWORD, so only the low word is compared with 0 for a pointer outside
    // every block.
    EXPECT_EQ(LOWORD(GlobalHandle(&before)), 0);

    EXPECT_EQ(GlobalFree(moveable), 0);
    // Freeing an unknown handle returns that handle instead of 0.
    EXPECT_EQ(GlobalFree(moveable), moveable);  // the second time fails
    EXPECT_EQ(GlobalLock(moveable), nullptr);
    EXPECT_EQ(GlobalSize(moveable), 0u);
    EXPECT_EQ(GlobalHandle(bytes), 0u);
    EXPECT_EQ(GlobalFree(fixed), 0);
    EXPECT_EQ(GlobalBlockCount(), before);
}

// Three blocks made in turn, all or nothing, as a caller must make them.
bool makeThree(std::vector<HGLOBAL>* made)
{
    for (int i = 0; i < 3; ++i) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
        // On failure, every block made so far is freed, so a failed call leaves the block count as
        // it was.
        if (!block) {
            for (HGLOBAL m : *made)
                GlobalFree(m);
            made->clear();
            return false;
        }
        made->push_back(block);
    }
    return true;
}

TEST(GlobalMemory, TheNthAllocationCanBeMadeToFail)
{
    size_t before = GlobalBlockCount();
    // Failing the 1st, 2nd or 3rd allocation each breaks makeThree. The 4th is never reached, so
    // nth = 4 is the first run that succeeds.
    for (long nth = 1;; ++nth) {
        SetAllocationFailure(nth);
        std::vector<HGLOBAL> made;
        bool ok = makeThree(&made);
        SetAllocationFailure(0);
        // Rolled-back runs leave no blocks, and the successful run has exactly its three.
        EXPECT_EQ(GlobalBlockCount(), before + made.size()) << nth;
        if (ok) {
            EXPECT_EQ(nth, 4);
            for (HGLOBAL m : made)
                GlobalFree(m);
            break;
        }
        ASSERT_LE(nth, 3);
    }
    // The second argument makes the failure persist: the first allocation succeeds and each one
    // after it fails.
    SetAllocationFailure(2, true);  // from the second on, every one fails
    HGLOBAL first = GlobalAlloc(GMEM_FIXED, 1);
    EXPECT_NE(first, 0);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 1), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 1), 0);
    SetAllocationFailure(0);
    GlobalFree(first);
    EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(GlobalMemory, ProcedureInstancesAreTheProceduresThemselves)
{
    FARPROC proc = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GlobalAlloc));
    EXPECT_EQ(MakeProcInstance(proc, 0x40), proc);
    FreeProcInstance(proc);
    UnlockSegment(0xFFFF);
}

}  // namespace
}  // namespace platform
