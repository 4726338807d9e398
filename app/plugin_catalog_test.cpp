/*
 * Checks parseRegistration on a well-formed pair of records and on every cut of them. In kPimi the
 * category's zero byte is at index 9, so the six words run from 10 to 21 and the mask is the word
 * at 20. 22 bytes is therefore the shortest record accepted, which is where the first loop stops;
 * the trailing bytes after it are not read.
 */
#include "plugin_catalog.h"

#include <gtest/gtest.h>

namespace umbrix {
namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> values)
{
    return std::vector<uint8_t>(values.begin(), values.end());
}

const std::vector<uint8_t> kPimi = bytes({3, 0, 'V', 'o', 'r', 'l', 'a', 'n', 'e', 0, 4, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                          0xFA, 0x03, ' ', ' ', ' ', ' '});
const std::vector<uint8_t> kMenu = bytes({3, 0, 'U', 'm', 'b', 'r', 'i', 'x', '.', '.', '.', 0});

TEST(PluginCatalog, ReadsTheRegistrationRecords)
{
    PluginEntry entry;
    ASSERT_TRUE(parseRegistration(kPimi, kMenu, entry));
    EXPECT_EQ(entry.category, "Vorlane");
    EXPECT_EQ(entry.title, "Umbrix...");
    EXPECT_EQ(entry.modeMask, 0x03FA);
    for (int mode = 0; mode < 12; mode++)
        EXPECT_EQ(entry.accepts(mode), mode == 1 || (mode >= 3 && mode <= 9)) << mode;
}

// Every cut of either record, and a category or title without its end,
// is refused rather than read past its end.
TEST(PluginCatalog, RefusesTruncatedRecords)
{
    PluginEntry entry;
    for (size_t size = 0; size < 22; size++)
        EXPECT_FALSE(parseRegistration(std::vector<uint8_t>(kPimi.begin(), kPimi.begin() + size), kMenu, entry))
            << size;
    for (size_t size = 0; size < kMenu.size(); size++)
        EXPECT_FALSE(parseRegistration(kPimi, std::vector<uint8_t>(kMenu.begin(), kMenu.begin() + size), entry))
            << size;
    // A record of the version and only a zero byte gives an empty title, which is refused.
    EXPECT_FALSE(parseRegistration(kPimi, bytes({3, 0, 0}), entry));  // an empty title
}

}  // namespace
}  // namespace umbrix
