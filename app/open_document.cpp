/*
 * Making the document of an apply command.
 */
#include "open_document.h"

#include <cctype>

#include "image_file.h"

namespace umbrix {

// Lengths are compared first. Then only hostClass is lower-cased, because the constant is already
// lower case, so a mixed-case class still matches. The cast to unsigned char keeps std::tolower
// defined for bytes above 127.
bool hostKeepsTransparencyMask(const std::string &hostClass)
{
    // Window classes compare with ASCII letters folded, as hosts are found.
    static const std::string cpp = "cppmainwindow";
    if (hostClass.size() != cpp.size())
        return false;
    for (size_t i = 0; i < cpp.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(hostClass[i])) != cpp[i])
            return false;
    return true;
}

bool openDocument(const ApplyOptions &options, std::optional<Document> &out, std::string &error)
{
    Image image;
    std::string reason;
    if (!readImageFile(options.image, image, reason)) {
        error = "cannot read the image '" + options.image + "': " + reason;
        return false;
    }
    // Checked with the mode of the image just read, before any mask or rectangle is handled. A
    // CMYK image with a .png output is refused here.
    if (!checkWritable(options.output, image.mode, reason)) {
        error = "cannot write '" + options.output + "': " + reason;
        return false;
    }
    Document document(std::move(image));
    if (options.mask) {
        Image mask;
        if (!readImageFile(*options.mask, mask, reason)) {
            error = "cannot read the mask '" + *options.mask + "': " + reason;
            return false;
        }
        // The mask is moved in; a mask of the wrong size, an empty mask or a non-grey mask comes
        // back as a reason.
        if (!document.selectMask(std::move(mask), reason)) {
            error = "cannot use the mask '" + *options.mask + "': " + reason;
            return false;
        }
    }
    // A rectangle, when given, is applied after any mask.
    if (options.rect && !document.selectRectangle(*options.rect, reason)) {
        error = "cannot select the rectangle: " + reason;
        return false;
    }
    document.foreground = options.fore;
    document.background = options.back;
    document.setMaskIsTransparency(hostKeepsTransparencyMask(options.hostClass));
    // `out` is set only on this path, so every failure above leaves it as the caller passed it.
    out.emplace(std::move(document));
    return true;
}

}  // namespace umbrix
