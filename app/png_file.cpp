/*
 * PNG reading and writing on libpng.
 *
 * libpng reports errors by longjmp to the last setjmp. Every libpng call that
 * can fail is therefore made inside one of the small functions below that
 * holds the setjmp and keeps only trivially destructible locals, so that the
 * jump never skips a destructor. The error handler copies libpng's message
 * into the context before it jumps; the reads come through our own function
 * so that a short file is reported as truncated rather than as a bare read
 * error.
 */
#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace umbrix {
namespace {

// Shared with the callbacks through the error and I/O pointers given to libpng. message keeps the
// last libpng error, cut at 199 characters by snprintf, and is read after a setjmp helper returns
// false.
struct PngContext {
    std::FILE *file = nullptr;
    char message[200] = "";
};

// The text is copied into the context before the jump, so the caller can report it once the helper
// has returned false; this function never returns.
[[noreturn]] void onError(png_structp png, png_const_charp text)
{
    auto *context = static_cast<PngContext *>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "%s", text);
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop a read or write.
void onWarning(png_structp, png_const_charp) {}

// A short read becomes a libpng error. ferror tells an I/O failure from end of file, so a short
// file is reported with "truncated".
void readBytes(png_structp png, png_bytep data, size_t length)
{
    auto *context = static_cast<PngContext *>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, context->file) != length)
        png_error(png, std::ferror(context->file) ? "the file cannot be read" : "the file is truncated");
}

void writeBytes(png_structp png, png_bytep data, size_t length)
{
    auto *context = static_cast<PngContext *>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, context->file) != length)
        png_error(png, "the file cannot be written");
}

// A flush failure is not reported here; writePng checks fclose at the end instead.
void flushBytes(png_structp png)
{
    auto *context = static_cast<PngContext *>(png_get_io_ptr(png));
    std::fflush(context->file);
}

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Declared in readPng outside the setjmp helpers, so the destructor frees the libpng structures on
// every return path. A null info is passed as null.
struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
};

// png_read_info reads the chunks before the image data. A bad CRC or an invalid IHDR jumps back to
// the setjmp, which returns false with the message set.
bool readHeader(png_structp png, png_infop info, Header *header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType,
                 &header->interlace, nullptr, nullptr);
    return true;
}

// True for a palette of grey entries only, as many programs save masks.
bool greyPalette(png_structp png, png_infop info)
{
    png_colorp palette = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &palette, &count))
        return false;
    for (int i = 0; i < count; ++i)
        if (palette[i].red != palette[i].green || palette[i].red != palette[i].blue)
            return false;
    return true;
}

// Sets up the conversions to 8-bit grey or RGB; answers the planes per pixel
// libpng will deliver, or 0 after an error.
int setUpConversions(png_structp png, png_infop info, int colorType, int bitDepth, bool toGrey)
{
    // 0 marks failure, since png_get_channels reports at least one channel after a successful
    // update.
    if (setjmp(png_jmpbuf(png)))
        return 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (toGrey)  // every pixel has R = G = B, which libpng passes on unweighted
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    // Low-depth grey is scaled to full range; for example, a 1-bit value of 1 becomes 255.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Scales 16-bit samples down to 8 bits rather than keeping only the high byte.
    if (bitDepth == 16)
        png_set_scale_16(png);
    png_set_strip_alpha(png);  // a palette's tRNS entry would otherwise come back as alpha
    // Lets png_read_image return the whole de-interlaced image in one call.
    png_set_interlace_handling(png);
    // After the update, the channel count and row size reflect the conversions, which readPng then
    // checks.
    png_read_update_info(png, info);
    return png_get_channels(png, info);
}

bool readRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    // Reads through the end chunk, so a file missing it fails here as truncated.
    png_read_end(png, info);
    return true;
}

bool writeRows(png_structp png, png_infop info, const Image *image, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Always 8-bit and non-interlaced, grey or RGB; writePng has already refused every other mode.
    png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), 8,
                 image->mode == ImageMode::Grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

