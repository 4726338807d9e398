/*
 * Scratch memory whose addresses fit in an LPARAM.
 *
 * LPARAM is 32 bits wide, but native pointers are not. When USER itself
 * hands a window procedure a pointer in lParam (the CREATESTRUCT of
 * WM_CREATE, the buffer of WM_GETTEXT, the text of WM_SETTEXT), it copies
 * the data into memory mapped below 2 GB, so that the receiver's plain cast
 * of lParam gives a working pointer. Each thread has its own arena, used in
 * strict stack order by LowBlock's lifetime.
 */
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace platform::user {

class LowBlock {
public:
    explicit LowBlock(size_t size);
    ~LowBlock();
    LowBlock(const LowBlock&) = delete;
    LowBlock& operator=(const LowBlock&) = delete;

    char* data() const { return data_; }
    LPARAM lparam() const { return static_cast<LPARAM>(reinterpret_cast<intptr_t>(data_)); }
    // Null when neither low memory nor the heap could give the block.
    explicit operator bool() const { return data_ != nullptr; }

private:
    char* data_ = nullptr;
    size_t previousTop_ = 0;
    bool heap_ = false;
};

// A copy of a C string in low memory (the empty string for null).
class LowString : public LowBlock {
public:
    explicit LowString(const char* text);
};

// The pointer an lParam stands for, cast as a window procedure would.
inline void* lparamPointer(LPARAM lParam)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(lParam));
}

}  // namespace platform::user
