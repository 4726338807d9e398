/*
 * The SZDD compressed-file format that LZEXPAND reads, and its expander.
 *
 * A compressed file is a 14-byte header and an LZSS stream:
 *
 *   offset  size  field
 *   0       8     magic 'S' 'Z' 'D' 'D' 0x88 0xF0 0x27 0x33
 *   8       1     mode, 'A' (the only algorithm)
 *   9       1     the last character of the original name (0 when unknown)
 *   10      4     length of the expanded data, little-endian
 *   14            the stream
 *
 * The stream is groups of one flag byte and eight items, read from the flag's
 * low bit up: a 1 bit is one literal byte; a 0 bit is two bytes b1 b2 naming
 * a copy of (b2 & 0x0F) + 3 bytes from window position b1 | (b2 & 0xF0) << 4.
 * The 4096-byte window starts filled with blanks, and the first byte written
 * goes to position 4096 - 16. The stream may end in the middle of a group.
 *
 * The expander pulls compressed bytes from a source as it goes, so output
 * can be taken in pieces of any size. It writes only into the caller's buffer
 * and its own fixed window: no input makes it reach further. A stream that
 * ends before the header's length is reached, or inside an item, is an error;
 * bytes the stream would produce past that length are not delivered.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::lz {

inline constexpr uint8_t kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
inline constexpr size_t kHeaderSize = 14;
inline constexpr uint8_t kModeA = 'A';
inline constexpr int kWindowSize = 4096;
inline constexpr int kWindowStart = 4096 - 16;
inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 18;

enum class HeaderKind {
    Compressed,     // a sound header of mode 'A'
    Plain,          // no magic: the file is not compressed
    UnknownMode,    // the magic with another mode
    Truncated,      // the magic, but the header is cut short
};

struct Header {
    uint8_t mode = 0;
    uint8_t lastChar = 0;
    uint32_t length = 0;
};

// Classifies the first bytes of a file (up to kHeaderSize of them).
HeaderKind ReadHeader(const uint8_t* bytes, size_t size, Header* header);

// Fills the 14-byte header of a compressed file.
inline void WriteHeader(uint8_t lastChar, uint32_t length, uint8_t out[kHeaderSize])
{
    for (size_t i = 0; i < sizeof kMagic; ++i)
        out[i] = kMagic[i];
    out[8] = kModeA;
    out[9] = lastChar;
    for (int i = 0; i < 4; ++i)
        out[10 + i] = static_cast<uint8_t>(length >> (8 * i));
}

// Answers the number of bytes placed (0 at the end of the input) or a
// negative number when the input cannot be read.
using Source = std::function<long(uint8_t* buffer, size_t size)>;

class Expander {
public:
    enum Status { Ok = 0, ReadFailed = -1, Truncated = -2 };

    // Starts over at the first byte of a stream expanding to `length` bytes.
    void Reset(uint32_t length);

    // Expands up to `size` bytes into `out`, pulling the stream from
    // `source`. Answers the count placed (below `size` only at the end of
    // the data) or a negative Status.
    long Read(const Source& source, uint8_t* out, size_t size);

    uint32_t Position() const { return produced_; }
    uint32_t Length() const { return length_; }

private:
    // The next stream byte 0-255, or below 0 at the end or on failure.
    int next(const Source& source);

    uint8_t window_[kWindowSize];
    int windowPos_ = kWindowStart;
    uint32_t length_ = 0;
    uint32_t produced_ = 0;
    unsigned flags_ = 0;      // remaining flag bits, with a marker bit above them
    int matchFrom_ = 0;       // window position of the copy in progress
    int matchLeft_ = 0;       // bytes of it still to produce
    uint8_t input_[4096];
    size_t inputPos_ = 0, inputEnd_ = 0;
    bool inputDone_ = false;
};

}  // namespace platform::lz