std::string systemReason(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool looksLikePng(const unsigned char *bytes, size_t count)
{
    // Fewer than 8 bytes can never match the signature.
    return count >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

bool readPng(const std::string &path, Image &out, std::string &error)
{
    PngContext context;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = systemReason("cannot open the file");
        return false;
    }
    context.file = file.get();

    unsigned char signature[8];
    // The signature is read by hand, so a file that is not a PNG is refused before any libpng
    // structure is made.
    size_t got = std::fread(signature, 1, sizeof signature, file.get());
    if (!looksLikePng(signature, got)) {
        error = got < sizeof signature ? "the file is too short to be a PNG file" : "not a PNG file";
        return false;
    }

    ReadStructs read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, onError, onWarning);
    if (read.png)
        read.info = png_create_info_struct(read.png);
    if (!read.png || !read.info) {
        error = "not enough memory to read a PNG file";
        return false;
    }
    png_set_read_fn(read.png, &context, readBytes);
    // Tells libpng the 8 signature bytes have already been consumed from the stream.
    png_set_sig_bytes(read.png, sizeof signature);

    Header header;
    if (!readHeader(read.png, read.info, &header)) {
        error = context.message;
        return false;
    }
    // The size limits are checked before anything is allocated; an empty reason means the size is
    // allowed.
    if (std::string reason = checkImageSize(header.width, header.height); !reason.empty()) {
        error = reason;
        return false;
    }
    // Grey-with-alpha and RGBA are refused here. A palette's tRNS entry is not part of the colour
    // type; it is stripped in setUpConversions.
    if (header.colorType & PNG_COLOR_MASK_ALPHA) {
        error = "the image has an alpha channel (transparency); flatten it onto a background first";
        return false;
    }
    bool grey = !(header.colorType & PNG_COLOR_MASK_COLOR);
    // A palette with only grey entries is read as grey; any other palette is expanded to RGB.
    bool fromGreyPalette = header.colorType == PNG_COLOR_TYPE_PALETTE && greyPalette(read.png, read.info);
    grey = grey || fromGreyPalette;
    int planes = setUpConversions(read.png, read.info, header.colorType, header.bitDepth, fromGreyPalette);
    if (planes == 0) {
        error = context.message;
        return false;
    }
    // Rows point straight into the image, so libpng must deliver exactly width * planes bytes per
    // row in the expected number of planes; anything else would not fit the buffer.
    if (planes != (grey ? 1 : 3) || png_get_rowbytes(read.png, read.info) != size_t(header.width) * planes) {
        error = "unsupported PNG pixel format";
        return false;
    }

    Image image;
    std::vector<png_bytep> rows;
    // makeImage and resize can throw bad_alloc for large images. The exception is caught so it
    // becomes an error message instead of escaping.
    try {
        image = makeImage(int(header.width), int(header.height), grey ? ImageMode::Grey : ImageMode::RGB);
        rows.resize(header.height);
    } catch (const std::bad_alloc &) {
        error = "not enough memory for a " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                " image";
        return false;
    }
    // Each row pointer targets the image's own pixel row, so libpng decodes straight into the
    // buffer.
    for (int y = 0; y < image.height; ++y)
        rows[y] = image.row(y);
    if (!readRows(read.png, read.info, rows.data())) {
        error = context.message;
        return false;
    }
    // `out` is assigned only after every step has succeeded, leaving it intact on any failure.
    out = std::move(image);
    return true;
}

bool writePng(const std::string &path, const Image &image, std::string &error)
{
    // The mode is checked before the file is opened, so this refusal creates no file.
    if (image.mode != ImageMode::Grey && image.mode != ImageMode::RGB) {
        error = std::string("a PNG file holds grey or RGB images, not ") + modeName(image.mode) +
                "; write it as a TIFF file (.tif)";
        return false;
    }
    PngContext context;
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = systemReason("cannot create the file");
        return false;
    }
    context.file = file.get();

    WriteStructs write;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, onError, onWarning);
    if (write.png)
        write.info = png_create_info_struct(write.png);
    if (!write.png || !write.info) {
        error = "not enough memory to write a PNG file";
        return false;
    }
    png_set_write_fn(write.png, &context, writeBytes, flushBytes);

    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.row(y));  // libpng only reads them
    if (!writeRows(write.png, write.info, &image, rows.data())) {
        error = context.message;
        return false;
    }
    // release() keeps FileCloser from closing the file a second time. fclose flushes the buffered
    // data, and its failure is reported as a write error.
    if (std::fclose(file.release()) != 0) {
        error = systemReason("cannot finish writing the file");
        return false;
    }
    return true;
}

}  // namespace umbrix
