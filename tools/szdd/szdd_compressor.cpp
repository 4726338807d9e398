/*
 * The compressor sees the expander's history as one sequence H: 4096
 * blanks, then the data. H[j] lives at window position (j - 16) mod 4096,
 * and it is still in the window while the byte being produced, H[k], is at
 * most 4095 further on. A copy of length L at k repeats H[j .. j + L - 1],
 * byte by byte, so it may overlap the bytes it produces.
 */
#include "szdd_compressor.h"

#include "lzexpand/szdd.h"

#include <cstring>

namespace szdd {

namespace {

constexpr int kPrefill = platform::lz::kWindowSize;
constexpr int kMaxDistance = platform::lz::kWindowSize - 1;
constexpr int kMaxChain = 512;
constexpr unsigned kHashSize = 1u << 14;

unsigned hash3(const uint8_t* p) { return ((p[0] << 6) ^ (p[1] << 3) ^ p[2]) & (kHashSize - 1); }

}  // namespace

std::vector<uint8_t> Compress(const uint8_t* data, size_t size, uint8_t lastChar)
{
    std::vector<uint8_t> h(kPrefill + size, ' ');
    if (size)
        std::memcpy(h.data() + kPrefill, data, size);
    const int64_t end = static_cast<int64_t>(h.size());

    std::vector<int32_t> head(kHashSize, -1);
    std::vector<int32_t> prev(h.size(), -1);
    auto insert = [&](int64_t j) {
        if (j + 2 >= end)
            return;
        unsigned k = hash3(&h[static_cast<size_t>(j)]);
        prev[static_cast<size_t>(j)] = head[k];
        head[k] = static_cast<int32_t>(j);
    };
    // Only the last blanks of the window are worth offering: a copy is at
    // most 18 bytes and can run on over the bytes it makes.
    for (int64_t j = kPrefill - platform::lz::kMaxMatch; j < kPrefill; ++j)
        insert(j);

    std::vector<uint8_t> out(platform::lz::kHeaderSize);
    platform::lz::WriteHeader(lastChar, static_cast<uint32_t>(size), out.data());
    size_t flagAt = 0;
    int items = 8;
    for (int64_t k = kPrefill; k < end;) {
        if (items == 8) {
            flagAt = out.size();
            out.push_back(0);
            items = 0;
        }
        int bestLength = 0;
        int64_t bestFrom = 0;
        if (k + 2 < end) {
            int chain = 0;
            for (int64_t j = head[hash3(&h[static_cast<size_t>(k)])]; j >= 0 && k - j <= kMaxDistance &&
                                                                     chain < kMaxChain;
                 j = prev[static_cast<size_t>(j)], ++chain) {
                int length = 0;
                while (length < platform::lz::kMaxMatch && k + length < end &&
                       h[static_cast<size_t>(j + length)] == h[static_cast<size_t>(k + length)])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestFrom = j;
                    if (length == platform::lz::kMaxMatch)
                        break;
                }
            }
        }
        if (bestLength >= platform::lz::kMinMatch) {
            int pos = static_cast<int>((bestFrom - 16) & (platform::lz::kWindowSize - 1));
            out.push_back(static_cast<uint8_t>(pos & 0xFF));
            out.push_back(static_cast<uint8_t>(((pos >> 4) & 0xF0) | (bestLength - platform::lz::kMinMatch)));
            for (int i = 0; i < bestLength; ++i)
                insert(k + i);
            k += bestLength;
        } else {
            out[flagAt] |= static_cast<uint8_t>(1 << items);
            out.push_back(h[static_cast<size_t>(k)]);
            insert(k);
            ++k;
        }
        ++items;
    }
    return out;
}

}  // namespace szdd
