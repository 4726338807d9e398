/*
 * An image as the host holds it in memory: width x height pixels, the
 * planes of each pixel interleaved, rows packed one after the other.
 *
 * The image mode is the host's number for the colour model (grey 1, RGB 3,
 * CMYK 4, Lab 9) and fixes the number of planes. Plane values follow the
 * host's conventions, which are what a filter sees: grey and RGB as usual;
 * CMYK inverted (255 is no ink, 0 full ink); Lab with L on 0..255 and a, b
 * offset by 128 (128 is neutral). The image file readers and writers convert
 * to and from the conventions of their formats.
 *
 * Sides are at most 32767 pixels because the filter interface carries
 * coordinates as signed 16-bit values; everything that makes an Image checks
 * that first with checkImageSize.
 */
#ifndef UMBRIX_APP_IMAGE_H
#define UMBRIX_APP_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace umbrix {

enum class ImageMode : int16_t { Grey = 1, RGB = 3, CMYK = 4, Lab = 9 };

inline constexpr int kMaxImageSide = 32767;

// Planes per pixel of a mode: 1, 3, 4 or 3.
int planesOf(ImageMode mode);
const char *modeName(ImageMode mode);

struct Image {
    int width = 0;
    int height = 0;
    ImageMode mode = ImageMode::Grey;
    std::vector<uint8_t> pixels;

    int planes() const { return planesOf(mode); }
    size_t rowBytes() const { return size_t(width) * size_t(planes()); }
    uint8_t *row(int y) { return pixels.data() + size_t(y) * rowBytes(); }
    const uint8_t *row(int y) const { return pixels.data() + size_t(y) * rowBytes(); }
};

// Answers an empty string when an image of these sides may be made, else the
// reason it may not (a side of 0 or below, or above 32767).
std::string checkImageSize(long long width, long long height);

// Makes a zero-filled image; the caller has checked the size. Throws
// std::bad_alloc as any allocation does.
Image makeImage(int width, int height, ImageMode mode);

}  // namespace umbrix

#endif
