/*
 * Format choice for reading and writing image files.
 */
#include "image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "png_file.h"
#include "tiff_file.h"

namespace umbrix {
namespace {

enum class Format { Unknown, Png, Tiff };

// The extension is lowercased, so "OUT.TIFF" gives ".tiff" and Tiff; a name without an extension
// is Unknown.
Format formatByName(const std::string &path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == ".png")
        return Format::Png;
    if (extension == ".tif" || extension == ".tiff")
        return Format::Tiff;
    return Format::Unknown;
}

}  // namespace

// The reader is chosen by the first eight bytes, not by the name. The file is closed at the end of
// the block before the reader opens it again, and a short file passes only the bytes it has.
bool readImageFile(const std::string &path, Image &out, std::string &error)
{
    unsigned char head[8] = {};
    size_t got = 0;
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), std::fclose);
        if (!file) {
            error = std::string("cannot open the file: ") + std::strerror(errno);
            return false;
        }
        got = std::fread(head, 1, sizeof head, file.get());
    }
    if (looksLikePng(head, got))
        return readPng(path, out, error);
    if (looksLikeTiff(head, got))
        return readTiff(path, out, error);
    error = got == 0 ? "the file is empty" : "not a PNG or TIFF file";
    return false;
}

// For writing, the output name alone decides the format: PNG takes grey or RGB, TIFF takes every
// mode, and any other name is refused.
bool checkWritable(const std::string &path, ImageMode mode, std::string &error)
{
    switch (formatByName(path)) {
    case Format::Png:
        if (mode == ImageMode::Grey || mode == ImageMode::RGB)
            return true;
        error = std::string("a PNG file holds grey or RGB images, not ") + modeName(mode) +
                "; name the output .tif";
        return false;
    case Format::Tiff:
        return true;
    case Format::Unknown:
        break;
    }
    error = "the output name must end in .png, .tif or .tiff";
    return false;
}

bool writeImageFile(const std::string &path, const Image &image, std::string &error)
{
    if (!checkWritable(path, image.mode, error))
        return false;
    // The temporary's name ends in .partial, so nothing takes it for a
    // finished image.
    std::string temporary = path + ".partial";
    // The format comes from the final name, not from the temporary's .partial ending.
    bool written = formatByName(path) == Format::Png ? writePng(temporary, image, error)
                                                    : writeTiff(temporary, image, error);
    std::error_code failure;
    // A failed write keeps the writer's message; a failed rename leaves path untouched and reports
    // the system's message.
    if (written) {
        std::filesystem::rename(temporary, path, failure);
        if (!failure)
            return true;
        error = "cannot put the finished file in place: " + failure.message();
    }
    // Reached on any failure: the temporary is removed, and any error from removing it is not
    // reported.
    std::filesystem::remove(temporary, failure);
    return false;
}

}  // namespace umbrix
