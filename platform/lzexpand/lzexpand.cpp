/*
 * LZEXPAND over the kernel's open-file table.
 *
 * A compressed file keeps the HFILE it was opened with: LZInit answers the
 * same number and records an expansion state for it, so an LZ handle can
 * never collide with a plain file handle. The LZ calls look the state up;
 * a handle without one is a plain file and is read as it is. The state is a
 * fixed global memory block (so a failed allocation is LZERROR_GLOBALLOC, as
 * published); at most 16 compressed files are open at once.
 *
 *   LZOpenFile / LZInit --(compressed)--> state --LZRead/LZSeek/LZCopy--> ...
 *                       --(plain)-------> no state, plain reads
 *   LZClose: state freed, file closed.
 */
#include "lzexpand.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>

#include "kernel/files.h"
#include "lzexpand/szdd.h"

namespace {

constexpr size_t kMaxCompressedFiles = 16;

struct LzState {
    platform::lz::Expander expander;
};

struct OpenState {
    HGLOBAL block;
    LzState* state;
};

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

// The expansion states by file; an entry lives from LZInit to LZClose.
std::map<HFILE, OpenState>& states()
{
    static std::map<HFILE, OpenState> table;
    return table;
}

// The state of a compressed file, or null for plain files. A state whose
// file was closed behind LZEXPAND's back is dropped.
LzState* stateOf(HFILE file)
{
    auto it = states().find(file);
    if (it == states().end())
        return nullptr;
    if (!platform::IsOpenFile(file)) {
        GlobalUnlock(it->second.block);
        GlobalFree(it->second.block);
        states().erase(it);
        return nullptr;
    }
    return it->second.state;
}

platform::lz::Source sourceOf(HFILE file)
{
    return [file](uint8_t* buffer, size_t size) { return platform::FileRead(file, buffer, size); };
}

long mapStatus(long status)
{
    return status == platform::lz::Expander::ReadFailed || status == platform::lz::Expander::Truncated
               ? LZERROR_READ
               : status;
}

// Restarts the expansion of a compressed file at its first byte.
bool rewind(HFILE file, LzState* state)
{
    if (platform::FileSeek(file, static_cast<long>(platform::lz::kHeaderSize), FILE_BEGIN) < 0)
        return false;
    state->expander.Reset(state->expander.Length());
    return true;
}

// Expands or copies everything left in source into destination.
LONG copy(HFILE source, HFILE destination)
{
    std::lock_guard guard(lock());
    if (!platform::IsOpenFile(source))
        return LZERROR_BADINHANDLE;
    if (!platform::IsOpenFile(destination) || states().count(destination))
        return LZERROR_BADOUTHANDLE;
    LzState* state = stateOf(source);
    uint8_t buffer[4096];
    LONG total = 0;
    for (;;) {
        long got = state ? state->expander.Read(sourceOf(source), buffer, sizeof buffer)
                         : platform::FileRead(source, buffer, sizeof buffer);
        if (got < 0)
            return state ? static_cast<LONG>(mapStatus(got)) : LZERROR_READ;
        if (got == 0)
            return total;
        if (platform::FileWrite(destination, buffer, static_cast<size_t>(got)) != got)
            return LZERROR_WRITE;
        if (total > 0x7FFFFFFF - got)
            return LZERROR_BADVALUE;
        total += got;
    }
}

}  // namespace

int WINAPI LZStart(void) { return 1; }

void WINAPI LZDone(void) {}

HFILE WINAPI LZInit(HFILE source)
{
    std::lock_guard guard(lock());
    if (!platform::IsOpenFile(source) || stateOf(source))
        return LZERROR_BADINHANDLE;
    uint8_t bytes[platform::lz::kHeaderSize];
    if (platform::FileSeek(source, 0, FILE_BEGIN) != 0)
        return LZERROR_READ;
    long got = platform::FileRead(source, bytes, sizeof bytes);
    if (got < 0)
        return LZERROR_READ;
    platform::lz::Header header;
    switch (platform::lz::ReadHeader(bytes, static_cast<size_t>(got), &header)) {
    case platform::lz::HeaderKind::Plain:
        return platform::FileSeek(source, 0, FILE_BEGIN) == 0 ? source : LZERROR_READ;
    case platform::lz::HeaderKind::Truncated:
        return LZERROR_READ;
    case platform::lz::HeaderKind::UnknownMode:
        return LZERROR_UNKNOWNALG;
    case platform::lz::HeaderKind::Compressed:
        break;
    }
    if (states().size() >= kMaxCompressedFiles)
        return LZERROR_GLOBALLOC;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, sizeof(LzState));
    if (!block)
        return LZERROR_GLOBALLOC;
    void* memory = GlobalLock(block);
    if (!memory) {
        GlobalFree(block);
        return LZERROR_GLOBLOCK;
    }
    LzState* state = new (memory) LzState;
    state->expander.Reset(header.length);
    states()[source] = OpenState{block, state};
    return source;
}

