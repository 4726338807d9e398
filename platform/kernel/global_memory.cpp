/*
 * Global memory: blocks named by 16-bit handles. Blocks never move, so a
 * moveable block's pointer stays valid between locks; the lock count is kept
 * because GlobalUnlock answers from it. Every block comes from the host-OS
 * seam, so a test can make the n-th GlobalAlloc fail.
 *
 * GlobalHandle takes any pointer into a block, as the selector of any far
 * pointer into a segment named that segment's block.
 */
#include <cstring>
#include <map>

#include "kernel/handle_table.h"
#include "kernel/host_os.h"
#include "kernel/kernel_lock.h"
#include "winkernel.h"

namespace platform {
namespace {

struct Block {
    unsigned char* data;
    DWORD size;
    UINT flags;
    int locks;
};

HandleTable<Block>& blocks()
{
    static HandleTable<Block> table;
    return table;
}

// Block start address to handle, for GlobalHandle.
std::map<uintptr_t, HGLOBAL>& byAddress()
{
    static std::map<uintptr_t, HGLOBAL> index;
    return index;
}

}  // namespace

std::recursive_mutex& KernelLock()
{
    static std::recursive_mutex lock;
    return lock;
}

size_t GlobalBlockCount()
{
    std::lock_guard guard(KernelLock());
    return blocks().Count();
}

}  // namespace platform

using namespace platform;

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes)
{
    std::lock_guard guard(KernelLock());
    void* data = Host().allocate(bytes ? bytes : 1);
    if (!data)
        return 0;
    if (flags & GMEM_ZEROINIT)
        std::memset(data, 0, bytes);
    HGLOBAL handle = blocks().Add(Block{static_cast<unsigned char*>(data), bytes, flags, 0});
    if (!handle) {
        Host().release(data);
        return 0;
    }
    byAddress()[reinterpret_cast<uintptr_t>(data)] = handle;
    return handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL mem)
{
    std::lock_guard guard(KernelLock());
    Block* block = blocks().Get(mem);
    if (!block)
        return nullptr;
    if ((block->flags & GMEM_MOVEABLE) && block->locks < 0xFF)
        ++block->locks;
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL mem)
{
    std::lock_guard guard(KernelLock());
    Block* block = blocks().Get(mem);
    if (!block)
        return FALSE;
    if (block->locks > 0)
        --block->locks;
    return block->locks > 0;
}

DWORD WINAPI GlobalHandle(const void FAR* pointer)
{
    std::lock_guard guard(KernelLock());
    auto address = reinterpret_cast<uintptr_t>(pointer);
    auto& index = byAddress();
    auto it = index.upper_bound(address);
    if (!pointer || it == index.begin())
        return 0;
    --it;
    Block* block = blocks().Get(it->second);
    DWORD extent = block->size ? block->size : 1;
    if (address - it->first >= extent)
        return 0;
    return it->second;
}

DWORD WINAPI GlobalSize(HGLOBAL mem)
{
    std::lock_guard guard(KernelLock());
    Block* block = blocks().Get(mem);
    return block ? block->size : 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL mem)
{
    std::lock_guard guard(KernelLock());
    Block* block = blocks().Get(mem);
    if (!block)
        return mem;
    byAddress().erase(reinterpret_cast<uintptr_t>(block->data));
    Host().release(block->data);
    blocks().Remove(mem);
    return 0;
}

FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }

void WINAPI FreeProcInstance(FARPROC) {}

void WINAPI UnlockSegment(UINT) {}
