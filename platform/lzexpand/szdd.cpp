/*
 * The SZDD header and the LZSS expander (format in szdd.h).
 */
#include "lzexpand/szdd.h"

#include <cstring>

namespace platform::lz {

namespace {
constexpr int kEnd = -1;     // what next() answers at the end of the stream
constexpr int kFailed = -2;  // ... and when the source failed
}  // namespace

HeaderKind ReadHeader(const uint8_t* bytes, size_t size, Header* header)
{
    // A file shorter than the magic, or one whose first bytes differ from it, is Plain. So an
    // empty file and "SZDD" alone are both passed through uncompressed.
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return HeaderKind::Plain;
    if (size < kHeaderSize)
        return HeaderKind::Truncated;
    header->mode = bytes[8];
    header->lastChar = bytes[9];
    // The length is little-endian: bytes 10 to 13 of 0x10 0x27 0x00 0x00 give 0x2710, which is
    // 10000.
    header->length = static_cast<uint32_t>(bytes[10]) | (static_cast<uint32_t>(bytes[11]) << 8) |
                     (static_cast<uint32_t>(bytes[12]) << 16) | (static_cast<uint32_t>(bytes[13]) << 24);
    return header->mode == kModeA ? HeaderKind::Compressed : HeaderKind::UnknownMode;
}

void Expander::Reset(uint32_t length)
{
    // The stream can name copies from window positions that have not been written yet, and those
    // copies must yield blanks.
    std::memset(window_, ' ', sizeof window_);
    windowPos_ = kWindowStart;
    length_ = length;
    produced_ = 0;
    flags_ = 0;
    matchLeft_ = 0;
    inputPos_ = inputEnd_ = 0;
    inputDone_ = false;
}

int Expander::next(const Source& source)
{
    if (inputPos_ == inputEnd_) {
        if (inputDone_)
            return kEnd;
        long got = source(input_, sizeof input_);
        if (got < 0)
            return kFailed;
        // A count of 0, or one larger than the buffer, ends the input. inputDone_ then stops any
        // further calls to the source.
        if (got == 0 || static_cast<size_t>(got) > sizeof input_) {
            inputDone_ = true;
            return kEnd;
        }
        inputPos_ = 0;
        inputEnd_ = static_cast<size_t>(got);
    }
    return input_[inputPos_++];
}

long Expander::Read(const Source& source, uint8_t* out, size_t size)
{
    size_t placed = 0;
    // Output stops at length_ even when the stream holds more items, so damaged streams never
    // deliver more than the header promised.
    while (placed < size && produced_ < length_) {
        // A copy in progress is served first, so a copy that straddles two Read calls resumes
        // where it stopped.
        if (matchLeft_ > 0) {
            uint8_t c = window_[matchFrom_];
            matchFrom_ = (matchFrom_ + 1) & (kWindowSize - 1);
            --matchLeft_;
            // Each copied byte is written back into the window at once. A source just behind
            // windowPos_ therefore repeats bytes: from one position back, a copy of 5 repeats the
            // last byte five times.
            window_[windowPos_] = c;
            windowPos_ = (windowPos_ + 1) & (kWindowSize - 1);
            out[placed++] = c;
            ++produced_;
            continue;
        }
        if (flags_ <= 1) {
            int f = next(source);
            if (f < 0)
                return f == kEnd ? Truncated : ReadFailed;
            // The 0x100 marker sits above the eight flag bits. After eight shifts flags_ is 1,
            // which sets off a new flag byte. For example, f = 0xA5 gives 0x1A5, and its low bit 1
            // means the first item is a literal.
            flags_ = static_cast<unsigned>(f) | 0x100;
        }
        bool literal = flags_ & 1;
        flags_ >>= 1;
        int b1 = next(source);
        if (b1 < 0)
            return b1 == kEnd ? Truncated : ReadFailed;
        if (literal) {
            window_[windowPos_] = static_cast<uint8_t>(b1);
            windowPos_ = (windowPos_ + 1) & (kWindowSize - 1);
            out[placed++] = static_cast<uint8_t>(b1);
            ++produced_;
            continue;
        }
        int b2 = next(source);
        if (b2 < 0)
            return b2 == kEnd ? Truncated : ReadFailed;
        // With b1 = 0x34 and b2 = 0x5F, the copy starts at 0x534 (1332) and runs (0xF + 3) = 18
        // bytes.
        matchFrom_ = b1 | ((b2 & 0xF0) << 4);
        matchLeft_ = (b2 & 0x0F) + kMinMatch;
    }
    return static_cast<long>(placed);
}

}  // namespace platform::lz
