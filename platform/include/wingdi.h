/*
 * Drawing: the GDI of our platform layer, and the drawing calls that the
 * 16-bit interface places in USER (FillRect, FrameRect, InvertRect,
 * DrawFocusRect, DrawText, LoadBitmap, LoadIcon, DrawIcon, DestroyIcon).
 *
 * The display is a true-colour screen of 32 bits per pixel, 96 pixels per
 * logical inch. The only mapping mode is MM_TEXT: one logical unit is one
 * pixel, y grows downwards. Records keep the field widths of the 16-bit
 * interface and are laid out with 2-byte packing, as that interface had
 * them; a far pointer in a record is a native pointer.
 */
#ifndef UMBRIX_WINGDI_H
#define UMBRIX_WINGDI_H

#include "wintypes.h"

/* Raster operations of BitBlt, PatBlt and StretchBlt (ternary codes). */
#define SRCCOPY     0x00CC0020L
/* Bits 16 to 23 of each raster operation hold its result table over pattern, source and
   destination; the low word is a second encoding of the same operation. */
#define SRCPAINT    0x00EE0086L
#define SRCAND      0x008800C6L
#define SRCINVERT   0x00660046L
#define SRCERASE    0x00440328L
#define NOTSRCCOPY  0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY   0x00C000CAL
#define MERGEPAINT  0x00BB0226L
#define PATCOPY     0x00F00021L
#define PATPAINT    0x00FB0A09L
#define PATINVERT   0x005A0049L
#define DSTINVERT   0x00550009L
#define BLACKNESS   0x00000042L
#define WHITENESS   0x00FF0062L

/* Binary raster operations of pens and brushes (SetROP2). */
#define R2_BLACK       1
/* R2_ codes count from 1. The code minus one is a four-bit table of the result over pen and
   destination, so R2_BLACK (1) gives 0 everywhere and R2_WHITE (16) gives 1 everywhere. */
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN  3
#define R2_NOTCOPYPEN  4
#define R2_MASKPENNOT  5
#define R2_NOT         6
#define R2_XORPEN      7
#define R2_NOTMASKPEN  8
#define R2_MASKPEN     9
#define R2_NOTXORPEN   10
#define R2_NOP         11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN     13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN    15
#define R2_WHITE       16

/* Stock objects. */
#define WHITE_BRUSH         0
/* Indexes for GetStockObject; HOLLOW_BRUSH is the same index as NULL_BRUSH. */
#define LTGRAY_BRUSH        1
#define GRAY_BRUSH          2
#define DKGRAY_BRUSH        3
#define BLACK_BRUSH         4
#define NULL_BRUSH          5
#define HOLLOW_BRUSH        NULL_BRUSH
#define WHITE_PEN           6
#define BLACK_PEN           7
#define NULL_PEN            8
#define OEM_FIXED_FONT      10
#define ANSI_FIXED_FONT     11
#define ANSI_VAR_FONT       12
#define SYSTEM_FONT         13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE     15
#define SYSTEM_FIXED_FONT   16

/* Pen styles. */
#define PS_SOLID       0
/* Pen styles for CreatePen's style or LOGPEN.lopnStyle. */
#define PS_DASH        1
#define PS_DOT         2
#define PS_DASHDOT     3
#define PS_DASHDOTDOT  4
#define PS_NULL        5
#define PS_INSIDEFRAME 6

/* Brush styles and hatches. */
#define BS_SOLID      0
/* Brush styles for LOGBRUSH.lbStyle, with BS_HOLLOW an alias of BS_NULL; the HS_ hatches go in
   lbHatch or CreateHatchBrush's first argument. These names do not clash with the button BS_ names
   of the controls header, although both sets use the values 0 to 5. */
#define BS_NULL       1
#define BS_HOLLOW     BS_NULL
#define BS_HATCHED    2
#define BS_PATTERN    3
#define BS_INDEXED    4
#define BS_DIBPATTERN 5
#define HS_HORIZONTAL 0
#define HS_VERTICAL   1
#define HS_FDIAGONAL  2
#define HS_BDIAGONAL  3
#define HS_CROSS      4
#define HS_DIAGCROSS  5

/* Background modes. */
#define TRANSPARENT 1
/* For SetBkMode. The text tests show TRANSPARENT leaving the background under the glyphs
   untouched, while the default mode fills the text cell with the background colour. */
#define OPAQUE      2

