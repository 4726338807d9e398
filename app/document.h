/*
 * The document the host edits: one image, its selection and the two colours
 * of the host's colour swatches.
 *
 * The selection is one of
 *   none       the filter works on the whole image;
 *   rectangle  a rectangle inside the image;
 *   mask       a grey image of the document's size, 0 unselected, 255 fully
 *              selected, values between partly selected.
 * Each answers the filter rectangle the filter is handed (the whole image,
 * the rectangle, or the bounding box of the mask's non-zero pixels) and a
 * coverage value per pixel (255 inside, 0 outside, or the mask's value).
 *
 * Hosts of the "CPPMainWindow" kind keep a mask as the document's
 * transparency mask; `setMaskIsTransparency` says the document belongs to
 * such a host, and `hasTransparencyMask` then answers whether it holds one.
 *
 * Invariants: a mask selection is never all zero and always of the image's
 * size; a rectangle selection lies inside the image and is not empty.
 */
#ifndef UMBRIX_APP_DOCUMENT_H
#define UMBRIX_APP_DOCUMENT_H

#include <array>
#include <cstdint>
#include <string>

#include "color.h"
#include "filter_record.h"
#include "image.h"

namespace umbrix {

enum class SelectionKind { None, Rectangle, Mask };

class Document {
public:
    explicit Document(Image image);

    const Image &image() const { return image_; }
    Image &image() { return image_; }
    ImageMode mode() const { return image_.mode; }
    int planes() const { return image_.planes(); }

    // Selects by mask. Refuses (false with a reason, selection unchanged) a
    // mask that is not grey, not the image's size, or all zero.
    bool selectMask(Image mask, std::string &error);
    // Selects a rectangle (bottom and right outside). Refuses one that is
    // empty or reaches outside the image.
    bool selectRectangle(FilterRect rect, std::string &error);
    void dropSelection();

    SelectionKind selectionKind() const { return kind_; }
    FilterRect filterRect() const;
    // Coverage of pixel (x, y), which the caller keeps inside the image.
    uint8_t coverage(int x, int y) const;

    void setMaskIsTransparency(bool yes) { maskIsTransparency_ = yes; }
    bool hasTransparencyMask() const { return maskIsTransparency_ && kind_ == SelectionKind::Mask; }

    Rgb foreground = Rgb{0, 0, 0};
    Rgb background = Rgb{255, 255, 255};
    // The swatches as plane bytes of the image's mode (the filter's
    // foreColor and backColor).
    std::array<uint8_t, 4> foreColor() const { return planeColor(foreground, mode()); }
    std::array<uint8_t, 4> backColor() const { return planeColor(background, mode()); }

private:
    Image image_;
    SelectionKind kind_ = SelectionKind::None;
    Image mask_;
    FilterRect rect_{};  // the selected rectangle, or the mask's bounding box
    bool maskIsTransparency_ = false;
};

// The bounding box of the non-zero pixels of a grey image; (0, 0, 0, 0) when
// every pixel is zero.
FilterRect boundingBox(const Image &mask);

}  // namespace umbrix

#endif
