/*
 * Tests the DOS file calls against a temporary drive: OpenFile in its create, read, exist, delete
 * and parse styles, the DOS error codes it reports, the search of bare names, the low-level _l
 * calls with the platform's own File functions, and DOS file dates, including a fixed clock. Each
 * test works on drive paths it writes itself. TearDown clears any fixed clock and fails a test
 * that leaves a file open, so every test must close each handle it gets.
 */
#include "kernel/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "kernel/host_os.h"
#include "kernel/testing/temp_drive.h"
#include "windows.h"

namespace platform {
namespace {

using testing::TempDrive;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drive.ok()); }
    void TearDown() override
    {
        ClearFixedClock();
        EXPECT_EQ(OpenFileCount(), 0u) << "a test left a file open";
    }
    // Returns the host modification time of a drive file, or -1 if it cannot be examined.
    time_t modified(const std::string& relative)
    {
        struct stat info;
        return ::stat(drive.host(relative).c_str(), &info) == 0 ? info.st_mtime : -1;
    }
    TempDrive drive;
};

TEST_F(FilesTest, OpenFileCreatesReadsAndDeletes)
{
    OFSTRUCT of;
    // The new file's name is given in lower case, and szPathName keeps it so, while the existing
    // PLUGINS folder is named in its own case.
    HFILE file = OpenFile("c:\\plugins\\new.dat", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_GE(file, 5);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    EXPECT_STREQ(of.szPathName, "C:\\PLUGINS\\new.dat");
    EXPECT_EQ(_lwrite(file, "hello", 5), 5u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(drive.read("PLUGINS/new.dat"), "hello");

    file = OpenFile("C:\\PLUGINS\\NEW.DAT", &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[16] = {};
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "hello");
    // A file opened with OF_READ has a read-only descriptor, so a write through it fails.
    EXPECT_EQ(_lwrite(file, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading
    _lclose(file);

    EXPECT_NE(OpenFile("C:\\PLUGINS\\NEW.DAT", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFileCount(), 0u);  // OF_EXIST closes what it opened
    EXPECT_NE(OpenFile("C:\\PLUGINS\\NEW.DAT", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(drive.exists("PLUGINS/new.dat"));
}

TEST_F(FilesTest, OpenFileReportsFailuresWithDosErrorCodes)
{
    drive.write("ro.txt", "x");
    ::chmod(drive.host("ro.txt").c_str(), 0444);
    // Access-denied cases for writing would open anyway when run as root, so they are skipped
    // then.
    bool root = ::geteuid() == 0;  // root writes read-only files anyway
    struct Case {
        const char* path;
        UINT style;
        UINT error;
    } cases[] = {
        {"C:\\MISSING.TXT", OF_READ, 2},
        {"C:\\MISSING.TXT", OF_EXIST, 2},
        {"C:\\MISSING.TXT", OF_WRITE, 2},
        {"C:\\MISSING.TXT", OF_DELETE, 2},
        {"C:\\NODIR\\X.TXT", OF_CREATE, 3},
        {"C:\\WINDOWS", OF_READ, 5},  // a directory is no file
        {"C:\\WINDOWS", OF_DELETE, 5},
        {"D:\\X.TXT", OF_READ, 3},
        {"C:\\..\\X.TXT", OF_CREATE, 3},
        {"C:\\RO.TXT", OF_WRITE, 5},
    };
    for (const Case& c : cases) {
        if (root && c.error == 5 && c.style == OF_WRITE)
            continue;
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(c.path, &of, c.style), HFILE_ERROR) << c.path;
        EXPECT_EQ(of.nErrCode, c.error) << c.path;
    }
}

TEST_F(FilesTest, BareNamesAreFoundInTheWindowsAndSystemDirectories)
{
    drive.write("WINDOWS/SYSTEM/CTL3DV2.DLL", "lib");
    OFSTRUCT of;
    // The file exists only in the system directory. The earlier directories in the search have no
    // copy, so the system one is found and its full path reported.
    EXPECT_NE(OpenFile("ctl3dv2.dll", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\SYSTEM\\CTL3DV2.DLL");
    // Made, not opened: a bare name is made in the current directory, C:\ .
    EXPECT_EQ(OpenFile("made.txt", &of, OF_PARSE), 0);
    EXPECT_STREQ(of.szPathName, "C:\\made.txt");
    EXPECT_FALSE(drive.exists("made.txt"));
}

TEST_F(FilesTest, LowLevelCallsReadWriteSeekAndTruncate)
{
    HFILE file = _lcreat("C:\\DATA.BIN", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "0123456789", 10), 10u);
    EXPECT_EQ(_llseek(file, 4, FILE_BEGIN), 4);
    char buffer[8] = {};
    EXPECT_EQ(_lread(file, buffer, 3), 3u);
    EXPECT_STREQ(buffer, "456");
    // In a 10-byte file, -2 from the end is position 8. The FILE_CURRENT call then confirms the
    // position did not move.
    EXPECT_EQ(_llseek(file, -2, FILE_END), 8);
    EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 8);
    // A position before the start and an origin that is not one of the three are both refused.
    EXPECT_EQ(_llseek(file, -1, FILE_BEGIN), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 0, 7), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 6, FILE_BEGIN), 6);
    EXPECT_EQ(_lwrite(file, "", 0), 0u);  // cuts the file here
    EXPECT_EQ(FileSize(file), 6);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(drive.read("DATA.BIN"), "012345");

    // A closed or never issued handle fails every call.
    for (HFILE bad : {file, 0, -1, 4, 70000}) {
        // Each value fails for its own reason: the closed handle, 0 and 4 lie below the first
        // handle 5, -1 is negative, and 70000 is out of the 16-bit range.
        EXPECT_EQ(_lread(bad, buffer, 1), static_cast<UINT>(HFILE_ERROR)) << bad;
        EXPECT_EQ(_lwrite(bad, "x", 1), static_cast<UINT>(HFILE_ERROR)) << bad;
        EXPECT_EQ(_llseek(bad, 0, FILE_BEGIN), HFILE_ERROR) << bad;
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
    }

    file = _lopen("c:\\data.bin", READ_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(FileDosPath(file), "C:\\DATA.BIN");
    // FileSeek returns the new position, so seeking to the end reports the size, 6. The two bytes
    // written there make "01234567".
    EXPECT_EQ(FileSeek(file, 0, FILE_END), 6);
    EXPECT_EQ(FileWrite(file, "67", 2), 2);
    _lclose(file);
    EXPECT_EQ(drive.read("DATA.BIN"), "01234567");
    EXPECT_EQ(_lopen("C:\\NONE.BIN", READ), HFILE_ERROR);
}

TEST_F(FilesTest, DosDateAndTimeBecomeTheModificationTime)
{
    HFILE file = _lcreat("C:\\STAMPED.EXE", 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "MZ", 2);
    // "8-16-93 16:22:00" as the installer computes it.
    EXPECT_EQ(_dos_setftime(file, 6928, 33472), 0u);
    UINT date = 0, time = 0;
    EXPECT_EQ(_dos_getftime(file, &date, &time), 0u);
    EXPECT_EQ(date, 6928u);
    EXPECT_EQ(time, 33472u);
    EXPECT_EQ(_lclose(file), 0);

    struct tm local = {};
    local.tm_year = 93;
    // tm_mon counts from 0, so 7 is August, and tm_year counts from 1900. tm_isdst = -1 lets
    // mktime decide about daylight time, as a local reading of the DOS time must.
    local.tm_mon = 7;
    local.tm_mday = 16;
    local.tm_hour = 16;
    local.tm_min = 22;
    local.tm_isdst = -1;
    EXPECT_EQ(modified("STAMPED.EXE"), ::mktime(&local));
}

TEST_F(FilesTest, DatesADosFileCannotHoldAreRefused)
{
    HFILE file = _lcreat("C:\\X.TXT", 0);
    ASSERT_NE(file, HFILE_ERROR);
    // 7378 is (14 << 9) | (6 << 5) | 18, and 24576 is 12 << 11.
    ASSERT_EQ(_dos_setftime(file, 7378, 24576), 0u);  // 6-18-94 12:00:00
    time_t before = modified("X.TXT");
    struct Case {
        UINT date, time;
    } cases[] = {
        {(14 << 9) | (0 << 5) | 1, 0},             // month 0
        {(14 << 9) | (13 << 5) | 1, 0},            // month 13
        {(14 << 9) | (6 << 5) | 0, 0},             // day 0
        {(14 << 9) | (2 << 5) | 30, 0},            // 30 February
        {7378, 24 << 11},                          // hour 24
        {7378, (12 << 11) | (60 << 5)},            // minute 60
        {7378, 30},                                // second 60
    };
    // Every malformed value must give 13, invalid data. The check after the loop confirms none of
    // them changed the file's time.
    for (const Case& c : cases)
        EXPECT_EQ(_dos_setftime(file, c.date, c.time), 13u) << c.date << " " << c.time;
    EXPECT_EQ(modified("X.TXT"), before);
    // The year field wraps: "05" read as a two-digit year is 2033 to DOS.
    EXPECT_EQ(_dos_setftime(file, static_cast<UINT>((5 - 80) * 512 + 6 * 32 + 18), 0), 0u);
    UINT date, time;
    _dos_getftime(file, &date, &time);
    // (5 - 80) * 512 is negative. Its low 16 bits hold year field 53, which is 1980 + 53 = 2033.
    EXPECT_EQ(date >> 9, 53u);
    _lclose(file);
    // After the close the handle is unknown, so the call returns 6, invalid handle, before
    // checking the date.
    EXPECT_EQ(_dos_setftime(file, 7378, 0), 6u);  // closed
}

TEST_F(FilesTest, AStoppedClockDatesWrittenFiles)
{
    struct tm local = {};
    local.tm_year = 94;
    local.tm_mon = 5;
    local.tm_mday = 18;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    time_t when = ::mktime(&local);
    // From here each write through the platform dates the file by this fixed time. The teardown
    // clears it again.
    SetFixedClock(when);
    HFILE file = _lcreat("C:\\CLOCK.TXT", 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "tick", 4);
    UINT date, time;
    EXPECT_EQ(_dos_getftime(file, &date, &time), 0u);
    // The expected values are those of the earlier test for 6-18-94 12:00:00, the time the clock
    // was fixed at.
    EXPECT_EQ(date, 7378u);
    EXPECT_EQ(time, 24576u);
    _lclose(file);
    EXPECT_EQ(modified("CLOCK.TXT"), when);
}

}  // namespace
}  // namespace platform
