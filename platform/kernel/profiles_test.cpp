/*
 * Tests the private profile functions against INI files on a temporary drive. Each test drives the
 * Windows-style calls on C:\WINDOWS\TEST.INI and checks the exact host bytes through TempDrive.
 * The fixture's get helper wraps GetPrivateProfileString with a guard region, so every read also
 * checks for overruns and records the returned count. The last two tests swap the Host() file
 * hooks for counting or failing versions. They show that a failed write changes neither the file
 * nor what later reads return, and they restore DefaultHost() before checking.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/host_os.h"
#include "kernel/testing/temp_drive.h"
#include "windows.h"

namespace platform {
namespace {

using testing::TempDrive;

// kFile is the guest path given to the API; kHostFile names the same file relative to the drive's
// host root, for direct reads and writes.
const char* const kFile = "C:\\WINDOWS\\TEST.INI";
const char* const kHostFile = "WINDOWS/TEST.INI";

class ProfilesTest : public ::testing::Test {
protected:
    // Every test needs a working temporary drive, so a failure here stops the test before any
    // profile call runs.
    void SetUp() override { ASSERT_TRUE(drive.ok()); }
    std::string get(const char* section, const char* key, const char* fallback = "", int size = 256)
    {
        // The function is told only size bytes, so the 8 extra '#' bytes must survive the call;
        // any change means it wrote past its limit.
        std::string buffer(static_cast<size_t>(size) + 8, '#');
        int n = GetPrivateProfileString(section, key, fallback, buffer.data(), size, kFile);
        EXPECT_EQ(buffer.substr(static_cast<size_t>(size)), std::string(8, '#')) << "written past the buffer";
        lastCount = n;
        // Keeping exactly n bytes preserves the NULs inside a key list but drops the terminator
        // that follows the count.
        return buffer.substr(0, static_cast<size_t>(n));
    }
    TempDrive drive;
    int lastCount = 0;
};

TEST_F(ProfilesTest, WritesKeepTheFileAsAPersonWroteIt)
{
    const char* none = nullptr;
    // Each after string is the whole expected file. For example, "  Key = old" becomes "  Key
    // =new": the text up to '=' keeps its spacing and spelling, and the new value follows '='
    // directly.
    struct Case {
        const char* before;  // null: no file
        const char *section, *key, *value;
        BOOL result;
        const char* after;
    } cases[] = {
        {none, "Vorlane Umbrix", "Last_Used", "Defaults", TRUE, "[Vorlane Umbrix]\nLast_Used=Defaults\n"},
        // A new key goes to the end of its section, before the blank lines.
        {"[S]\nA=1\nB=2\n\n[T]\nC=3\n", "S", "N", "9", TRUE, "[S]\nA=1\nB=2\nN=9\n\n[T]\nC=3\n"},
        // An existing key keeps its place and its spelling.
        {"[S]\nA=1\nB=2\n\n[T]\nC=3\n", "s", "a", "7", TRUE, "[S]\nA=7\nB=2\n\n[T]\nC=3\n"},
        {"[S]\n  Key = old\n", "S", "KEY", "new", TRUE, "[S]\n  Key =new\n"},
        {"[ S ]\nA=1\n", "S", "A", "2", TRUE, "[ S ]\nA=2\n"},
        // No value deletes the key; no key deletes the section.
        {"[S]\nA=1\nB=2\n", "S", "A", none, TRUE, "[S]\nB=2\n"},
        {"[S]\nA=1\n", "S", "Z", none, TRUE, "[S]\nA=1\n"},
        {"[S]\nA=1\n[T]\nB=2\n", "s", none, none, TRUE, "[T]\nB=2\n"},
        // A new section goes at the end after a blank line.
        {"[S]\nA=1\n", "New", "k", "v", TRUE, "[S]\nA=1\n\n[New]\nk=v\n"},
        {"", "New", "k", "v", TRUE, "[New]\nk=v\n"},
        // Comments, CR LF line ends and a missing last line end.
        {"; top\n[S]\n; note\nA=1\n", "S", "A", "2", TRUE, "; top\n[S]\n; note\nA=2\n"},
        {"[S]\r\nA=1\r\n", "S", "B", "2", TRUE, "[S]\r\nA=1\r\nB=2\r\n"},
        {"[S]\nA=1", "S", "B", "2", TRUE, "[S]\nA=1\nB=2\n"},
        // The first of two sections of one name is the one.
        {"[S]\nA=1\n[S]\nA=2\n", "S", "A", "3", TRUE, "[S]\nA=3\n[S]\nA=2\n"},
        // Names a line cannot hold are refused and change nothing.
        {"[S]\nA=1\n", "S", "x=y", "1", FALSE, "[S]\nA=1\n"},
        {"[S]\nA=1\n", "S", ";x", "1", FALSE, "[S]\nA=1\n"},
        {"[S]\nA=1\n", "S", "A", "line\nbreak", FALSE, "[S]\nA=1\n"},
        {"[S]\nA=1\n", "S]x", "A", "1", FALSE, "[S]\nA=1\n"},
        {"[S]\nA=1\n", none, "A", "1", FALSE, "[S]\nA=1\n"},
    };
    // Removing the file first keeps one case's output from becoming the next case's input.
    for (const Case& c : cases) {
        std::remove(drive.host(kHostFile).c_str());
        if (c.before)
            drive.write(kHostFile, c.before);
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), c.result)
            << (c.before ? c.before : "(no file)");
        EXPECT_EQ(drive.read(kHostFile), c.after) << (c.before ? c.before : "(no file)");
    }
}

TEST_F(ProfilesTest, ReadsValuesKeyListsAndDefaults)
{
    // The content mixes a leading comment, spaces around a value, a commented-out key, an empty
    // value, a line without '=', a value holding '=' and ';', and no final line end.
    drive.write(kHostFile,
                "; comment=not a key\n"
                "[Vorlane Umbrix]\n"
                "Last_Used = High \n"
                "Soft=10, 10, 8, 100, 2\n"
                ";Hidden=1\n"
                "Empty=\n"
                "no equals sign\n"
                "Odd=a=b; c\n"
                "[Quorrel patch]\n"
                "PP4=2\n"
                "Text=abc");  // no final line end
    // expected is checked both as text and, through strlen, as the returned count. Size 4 gives
    // "10," because one byte goes to the terminator, and the fallback is cut the same way ("dflt"
    // at size 3 gives "df").
    struct Case {
        const char *section, *key, *fallback;
        int size;
        const char* expected;
    } cases[] = {
        {"Vorlane Umbrix", "Last_Used", "", 256, "High"},
        {"vorlane umbrix", "LAST_USED", "", 256, "High"},
        {"Vorlane Umbrix", "Soft", "", 256, "10, 10, 8, 100, 2"},
        {"Vorlane Umbrix", "Soft", "", 4, "10,"},  // cut to size - 1
        {"Vorlane Umbrix", "Soft", "", 1, ""},
        {"Vorlane Umbrix", "Odd", "", 256, "a=b; c"},
        {"Vorlane Umbrix", "Empty", "", 256, ""},  // empty counts as absent
        {"Vorlane Umbrix", "Empty", "dflt", 256, "dflt"},
        {"Vorlane Umbrix", "Missing", "dflt", 256, "dflt"},
        {"Vorlane Umbrix", "Hidden", "", 256, ""},
        {"Vorlane Umbrix", "PP4", "", 256, ""},  // another section's key
        {"Missing", "Soft", "dflt", 3, "df"},
        {"Quorrel patch", "Text", "", 256, "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(get(c.section, c.key, c.fallback, c.size), c.expected) << c.key << " " << c.size;
        EXPECT_EQ(lastCount, static_cast<int>(std::strlen(c.expected))) << c.key;
    }
    using namespace std::string_literals;
    // A null key lists names in file order, each ended by a NUL. Hidden and the line without '='
    // are absent but Empty is listed; 9+1+4+1+5+1+3+1 = 25 bytes, not counting the list's final
    // terminator.
    EXPECT_EQ(get("Vorlane Umbrix", nullptr), "Last_Used\0Soft\0Empty\0Odd\0"s);
    EXPECT_EQ(lastCount, 25);
    // A name that does not fit whole is left out; the list stays ended.
    std::string cut = get("Vorlane Umbrix", nullptr, "", 16);
    // "Last_Used\0Soft\0" takes 15 bytes; "Empty\0" would need 6 more plus the final NUL, which
    // does not fit in 16, so it is dropped whole.
    EXPECT_EQ(cut, "Last_Used\0Soft\0"s);
    EXPECT_EQ(get("Missing", nullptr), "");
    // A null section lists the section names in file order.
    EXPECT_EQ(get(nullptr, nullptr), "Vorlane Umbrix\0Quorrel patch\0"s);

    // Results come back as 16-bit values: "-3" gives 0xFFFD, and "70000" gives 70000 - 65536 =
    // 4464. An empty value counts as absent, so the -1 fallback returns as 0xFFFF. "abc" reads as
    // 0, "7x" reads its leading 7, and a null text deletes the key so the fallback 5 is returned.
    struct IntCase {
        const char* text;
        int fallback;
        UINT expected;
    } ints[] = {{"12", -1, 12}, {"-3", 0, 0xFFFD}, {"abc", -1, 0}, {"", -1, 0xFFFF},
                {"7x", 0, 7},   {"70000", 0, 4464}, {nullptr, 5, 5}};
    for (const IntCase& c : ints) {
        WritePrivateProfileString("Ints", "k", c.text, kFile);
        // The key is written as "k" and read as "K", so this also checks that key lookup ignores
        // case.
        EXPECT_EQ(GetPrivateProfileInt("Ints", "K", c.fallback, kFile), c.expected) << (c.text ? c.text : "(none)");
    }
}

TEST_F(ProfilesTest, TheWorkedPresetExampleComesOutLineByLine)
{
    const char* presets[][2] = {
        {"Defaults", "10, 10, 3, 80, 2"},         {"Foreground shadow", "10, 10, 3, 80, 0"},
        {"Background shadow", "10, 10, 3, 80, 1"}, {"Soft", "10, 10, 8, 100, 2"},
        {"Subtle", "4, 4, 3, 50, 2"},             {"Low", "3, 3, 6, 100, 2"},
        {"High", "30, 30, 12, 100, 2"},           {"Very Soft", "6, 6, 16, 100, 2"},
    };
    const char* section = "Vorlane Umbrix";
    // A bare file name resolves into the Windows directory, which is the file checked at the end.
    ASSERT_TRUE(WritePrivateProfileString(section, "Last_Used", "Defaults", "KX.INI"));
    for (auto& preset : presets)
        ASSERT_TRUE(WritePrivateProfileString(section, preset[0], preset[1], "KX.INI"));
    // The all-null call succeeds, and the expected content shows that it changes nothing in the
    // file.
    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "KX.INI"));
    ASSERT_TRUE(WritePrivateProfileString(section, "Mine", "5, -5, 12, 60, 0", "KX.INI"));
    // "kx.ini" reaches the same file as "KX.INI", and Soft is replaced in its place.
    ASSERT_TRUE(WritePrivateProfileString(section, "Soft", "<deleted>", "kx.ini"));
    // Adding Mine and then deleting it leaves no line behind.
    ASSERT_TRUE(WritePrivateProfileString(section, "Mine", nullptr, "KX.INI"));
    ASSERT_TRUE(WritePrivateProfileString(section, "Last_Used", "High", "KX.INI"));
    // A bare name lives in the Windows directory.
    EXPECT_EQ(drive.read("WINDOWS/KX.INI"),
              "[Vorlane Umbrix]\n"
              "Last_Used=High\n"
              "Defaults=10, 10, 3, 80, 2\n"
              "Foreground shadow=10, 10, 3, 80, 0\n"
              "Background shadow=10, 10, 3, 80, 1\n"
              "Soft=<deleted>\n"
              "Subtle=4, 4, 3, 50, 2\n"
              "Low=3, 3, 6, 100, 2\n"
              "High=30, 30, 12, 100, 2\n"
              "Very Soft=6, 6, 16, 100, 2\n");
}

TEST_F(ProfilesTest, LongLinesAreReadWholeAndCutOnlyAtTheBuffer)
{
    // A 20000-byte value and a 300-byte key are far longer than any line buffer used here.
    std::string value(20000, 'v');
    std::string key(300, 'k');
    ASSERT_TRUE(WritePrivateProfileString("S", key.c_str(), value.c_str(), kFile));
    ASSERT_TRUE(WritePrivateProfileString("S", "After", "1", kFile));
    // The value is cut to size - 1 = 255 bytes, and the next key is still found, so the long line
    // was read whole.
    EXPECT_EQ(get("S", key.c_str()), value.substr(0, 255));
    EXPECT_EQ(get("S", "After"), "1");
    // The list is filled in file order and ends where a name does not fit.
    EXPECT_EQ(get("S", nullptr, "", 256), "");
    // 300 + 1 + 5 + 1 = 307 bytes, which fits in 400.
    EXPECT_EQ(get("S", nullptr, "", 400), key + std::string("\0After\0", 7));
    EXPECT_EQ(drive.read(kHostFile), "[S]\n" + key + "=" + value + "\nAfter=1\n");
}

TEST_F(ProfilesTest, UnreadableMissingAndChangedFiles)
{
    // A folder where the file should be cannot be read: nothing is written over it.
    std::filesystem::create_directories(drive.host(kHostFile));
    // When a directory sits at the file's path, reads fall back to the default and writes fail.
    EXPECT_EQ(get("S", "A", "dflt"), "dflt");
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", kFile));
    std::filesystem::remove(drive.host(kHostFile));

    // Without read permission (a root user reads anyway).
    if (::geteuid() != 0) {
        drive.write(kHostFile, "[S]\nA=1\n");
        ::chmod(drive.host(kHostFile).c_str(), 0);
        EXPECT_EQ(get("S", "A", "dflt"), "dflt");
        EXPECT_FALSE(WritePrivateProfileString("S", "B", "2", kFile));
        ::chmod(drive.host(kHostFile).c_str(), 0644);
        // Permissions are restored before the check so the drive can read the unchanged bytes.
        EXPECT_EQ(drive.read(kHostFile), "[S]\nA=1\n");
    }

    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", "C:\\NODIR\\X.INI"));
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", "D:\\X.INI"));
    char buffer[8];
    // A path that climbs above the drive root reads as absent: the fallback "d" is copied and the
    // count is 1.
    EXPECT_EQ(GetPrivateProfileString("S", "A", "d", buffer, sizeof buffer, "C:\\..\\X.INI"), 1);

    // A change made by someone else is seen at the next call.
    ASSERT_TRUE(WritePrivateProfileString("S", "A", "1", kFile));
    EXPECT_EQ(get("S", "A"), "1");
    drive.write(kHostFile, "[S]\nA=changed by hand\n");
    // A hand edit made between calls shows up at the next read, so reads are not served from stale
    // state.
    EXPECT_EQ(get("S", "A"), "changed by hand");
}

int failingRename(const char*, const char*) { return -1; }

// The n-th file operation from now fails (open, write, close, rename).
long operationsLeft;
// This decrements only while the count is positive and fails exactly when it reaches zero. With
// operationsLeft = 3, the third counted call fails and every later call runs normally.
bool failNow() { return operationsLeft > 0 && --operationsLeft == 0; }
int countedOpen(const char* path, int flags, mode_t mode)
{
    return failNow() ? -1 : DefaultHost().open(path, flags, mode);
}
ssize_t countedWrite(int fd, const void* buffer, size_t bytes)
{
    return failNow() ? -1 : DefaultHost().write(fd, buffer, bytes);
}
int countedClose(int fd)
{
    // The descriptor is closed before the failure is reported, so an injected close failure does
    // not leak it.
    int result = DefaultHost().close(fd);
    return failNow() ? -1 : result;
}
int countedRename(const char* from, const char* to)
{
    return failNow() ? -1 : DefaultHost().rename(from, to);
}

TEST_F(ProfilesTest, EveryFailingFileOperationLeavesTheOldFile)
{
    const std::string before = "; kept\n[S]\nA=1\n";
    // Each round fails the nth counted operation. When a write completes with fewer than nth
    // operations, operationsLeft stays positive and the loop ends.
    for (long nth = 1;; ++nth) {
        drive.write(kHostFile, before);
        // Reading first loads the old content, so a later read shows whether a failed write
        // changed it.
        EXPECT_EQ(get("S", "A"), "1");
        operationsLeft = nth;
        Host().open = countedOpen;
        Host().write = countedWrite;
        Host().close = countedClose;
        Host().rename = countedRename;
        BOOL written = WritePrivateProfileString("S", "B", "2", kFile);
        // The hooks are restored before any check, so the drive reads and get calls are neither
        // counted nor failed.
        Host() = DefaultHost();
        bool failed = operationsLeft == 0;
        if (!failed) {
            EXPECT_TRUE(written);
            EXPECT_EQ(drive.read(kHostFile), before + "B=2\n");
            // Success first comes at nth of 3 or more, so the write path holds at least two
            // counted operations.
            EXPECT_GT(nth, 2);
            break;
        }
        EXPECT_FALSE(written) << nth;
        EXPECT_EQ(drive.read(kHostFile), before) << nth;
        EXPECT_EQ(get("S", "B"), "") << nth;
        // The temporary file must be gone after every failure, not only the original left intact.
        EXPECT_FALSE(drive.exists("WINDOWS/TEST.INI.~new")) << nth;
        // This bounds the loop if a write keeps failing.
        ASSERT_LT(nth, 20);
    }
}

TEST_F(ProfilesTest, AWriteThatFailsChangesNeitherTheFileNorTheCache)
{
    // This creates the file and loads the value a failed write must not change.
    ASSERT_TRUE(WritePrivateProfileString("S", "A", "1", kFile));
    Host().rename = failingRename;
    BOOL written = WritePrivateProfileString("S", "A", "2", kFile);
    Host().rename = DefaultHost().rename;
    EXPECT_FALSE(written);
    // The read still sees 1, so the failed rename also left no new value in place of the old one.
    EXPECT_EQ(get("S", "A"), "1");
    EXPECT_EQ(drive.read(kHostFile), "[S]\nA=1\n");
    EXPECT_FALSE(drive.exists("WINDOWS/TEST.INI.~new"));
}

}  // namespace
}  // namespace platform
