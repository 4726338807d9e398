/*
 * Band buffers: the part of the document a filter asked for, copied out into
 * a packed buffer (rows of width x planes bytes, the requested planes of each
 * pixel interleaved) and copied back when the filter has written it.
 *
 * Callers check first that the rectangle lies inside the image and that
 * lo <= hi < the image's planes.
 */
#ifndef UMBRIX_APP_BAND_H
#define UMBRIX_APP_BAND_H

#include <cstdint>
#include <vector>

#include "document.h"
#include "filter_record.h"
#include "image.h"

namespace umbrix {

inline bool isEmpty(FilterRect r) { return r.top >= r.bottom || r.left >= r.right; }

// True when the non-empty rectangle lies inside a width x height image.
bool insideImage(FilterRect r, int width, int height);

// Bytes per row of a band of planes lo..hi.
int32_t bandRowBytes(FilterRect r, int lo, int hi);

// Planes lo..hi of `r` into `band`.
void copyBandOut(const Image &image, FilterRect r, int lo, int hi, std::vector<uint8_t> &band);

// The document's coverage (selection mask) of `r` into `band`, a byte per
// pixel.
void copyCoverageOut(const Document &document, FilterRect r, std::vector<uint8_t> &band);

// Planes lo..hi of `band` back into `image`. With `autoMask`, each byte is
// blended with what `original` holds there by the document's coverage m:
// (new m + old (255 - m) + 127) div 255, so the result stays inside the
// selection.
void copyBandIn(Image &image, FilterRect r, int lo, int hi, const uint8_t *band, bool autoMask,
                const Document &document, const Image &original);

}  // namespace umbrix

#endif
