/*
 * TIFF reading and writing on libtiff.
 *
 * libtiff reports errors through a handler; each file gets its own handler
 * (through the open options) that keeps the last message, so nothing is
 * printed and the reason reaches the caller. Warnings are dropped.
 */
#include "tiff_file.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace umbrix {
namespace {

// The last error libtiff reported for one open file: onError writes it and reasonOr reads it.
struct Messages {
    std::string lastError;
};

// Formats into a fixed 256-byte buffer, cutting longer messages short; each error replaces the one
// before, so callers see the most recent.
int onError(TIFF *, void *userData, const char *, const char *format, va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    static_cast<Messages *>(userData)->lastError = text;
    // Nonzero tells libtiff the message was handled, so it is not passed on to the global handler.
    return 1;
}

int onWarning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// The handlers keep a pointer to `messages`, so it must outlive the TIFF; callers declare it
// before the TiffPtr so it is destroyed after the close, which can still report errors.
TiffPtr openTiff(const std::string &path, const char *mode, Messages &messages)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &messages);
    TiffPtr tiff(TIFFOpenExt(path.c_str(), mode, options));
    // The options are only needed while opening and are freed at once.
    TIFFOpenOptionsFree(options);
    return tiff;
}

std::string reasonOr(const Messages &messages, const char *fallback)
{
    return messages.lastError.empty() ? fallback : messages.lastError;
}

// The host mode for a file's photometric interpretation and sample count, or
// an empty reason string filled in when there is none.
bool modeFor(uint16_t photometric, uint16_t samples, uint16_t inkSet, ImageMode &mode, std::string &reason)
{
    struct Row {
        uint16_t photometric;
        uint16_t samples;
        ImageMode mode;
    };
    static const Row rows[] = {
        {PHOTOMETRIC_MINISBLACK, 1, ImageMode::Grey}, {PHOTOMETRIC_RGB, 3, ImageMode::RGB},
        {PHOTOMETRIC_SEPARATED, 4, ImageMode::CMYK},  {PHOTOMETRIC_CIELAB, 3, ImageMode::Lab},
        {PHOTOMETRIC_ICCLAB, 3, ImageMode::Lab},
    };
    for (const Row &row : rows) {
        if (row.photometric != photometric)
            continue;
        // The photometric value picks the row and the sample count must match it exactly; an RGB
        // file with 4 samples gets a reason naming 4 channels with the note on extra channels.
        if (samples != row.samples) {
            reason = "the image has " + std::to_string(samples) + (samples == 1 ? " channel" : " channels") +
                     " where " + modeName(row.mode) + " has " + std::to_string(row.samples);
            if (samples > row.samples)
                reason += " (extra channels such as alpha are not supported)";
            return false;
        }
        // readTiff defaults inkSet to INKSET_CMYK, so a separated file without the tag is taken as
        // CMYK.
        if (photometric == PHOTOMETRIC_SEPARATED && inkSet != INKSET_CMYK) {
            reason = "the separated image does not use CMYK inks";
            return false;
        }
        mode = row.mode;
        return true;
    }
    reason = "unsupported TIFF colour model (photometric interpretation " + std::to_string(photometric) + ")";
    return false;
}

// Between the file's samples and the host's (an involution, so one function
// serves both directions).
void convertRow(uint8_t *row, int width, ImageMode mode, uint16_t photometric)
{
    // Inverting CMYK as 255 - v and flipping the top bit of a and b each undo themselves when
    // applied twice; a signed a of -1 (0xFF) becomes 0x7F, 128 - 1 in the host's offset form. L
    // and ICC Lab samples pass through.
    if (mode == ImageMode::CMYK) {
        for (int i = 0; i < width * 4; ++i)
            row[i] = uint8_t(255 - row[i]);
    } else if (mode == ImageMode::Lab && photometric == PHOTOMETRIC_CIELAB) {
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 1] ^= 0x80;
            row[x * 3 + 2] ^= 0x80;
        }
    }
}

