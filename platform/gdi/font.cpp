/*
 * Font realisation and glyph rendering through FreeType (see font.h).
 *
 * One FreeType library and one face per font file live for the whole
 * process; realised fonts are shared by every LOGFONT that comes to the
 * same file, size and style, so their glyph caches are too.
 */
#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <tuple>
#include <unistd.h>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_platform.h"

namespace platform::gdi {
namespace {

enum class Family { Sans, Mono, Serif };

// Candidate files per family and style (regular, bold, italic, bold italic),
// first found wins.
struct FileChoice {
    const char* files[4];
};

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/liberation/", "/usr/share/fonts/truetype/dejavu/"};

const FileChoice kSans[] = {
    {{"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"}},
    {{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
};
const FileChoice kMono[] = {
    {{"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"}},
    {{"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
};
const FileChoice kSerif[] = {
    {{"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"}},
    {{"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
};

// Known names decide first and are compared case-insensitively, so "COURIER" is Mono. Only an
// empty face name falls back to the LOGFONT pitch bits (low two bits) and family bits (high
// nibble). Any other unknown name is Sans.
Family familyOf(const char* face, BYTE pitchAndFamily)
{
    static const char* const mono[] = {"Courier", "Courier New", "Fixedsys", "Terminal", "System Fixed",
                                       "Lucida Console"};
    static const char* const serif[] = {"Tms Rmn", "MS Serif", "Times New Roman", "Times", "Roman"};
    for (const char* name : mono)
        if (strcasecmp(face, name) == 0)
            return Family::Mono;
    for (const char* name : serif)
        if (strcasecmp(face, name) == 0)
            return Family::Serif;
    if (face[0] == 0 && ((pitchAndFamily & 3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN))
        return Family::Mono;
    if (face[0] == 0 && (pitchAndFamily & 0xF0) == FF_ROMAN)
        return Family::Serif;
    return Family::Sans;
}

// Faces that were bitmap fonts on the 16-bit system, in the em sizes in
// pixels they came in at 96 pixels per inch.
struct BitmapFace {
    const char* name;
    std::vector<int> ems;
};

const BitmapFace kBitmapFaces[] = {
    {"MS Sans Serif", {11, 13, 16, 19, 24, 32}},
    {"Helv", {11, 13, 16, 19, 24, 32}},
    {"MS Serif", {11, 13, 16, 19, 24, 32}},
    {"Tms Rmn", {11, 13, 16, 19, 24, 32}},
    {"Courier", {13, 16, 20}},
    {"System", {14}},
    {"Fixedsys", {14}},
    {"Terminal", {12}},
};

// A bitmap face's size for a requested em: the largest not above it, or
// the smallest there is.
int bitmapFaceSize(const char* face, int em)
{
    for (const BitmapFace& f : kBitmapFaces) {
        if (strcasecmp(face, f.name) != 0)
            continue;
        // Starts from the smallest size so that a request below every listed size still gets one:
        // "Helv" at em 9 gives 11, and at em 15 gives 13. Each list must be ascending for the last
        // match to be the largest.
        int chosen = f.ems.front();
        for (int size : f.ems)
            if (size <= em)
                chosen = size;
        return chosen;
    }
    // Faces not in the list keep the requested em unchanged.
    return em;
}

std::string findFile(Family family, bool bold, bool italic)
{
    // Picks which of kSans, kMono or kSerif to search; any value other than Mono and Serif
    // searches the sans list.
    const FileChoice* choices = family == Family::Mono ? kMono : family == Family::Serif ? kSerif : kSans;
    int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    // Tries the family's first choice in every directory before its second. Within each directory
    // it tries the exact style, then the same weight without italic, then regular, so a bold
    // italic request with only the bold file present gets the bold. When no candidate is readable
    // it returns an empty string, which RealizeFont turns into a null font.
    for (int c = 0; c < 2; ++c)
        for (const char* dir : kFontDirs)
            for (int s : {style, bold ? 1 : 0, 0}) {
                std::string path = std::string(dir) + choices[c].files[s];
                if (access(path.c_str(), R_OK) == 0)
                    return path;
            }
    return {};
}

// Code page 1252 to Unicode for 0x80 to 0x9F (0 where the page has nothing).
const uint16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

uint32_t unicodeOf(uint8_t ch)
{
    // Only 0x80 to 0x9F differ from Unicode in code page 1252; every other byte maps to the same
    // number. A 0 from the table makes GlyphOf leave the glyph empty.
    if (ch >= 0x80 && ch < 0xA0)
        return kCp1252High[ch - 0x80];
    return ch;
}

std::mutex freetypeLock;  // guards the library, the faces and the cache below
FT_Library library;
// Faces stay open for the life of the process and are shared by every realised font that uses the
// file, so a face's current pixel size is shared state too.
std::map<std::string, FT_Face> faces;
// Keyed by file, pixel size, bold, italic, underline, strike-out and face name, so two names that
// map to the same file and size still get separate FontMetrics and glyph caches.
std::map<std::tuple<std::string, int, int, int, int, int, std::string>, std::shared_ptr<const FontMetrics>> realized;

// The caller must hold freetypeLock. The library is created on the first call. A file that fails
// to open is not remembered, so a later call tries it again.
FT_Face faceFor(const std::string& file)
{
    if (!library && FT_Init_FreeType(&library) != 0)
        return nullptr;
    auto it = faces.find(file);
    if (it != faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0)
        return nullptr;
    faces[file] = face;
    return face;
}

int scaleUp(long units, int pixels, int unitsPerEm)
{
    // Rounds up: 1854 units at 14 pixels on a 2048-unit em is 25956 / 2048, about 12.7, so 13.
    return static_cast<int>((units * pixels + unitsPerEm - 1) / unitsPerEm);
}

int scaleRound(long units, int pixels, int unitsPerEm)
{
    // Rounds to the nearest pixel, with halves going up.
    return static_cast<int>((units * pixels + unitsPerEm / 2) / unitsPerEm);
}

}  // namespace

const Glyph& FontMetrics::GlyphOf(uint8_t ch) const
{
    {
        // The fast path takes only the font's own lock. It is released before freetypeLock is
        // taken, so the two locks are never held together.
        std::lock_guard guard(lock);
        auto it = glyphs.find(ch);
        if (it != glyphs.end())
            return it->second;
    }
    Glyph glyph;
    {
        std::lock_guard guard(freetypeLock);
        FT_Face face = faceFor(file);
        uint32_t code = unicodeOf(ch);
        // The face is shared across sizes, so the pixel size is set again before every load, under
        // freetypeLock. Codes below 0x20, unmapped codes, a missing face and a failed load all
        // leave an empty glyph with zero advance, which is cached like any other.
        if (face && code >= 0x20 && FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0 &&
            FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
            FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.width = static_cast<int>(bm.width);
            glyph.rows = static_cast<int>(bm.rows);
            // advance.x is in 26.6 fixed point; adding 32 before the shift rounds to the nearest
            // pixel, so 608 (9.5 pixels) becomes 10.
            glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            glyph.bits.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
            for (int y = 0; y < glyph.rows; ++y) {
                // Rows are pitch bytes apart, which may be more than width / 8. Each byte holds
                // eight pixels, with the leftmost pixel in the high bit.
                const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
                for (int x = 0; x < glyph.width; ++x)
                    glyph.bits[static_cast<size_t>(y) * glyph.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
            }
        }
    }
    std::lock_guard guard(lock);
    // If another thread cached the same character meanwhile, emplace keeps that glyph and returns
    // it. Map references stay valid as later glyphs are added, which is what lets the returned
    // reference outlive the lock.
    return glyphs.emplace(ch, std::move(glyph)).first->second;
}

int FontMetrics::TextWidth(const char* text, int count) const
{
    int width = 0;
    // Sums whole-pixel advances only. Each character's glyph is rendered and cached on first use,
    // so measuring also fills the cache.
    for (int i = 0; i < count; ++i)
        width += GlyphOf(static_cast<uint8_t>(text[i])).advance;
    return width;
}

std::shared_ptr<const FontMetrics> RealizeFont(const LOGFONT& lf)
{
    // One byte longer than the field and zeroed, so a face name that fills all LF_FACESIZE bytes
    // without a terminator still ends in 0.
    char faceName[LF_FACESIZE + 1] = {};
    std::memcpy(faceName, lf.lfFaceName, LF_FACESIZE);
    Family family = familyOf(faceName, lf.lfPitchAndFamily);
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    std::string file = findFile(family, bold, italic);
    if (file.empty())
        return nullptr;

    std::lock_guard guard(freetypeLock);
    FT_Face face = faceFor(file);
    if (!face)
        return nullptr;
    int upem = face->units_per_EM;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Without an OS/2 table, the face's ascender and descender stand in; FreeType gives the
    // descender as a negative number, hence the negation.
    long winAscent = os2 ? os2->usWinAscent : face->ascender;
    long winDescent = os2 ? os2->usWinDescent : -face->descender;

    int height = lf.lfHeight == 0 ? -11 : lf.lfHeight;  // 8 points at 96 pixels per inch
    // A positive height is the cell height, converted to an em by upem over winAscent plus
    // winDescent and rounded to the nearest pixel. With upem 2048 and a sum of 2288, height 16
    // gives (32768 + 1144) / 2288 = 14.
    int pixelSize = height < 0 ? -height
                               : static_cast<int>((static_cast<long>(height) * upem + (winAscent + winDescent) / 2) /
                                                  (winAscent + winDescent));
    // The bitmap-face snap applies to the em after conversion. The clamp keeps the size between 1
    // and 1000 pixels.
    pixelSize = std::clamp(bitmapFaceSize(faceName, pixelSize), 1, 1000);

    auto key = std::make_tuple(file, pixelSize, lf.lfWeight >= FW_SEMIBOLD ? 1 : 0, italic ? 1 : 0,
                               lf.lfUnderline ? 1 : 0, lf.lfStrikeOut ? 1 : 0, std::string(faceName));
    // The cache is checked only after the file is found and the size settled, since both go into
    // the key.
    if (auto it = realized.find(key); it != realized.end())
        return it->second;

    auto font = std::make_shared<FontMetrics>();
    font->file = file;
    font->face = faceName;
    font->pixelSize = pixelSize;
    font->ascent = scaleUp(winAscent, pixelSize, upem);
    font->descent = scaleUp(winDescent, pixelSize, upem);
    font->height = font->ascent + font->descent;
    // The cell height less the em, never negative: ascent 13 and descent 4 at em 14 give 3.
    font->internalLeading = std::max(font->height - pixelSize, 0);
    // The line gap is whatever part of the face's line height is not ascender plus descender; the
    // descender is negative, so the subtraction adds it.
    long lineGap = face->height - (face->ascender - face->descender);
    font->externalLeading = std::max(scaleRound(lineGap, pixelSize, upem), 0);
    // Without an OS/2 table, the average width is taken as half the em.
    font->aveCharWidth = os2 ? std::max(scaleRound(os2->xAvgCharWidth, pixelSize, upem), 1) : pixelSize / 2;
    // Sets the shared face's size only to read max_advance, which is rounded up from 26.6 fixed
    // point; GlyphOf sets the size again before each load.
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    font->maxCharWidth = static_cast<int>((face->size->metrics.max_advance + 63) >> 6);
    // Bold was decided above from the raw weight, so a weight of 0 is regular and is reported as
    // FW_NORMAL.
    font->weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    font->italic = italic;
    font->underline = lf.lfUnderline != 0;
    font->strikeOut = lf.lfStrikeOut != 0;
    font->fixedPitch = family == Family::Mono;
    font->family = family == Family::Mono ? FF_MODERN : family == Family::Serif ? FF_ROMAN : FF_SWISS;
    realized[key] = font;
    return font;
}

std::shared_ptr<const FontMetrics> FontOf(HFONT handle)
{
    // A handle that names no font object falls back to the stock SYSTEM_FONT.
    FontObject* font = Get<FontObject>(handle);
    if (!font)
        font = Get<FontObject>(GetStockObject(SYSTEM_FONT));
    if (!font)
        return nullptr;
    // Realised once and kept on the object, so later calls for the same handle skip the cache. A
    // failed realisation stays null and is tried again on the next call.
    if (!font->realized)
        font->realized = RealizeFont(font->logFont);
    return font->realized;
}

}  // namespace platform::gdi

namespace platform {

std::string FontFileForFace(const char* faceName, int weight, bool italic)
{
    // Pitch and family bits are 0 here, so only the name decides; a null name is treated as empty
    // and picks the sans family.
    return gdi::findFile(gdi::familyOf(faceName ? faceName : "", 0), weight >= FW_SEMIBOLD, italic);
}

}  // namespace platform

using namespace platform::gdi;

extern "C" {

HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* logFont)
{
    if (!logFont)
        return 0;
    // The LOGFONT is copied and nothing is realised until FontOf first needs it, so a font that
    // can never be realised still gets a handle.
    return AddObject(GdiObject{FontObject{*logFont, nullptr}});
}

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                        BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision, BYTE clipPrecision,
                        BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    LOGFONT lf{};
    // Each value is narrowed to the 16-bit LOGFONT field, so values outside that range wrap.
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWidth = static_cast<int16_t>(width);
    lf.lfEscapement = static_cast<int16_t>(escapement);
    lf.lfOrientation = static_cast<int16_t>(orientation);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outputPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

}  // extern "C"
