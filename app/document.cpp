/*
 * The document: image, selection, colours.
 */
#include "document.h"

#include <algorithm>

namespace umbrix {

namespace {

// Formats a rectangle as "top,left,bottom,right", the same order the error message asks the user
// to type it in.
std::string describe(FilterRect r)
{
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}

}  // namespace

Document::Document(Image image) : image_(std::move(image)) {}

// Every check runs before any member is assigned, so a refused mask leaves kind_, mask_ and rect_
// as they were.
bool Document::selectMask(Image mask, std::string &error)
{
    if (mask.mode != ImageMode::Grey) {
        error = std::string("the mask must be a grey image, not ") + modeName(mask.mode);
        return false;
    }
    if (mask.width != image_.width || mask.height != image_.height) {
        error = "the mask is " + std::to_string(mask.width) + " x " + std::to_string(mask.height) +
                " pixels but the image is " + std::to_string(image_.width) + " x " + std::to_string(image_.height);
        return false;
    }
    FilterRect box = boundingBox(mask);
    // boundingBox sets bottom to y + 1 for any row holding a non-zero byte, so bottom is 0 exactly
    // when the mask is all zero.
    if (box.bottom == 0) {
        error = "the mask selects nothing (every pixel is 0)";
        return false;
    }
    mask_ = std::move(mask);
    // The box is kept so that filterRect can answer it without scanning the mask again.
    rect_ = box;
    kind_ = SelectionKind::Mask;
    return true;
}

bool Document::selectRectangle(FilterRect rect, std::string &error)
{
    // Bottom and right are exclusive, so TOP equal to BOTTOM is empty; for example {2,0,2,1} is
    // refused here.
    if (rect.top < 0 || rect.left < 0 || rect.top >= rect.bottom || rect.left >= rect.right) {
        error = "the rectangle " + describe(rect) + " is empty or has a negative edge (give TOP,LEFT,BOTTOM,RIGHT "
                "with TOP below BOTTOM and LEFT below RIGHT)";
        return false;
    }
    if (rect.bottom > image_.height || rect.right > image_.width) {
        error = "the rectangle " + describe(rect) + " reaches outside the " + std::to_string(image_.width) + " x " +
                std::to_string(image_.height) + " image";
        return false;
    }
    // A rectangle needs no mask; releasing the old one means only the current selection's data is
    // held.
    mask_ = Image{};
    rect_ = rect;
    kind_ = SelectionKind::Rectangle;
    return true;
}

void Document::dropSelection()
{
    mask_ = Image{};
    rect_ = FilterRect{};
    kind_ = SelectionKind::None;
}

FilterRect Document::filterRect() const
{
    // With no selection the area is the whole image, for example {0,0,3,4} for a 4 x 3 image.
    if (kind_ == SelectionKind::None)
        return FilterRect{0, 0, int16_t(image_.height), int16_t(image_.width)};
    return rect_;
}

uint8_t Document::coverage(int x, int y) const
{
    switch (kind_) {
    case SelectionKind::None:
        return 255;
    case SelectionKind::Rectangle:
        // The test is half-open: for rectangle {1,1,3,2}, pixel (1,1) gets 255 and pixel (2,1)
        // gets 0, because x must stay below right.
        return y >= rect_.top && y < rect_.bottom && x >= rect_.left && x < rect_.right ? 255 : 0;
    case SelectionKind::Mask:
        // The mask byte is the coverage itself, so partial values pass through for callers to
        // weight by.
        return mask_.row(y)[x];
    }
    // Reached only when kind_ holds a value outside the three enumerators.
    return 0;
}

FilterRect boundingBox(const Image &mask)
{
    // top and left start past the last row and column so that the first non-zero pixel lowers
    // them; bottom and right start at 0 and only grow.
    int top = mask.height, left = mask.width, bottom = 0, right = 0;
    for (int y = 0; y < mask.height; ++y) {
        const uint8_t *row = mask.row(y);
        int first = 0;
        while (first < mask.width && row[first] == 0)
            ++first;
        if (first == mask.width)
            continue;
        int last = mask.width - 1;
        // This cannot run past the start of the row: the forward scan already found a non-zero
        // byte at first, so this loop stops there at the latest.
        while (row[last] == 0)
            --last;
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min(left, first);
        // For rows {0,0,5,0} and {0,5,0,0}, the columns widen from 2..3 to 1..3, which gives
        // {0,1,2,3}.
        right = std::max(right, last + 1);
    }
    if (bottom == 0)
        return FilterRect{};
    return FilterRect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

}  // namespace umbrix
