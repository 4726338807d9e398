/*
 * Tests the mapping between DOS paths and host paths on a temporary drive: which DOS spellings
 * reach which host files, which paths are refused, how host paths turn back into DOS paths, how
 * the standard folders are prepared, and how the Windows and system directory names are reported.
 * SetUp gives each test files whose names have fixed, mixed case, plus symbolic links that lead
 * inside the root, outside it, nowhere, to the root itself and above it. The tests check the links
 * through MapDosPath, so each case depends on the links SetUp made before it.
 */
#include "kernel/drive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "kernel/testing/temp_drive.h"
#include "windows.h"

namespace platform {
namespace {

using testing::TempDrive;

class DriveTest : public ::testing::Test {
protected:
    // Each link target is chosen so that resolving it lands in a known place: LINKIN points back
    // inside the root, LINKOUT and DANGLING lead outside it or to nothing, and the relative UP and
    // UPUP go from WINDOWS one and two levels up.
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        drive.write("WINDOWS/KX.INI", "");
        drive.write("Data/Mixed.Txt", "");
        drive.write("inside/file", "");
        ASSERT_EQ(::symlink((drive.root() + "/inside").c_str(), drive.host("LINKIN").c_str()), 0);
        ASSERT_EQ(::symlink("/tmp", drive.host("LINKOUT").c_str()), 0);
        ASSERT_EQ(::symlink(drive.host("nowhere").c_str(), drive.host("DANGLING").c_str()), 0);
        // From WINDOWS, ".." is the root itself, so it is allowed, while "../.." lies above the
        // root and must be refused.
        ASSERT_EQ(::symlink("..", drive.host("WINDOWS/UP").c_str()), 0);
        ASSERT_EQ(::symlink("../..", drive.host("WINDOWS/UPUP").c_str()), 0);
    }
    TempDrive drive;
};

TEST_F(DriveTest, MapsDosPathsWithoutRegardToCase)
{
    struct Case {
        const char* dos;
        const char* host;  // below the root
    } cases[] = {
        {"C:\\WINDOWS\\KX.INI", "/WINDOWS/KX.INI"},
        {"c:\\windows\\kx.ini", "/WINDOWS/KX.INI"},
        {"C:/Windows/Kx.Ini", "/WINDOWS/KX.INI"},
        {"C:\\DATA\\MIXED.TXT", "/Data/Mixed.Txt"},
        {"c:\\data\\New.File", "/Data/New.File"},         // new names keep their case
        {"C:\\NEWDIR\\SUB\\x", "/NEWDIR/SUB/x"},
        {"WINDOWS\\KX.INI", "/WINDOWS/KX.INI"},            // relative to C:\ .
        {"C:windows\\kx.ini", "/WINDOWS/KX.INI"},
        {"C:\\WINDOWS\\SYSTEM\\..\\.\\KX.INI", "/WINDOWS/KX.INI"},
        {"C:\\\\WINDOWS\\\\KX.INI", "/WINDOWS/KX.INI"},
        {"C:\\", ""},
        {"C:\\LINKIN\\FILE", "/LINKIN/file"},               // a link that stays inside
        {"C:\\WINDOWS\\UP\\DATA", "/WINDOWS/UP/Data"},      // ".." as a link, to the root itself
        {"/etc/passwd", "/etc/passwd"},                    // a host path is a path on C:
    };
    // Every case must map, and the result is compared with the full host path under the root. The
    // DOS path is streamed into the message so a failure names the case.
    for (const Case& c : cases) {
        std::string host;
        EXPECT_TRUE(MapDosPath(c.dos, &host)) << c.dos;
        EXPECT_EQ(host, drive.root() + c.host) << c.dos;
    }
}

TEST_F(DriveTest, RefusesEveryWayOutOfTheRoot)
{
    const char* refused[] = {
        "D:\\WINDOWS\\KX.INI",  "A:KX.INI",         "C:\\..\\etc\\passwd", "..\\x",
        "C:\\WINDOWS\\..\\..\\x", "\\\\server\\share\\x", "//server/share",   "C:\\LINKOUT\\passwd",
        "C:\\LINKOUT",          "C:\\DANGLING",     "C:\\WINDOWS\\UPUP\\x", "C:\\a*b",
        "C:\\a?b",              "C:\\x:y",          "C:\\a\nb",            "C:\\a|b",
        "",
    };
    for (const char* dos : refused) {
        // A refused path must leave the output string as it was, so callers can rely on it being
        // unchanged after a false result.
        std::string host = "untouched";
        EXPECT_FALSE(MapDosPath(dos, &host)) << dos;
        EXPECT_EQ(host, "untouched") << dos;
    }
    std::string host;
    EXPECT_FALSE(MapDosPath(nullptr, &host));
}

TEST_F(DriveTest, TurnsHostPathsBackIntoDosPaths)
{
    std::string dos;
    ASSERT_TRUE(HostToDosPath(drive.host("WINDOWS/KX.INI"), &dos));
    EXPECT_EQ(dos, "C:\\WINDOWS\\KX.INI");
    ASSERT_TRUE(HostToDosPath(drive.root(), &dos));
    EXPECT_EQ(dos, "C:\\");
    EXPECT_FALSE(HostToDosPath("/etc/passwd", &dos));
    // The root has no trailing slash here, so root + "x/y" names a sibling directory whose name
    // only begins with the root's name. A plain prefix test would wrongly accept it.
    EXPECT_FALSE(HostToDosPath(drive.root() + "x/y", &dos));  // a sibling that shares the prefix
    EXPECT_FALSE(HostToDosPath(drive.host("a/../../x"), &dos));

    ASSERT_TRUE(FullDosPath("c:\\data\\mixed.txt", &dos));
    EXPECT_EQ(dos, "C:\\Data\\Mixed.Txt");
}

TEST_F(DriveTest, PreparesTheStandardFoldersOnce)
{
    EXPECT_TRUE(drive.exists("WINDOWS/SYSTEM"));
    EXPECT_TRUE(drive.exists("PLUGINS"));
    // The folders already exist when the test starts, so a second PrepareDrive must still succeed
    // without changing anything.
    EXPECT_TRUE(PrepareDrive());  // again: nothing to do
    std::error_code ignored;
    std::filesystem::remove_all(drive.host("PLUGINS"), ignored);
    // A regular file now sits where PLUGINS should be a folder, and preparation must report the
    // failure.
    drive.write("PLUGINS", "a file where the folder belongs");
    EXPECT_FALSE(PrepareDrive());
}

TEST_F(DriveTest, NamesTheWindowsAndSystemDirectories)
{
    char buffer[64];
    // The return value is the length without the terminator: "C:\WINDOWS" is 10 characters and
    // "C:\WINDOWS\SYSTEM" is 17.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    char small[10] = "unchanged";
    // Ten bytes cannot hold 10 characters plus the terminator. The call returns the 11 bytes it
    // needs and leaves the buffer untouched.
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), 11u);  // the size it needs
    EXPECT_STREQ(small, "unchanged");
}

}  // namespace
}  // namespace platform
