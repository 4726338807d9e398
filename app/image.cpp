/*
 * Image modes and the size check every image maker goes through.
 */
#include "image.h"

namespace umbrix {

int planesOf(ImageMode mode)
{
    switch (mode) {
    case ImageMode::Grey: return 1;
    case ImageMode::RGB: return 3;
    case ImageMode::CMYK: return 4;
    case ImageMode::Lab: return 3;
    }
    return 1;
}

const char *modeName(ImageMode mode)
{
    switch (mode) {
    case ImageMode::Grey: return "grey";
    case ImageMode::RGB: return "RGB";
    case ImageMode::CMYK: return "CMYK";
    case ImageMode::Lab: return "Lab";
    }
    return "unknown";
}

std::string checkImageSize(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return "the image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    if (width > kMaxImageSide || height > kMaxImageSide)
        return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; sides up to " + std::to_string(kMaxImageSide) + " are supported";
    return {};
}

Image makeImage(int width, int height, ImageMode mode)
{
    Image image;
    image.width = width;
    image.height = height;
    image.mode = mode;
    // At most 32767 * 32767 * 4 bytes, which a 64-bit size_t holds; the host
    // is built 64-bit only, and the caller has checked both sides.
    image.pixels.assign(image.rowBytes() * size_t(height), 0);
    return image;
}

}  // namespace umbrix
