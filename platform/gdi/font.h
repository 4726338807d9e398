/*
 * Fonts: a LOGFONT realised as a TrueType face from the system's font
 * files, rendered by FreeType monochrome and hinted at a whole pixel size.
 * The same font file at the same size always gives the same pixels.
 *
 * Face names map to a family: the sans faces the 16-bit system knew
 * ("MS Sans Serif", "Helv", "System", "Arial", ...) and any unknown name to
 * a sans font, the fixed-pitch ones ("Courier", "Fixedsys", "Terminal")
 * to a monospaced font, the serif ones ("Tms Rmn", "MS Serif", "Times New
 * Roman") to a serif font. Sizes follow LOGFONT: a negative height is the
 * character height (the em) in pixels, a positive one the cell height
 * (ascent plus descent), 0 the default of 8 points. Weights from
 * FW_SEMIBOLD up take the family's bold file. The faces that were bitmap
 * fonts on the 16-bit system ("MS Sans Serif", "Helv", "System", ...) come
 * only in the sizes they had there (8, 10, 12, 14, 18 and 24 points for the
 * sans and serif faces): a request takes the largest size not above it, or
 * the smallest, so "Helv" asked for at a cell height of 7 shows at 8
 * points as it did on that system.
 *
 * Text is in the ANSI character set (Windows code page 1252).
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wingdi.h"

namespace platform::gdi {

struct Glyph {
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;  // whole pixels
    std::vector<uint8_t> bits;  // width * rows, 1 where the glyph is inked
};

struct FontMetrics {
    std::string file;   // host path of the font file
    std::string face;   // the face name asked for
    int pixelSize = 0;  // em in pixels
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    BYTE family = FF_SWISS;

    // The glyph of an ANSI character (made once, then kept).
    const Glyph& GlyphOf(uint8_t ch) const;
    int TextWidth(const char* text, int count) const;

    mutable std::mutex lock;  // guards glyphs
    mutable std::map<uint8_t, Glyph> glyphs;
};

// Realises a logical font; null when no font file can be opened.
std::shared_ptr<const FontMetrics> RealizeFont(const LOGFONT& logFont);

// The realised font of a DC's selected font (the system font when the
// selection is unusable); null when no font file can be opened.
std::shared_ptr<const FontMetrics> FontOf(HFONT font);

}  // namespace platform::gdi
