/*
 * An SZDD compressor (format in platform/lzexpand/szdd.h): greedy LZSS
 * with hash chains over the same 4096-byte window the expander keeps,
 * including its initial blanks, so a run of blanks at the start of a file
 * is a copy from the window as well.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace szdd {

// The whole compressed file, header included. Data must be below 4 GiB.
std::vector<uint8_t> Compress(const uint8_t* data, size_t size, uint8_t lastChar);

}  // namespace szdd
