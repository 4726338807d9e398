/*
 * Reading the 16-bit dialog template (layout in dialog_template.h) through
 * a cursor that refuses every read past the end.
 */
#include "kernel/dialog_template.h"

namespace platform {

namespace {

// Reads little-endian values while left_ counts the bytes still unread. Every read checks left_
// before touching memory and answers false instead of reading past the end; the parsers stop at
// the first false.
class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t size) : p_(bytes), left_(size) {}

    bool Byte(uint8_t* out)
    {
        if (left_ < 1)
            return false;
        *out = *p_++;
        --left_;
        return true;
    }
    bool Word(uint16_t* out)
    {
        if (left_ < 2)
            return false;
        *out = static_cast<uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        left_ -= 2;
        return true;
    }
    bool Short(int16_t* out)
    {
        uint16_t w;
        if (!Word(&w))
            return false;
        *out = static_cast<int16_t>(w);
        return true;
    }
    bool Dword(uint32_t* out)
    {
        uint16_t lo, hi;
        if (!Word(&lo) || !Word(&hi))
            return false;
        *out = lo | (static_cast<uint32_t>(hi) << 16);
        return true;
    }
    // A zero-terminated string whose terminator lies inside the bytes.
    bool String(std::string* out)
    {
        // The scan stops at left_, so a string with no terminator before the end fails instead of
        // running off the buffer.
        for (size_t n = 0; n < left_; ++n) {
            if (p_[n] == 0) {
                out->assign(reinterpret_cast<const char*>(p_), n);
                p_ += n + 1;
                left_ -= n + 1;
                return true;
            }
        }
        return false;
    }
    // A string or 0xFF and a WORD number.
    bool NameOrNumber(bool* isNumber, uint16_t* number, std::string* name)
    {
        // Peeking first means a name that does not start with 0xFF is read whole by String; the
        // Byte call cannot fail here because left_ is at least 1.
        if (left_ >= 1 && p_[0] == 0xFF) {
            uint8_t marker;
            *isNumber = true;
            return Byte(&marker) && Word(number);
        }
        *isNumber = false;
        return String(name);
    }
    bool Bytes(size_t n, std::vector<uint8_t>* out)
    {
        if (left_ < n)
            return false;
        out->assign(p_, p_ + n);
        p_ += n;
        left_ -= n;
        return true;
    }
    // Answers 0 at the end, which looks the same as a zero byte; the read that follows then fails.
    uint8_t Peek() const { return left_ ? p_[0] : 0; }

private:
    const uint8_t* p_;
    size_t left_;
};

// Only 0x80 to 0x85 name a class; any other byte from 0x80 up answers nullptr, and the item is
// refused.
const char* predefinedName(uint8_t c)
{
    switch (c) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
    }
}

bool parseItem(Cursor& in, DialogItem* item)
{
    if (!in.Short(&item->x) || !in.Short(&item->y) || !in.Short(&item->cx) ||
        !in.Short(&item->cy) || !in.Word(&item->id) || !in.Dword(&item->style))
        return false;
    // A byte of 0x80 or more is a predefined class. Anything lower starts a class name, and an
    // empty name (a bare 0 byte) is refused.
    uint8_t c = in.Peek();
    if (c >= 0x80) {
        const char* name = predefinedName(c);
        if (!name || !in.Byte(&c))
            return false;
        // The enum values equal the class bytes, so the byte just read converts directly.
        item->predefined = static_cast<DialogClass>(c);
        item->className = name;
    } else if (!in.String(&item->className) || item->className.empty()) {
        return false;
    }
    if (!in.NameOrNumber(&item->textIsNumber, &item->textNumber, &item->text))
        return false;
    uint8_t extra;
    // The extra count is one byte, so an item carries at most 255 extra bytes.
    return in.Byte(&extra) && in.Bytes(extra, &item->extra);
}

}  // namespace

bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out)
{
    *out = DialogTemplate{};
    Cursor in(bytes, size);
    uint8_t count;
    if (!in.Dword(&out->style) || !in.Byte(&count) || !in.Short(&out->x) || !in.Short(&out->y) ||
        !in.Short(&out->cx) || !in.Short(&out->cy))
        return false;
    if (in.Peek() == 0) {
        uint8_t none;
        // The result is ignored: either a real zero byte is consumed, or the input has ended and
        // the String read below fails.
        in.Byte(&none);
    } else {
        out->hasMenu = true;
        if (!in.NameOrNumber(&out->menuIsNumber, &out->menuNumber, &out->menuName))
            return false;
    }
    // An empty class name means the standard dialog class.
    if (!in.String(&out->className) || !in.String(&out->caption))
        return false;
    if (out->style & kDsSetFont) {
        out->hasFont = true;
        if (!in.Word(&out->pointSize) || !in.String(&out->faceName))
            return false;
    }
    // The count is one byte, so at most 255 items are allocated before their bytes are checked.
    out->items.resize(count);
    for (DialogItem& item : out->items)
        if (!parseItem(in, &item))
            return false;
    return true;
}

}  // namespace platform
