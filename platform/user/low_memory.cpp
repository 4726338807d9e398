/*
 * Per-thread arenas mapped with MAP_32BIT (below 2 GB). A block that does
 * not fit falls back to the heap: the call still works for receivers that
 * go through USER, and the condition is reported once on stderr.
 */
#include "user/low_memory.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::user {
namespace {

constexpr size_t kArenaSize = 512 * 1024;

struct Arena {
    char* base = nullptr;
    size_t top = 0;
    bool failed = false;
    ~Arena()
    {
        if (base)
            munmap(base, kArenaSize);
    }
};

thread_local Arena t_arena;

Arena& arena()
{
    Arena& a = t_arena;
    if (!a.base && !a.failed) {
#ifdef MAP_32BIT
        void* p = mmap(nullptr, kArenaSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
#else
        void* p = MAP_FAILED;  // no way to ask for low addresses here
#endif
        if (p == MAP_FAILED)
            a.failed = true;
        else
            a.base = static_cast<char*>(p);
    }
    return a;
}

}  // namespace

LowBlock::LowBlock(size_t size)
{
    Arena& a = arena();
    size_t rounded = (size + 15) & ~size_t(15);
    if (a.base && rounded <= kArenaSize - a.top) {
        previousTop_ = a.top;
        data_ = a.base + a.top;
        a.top += rounded;
        std::memset(data_, 0, rounded);
        return;
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        std::fprintf(stderr, "umbrix: low memory for message parameters is exhausted\n");
    }
    data_ = static_cast<char*>(std::calloc(1, size ? size : 1));
    heap_ = true;
}

LowBlock::~LowBlock()
{
    if (heap_)
        std::free(data_);
    else if (data_)
        t_arena.top = previousTop_;
}

LowString::LowString(const char* text) : LowBlock(text ? std::strlen(text) + 1 : 1)
{
    if (data() && text)
        std::strcpy(data(), text);
}

}  // namespace platform::user