/* Text alignment (SetTextAlign). */
#define TA_NOUPDATECP 0
/* Alignment values overlap: TA_CENTER (6) contains the TA_RIGHT bit (2) and TA_BASELINE (24)
   contains TA_BOTTOM (8). Test horizontal alignment with align & TA_CENTER and vertical alignment
   with align & TA_BASELINE, not single bits. TA_LEFT, TA_TOP and TA_NOUPDATECP are all zero, the
   defaults. */
#define TA_UPDATECP   1
#define TA_LEFT       0
#define TA_RIGHT      2
#define TA_CENTER     6
#define TA_TOP        0
#define TA_BOTTOM     8
#define TA_BASELINE   24

/* ExtTextOut options. */
#define ETO_GRAYED  0x0001
/* Option bits to combine for ExtTextOut; ETO_OPAQUE and ETO_CLIPPED both act on its rect argument. */
#define ETO_OPAQUE  0x0002
#define ETO_CLIPPED 0x0004

/* DrawText formats. */
#define DT_TOP             0x0000
/* DT_TOP and DT_LEFT are zero, the defaults. The text tests pair DT_VCENTER and DT_BOTTOM with
   DT_SINGLELINE. DT_CALCRECT measures instead of drawing: it moves the right edge to the widest
   line and sets the bottom to the text's height, e.g. three lines of a 13-pixel font give a bottom
   of 39. A '&' prefix is honoured unless DT_NOPREFIX is given. */
#define DT_LEFT            0x0000
#define DT_CENTER          0x0001
#define DT_RIGHT           0x0002
#define DT_VCENTER         0x0004
#define DT_BOTTOM          0x0008
#define DT_WORDBREAK       0x0010
#define DT_SINGLELINE      0x0020
#define DT_EXPANDTABS      0x0040
#define DT_TABSTOP         0x0080
#define DT_NOCLIP          0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT        0x0400
#define DT_NOPREFIX        0x0800
#define DT_INTERNAL        0x1000

/* Font weights, character sets, precisions, qualities, pitches, families. */
#define FW_DONTCARE   0
/* Weights run from 100 to 900 in steps of 100. In the text tests, FW_DONTCARE (0) comes back as
   FW_NORMAL in tmWeight, and FW_BOLD selects the bold font file. */
#define FW_THIN       100
#define FW_EXTRALIGHT 200
#define FW_LIGHT      300
#define FW_NORMAL     400
#define FW_MEDIUM     500
#define FW_SEMIBOLD   600
#define FW_BOLD       700
#define FW_EXTRABOLD  800
#define FW_HEAVY      900
/* Character sets for lfCharSet and tmCharSet; ANSI_CHARSET is zero, so a zeroed LOGFONT asks for
   it. */
#define ANSI_CHARSET     0
#define DEFAULT_CHARSET  1
#define SYMBOL_CHARSET   2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET      255
#define OUT_DEFAULT_PRECIS   0
#define OUT_STRING_PRECIS    1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS    3
#define OUT_TT_PRECIS        4
#define OUT_DEVICE_PRECIS    5
#define OUT_RASTER_PRECIS    6
#define OUT_TT_ONLY_PRECIS   7
#define CLIP_DEFAULT_PRECIS   0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS    2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY   1
#define PROOF_QUALITY   2
/* Pitch (low two bits) and family (high nibble) share one byte, e.g. VARIABLE_PITCH | FF_SWISS is
   0x22 in lfPitchAndFamily. */
#define DEFAULT_PITCH  0
#define FIXED_PITCH    1
#define VARIABLE_PITCH 2
#define FF_DONTCARE   0x00
#define FF_ROMAN      0x10
#define FF_SWISS      0x20
#define FF_MODERN     0x30
#define FF_SCRIPT     0x40
#define FF_DECORATIVE 0x50
/* LF_FACESIZE counts the terminating zero, so a face name holds at most 31 characters. */
#define LF_FACESIZE 32
/* TMPF_ bits describe the realised font in tmPitchAndFamily. TMPF_FIXED_PITCH set means variable
   pitch, the reverse of what its name suggests. */
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR      0x02
#define TMPF_TRUETYPE    0x04
#define TMPF_DEVICE      0x08

/* Device-independent bitmaps. */
#define BI_RGB  0L
/* BI_ values go in biCompression. DIB_RGB_COLORS means the colour table holds RGBQUADs, and
   DIB_PAL_COLORS means it holds 16-bit indexes into the selected palette. CBM_INIT tells
   CreateDIBitmap to fill the new bitmap from its bits argument. */
