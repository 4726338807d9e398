/*
 * Fault loops over a whole shadow: the 1st, 2nd, ... working block is
 * refused until the shadow completes. Every refusal must end the operation
 * with "Insufficient memory." and -108, idle, with every block released once
 * the host has let go of its own; the completed shadow must equal the one
 * made without faults.
 */
#include <gtest/gtest.h>

#include "testing/entry_fixture.h"
#include "testing/test_host.h"

using Faults = EntryTest;

/*
 * An RGB image with a soft-edged mask selection, shadowed with `blur`; the
 * `faultAt`-th block from the start of the shadow is refused (0: none).
 */
static int16_t MakeShadow(int16_t blur, int32_t faultAt, std::vector<uint8_t> *image)
{
    TestHost host(24, 20, 3, 3, 0);
    for (size_t i = 0; i < host.image.size(); i++)
        host.image[i] = (uint8_t)(i * 7);
    std::vector<uint8_t> mask(24 * 20, 0);
    for (int y = 4; y < 12; y++)
        for (int x = 5; x < 15; x++)
            mask[y * 24 + x] = (uint8_t)(x == 5 ? 127 : x == 14 ? 128 : 255);
    host.SelectMask(mask);
    host.SetParams(3, 2, blur, 70, 0);
    host.record.foreColor[0] = 20;
    host.record.foreColor[1] = 40;
    host.record.foreColor[2] = 60;
    FailBlockAt(faultAt);
    int16_t result = host.Shadow(false);
    *image = host.image;
    return result;
}

TEST_F(Faults, EveryRefusedBlockEndsTheShadowCleanly)
{
    for (int16_t blur : {0, 4, 30}) {
        std::vector<uint8_t> expected, image;
        ASSERT_EQ(MakeShadow(blur, 0, &expected), 0);
        EXPECT_EQ(RunState, Idle);
        int32_t n;
        for (n = 1; n < 1000; n++) {
            ResetModule();
            int16_t result = MakeShadow(blur, n, &image);
            bool fired = !BlockFaultPending();
            FailBlockAt(0);
            EXPECT_EQ(Leaked(), 0) << "blur " << blur << ", block " << n;
            if (!fired) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(image, expected) << "blur " << blur;
                break;
            }
            EXPECT_EQ(result, -108) << "blur " << blur << ", block " << n;
            EXPECT_EQ(OtherSubsystems().Calls("ShowAlert"), std::vector<std::string>{"ShowAlert 17002"})
                << "blur " << blur << ", block " << n;
            EXPECT_EQ(RunState, Idle);
            EXPECT_EQ(ShadowStore.objectMask, nullptr);
            EXPECT_EQ(ShadowStore.shadowMask, nullptr);
        }
        EXPECT_GT(n, 5) << "the shadow needs several blocks";
    }
}
