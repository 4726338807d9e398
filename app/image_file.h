/*
 * Image files whatever their format: reading tells PNG from TIFF by the
 * file's first bytes; writing chooses by the name's extension (.png, .tif or
 * .tiff, in any case) and goes through a temporary file beside the target,
 * renamed over it only when complete, so a failed write leaves nothing
 * behind and never a half-written target.
 */
#ifndef UMBRIX_APP_IMAGE_FILE_H
#define UMBRIX_APP_IMAGE_FILE_H

#include <string>

#include "image.h"

namespace umbrix {

bool readImageFile(const std::string &path, Image &out, std::string &error);

// Checks that `path` names a format that can hold the image, without
// writing anything (so a command can refuse before it does its work).
bool checkWritable(const std::string &path, ImageMode mode, std::string &error);

bool writeImageFile(const std::string &path, const Image &image, std::string &error);

}  // namespace umbrix

#endif