#define BI_RLE8 1L
#define BI_RLE4 2L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

/* StretchBlt modes. */
#define BLACKONWHITE 1
/* Modes for SetStretchBltMode. */
#define WHITEONBLACK 2
#define COLORONCOLOR 3

/* Palettes. */
#define PC_RESERVED   0x01
#define PC_EXPLICIT   0x02
#define PC_NOCOLLAPSE 0x04
/* The top byte, 2 for PALETTERGB and 1 for PALETTEINDEX, marks a COLORREF as palette-relative.
   PALETTEINDEX keeps only the low 16 bits of its argument, so PALETTEINDEX(5) is 0x01000005. */
#define PALETTERGB(r, g, b) (0x02000000L | RGB(r, g, b))
#define PALETTEINDEX(i)     ((COLORREF)(0x01000000L | (DWORD)(WORD)(i)))

/* Mapping modes: only MM_TEXT is provided. */
#define MM_TEXT        1
#define MM_LOMETRIC    2
#define MM_HIMETRIC    3
#define MM_LOENGLISH   4
#define MM_HIENGLISH   5
#define MM_TWIPS       6
#define MM_ISOTROPIC   7
#define MM_ANISOTROPIC 8

/* Clipping results. */
#define ERROR         0
/* Results of the clipping calls IntersectClipRect, ExcludeClipRect and GetClipBox; ERROR is zero,
   so a zero return signals failure. */
#define NULLREGION    1
#define SIMPLEREGION  2
#define COMPLEXREGION 3

/* GetDeviceCaps indexes and capability bits. */
#define DRIVERVERSION 0
/* Indexes for GetDeviceCaps, all even. DT_RASDISPLAY is an answer to TECHNOLOGY, and the RC_
   values are bits of the RASTERCAPS answer, to be tested with &. */
#define TECHNOLOGY    2
#define HORZSIZE      4
#define VERTSIZE      6
#define HORZRES       8
#define VERTRES       10
#define BITSPIXEL     12
#define PLANES        14
#define NUMBRUSHES    16
#define NUMPENS       18
#define NUMMARKERS    20
#define NUMFONTS      22
#define NUMCOLORS     24
#define PDEVICESIZE   26
#define CURVECAPS     28
#define LINECAPS      30
#define POLYGONALCAPS 32
#define TEXTCAPS      34
#define CLIPCAPS      36
#define RASTERCAPS    38
#define ASPECTX       40
#define ASPECTY       42
#define ASPECTXY      44
#define LOGPIXELSX    88
#define LOGPIXELSY    90
#define SIZEPALETTE   104
#define NUMRESERVED   106
#define COLORRES      108
#define DT_RASDISPLAY 1
#define RC_BITBLT      0x0001
#define RC_BANDING     0x0002
#define RC_SCALING     0x0004
#define RC_BITMAP64    0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP   0x0080
#define RC_PALETTE     0x0100
#define RC_DIBTODEV    0x0200
#define RC_BIGFONT     0x0400
#define RC_STRETCHBLT  0x0800
#define RC_FLOODFILL   0x1000
#define RC_STRETCHDIB  0x2000

/* Stock icons (LoadIcon with a null instance). */
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
/* Stock icon ids are numbers passed as names through MAKEINTRESOURCE, for LoadIcon with a null
   instance. */
#define IDI_HAND        MAKEINTRESOURCE(32513)
#define IDI_QUESTION    MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK    MAKEINTRESOURCE(32516)

#pragma pack(push, 2)

/* Under 2-byte packing lopnStyle sits at 0, the 4-byte POINT at 2 and lopnColor at 6, 10 bytes in
   all. */
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; /* x is the width; y is not used */
    COLORREF lopnColor;
} LOGPEN, FAR *LPLOGPEN;

/* With 2-byte packing lbColor follows lbStyle at offset 2 without padding to 4, and lbHatch sits
   at 6, 8 bytes in all. */
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int16_t lbHatch;
} LOGBRUSH, FAR *LPLOGBRUSH;

/* Five 16-bit fields (10 bytes) and eight single bytes put lfFaceName at 18; its 32 bytes make the
   record 50. */
typedef struct tagLOGFONT {
    int16_t lfHeight; /* < 0: character height; > 0: cell height; 0: default */
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, FAR *LPLOGFONT;

/* Eight 16-bit fields end at 16, where tmItalic starts. Nine bytes follow up to 25, and 2-byte
   packing pads to 26 for tmOverhang. */
typedef struct tagTEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
} TEXTMETRIC, FAR *LPTEXTMETRIC;