uint16_t photometricFor(ImageMode mode)
{
    switch (mode) {
    case ImageMode::Grey: return PHOTOMETRIC_MINISBLACK;
    case ImageMode::RGB: return PHOTOMETRIC_RGB;
    case ImageMode::CMYK: return PHOTOMETRIC_SEPARATED;
    case ImageMode::Lab: return PHOTOMETRIC_CIELAB;
    }
    // Reached only for a value outside the enum's four modes.
    return PHOTOMETRIC_MINISBLACK;
}

}  // namespace

bool looksLikeTiff(const unsigned char *bytes, size_t count)
{
    if (count < 4)
        return false;
    // "II" marks little-endian files, where 42 comes first; "MM" marks big-endian ones, where it
    // comes second.
    return (bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
           (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42);
}

bool readTiff(const std::string &path, Image &out, std::string &error)
{
    Messages messages;
    TiffPtr tiff = openTiff(path, "r", messages);
    if (!tiff) {
        error = reasonOr(messages, "not a readable TIFF file");
        return false;
    }
    TIFF *t = tiff.get();
    uint32_t width = 0, height = 0;
    // These starting values stand only when libtiff has neither the tag nor a default for it.
    uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    uint16_t format = SAMPLEFORMAT_UINT, inkSet = INKSET_CMYK;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height)) {
        error = "the file gives no image size";
        return false;
    }
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric)) {
        error = "the file does not say how its colours are stored (no photometric interpretation)";
        return false;
    }
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkSet);

    // The size is checked before makeImage allocates anything for it.
    if (std::string reason = checkImageSize(width, height); !reason.empty()) {
        error = reason;
        return false;
    }
    ImageMode mode;
    if (!modeFor(photometric, samples, inkSet, mode, error))
        return false;
    // Rejects floating samples even at 8 bits, besides every depth other than 8.
    if (bits != 8 || format == SAMPLEFORMAT_IEEEFP) {
        error = "the image has " + std::to_string(bits) + "-bit samples; only 8-bit samples are supported";
        return false;
    }
    if (planar != PLANARCONFIG_CONTIG && samples > 1) {
        error = "the image stores its channels in separate planes, which is not supported";
        return false;
    }
    if (TIFFIsTiled(t)) {
        error = "tiled TIFF files are not supported";
        return false;
    }
    Image image;
    try {
        image = makeImage(int(width), int(height), mode);
    } catch (const std::bad_alloc &) {
        error = "not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) + " image";
        return false;
    }
    // TIFFReadScanline writes a full scanline into each row, so the sizes must agree or it would
    // write past the row; a 100-pixel RGB image needs 300 bytes.
    if (TIFFScanlineSize(t) != tmsize_t(image.rowBytes())) {
        error = "the file's row size does not match its image size";
        return false;
    }
    // Rows are read top to bottom, the order scanline reading of compressed strips needs.
    for (int y = 0; y < image.height; ++y) {
        if (TIFFReadScanline(t, image.row(y), uint32_t(y), 0) < 0) {
            error = reasonOr(messages, "the image data cannot be read");
            return false;
        }
        convertRow(image.row(y), image.width, mode, photometric);
    }
    // `out` changes only here, after every row has been read and converted.
    out = std::move(image);
    return true;
}

bool writeTiff(const std::string &path, const Image &image, std::string &error)
{
    Messages messages;
    TiffPtr tiff = openTiff(path, "w", messages);
    if (!tiff) {
        error = reasonOr(messages, "cannot create the file");
        return false;
    }
    TIFF *t = tiff.get();
    uint16_t photometric = photometricFor(image.mode);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(image.planes()));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    if (image.mode == ImageMode::CMYK)
        TIFFSetField(t, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));

    // convertRow works in place and the image is const, so each row is converted in a copy.
    std::vector<uint8_t> row(image.rowBytes());
    for (int y = 0; y < image.height; ++y) {
        std::copy(image.row(y), image.row(y) + image.rowBytes(), row.begin());
        convertRow(row.data(), image.width, image.mode, photometric);
        if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) {
            error = reasonOr(messages, "the image data cannot be written");
            return false;
        }
    }
    // Closing writes the directory; a failure there is a failed write too.
    if (!TIFFFlush(t)) {
        // Whatever the result, the TiffPtr closes the file on return.
        error = reasonOr(messages, "cannot finish writing the file");
        return false;
    }
    return true;
}

}  // namespace umbrix
