/*
 * Copying bands between the document and a filter's buffers.
 */
#include "band.h"

namespace umbrix {

// Only the bounds are compared; emptiness is left to isEmpty.
bool insideImage(FilterRect r, int width, int height)
{
    return r.top >= 0 && r.left >= 0 && r.bottom <= height && r.right <= width;
}

// Pixels across times planes asked for: a 10-pixel-wide rectangle of planes 0..2 gives 10 x 3 = 30
// bytes.
int32_t bandRowBytes(FilterRect r, int lo, int hi)
{
    return int32_t(r.right - r.left) * int32_t(hi - lo + 1);
}

void copyBandOut(const Image &image, FilterRect r, int lo, int hi, std::vector<uint8_t> &band)
{
    int planes = image.planes(), count = hi - lo + 1;
    // Sized to row bytes times rows, so the buffer always matches the rectangle and its old
    // content is overwritten.
    band.resize(size_t(bandRowBytes(r, lo, hi)) * size_t(r.bottom - r.top));
    uint8_t *to = band.data();
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t *from = image.row(y) + size_t(r.left) * planes + lo;
        for (int x = r.left; x < r.right; ++x, from += planes)
            for (int p = 0; p < count; ++p)
                *to++ = from[p];
    }
}

void copyCoverageOut(const Document &document, FilterRect r, std::vector<uint8_t> &band)
{
    band.resize(size_t(r.right - r.left) * size_t(r.bottom - r.top));
    uint8_t *to = band.data();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            *to++ = document.coverage(x, y);
}

void copyBandIn(Image &image, FilterRect r, int lo, int hi, const uint8_t *band, bool autoMask,
                const Document &document, const Image &original)
{
    int planes = image.planes(), count = hi - lo + 1;
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t *to = image.row(y) + size_t(r.left) * planes + lo;
        // Old bytes come from `original`, not `image`, so the blend mixes with what `original`
        // holds even where `image` has already been written.
        const uint8_t *old = original.row(y) + size_t(r.left) * planes + lo;
        for (int x = r.left; x < r.right; ++x, to += planes, old += planes) {
            // Coverage 255 takes the filter's byte unchanged; otherwise, with m = 128, new 200 and
            // old 0, the result is (25600 + 127) / 255 = 100, and m = 0 leaves the old byte.
            unsigned m = autoMask ? document.coverage(x, y) : 255;
            for (int p = 0; p < count; ++p, ++band)
                to[p] = m == 255 ? *band : uint8_t((*band * m + old[p] * (255 - m) + 127) / 255);
        }
    }
}

}  // namespace umbrix
