/*
 * PNG files: read grey and RGB images, write them back.
 *
 * Reading takes 8-bit grey and RGB as they are and converts what maps onto
 * them without a choice to make: palette images become RGB (grey when every
 * palette entry is grey, as in many saved masks), grey of 1, 2 or
 * 4 bits becomes 8-bit grey, 16-bit samples are scaled to 8 bits, and a
 * tRNS transparency entry is ignored. Images with an alpha channel (grey +
 * alpha, RGBA) are refused: dropping the alpha would show whatever colour
 * the transparent pixels happen to hold, so the user flattens them first.
 *
 * Every failure answers false with a reason; a corrupt or truncated file
 * never ends the program.
 */
#ifndef UMBRIX_APP_PNG_FILE_H
#define UMBRIX_APP_PNG_FILE_H

#include <string>

#include "image.h"

namespace umbrix {

// True when the first bytes are the PNG signature.
bool looksLikePng(const unsigned char *bytes, size_t count);

// Reads the file into `out` (grey or RGB). On failure answers false, sets
// `error` to the reason and leaves `out` unchanged.
bool readPng(const std::string &path, Image &out, std::string &error);

// Writes a grey or RGB image as an 8-bit PNG. CMYK and Lab images are
// refused. On failure the file may be partly written; see writeImageFile for
// a write that leaves nothing behind.
bool writePng(const std::string &path, const Image &image, std::string &error);

}  // namespace umbrix

#endif
