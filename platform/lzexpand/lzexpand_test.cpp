/*
 * Exercises the LZ expansion calls end to end on a temporary drive. Each test writes files to the
 * host side of the drive, opens them by their C: paths, and expands, reads, seeks or copies them
 * with LZOpenFile, LZRead, LZSeek and CopyLZFile. Compressed inputs come from the szdd compressor,
 * so every test knows the exact text that expansion must give back. The fixture checks the drive
 * in SetUp. TearDown clears any injected allocation failure and requires that no file be left
 * open, so each test must close every handle it gets, even on its error paths.
 */
#include "lzexpand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "kernel/host_os.h"
#include "kernel/testing/temp_drive.h"
#include "szdd_compressor.h"
#include "windows.h"

namespace {

using platform::testing::TempDrive;

// Compresses text in memory and returns the whole file, header included, as a byte string that
// drive.write can store.
std::string compressed(const std::string& text)
{
    std::vector<uint8_t> file =
        szdd::Compress(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 'L');
    return std::string(file.begin(), file.end());
}

std::string sampleText()
{
    std::string text;
    // Mixed blanks and line breaks over 37 repeating numbers give the compressor many repeats to
    // match, so the stream holds both literals and copies.
    for (int i = 0; i < 4000; ++i)
        text += "entry " + std::to_string(i % 37) + (i % 5 ? " " : "\r\n");
    return text;
}

class LzExpand : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drive.ok()); }
    void TearDown() override
    {
        // Resetting here keeps a failure injected by one test from reaching the next, even when
        // that test stopped early on an ASSERT.
        platform::SetAllocationFailure(0);
        EXPECT_EQ(platform::OpenFileCount(), 0u) << "a test left a file open";
    }

    // The steps and result of an installer expanding src into dst.
    LONG expand(const char* src, const char* dst)
    {
        OFSTRUCT of;
        // LZStart and LZDone are paired on every path, including the early return when the source
        // will not open.
        EXPECT_EQ(LZStart(), 1);
        HFILE in = LZOpenFile(src, &of, OF_READ);
        if (in < 0) {
            LZDone();
            // A failed open returns its negative error code as the result, so callers can compare
            // it with LZERROR_ values just like a copy result.
            return in;
        }
        HFILE out = LZOpenFile(dst, &of, OF_CREATE);
        EXPECT_GE(out, 0);
        LONG n = CopyLZFile(in, out);
        LZClose(in);
        LZClose(out);
        LZDone();
        return n;
    }
    TempDrive drive;
};

TEST_F(LzExpand, CompressedFilesExpandAndPlainFilesCopyAsTheyAre)
{
    const std::string text = sampleText();
    drive.write("PLUGINS/kxctl3d._lz", compressed(text));
    EXPECT_EQ(expand("C:\\PLUGINS\\KXCTL3D._LZ", "C:\\WINDOWS\\SYSTEM\\ctl3dv2.dll"),
              static_cast<LONG>(text.size()));
    EXPECT_EQ(drive.read("WINDOWS/SYSTEM/ctl3dv2.dll"), text);

    drive.write("PLUGINS/plain.txt", "not compressed at all");
    // A plain file is copied byte for byte, and the result counts its 21 characters.
    EXPECT_EQ(expand("C:\\PLUGINS\\plain.txt", "C:\\copy.txt"), 21);
    EXPECT_EQ(drive.read("copy.txt"), "not compressed at all");
}

TEST_F(LzExpand, ReadInPiecesAndSeek)
{
    const std::string text = sampleText();
    drive.write("a.lz", compressed(text));
    OFSTRUCT of;
    HFILE file = LZOpenFile("C:\\A.LZ", &of, OF_READ);
    ASSERT_GE(file, 0);
    std::string back;
    char buffer[333];
    int got;
    // The 333-byte buffer is not a divisor of the text length, so the last read is short and the
    // next one must return 0.
    while ((got = LZRead(file, buffer, sizeof buffer)) > 0)
        back.append(buffer, static_cast<size_t>(got));
    EXPECT_EQ(got, 0);
    EXPECT_EQ(back, text);

    struct Seek {
        LONG offset;
        int origin;
        LONG expected;
    };
    // After each successful seek the loop reads 5 bytes and then seeks back to the same place. So
    // {-50, FILE_CURRENT} starts from 100, not from 105, and lands on 50. Seeking past the end,
    // before the start, or with an unknown origin must give LZERROR_BADVALUE.
    const Seek seeks[] = {
        {100, FILE_BEGIN, 100}, {-50, FILE_CURRENT, 50}, {-10, FILE_END, static_cast<LONG>(text.size()) - 10},
        {7000, FILE_BEGIN, 7000}, {1, FILE_END, LZERROR_BADVALUE}, {-1, FILE_BEGIN, LZERROR_BADVALUE},
        {0, 3, LZERROR_BADVALUE},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(s.offset);
        LONG at = LZSeek(file, s.offset, s.origin);
        EXPECT_EQ(at, s.expected);
        if (at >= 0) {
            ASSERT_EQ(LZRead(file, buffer, 5), 5);
            EXPECT_EQ(std::string(buffer, 5), text.substr(static_cast<size_t>(at), 5));
            LZSeek(file, at, FILE_BEGIN);
        }
    }
    EXPECT_EQ(LZRead(file, buffer, -1), LZERROR_BADVALUE);
    LZClose(file);
    // Once closed, the handle is no longer accepted, and reads through it answer
    // LZERROR_BADINHANDLE.
    EXPECT_EQ(LZRead(file, buffer, 1), LZERROR_BADINHANDLE);
}