/* Four 16-bit fields and two bytes end at 10, where bmBits starts. It takes the native pointer
   width, so the size is 10 + sizeof(void *), 18 on a 64-bit build. */
typedef struct tagBITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void FAR *bmBits;
} BITMAP, FAR *LPBITMAP;

/* Stored blue first, then green, then red. */
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE;

/* Its fields are 32 and 16 bits wide and already aligned, so the size is 40 bytes: 4 + 4 + 4 + 2 +
   2 + 4 * 6. */
typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, FAR *LPBITMAPINFOHEADER;

/* bmiColors is declared with one entry, but the colour table that follows the header in a real
   allocation can be longer. Its length comes from the header's bit count or biClrUsed. */
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, FAR *LPBITMAPINFO;

typedef struct tagBITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
} BITMAPCOREHEADER;

/* bfType is a 16-bit UINT, so only 2-byte packing keeps bfSize at offset 2 and bfOffBits at 10 in
   a 14-byte header; natural alignment would move bfSize to 4. */
typedef struct tagBITMAPFILEHEADER {
    UINT bfType;
    DWORD bfSize;
    UINT bfReserved1;
    UINT bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, FAR *LPPALETTEENTRY;

/* Declared with one entry, but an allocation holds palNumEntries of them. The bare record is 8
   bytes (two WORDs and one entry), so a palette of n entries needs 4 + 4 * n bytes. */
typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, FAR *LPLOGPALETTE;

#pragma pack(pop)

#ifdef __cplusplus
#include <cstddef>
/* The records keep the sizes and offsets of the 16-bit interface; only a
 * far pointer takes the native width. */
static_assert(sizeof(LOGPEN) == 10 && offsetof(LOGPEN, lopnColor) == 6, "LOGPEN");
/* LOGBRUSH is 8 bytes only under 2-byte packing, which keeps lbColor at offset 2. */
static_assert(sizeof(LOGBRUSH) == 8 && offsetof(LOGBRUSH, lbHatch) == 6, "LOGBRUSH");
static_assert(sizeof(LOGFONT) == 50 && offsetof(LOGFONT, lfFaceName) == 18, "LOGFONT");
static_assert(offsetof(TEXTMETRIC, tmItalic) == 16 && offsetof(TEXTMETRIC, tmOverhang) == 26, "TEXTMETRIC");
/* Allows for the native pointer in BITMAP, the one field whose width differs from the 16-bit
   record. */
static_assert(offsetof(BITMAP, bmBits) == 10 && sizeof(BITMAP) == 10 + sizeof(void *), "BITMAP");
static_assert(sizeof(RGBQUAD) == 4 && sizeof(RGBTRIPLE) == 3, "RGBQUAD");
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(BITMAPCOREHEADER) == 12, "BITMAPINFOHEADER");
static_assert(sizeof(BITMAPFILEHEADER) == 14 && offsetof(BITMAPFILEHEADER, bfOffBits) == 10, "BITMAPFILEHEADER");
static_assert(sizeof(PALETTEENTRY) == 4 && sizeof(LOGPALETTE) == 8, "LOGPALETTE");
#endif

WINAPI_BEGIN

/* Device contexts. */
HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void FAR *initData);
HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
int WINAPI SaveDC(HDC dc);
BOOL WINAPI RestoreDC(HDC dc, int savedDC);
int WINAPI GetDeviceCaps(HDC dc, int index);
DWORD WINAPI GetDCOrg(HDC dc);

/* Objects. */
HGDIOBJ WINAPI GetStockObject(int object);
/* Returns the object it replaces. The text tests put that object, or a stock one, back before
   calling DeleteObject on the one they created. */
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
int WINAPI GetObject(HGDIOBJ object, int size, void FAR *buffer);
BOOL WINAPI UnrealizeObject(HGDIOBJ object);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN FAR *pen);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color);
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR *brush);
HFONT WINAPI CreateFontIndirect(const LOGFONT FAR *font);
HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight,
                        BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                        BYTE outputPrecision, BYTE clipPrecision, BYTE quality,
                        BYTE pitchAndFamily, LPCSTR faceName);

