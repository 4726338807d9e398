/*
 * The base of the run-control tests: every test starts from a freshly
 * loaded module (RunState Idle, ShadowStore empty), a double of the other
 * subsystems with its default answers, no armed allocation fault, and
 * knows how many blocks were live before it began.
 */
#ifndef UMBRIX_ENTRY_FIXTURE_H
#define UMBRIX_ENTRY_FIXTURE_H

#include <gtest/gtest.h>

#include "block_memory.h"
#include "run_state.h"
#include "testing/other_subsystems_double.h"

class EntryTest : public ::testing::Test {
protected:
    int32_t liveBefore = 0;

    void SetUp() override
    {
        ResetModule();
        liveBefore = LiveBlockCount();
    }
    void TearDown() override
    {
        FailBlockAt(0);
        ResetModule();
    }
    static void ResetModule()
    {
        ReleaseMasks();
        RunState = Idle;
        ShadowStore = ShadowStoreRecord{};
        OtherSubsystems() = OtherSubsystemsDouble{};
    }
    /* Blocks still live that the test made after it began. */
    int32_t Leaked() const { return LiveBlockCount() - liveBefore; }
};

#endif