// Each broken file gives its published error, at open or at copy time.
TEST_F(LzExpand, BrokenFilesGiveErrorCodes)
{
    struct Case {
        const char* file;
        LONG code;
    };
    const Case cases[] = {
        {"truncated_header", LZERROR_READ},   {"unknown_mode", LZERROR_UNKNOWNALG},
        {"no_stream", LZERROR_READ},          {"cut_inside_a_group", LZERROR_READ},
        {"cut_inside_a_copy", LZERROR_READ},  {"length_beyond_stream", LZERROR_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each broken sample is copied over the same in.lz, so every case runs against a fresh
        // input file.
        std::filesystem::copy_file(std::string(LZ_TEST_DATA) + "/broken/" + c.file + ".lz", drive.host("in.lz"),
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(expand("C:\\in.lz", "C:\\out.bin"), c.code);
    }
}

TEST_F(LzExpand, HandleAndWriteErrors)
{
    drive.write("a.lz", compressed(sampleText()));
    drive.write("b.txt", "b");
    OFSTRUCT of;
    EXPECT_EQ(LZOpenFile("C:\\missing.lz", &of, OF_READ), LZERROR_BADINHANDLE);
    // A path on D: is outside the temporary drive and is refused just like a missing file.
    EXPECT_EQ(LZOpenFile("D:\\a.lz", &of, OF_READ), LZERROR_BADINHANDLE);

    HFILE in = LZOpenFile("C:\\a.lz", &of, OF_READ);
    HFILE readOnly = LZOpenFile("C:\\b.txt", &of, OF_READ);
    ASSERT_GE(in, 0);
    ASSERT_GE(readOnly, 0);
    EXPECT_EQ(CopyLZFile(9999, readOnly), LZERROR_BADINHANDLE);
    EXPECT_EQ(CopyLZFile(in, 9999), LZERROR_BADOUTHANDLE);
    // Using the input handle as the output is refused before any byte is written.
    EXPECT_EQ(CopyLZFile(in, in), LZERROR_BADOUTHANDLE);
    // b.txt was opened with OF_READ only, so writing the expansion to it fails.
    EXPECT_EQ(LZCopy(in, readOnly), LZERROR_WRITE);
    EXPECT_EQ(LZInit(9999), LZERROR_BADINHANDLE);
    LZClose(in);
    LZClose(readOnly);
}

TEST_F(LzExpand, OutOfMemoryAndOutOfStates)
{
    drive.write("a.lz", compressed("abc"));
    OFSTRUCT of;
    platform::SetAllocationFailure(1);
    // With an allocation failure injected, the open fails with LZERROR_GLOBALLOC rather than with
    // a handle error.
    EXPECT_EQ(LZOpenFile("C:\\a.lz", &of, OF_READ), LZERROR_GLOBALLOC);
    platform::SetAllocationFailure(0);

    std::vector<HFILE> open;
    // Sixteen compressed files can be open at once. The seventeenth is refused with
    // LZERROR_GLOBALLOC, and a slot becomes usable again once the others are closed.
    for (int i = 0; i < 16; ++i) {
        open.push_back(LZOpenFile("C:\\a.lz", &of, OF_READ));
        ASSERT_GE(open.back(), 0);
    }
    EXPECT_EQ(LZOpenFile("C:\\a.lz", &of, OF_READ), LZERROR_GLOBALLOC);
    for (HFILE h : open)
        LZClose(h);
    HFILE again = LZOpenFile("C:\\a.lz", &of, OF_READ);
    EXPECT_GE(again, 0);
    LZClose(again);
}

// Random damage through the real calls: an error code or a copy no longer
// than promised, never a crash. Seed fixed for replay.
TEST_F(LzExpand, DamagedFilesGiveErrorsNotCrashes)
{
    const std::string good = compressed(sampleText().substr(0, 3000));
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = good;
        for (int i = 0; i < 3; ++i)
            damaged[14 + random() % (damaged.size() - 14)] = static_cast<char>(random());
        // Every third round also cuts the file short somewhere in the stream.
        if (round % 3 == 0)
            damaged.resize(14 + random() % (damaged.size() - 14));
        drive.write("d.lz", damaged);
        LONG n = expand("C:\\d.lz", "C:\\d.out");
        // A damaged stream may still expand to the full length, or it fails with LZERROR_READ. No
        // other result is accepted.
        EXPECT_TRUE(n == 3000 || n == LZERROR_READ) << n;
        EXPECT_LE(drive.read("d.out").size(), 3000u);
    }
}

}  // namespace
