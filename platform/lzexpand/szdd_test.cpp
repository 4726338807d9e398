/*
 * Tests the SZDD header reader and the expander directly, without files or handles. A local helper
 * feeds a compressed file held in memory to an Expander through a Source lambda and collects the
 * output in pieces of a chosen size. Round trips through the szdd compressor cover empty, tiny,
 * blank, random, repetitive and patterned inputs at several piece sizes. Further cases check
 * output from another compressor, every header kind, every truncation point, a failing source, and
 * randomly damaged files, where the output must never exceed the header's length.
 */
#include "lzexpand/szdd.h"

#include "szdd_compressor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::lz::Expander;

// Expands a whole compressed file held in memory, taking `piece` bytes per
// Read. Answers the data, or sets *status to the expander's error.
std::vector<uint8_t> expand(const std::vector<uint8_t>& file, size_t piece, long* status)
{
    platform::lz::Header header;
    *status = 0;
    // A header that is not Compressed is reported as -100, a value no Expander status uses.
    if (platform::lz::ReadHeader(file.data(), file.size(), &header) != platform::lz::HeaderKind::Compressed) {
        *status = -100;
        return {};
    }
    size_t at = platform::lz::kHeaderSize;
    // The source serves the bytes after the header and keeps its place in `at`. Past the end it
    // answers 0, which the expander treats as the end of input.
    platform::lz::Source source = [&](uint8_t* buffer, size_t size) -> long {
        size_t n = std::min(size, file.size() - at);
        std::memcpy(buffer, file.data() + at, n);
        at += n;
        return static_cast<long>(n);
    };
    Expander expander;
    expander.Reset(header.length);
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        long got = expander.Read(source, buffer.data(), piece);
        if (got < 0) {
            *status = got;
            return out;
        }
        EXPECT_LE(static_cast<size_t>(got), piece);
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        // A short read means the data is done. When the length is an exact multiple of piece, the
        // following Read answers 0, which also ends the loop.
        if (static_cast<size_t>(got) < piece)
            return out;
    }
}

std::vector<uint8_t> sampleInputs(int which)
{
    std::mt19937 random(1234 + which);
    std::vector<uint8_t> data;
    switch (which) {
    case 0: break;
    case 1: data = {'x'}; break;
    // Blanks match the expander's initial window, so this input can be made almost entirely of
    // copies.
    case 2: data.assign(10000, ' '); break;
    case 3:
        // 100000 random bytes barely compress, which gives mostly literal items and a file longer
        // than the data.
        for (int i = 0; i < 100000; ++i)
            data.push_back(static_cast<uint8_t>(random()));
        break;
    case 4:
        for (int i = 0; i < 3000; ++i) {
            std::string line = "line " + std::to_string(i % 97) + " of the sample text\r\n";
            data.insert(data.end(), line.begin(), line.end());
        }
        break;
    case 5:
        for (int i = 0; i < 70000; ++i)
            data.push_back(static_cast<uint8_t>(i * i >> 7));
        break;
    }
    return data;
}

TEST(Szdd, RoundTripInPiecesOfAnySize)
{
    for (int which = 0; which < 6; ++which) {
        SCOPED_TRACE(which);
        std::vector<uint8_t> data = sampleInputs(which);
        std::vector<uint8_t> file = szdd::Compress(data.data(), data.size(), 'L');
        EXPECT_EQ(file[9], 'L');
        // Piece 100001 exceeds the largest input, so those runs need a single Read. Piece 1 forces
        // the expander to stop and resume inside every copy.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, size_t{100001}}) {
            long status;
            EXPECT_EQ(expand(file, piece, &status), data);
            EXPECT_EQ(status, 0);
        }
        if (which == 2 || which == 4) {
            EXPECT_LT(file.size(), data.size() / 4);  // blanks and repeats do compress
        }
    }
}

// Written by another SZDD compressor (a Debian package's), for the same text.
TEST(Szdd, ExpandsAnotherToolsOutput)
{
    const std::vector<uint8_t> file = {0x53, 0x5a, 0x44, 0x44, 0x88, 0xf0, 0x27, 0x33, 0x41, 0x00,
                                       0x18, 0x00, 0x00, 0x00, 0xbf, 0x68, 0x65, 0x6c, 0x6c, 0x6f,
                                       0x20, 0xf0, 0xf9, 0x77, 0x1f, 0x6f, 0x72, 0x6c, 0x64, 0x0a};
    long status;
    std::vector<uint8_t> out = expand(file, 64, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello hello hello world\n");
}

TEST(Szdd, HeaderKinds)
{
    struct Case {
        std::string bytes;
        platform::lz::HeaderKind kind;
    };
    const std::string magic("SZDD\x88\xF0\x27\x33", 8);
    const Case cases[] = {
        {magic + std::string("A\0\5\0\0\0", 6), platform::lz::HeaderKind::Compressed},
        {magic + std::string("B\0\5\0\0\0", 6), platform::lz::HeaderKind::UnknownMode},
        {magic + "A\0", platform::lz::HeaderKind::Truncated},
        {"SZDD", platform::lz::HeaderKind::Plain},
        {"MZ plain program", platform::lz::HeaderKind::Plain},
        {"", platform::lz::HeaderKind::Plain},
    };
    for (const Case& c : cases) {
        platform::lz::Header header;
        EXPECT_EQ(platform::lz::ReadHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                                           &header),
                  c.kind);
    }
}

TEST(Szdd, EveryTruncationIsAnError)
{
    std::vector<uint8_t> data = sampleInputs(4);
    data.resize(2000);
    std::vector<uint8_t> file = szdd::Compress(data.data(), data.size(), 0);
    // Every cut from the end of the header up to one byte short of the full file must end in
    // Truncated, because the stream stops before 2000 bytes have been produced.
    for (size_t cut = platform::lz::kHeaderSize; cut < file.size(); ++cut) {
        std::vector<uint8_t> truncated(file.begin(), file.begin() + static_cast<long>(cut));
        long status;
        std::vector<uint8_t> out = expand(truncated, 333, &status);
        EXPECT_EQ(status, Expander::Truncated) << cut;
        EXPECT_LT(out.size(), data.size());
    }
}

TEST(Szdd, ASourceThatFailsIsAnError)
{
    Expander expander;
    expander.Reset(10);
    uint8_t out[10];
    EXPECT_EQ(expander.Read([](uint8_t*, size_t) -> long { return -1; }, out, sizeof out), Expander::ReadFailed);
}

// Random damage to a sound file: every run ends with the data or an error,
// never with more bytes than the header promised. Seed fixed for replay.
TEST(Szdd, DamagedFilesNeverOverrun)
{
    std::vector<uint8_t> data = sampleInputs(4);
    data.resize(5000);
    const std::vector<uint8_t> file = szdd::Compress(data.data(), data.size(), 0);
    std::mt19937 random(20260101);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> damaged = file;
        int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        if (random() % 4 == 0)
            damaged.resize(random() % damaged.size());
        platform::lz::Header header;
        // Files whose damaged header is no longer a sound mode-'A' header are skipped, since only
        // compressed files reach the expander.
        if (platform::lz::ReadHeader(damaged.data(), damaged.size(), &header) != platform::lz::HeaderKind::Compressed)
            continue;
        long status;
        std::vector<uint8_t> out = expand(damaged, 4096, &status);
        // header.length is the possibly damaged length, and the expander must honour it whatever
        // the stream says.
        EXPECT_LE(out.size(), header.length);
        if (status == 0) {
            EXPECT_EQ(out.size(), header.length);
        }
    }
}

}  // namespace