/* Attributes. */
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC dc);
COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC dc);
int WINAPI SetROP2(HDC dc, int mode);
int WINAPI GetROP2(HDC dc);
UINT WINAPI SetTextAlign(HDC dc, UINT align);
UINT WINAPI GetTextAlign(HDC dc);
int WINAPI SetStretchBltMode(HDC dc, int mode);
int WINAPI GetStretchBltMode(HDC dc);

/* Coordinates. */
int WINAPI SetMapMode(HDC dc, int mode);
int WINAPI GetMapMode(HDC dc);
/* Calls that return a point in a DWORD put x in the low word and y in the high word, as
   GetTextExtent puts width and height. */
DWORD WINAPI SetViewportOrg(HDC dc, int x, int y);
DWORD WINAPI GetViewportOrg(HDC dc);
DWORD WINAPI SetWindowOrg(HDC dc, int x, int y);
DWORD WINAPI GetWindowOrg(HDC dc);
BOOL WINAPI DPtoLP(HDC dc, POINT FAR *points, int count);
BOOL WINAPI LPtoDP(HDC dc, POINT FAR *points, int count);

/* Clipping. */
int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int WINAPI GetClipBox(HDC dc, RECT FAR *rect);
BOOL WINAPI PtVisible(HDC dc, int x, int y);

/* Lines and shapes. */
DWORD WINAPI MoveTo(HDC dc, int x, int y);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, POINT FAR *previous);
DWORD WINAPI GetCurrentPosition(HDC dc);
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Polyline(HDC dc, const POINT FAR *points, int count);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
int WINAPI FillRect(HDC dc, const RECT FAR *rect, HBRUSH brush);
int WINAPI FrameRect(HDC dc, const RECT FAR *rect, HBRUSH brush);
void WINAPI InvertRect(HDC dc, const RECT FAR *rect);
void WINAPI DrawFocusRect(HDC dc, const RECT FAR *rect);

/* Text. */
BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count);
/* dx, when given, holds one 16-bit advance per character of text. */
BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT FAR *rect, LPCSTR text,
                       UINT count, const int16_t FAR *dx);
/* Returns the height of the text laid out; with DT_CALCRECT the rect is updated instead of drawn
   into. */
int WINAPI DrawText(HDC dc, LPCSTR text, int count, RECT FAR *rect, UINT format);
/* Width in the low word, height in the high word; for a 13-pixel font, an empty string gives
   MAKELONG(0, 13). */
DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count);
BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE FAR *size);
BOOL WINAPI GetTextMetrics(HDC dc, TEXTMETRIC FAR *metrics);
/* Fills last - first + 1 entries, one for each character code from first to last inclusive. */
BOOL WINAPI GetCharWidth(HDC dc, UINT first, UINT last, int16_t FAR *widths);
/* Returns the length of the name copied without its terminator, e.g. 13 for "MS Sans Serif". */
int WINAPI GetTextFace(HDC dc, int size, LPSTR faceName);

/* Bitmaps. */
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void FAR *bits);
HBITMAP WINAPI CreateBitmapIndirect(const BITMAP FAR *bitmap);
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, void FAR *bits);
LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void FAR *bits);
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                       int widthSrc, int heightSrc, DWORD rop);
HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name);

/* Device-independent bitmaps. */
int WINAPI SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                             UINT startScan, UINT scanLines, const void FAR *bits,
                             const BITMAPINFO FAR *info, UINT colorUse);
int WINAPI StretchDIBits(HDC dc, int xDest, int yDest, int widthDest, int heightDest, int xSrc,
                         int ySrc, int widthSrc, int heightSrc, const void FAR *bits,
                         const BITMAPINFO FAR *info, UINT colorUse, DWORD rop);
HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER FAR *header, DWORD init,
                              const void FAR *bits, const BITMAPINFO FAR *info, UINT colorUse);
int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void FAR *bits,
                     const BITMAPINFO FAR *info, UINT colorUse);
int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void FAR *bits,
                     BITMAPINFO FAR *info, UINT colorUse);

/* Palettes. */
HPALETTE WINAPI CreatePalette(const LOGPALETTE FAR *palette);
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT WINAPI RealizePalette(HDC dc);
UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY FAR *entries);
UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY FAR *entries);
UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
COLORREF WINAPI GetNearestColor(HDC dc, COLORREF color);

/* Icons. */
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL WINAPI DestroyIcon(HICON icon);
/* Takes two bit arrays, the AND mask and the XOR image, each sized from width, height, planes and
   bits per pixel. */
HICON WINAPI CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel,
                        const void FAR *andBits, const void FAR *xorBits);

WINAPI_END

#endif
