// 8-bit binary PGM (P5, maxval 255) reading and writing for the mask tools.
#ifndef UMBRIX_TOOLS_PGM_H
#define UMBRIX_TOOLS_PGM_H

#include <cstdint>
#include <string>
#include <vector>

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // row after row
};

// Reads a P5 PGM with maxval 255, comments allowed in the header, sides 1 to
// 32767. Answers false with a reason otherwise.
bool readPgm(const std::string &path, GreyImage &image, std::string &reason);

// Writes a P5 PGM all or nothing: into a temporary file beside `path`,
// renamed over it only once complete. Answers false with a reason.
bool writePgm(const std::string &path, const GreyImage &image, std::string &reason);

#endif
