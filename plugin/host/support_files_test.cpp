/*
 * Checks the support-file installer against the loaded test module. DosDateOfText is tested on
 * date texts alone. Then, on a fresh drive C:, the tests cover reading resource dates, writing and
 * dating support files, expanding the compressed library, and the messages that expansion errors
 * send through the callback. Before each test the fixture points the installer's callback at a
 * recorder and its instance at the test module, and clears both afterwards, so messages() holds
 * only what the current test caused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/host_fixture.h"
#include "host/support_files.h"

using hosttest::HostFixture;

namespace {

// One date text with the DOS date and time expected from it.
struct DateCase {
    const char *text;
    UINT date;
    UINT time;
};

TEST(ResourceDate, TextsGiveTheirDosDateAndTime)
{
    // Expected values follow date = (year - 80) * 512 + month * 32 + day and time = hours * 2048 +
    // minutes * 32 + seconds / 2; "8-16-93 16:22:00" gives 13 * 512 + 8 * 32 + 16 = 6928 and 16 *
    // 2048 + 22 * 32 = 33472.
    const DateCase cases[] = {
        {"8-16-93 16:22:00", 6928, 33472},
        {"6-18-94 12:00:00", 7378, 24576},
        {"8-16-93", 6928, 0},              /* no time part */
        {"12-31-99 23:59:59", 10143, 49021},  /* seconds halve towards zero */
        {"1-1-80 0:0:0", 33, 0},
        {"1-1-05 0:0:0", 27169, 0},        /* (5 - 80) * 512 wraps: DOS year 2033 */
        {"-8-16-93  16:22:00", 6928, 33472},  /* leading separators skipped, atoi's blanks */
        /* Each token ends at its own separator only: the year token is "-"
           (0), the hours " 93  16" (93), and both sums wrap in 16 bits. */
        {"--8--16-- 93  16::22::01", 24848, 60096},
        {" 8- +16-93 16:22:00", 6928, 33472},       /* atoi's blanks and sign */
        {"8-16", 272, 0},                  /* no year token: no year term */
        {"", 0, 0},
        {"8x-16-93 16:22:00", 6928, 33472},   /* atoi stops at the first non-digit */
    };
    for (const DateCase &c : cases) {
        // Both outputs start at 1, so a case expecting 0 proves the parser wrote them.
        UINT date = 1, time = 1;
        // The size counts the terminator, so each text ends at its zero byte rather than at the
        // size.
        DosDateOfText(c.text, (int32_t)std::strlen(c.text) + 1, &date, &time);
        EXPECT_EQ(date, c.date) << c.text;
        EXPECT_EQ(time, c.time) << c.text;
    }
}

TEST(ResourceDate, ReadsNoFurtherThanTheResource)
{
    const char text[] = "8-16-93 16:22:00";
    UINT date, time;
    /* Cut before the minutes' last digit and the seconds. */
    DosDateOfText(text, 12, &date, &time);
    EXPECT_EQ(date, 6928u);
    // Twelve bytes end at "8-16-93 16:2": minutes read as 2 and seconds as 0, giving 16 * 2048 + 2
    // * 32 = 32832, while the date, read before the cut, stays 6928.
    EXPECT_EQ(time, 16u * 2048 + 2 * 32);
}

