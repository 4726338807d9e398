/*
 * TIFF files: the format for CMYK and Lab images (grey and RGB are read and
 * written too).
 *
 * Only 8-bit samples stored pixel by pixel (contiguous planes, strips) are
 * read; tiled files, 16-bit or floating samples, separate planes and extra
 * channels such as alpha are refused with a reason.
 *
 * Conventions: a TIFF CMYK file stores ink (0 none, 255 full); the host holds
 * CMYK inverted, so each sample is inverted on the way in and out. A CIELab
 * file stores a and b as signed bytes; the host holds them offset by 128, so
 * their top bit flips on the way in and out. ICC Lab files (already offset)
 * are read as they are. Lab images are written as CIELab.
 */
#ifndef UMBRIX_APP_TIFF_FILE_H
#define UMBRIX_APP_TIFF_FILE_H

#include <string>

#include "image.h"

namespace umbrix {

// True when the first bytes are a TIFF header (either byte order).
bool looksLikeTiff(const unsigned char *bytes, size_t count);

// Reads the first image of the file into `out`. On failure answers false,
// sets `error` to the reason and leaves `out` unchanged.
bool readTiff(const std::string &path, Image &out, std::string &error);

// Writes the image (any mode) as an 8-bit, LZW-compressed TIFF file.
bool writeTiff(const std::string &path, const Image &image, std::string &error);

}  // namespace umbrix

#endif
