/*
 * Checks the string helpers against 16-bit behaviour. It covers wsprintf with 16-bit int
 * conversions, flags, widths and precisions, and its output limit. It also covers the lstr copy,
 * join, length and compare calls, with their null and zero-size edges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "windows.h"

namespace {

TEST(Wsprintf, FormatsTheConversionsOfItsTime)
{
    char out[1100];
    // Checks both the text written to out and the returned count, which must equal the text's
    // length without the terminator.
    auto check = [&](const char* expected, int n) {
        EXPECT_STREQ(out, expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(expected)));
    };
    check("10, -5, 3, 80, 2", wsprintf(out, "%d, %d, %d, %d, %d", 10, -5, 3, 80, 2));
    check("-1 65535 ffff FFFF", wsprintf(out, "%d %u %x %X", 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    // Plain %d and %u take only 16 bits: 65537 keeps its low word, 1, and 70000 minus 65536 gives
    // 4464; the l modifier in the next check reads all 32 bits.
    check("1 4464", wsprintf(out, "%d %u", 65537, 70000));  // an int is 16 bits
    check("70000 -70000 4294967295 fffffffe",
          wsprintf(out, "%ld %ld %lu %lx", (LONG)70000, (LONG)-70000, (DWORD)0xFFFFFFFF, (DWORD)0xFFFFFFFE));
    check("[   42][42   ][00042][-0042][  -42]",
          wsprintf(out, "[%5d][%-5d][%05d][%05d][%5d]", 42, 42, 42, -42, -42));
    check("[  abc][abc  ][ab][x][  y]", wsprintf(out, "[%5s][%-5s][%.2s][%c][%3c]", "abc", "abc", "abcdef", 'x', 'y'));
    check("0x1f 0X1F 007", wsprintf(out, "%#x %#X %.3d", 31, 31, 7));
    // %% gives one percent sign, and an unknown conversion such as %q is copied as it stands, as
    // is a lone % at the end of the format.
    check("100% %q", wsprintf(out, "100%% %q"));
    check("Delete \"Soft\"?", wsprintf(out, "Delete \"%s\"?", "Soft"));
    check("Internal error (-3)", wsprintf(out, "Internal error (%d)", -3));
    check("trailing %", wsprintf(out, "trailing %"));
}

TEST(Wsprintf, StopsAt1024Bytes)
{
    std::string big(2000, 'a');
    char out[1100];
    std::memset(out, 'z', sizeof out);
    // At most 1023 characters and the terminator are written; out[1024] keeping its 'z' shows that
    // nothing lands past 1024 bytes.
    EXPECT_EQ(wsprintf(out, "%s", big.c_str()), 1023);
    EXPECT_EQ(out[1023], '\0');
    EXPECT_EQ(out[1024], 'z');
    EXPECT_EQ(wsprintf(out, "%2000d", 1), 1023);
    EXPECT_EQ(out[1022], ' ');  // the number itself falls beyond the limit
    EXPECT_EQ(out[1023], '\0');
}

TEST(Lstr, CopiesJoinsAndCompares)
{
    char buffer[16];
    EXPECT_EQ(lstrcpy(buffer, "Umbrix"), buffer);
    EXPECT_STREQ(lstrcat(buffer, "..."), "Umbrix...");
    EXPECT_EQ(lstrlen(buffer), 9);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_STREQ(lstrcpyn(buffer, "abcdef", 4), "abc");
    EXPECT_STREQ(lstrcpyn(buffer, "ab", 4), "ab");
    buffer[0] = 'q';
    lstrcpyn(buffer, "abc", 0);  // no room: nothing written
    EXPECT_EQ(buffer[0], 'q');

    // cmp and cmpi hold the expected sign of lstrcmp and lstrcmpi; a null pointer compares equal
    // to the empty string.
    struct Case {
        const char* a;
        const char* b;
        int cmp, cmpi;
    } cases[] = {
        {"abc", "abc", 0, 0},   {"abc", "ABC", -1, 0}, {"ABC", "abc", 1, 0},
        {"a", "B", -1, -1},     {"B", "a", 1, 1},      {"Soft", "Subtle", -1, -1},
        {"ab", "abc", -1, -1},  {"", "a", -1, -1},     {nullptr, "", 0, 0},
        {"Last_Used", "last_used", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi) << c.a << " " << c.b;
    }
}

}  // namespace