class SupportFiles : public HostFixture {
protected:
    // The DOS date stamped on the file at `path`, with its time written to *time.
    UINT dateOf(const char *path, UINT *time)
    {
        UINT date = 0;
        HFILE f = _lopen(path, READ);
        EXPECT_NE(f, HFILE_ERROR) << path;
        _dos_getftime(f, &date, time);
        _lclose(f);
        return date;
    }
    // Reads a host-side file whole, in binary, for byte-for-byte comparison.
    std::string fileBytes(const std::string &hostPath)
    {
        std::ifstream in(hostPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A function-local static lets the plain function pointer `record`, which carries no test
    // object, reach the same vector.
    static std::vector<std::string> &messages()
    {
        static std::vector<std::string> shown;
        return shown;
    }
    static void record(LPCSTR text) { messages().push_back(text); }
    void SetUp() override
    {
        HostFixture::SetUp();
        messages().clear();
        InstallErrorCallback = record;
        // The test module's string table holds the installer messages 65531 to 65535.
        InstallInstance = instance;
    }
    void TearDown() override
    {
        // Reset so later tests start with installer errors silent.
        InstallErrorCallback = nullptr;
        InstallInstance = 0;
        HostFixture::TearDown();
    }
};

TEST_F(SupportFiles, ReadResourceDateFindsTheDateResources)
{
    UINT date = 0, time = 0;
    // Resource names match regardless of case, so "dorereDATE" finds the server's date; 7378 and
    // 24576 are "6-18-94 12:00:00": 14 * 512 + 6 * 32 + 18 and 12 * 2048.
    ASSERT_EQ(ReadResourceDate(instance, "dorereDATE", &date, &time), 1);
    EXPECT_EQ(date, 7378u);
    EXPECT_EQ(time, 24576u);
    // Without a terminator the text ends at the resource's size, still yielding "12-31-99
    // 23:59:59".
    ASSERT_EQ(ReadResourceDate(instance, "BigDate", &date, &time), 1);  /* no terminator */
    EXPECT_EQ(date, 10143u);
    EXPECT_EQ(time, 49021u);
    date = time = 9;
    // A 0 answer leaves both outputs as they were, shown by the 9 stored beforehand.
    EXPECT_EQ(ReadResourceDate(instance, "UndatedDate", &date, &time), 0);
    EXPECT_EQ(date, 9u);
}

TEST_F(SupportFiles, ServerFileIsWrittenWithItsResourceDate)
{
    const char *path = "C:\\PLUGINS\\DORERE.EXE";
    // The file is absent on the fresh drive, so it is written from "DORere" and stamped from
    // "DORereDate".
    ASSERT_EQ(InstallSupportFile(instance, "DORere", path), 1);
    EXPECT_EQ(fileBytes(drive.host("PLUGINS/DORERE.EXE")), fileBytes(hosttest::binDir() + "/DORERE.EXE"));
    UINT time = 0;
    EXPECT_EQ(dateOf(path, &time), 7378u);
    EXPECT_EQ(time, 24576u);
}

TEST_F(SupportFiles, ExistingFileIsUsedAsFound)
{
    drive.write("PLUGINS/DORERE.EXE", "an older server");
    EXPECT_EQ(InstallSupportFile(instance, "DORere", "C:\\PLUGINS\\DORERE.EXE"), 1);
    EXPECT_EQ(drive.read("PLUGINS/DORERE.EXE"), "an older server");
}

TEST_F(SupportFiles, LargeResourceIsWrittenWholeAndUndatedOneKeepsItsWritingTime)
{
    // Ten bytes just past offset 32000 check that late content of a 40000-byte resource arrives in
    // order.
    ASSERT_EQ(InstallSupportFile(instance, "Big", "C:\\PLUGINS\\BIG.BIN"), 1);
    std::string big = drive.read("PLUGINS/BIG.BIN");
    ASSERT_EQ(big.size(), 40000u);
    EXPECT_EQ(big.substr(31995, 10), "5678901234");
    UINT time = 0;
    // 10143 is "12-31-99" from the "BigDate" resource.
    EXPECT_EQ(dateOf("C:\\PLUGINS\\BIG.BIN", &time), 10143u);

    ASSERT_EQ(InstallSupportFile(instance, "Undated", "C:\\PLUGINS\\UNDATED.TXT"), 1);
    EXPECT_EQ(drive.read("PLUGINS/UNDATED.TXT"), "no date of its own");
    // "UndatedDate" yields no date, so the file keeps the time it was written, checked here only
    // as differing from the server's date.
    EXPECT_NE(dateOf("C:\\PLUGINS\\UNDATED.TXT", &time), 7378u);
}

TEST_F(SupportFiles, FailuresLeaveNoFileAndSayNothing)
{
    // A missing resource answers 0 and leaves no file.
    EXPECT_EQ(InstallSupportFile(instance, "Missing", "C:\\PLUGINS\\MISSING.BIN"), 0);
    EXPECT_FALSE(drive.exists("PLUGINS/MISSING.BIN"));
    // The target directory does not exist, and the installer does not create it.
    EXPECT_EQ(InstallSupportFile(instance, "DORere", "C:\\NOWHERE\\DORERE.EXE"), 0);
    EXPECT_FALSE(drive.exists("NOWHERE"));
    // The installer reports nothing itself, even with a callback set.
    EXPECT_TRUE(messages().empty());
}

TEST_F(SupportFiles, CompressedLibraryIsExpandedAndItsCopyDeleted)
{
    EXPECT_EQ(InstallCtl3dLibrary(instance, "C:\\WINDOWS\\SYSTEM\\ctl3dv2.dll"), 1);
    EXPECT_EQ(drive.read("WINDOWS/SYSTEM/ctl3dv2.dll"), fileBytes(HOSTTEST_LIBRARY));
    // The compressed copy was written next to the module and is gone after expansion.
    EXPECT_FALSE(drive.exists("PLUGINS/kxctl3d._lz"));
    EXPECT_TRUE(messages().empty());
}

TEST_F(SupportFiles, ExistingCompressedCopyIsExpandedAndDeleted)
{
    // An existing compressed copy is used as found; LZEXPAND copies a file without a compression
    // header unchanged.
    drive.write("PLUGINS/KXCTL3D._LZ", "plain text, not compressed");
    EXPECT_EQ(InstallCtl3dLibrary(instance, "C:\\WINDOWS\\SYSTEM\\CTL3DV2.DLL"), 1);
    EXPECT_EQ(drive.read("WINDOWS/SYSTEM/CTL3DV2.DLL"), "plain text, not compressed");
    EXPECT_FALSE(drive.exists("PLUGINS/KXCTL3D._LZ"));
}

// One expansion failure: its paths, the expected answer and the one message shown.
struct ErrorCase {
    const char *source;
    const char *destination;
    int16_t code;
    const char *message;
};

TEST_F(SupportFiles, ExpansionErrorsReachTheCallbackByStringNumber)
{
    /* A compressed file cut short inside its data. */
    drive.write("PLUGINS/CUT._LZ", fileBytes(std::string(LZ_BROKEN) + "/cut_inside_a_copy.lz"));
    // A missing source and an unmakeable destination both answer -1, naming the path that failed;
    // data cut short answers -3.
    const ErrorCase cases[] = {
        {"C:\\PLUGINS\\NONE._LZ", "C:\\WINDOWS\\SYSTEM\\OUT.DLL", -1,
         "Cannot open \"C:\\PLUGINS\\NONE._LZ\""},
        {"C:\\PLUGINS\\HOSTTEST.DLL", "C:\\NOWHERE\\OUT.DLL", -1,
         "Cannot open \"C:\\NOWHERE\\OUT.DLL\""},
        {"C:\\PLUGINS\\CUT._LZ", "C:\\WINDOWS\\SYSTEM\\OUT.DLL", -3, "Internal error (-3)"},
    };
    for (const ErrorCase &c : cases) {
        messages().clear();
        EXPECT_EQ(ExpandCompressedFile(c.source, c.destination), c.code) << c.source;
        ASSERT_EQ(messages().size(), 1u) << c.source;
        EXPECT_EQ(messages()[0], c.message);
    }
    /* The half-expanded file is not left behind. */
    EXPECT_FALSE(drive.exists("WINDOWS/SYSTEM/OUT.DLL"));

    // Without a callback the failure is still answered, but nothing is shown.
    InstallErrorCallback = nullptr;
    messages().clear();
    EXPECT_EQ(ExpandCompressedFile("C:\\PLUGINS\\NONE._LZ", "C:\\WINDOWS\\OUT.DLL"), -1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SupportFiles, ReportedCodesAreMappedToTheirMessages)
{
    // -2 and -8 are neither -1, -4, -5 nor -6, so they map to -3.
    struct {
        int16_t code, reported;
        const char *message;
    } cases[] = {
        {-1, -1, "Cannot open \"C:\\A\""},
        {-4, -4, "Disk full when copying \"C:\\A\""},
        {-5, -5, "Insufficient memory"},
        {-6, -5, "Insufficient memory"},
        {-2, -3, "Internal error (-3)"},
        {-8, -3, "Internal error (-3)"},
    };
    for (const auto &c : cases) {
        messages().clear();
        EXPECT_EQ(ReportInstallError(c.code, "C:\\A"), c.reported);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], c.message);
    }
    /* A path longer than the message can carry is cut, never overflows. */
    std::string longPath = "C:\\" + std::string(400, 'X');
    messages().clear();
    EXPECT_EQ(ReportInstallError(-1, longPath.c_str()), -1);
    ASSERT_EQ(messages().size(), 1u);
    // The message keeps the path's first 200 characters, "C:\" and 197 X's, and still closes its
    // quote.
    EXPECT_EQ(messages()[0], "Cannot open \"C:\\" + std::string(197, 'X') + "\"");
    /* Without a callback the code comes back unmapped. */
    InstallErrorCallback = nullptr;
    // Unmapped: -6 would become -5 with a callback.
    EXPECT_EQ(ReportInstallError(-6, "C:\\A"), -6);
}

}  // namespace