HFILE WINAPI LZOpenFile(LPCSTR fileName, OFSTRUCT FAR* reOpenBuff, UINT style)
{
    OFSTRUCT local;
    HFILE file = OpenFile(fileName, reOpenBuff ? reOpenBuff : &local, style);
    if (file == HFILE_ERROR)
        return LZERROR_BADINHANDLE;
    // Only a file opened for reading alone is looked at for compression.
    if ((style & (OF_WRITE | OF_READWRITE | OF_CREATE | OF_EXIST | OF_DELETE | OF_PARSE)) != 0)
        return file;
    HFILE lz = LZInit(file);
    if (lz < 0)
        _lclose(file);
    return lz;
}

int WINAPI LZRead(HFILE file, void FAR* buffer, int bytes)
{
    std::lock_guard guard(lock());
    if (!platform::IsOpenFile(file))
        return LZERROR_BADINHANDLE;
    if (bytes < 0 || (bytes > 0 && !buffer))
        return LZERROR_BADVALUE;
    LzState* state = stateOf(file);
    if (!state) {
        long got = platform::FileRead(file, buffer, static_cast<size_t>(bytes));
        return got < 0 ? LZERROR_READ : static_cast<int>(got);
    }
    long got = state->expander.Read(sourceOf(file), static_cast<uint8_t*>(buffer), static_cast<size_t>(bytes));
    return static_cast<int>(got < 0 ? mapStatus(got) : got);
}

LONG WINAPI LZSeek(HFILE file, LONG offset, int origin)
{
    std::lock_guard guard(lock());
    if (!platform::IsOpenFile(file))
        return LZERROR_BADINHANDLE;
    LzState* state = stateOf(file);
    if (!state) {
        if (origin < FILE_BEGIN || origin > FILE_END)
            return LZERROR_BADVALUE;
        long at = platform::FileSeek(file, offset, origin);
        return at < 0 ? LZERROR_BADVALUE : static_cast<LONG>(at);
    }
    int64_t base = origin == FILE_BEGIN ? 0
                   : origin == FILE_CURRENT ? state->expander.Position()
                   : origin == FILE_END ? state->expander.Length()
                                        : -1;
    if (base < 0)
        return LZERROR_BADVALUE;
    int64_t target = base + offset;
    if (target < 0 || target > state->expander.Length())
        return LZERROR_BADVALUE;
    if (target < state->expander.Position() && !rewind(file, state))
        return LZERROR_READ;
    uint8_t scratch[4096];
    while (state->expander.Position() < target) {
        size_t step = static_cast<size_t>(std::min<int64_t>(target - state->expander.Position(), sizeof scratch));
        long got = state->expander.Read(sourceOf(file), scratch, step);
        if (got < 0)
            return static_cast<LONG>(mapStatus(got));
        if (got == 0)
            return LZERROR_READ;
    }
    return static_cast<LONG>(target);
}

LONG WINAPI LZCopy(HFILE source, HFILE destination) { return copy(source, destination); }

LONG WINAPI CopyLZFile(HFILE source, HFILE destination) { return copy(source, destination); }

void WINAPI LZClose(HFILE file)
{
    {
        std::lock_guard guard(lock());
        auto it = states().find(file);
        if (it != states().end()) {
            it->second.state->~LzState();
            GlobalUnlock(it->second.block);
            GlobalFree(it->second.block);
            states().erase(it);
        }
    }
    if (platform::IsOpenFile(file))
        _lclose(file);
}
