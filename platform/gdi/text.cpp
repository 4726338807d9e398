/*
 * Text output and measurement: TextOut, ExtTextOut, DrawText and the
 * metrics calls, on the fonts of font.h.
 *
 * A string's cell runs from its pen position over the sum of its
 * characters' advances and over the font's height; in the opaque
 * background mode the cell is first filled with the background colour.
 * The glyphs' inked pixels take the text colour.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi/canvas.h"
#include "gdi/font.h"

namespace platform::gdi {
namespace {

// One run of text to draw at a device position (the top-left of its cell).
struct Run {
    const char* text;
    int count;
    const int16_t* dx = nullptr;  // advances, or null for the font's own
    int underlineIndex = -1;      // a character to underline (a DrawText prefix)
};

// The width is the font's own measure or, when dx is given, the sum of count advances, so dx must
// hold at least count entries.
int runWidth(const FontMetrics& font, const Run& run)
{
    if (!run.dx)
        return font.TextWidth(run.text, run.count);
    int width = 0;
    for (int i = 0; i < run.count; ++i)
        width += run.dx[i];
    return width;
}

// Draws one run with its cell's top-left at device (x, y), inside `limit`
// (device) when given. Answers the run's width.
int drawRun(Canvas& c, const FontMetrics& font, const Run& run, int x, int y, const Rect* limit)
{
    // The cell width comes from runWidth, so the opaque background uses the same advances as the
    // glyph placement.
    int width = runWidth(font, run);
    Pixel ink = c.Color(c.dc->state.textColor);
    // With no limit, every pixel counts as inside.
    auto inside = [&](int px, int py) { return !limit || limit->Contains(px, py); };
    if (c.dc->state.bkMode == OPAQUE) {
        Rect cell{x, y, x + width, y + font.height};
        // In opaque mode the whole cell is filled with the background colour before any glyph is
        // drawn, cut to the limit when one is given.
        c.FillRop2(limit ? cell.Intersect(*limit) : cell, c.Color(c.dc->state.bkColor), R2_COPYPEN);
    }
    // Glyphs hang from the baseline: g.top is measured upward from the baseline to the glyph's
    // first row, and g.left is measured from the pen position.
    int baseline = y + font.ascent;
    int penX = x;
    for (int i = 0; i < run.count; ++i) {
        // The cast to uint8_t keeps characters above 127 from turning into negative indices.
        const Glyph& g = font.GlyphOf(static_cast<uint8_t>(run.text[i]));
        // An explicit advance from dx moves the pen but leaves the glyph's shape unchanged.
        int advance = run.dx ? run.dx[i] : g.advance;
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                // bits holds one entry per pixel, row by row, rows * width in all. Zero entries
                // leave the pixel as it is.
                if (!g.bits[static_cast<size_t>(gy) * g.width + gx])
                    continue;
                int px = penX + g.left + gx, py = baseline - g.top + gy;
                if (inside(px, py))
                    c.PlotRop2(px, py, ink, R2_COPYPEN);
            }
        // The underline runs one pixel below the baseline across the whole advance. The strike-out
        // runs a third of the ascent above the baseline, so with ascent 12 it is 4 pixels above.
        bool underlined = font.underline || i == run.underlineIndex;
        if (underlined || font.strikeOut) {
            // When only one of the two lines is set, this loop draws it. The loop below adds the
            // strike-out when both are set.
            int ly = underlined ? baseline + 1 : baseline - font.ascent / 3;
            for (int px = penX; px < penX + advance; ++px)
                if (inside(px, ly))
                    c.PlotRop2(px, ly, ink, R2_COPYPEN);
            if (font.strikeOut && underlined) {
                int sy = baseline - font.ascent / 3;
                for (int px = penX; px < penX + advance; ++px)
                    if (inside(px, sy))
                        c.PlotRop2(px, sy, ink, R2_COPYPEN);
            }
        }
        penX += advance;
    }
    return width;
}

// TextOut and ExtTextOut: the alignment rules, then one run.
BOOL textOut(HDC handle, int x, int y, UINT options, const RECT* rect, const char* text, int count,
             const int16_t* dx)
{
    Canvas c(handle);
    // A negative count fails, and so do characters with a null text. Zero characters with a null
    // text is allowed.
    if (!c.Ok() || count < 0 || (count > 0 && !text))
        return FALSE;
    std::shared_ptr<const FontMetrics> font = FontOf(c.dc->state.font);
    DCState& s = c.dc->state;
    Rect limit;
    if (rect) {
        limit = Rect{rect->left, rect->top, rect->right, rect->bottom}.Offset(c.originX, c.originY);
        // ETO_OPAQUE fills the given rectangle with the background colour even when no font is
        // found.
        if (options & ETO_OPAQUE)
            c.FillRop2(limit, c.Color(s.bkColor), R2_COPYPEN);
    }
    if (!font)
        return count == 0;
    Run run{text, count, dx};
    int width = runWidth(*font, run);
    // With TA_UPDATECP the x and y arguments give way to the current position.
    if (s.textAlign & TA_UPDATECP) {
        x = s.curX;
        y = s.curY;
    }
    int left = x;
    // TA_CENTER covers both horizontal bits, so masking with it picks out left, right or centre.
    // For width 20 at x 50, right alignment starts the text at 30 and centre alignment at 40.
    switch (s.textAlign & TA_CENTER) {
    case TA_RIGHT: left = x - width; break;
    case TA_CENTER: left = x - width / 2; break;
    default: break;
    }
    int top = y;
    // TA_BASELINE shares its bit with TA_BOTTOM, so it is tested as a whole, and before TA_BOTTOM.
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE)
        top = y - font->ascent;
    else if (s.textAlign & TA_BOTTOM)
        top = y - font->height;
    bool clipped = rect && (options & ETO_CLIPPED);
    // left and top are logical, and only they are mapped to device pixels.
    drawRun(c, *font, run, c.X(left), c.Y(top), clipped ? &limit : nullptr);
    if (s.textAlign & TA_UPDATECP) {
        // Centred text leaves the current position where it was. Left alignment moves it right by
        // the width, and right alignment moves it left.
        if ((s.textAlign & TA_CENTER) == TA_LEFT)
            s.curX = x + width;
        else if ((s.textAlign & TA_CENTER) == TA_RIGHT)
            s.curX = x - width;
    }
    return TRUE;
}

// A line of DrawText with its prefix marks removed.
struct Line {
    std::string text;
    int underlineIndex = -1;
    int width = 0;
};

// Builds the shown text of a raw line. "&&" becomes a single '&', a lone '&' is dropped and marks
// the next character for underlining, and a trailing '&' is simply dropped. With several marks the
// last one wins. DT_NOPREFIX keeps every '&'.
Line prepareLine(const FontMetrics& font, const std::string& raw, UINT format)
{
    Line line;
    for (size_t i = 0; i < raw.size(); ++i) {
        char ch = raw[i];
        if (ch == '&' && !(format & DT_NOPREFIX)) {
            if (i + 1 < raw.size() && raw[i + 1] == '&') {
                line.text += '&';
                ++i;
            } else if (i + 1 < raw.size()) {
                line.underlineIndex = static_cast<int>(line.text.size());
            }
            continue;
        }
        if (ch == '\t' && (format & DT_EXPANDTABS)) {
            // Tab stops fall every eight average character widths. Spaces are added until the
            // position lands no more than one space width past a stop, up to 64 spaces; a zero tab
            // width gives a single space.
            int tab = 8 * font.aveCharWidth;
            int at = font.TextWidth(line.text.data(), static_cast<int>(line.text.size()));
            int spaces = 1;
            int space = std::max(font.GlyphOf(' ').advance, 1);
            while (tab > 0 && (at + spaces * space) % tab > space && spaces < 64)
                ++spaces;
            line.text.append(static_cast<size_t>(spaces), ' ');
            continue;
        }
        line.text += ch;
    }
    // The width is measured on the shown text, so prefix marks count for nothing.
    line.width = font.TextWidth(line.text.data(), static_cast<int>(line.text.size()));
    return line;
}

// Width of raw text as it will show (prefix marks left out).
int shownWidth(const FontMetrics& font, const std::string& raw, UINT format)
{
    // Each call rebuilds the whole line, so word wrapping measures the line again from its start
    // for every word.
    return prepareLine(font, raw, format).width;
}

// Splits text into the lines DrawText draws.
std::vector<std::string> splitLines(const FontMetrics& font, const std::string& text, UINT format, int maxWidth)
{
    std::vector<std::string> paragraphs;
    // With DT_SINGLELINE, line-break characters stay in the one line.
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::string current;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                paragraphs.push_back(current);
                current.clear();
                // CR LF counts as one break, and a lone CR or LF breaks once. Text that ends in a
                // break ends with an empty paragraph.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                current += text[i];
            }
        }
        paragraphs.push_back(current);
    }
    // Without word breaking, each paragraph is one line however wide it is.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE))
        return paragraphs;

    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            // The next word with the blanks before it.
            size_t start = i;
            while (i < paragraph.size() && paragraph[i] == ' ')
                ++i;
            while (i < paragraph.size() && paragraph[i] != ' ')
                ++i;
            std::string word = paragraph.substr(start, i - start);
            // A word that would push the line past maxWidth starts a new line, with its leading
            // blanks dropped. A word wider than maxWidth on an empty line is kept whole.
            if (!line.empty() && shownWidth(font, line + word, format) > maxWidth) {
                lines.push_back(line);
                size_t first = word.find_first_not_of(' ');
                line = first == std::string::npos ? "" : word.substr(first);
            } else {
                line += word;
            }
            // An empty paragraph still passes through the loop once and yields one empty line.
            if (i >= paragraph.size())
                break;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count)
{
    return textOut(dc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT FAR* rect, LPCSTR text, UINT count,
                       const int16_t FAR* dx)
{
    return textOut(dc, x, y, options, rect, text, static_cast<int>(count), dx);
}

BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE FAR* size)
{
    DCObject* object = Get<DCObject>(dc);
    if (!object || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    std::shared_ptr<const FontMetrics> font = FontOf(object->state.font);
    if (!font)
        return FALSE;
    // The height is the font height alone, with no leading.
    size->cx = static_cast<int16_t>(font->TextWidth(text, count));
    size->cy = static_cast<int16_t>(font->height);
    return TRUE;
}

DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count)
{
    SIZE size{};
    if (!GetTextExtentPoint(dc, text, count, &size))
        return 0;
    return MAKELONG(size.cx, size.cy);
}

BOOL WINAPI GetTextMetrics(HDC dc, TEXTMETRIC FAR* tm)
{
    DCObject* object = Get<DCObject>(dc);
    if (!object || !tm)
        return FALSE;
    std::shared_ptr<const FontMetrics> font = FontOf(object->state.font);
    if (!font)
        return FALSE;
    *tm = TEXTMETRIC{};
    tm->tmHeight = static_cast<int16_t>(font->height);
    tm->tmAscent = static_cast<int16_t>(font->ascent);
    tm->tmDescent = static_cast<int16_t>(font->descent);
    tm->tmInternalLeading = static_cast<int16_t>(font->internalLeading);
    tm->tmExternalLeading = static_cast<int16_t>(font->externalLeading);
    tm->tmAveCharWidth = static_cast<int16_t>(font->aveCharWidth);
    tm->tmMaxCharWidth = static_cast<int16_t>(font->maxCharWidth);
    tm->tmWeight = static_cast<int16_t>(font->weight);
    tm->tmItalic = font->italic;
    tm->tmUnderlined = font->underline;
    tm->tmStruckOut = font->strikeOut;
    // The character range is the same for every font.
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    // The low bit set means a variable pitch, as published.
    tm->tmPitchAndFamily = static_cast<BYTE>((font->fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                             TMPF_TRUETYPE | font->family);
    tm->tmCharSet = ANSI_CHARSET;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    return TRUE;
}

BOOL WINAPI GetCharWidth(HDC dc, UINT first, UINT last, int16_t FAR* widths)
{
    DCObject* object = Get<DCObject>(dc);
    // A last above 0xFF, or a first past last, fails. widths must have room for last - first + 1
    // entries.
    if (!object || !widths || first > last || last > 0xFF)
        return FALSE;
    std::shared_ptr<const FontMetrics> font = FontOf(object->state.font);
    if (!font)
        return FALSE;
    for (UINT ch = first; ch <= last; ++ch)
        widths[ch - first] = static_cast<int16_t>(font->GlyphOf(static_cast<uint8_t>(ch)).advance);
    return TRUE;
}

int WINAPI GetTextFace(HDC dc, int size, LPSTR faceName)
{
    DCObject* object = Get<DCObject>(dc);
    if (!object)
        return 0;
    FontObject* font = Get<FontObject>(object->state.font);
    if (!font)
        return 0;
    // A face name may fill all LF_FACESIZE bytes with no terminator. The zeroed copy is one byte
    // larger, so strlen always stops.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, font->logFont.lfFaceName, LF_FACESIZE);
    int length = static_cast<int>(std::strlen(name));
    // Without a buffer, the answer is the length plus one for the terminator. With a buffer, the
    // answer is the number of characters copied, at most size - 1, not counting the terminator.
    if (!faceName || size <= 0)
        return length + 1;
    int n = std::min(length, size - 1);
    std::memcpy(faceName, name, n);
    faceName[n] = 0;
    return n;
}

int WINAPI DrawText(HDC handle, LPCSTR text, int count, RECT FAR* rect, UINT format)
{
    DCObject* object = Get<DCObject>(handle);
    if (!object || !rect || !text)
        return 0;
    std::shared_ptr<const FontMetrics> font = FontOf(object->state.font);
    if (!font)
        return 0;
    // A negative count means the text ends at its zero terminator.
    std::string all = count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count));
    // DT_EXTERNALLEADING adds the font's external leading to each line's height.
    int lineHeight = font->height + ((format & DT_EXTERNALLEADING) ? font->externalLeading : 0);
    // The wrapping width is the rectangle's width in logical units.
    std::vector<std::string> raw = splitLines(*font, all, format, rect->right - rect->left);
    std::vector<Line> lines;
    int widest = 0;
    for (const std::string& r : raw) {
        lines.push_back(prepareLine(*font, r, format));
        widest = std::max(widest, lines.back().width);
    }
    int total = lineHeight * static_cast<int>(lines.size());

    // DT_CALCRECT only measures and draws nothing. A single line sets right to its own width, and
    // bottom always becomes top plus the total height.
    if (format & DT_CALCRECT) {
        // One line takes its own width; several keep the rectangle's.
        if (lines.size() == 1)
            rect->right = static_cast<int16_t>(rect->left + widest);
        rect->bottom = static_cast<int16_t>(rect->top + total);
        return total;
    }

    int top = rect->top;
    // Vertical centring and bottom placement apply only to single-line text. For a rectangle from
    // top 0 to bottom 20 with line height 12, DT_VCENTER puts the line's top at 4.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    Canvas c(handle);
    Rect limit = Rect{rect->left, rect->top, rect->right, rect->bottom}.Offset(c.originX, c.originY);
    // Text is clipped to the rectangle unless DT_NOCLIP lets glyphs fall outside it.
    const Rect* clip = (format & DT_NOCLIP) ? nullptr : &limit;
    for (const Line& line : lines) {
        int left = rect->left;
        // Each line is aligned on its own width. Across 0..100, a centred line of width 31 starts
        // at 34.
        if (format & DT_CENTER)
            left = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - line.width;
        // The underline position from the prefix mark travels with the run.
        Run run{line.text.data(), static_cast<int>(line.text.size()), nullptr, line.underlineIndex};
        drawRun(c, *font, run, c.X(left), c.Y(top), clip);
        // Lines stack downward by lineHeight from the chosen top, and the result answers the
        // height of all of them together.
        top += lineHeight;
    }
    return total;
}

}  // extern "C"
