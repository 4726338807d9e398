/*
 * FindResource and its companions over the module's resource directory.
 *
 * An HRSRC names one entry of one module's directory; the record holds the
 * directory itself, so it stays sound even after the module is freed. The
 * same resource found twice gives the same HRSRC. LoadResource copies the
 * bytes into a moveable global block that the caller owns until
 * FreeResource.
 */
#include "kernel/resources.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "kernel/handle_table.h"
#include "kernel/modules.h"
#include "windows.h"

namespace platform {

namespace {

struct CachedDirectory {
    std::string hostPath;
    std::shared_ptr<const ResourceDirectory> directory;
};

struct ResourceRecord {
    HINSTANCE instance;
    std::shared_ptr<const ResourceDirectory> directory;
    const ResourceEntry* entry;
};

// Guards the two tables below; never held while calling into KERNEL's
// memory calls, which take the kernel's own lock.
std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::map<HINSTANCE, CachedDirectory>& cache()
{
    static std::map<HINSTANCE, CachedDirectory> table;
    return table;
}

HandleTable<ResourceRecord>& records()
{
    static HandleTable<ResourceRecord> table;
    return table;
}

std::shared_ptr<const ResourceDirectory> directoryOf(HINSTANCE instance, const std::string& hostPath)
{
    auto it = cache().find(instance);
    if (it != cache().end() && it->second.hostPath == hostPath)
        return it->second.directory;
    // The instance names another file than before: its old HRSRCs go.
    std::vector<uint16_t> stale;
    records().ForEach([&](uint16_t handle, ResourceRecord& r) {
        if (r.instance == instance)
            stale.push_back(handle);
    });
    for (uint16_t handle : stale)
        records().Remove(handle);
    auto directory = std::make_shared<ResourceDirectory>();
    if (!ReadResourceDirectory(hostPath, directory.get()))
        directory.reset();
    cache()[instance] = CachedDirectory{hostPath, directory};
    return directory;
}

// The record of an HRSRC given with the instance it was found in.
const ResourceRecord* recordOf(HINSTANCE instance, HRSRC resource)
{
    const ResourceRecord* record = records().Get(resource);
    return record && record->instance == instance ? record : nullptr;
}

}  // namespace

ResourceId ResourceIdFromPointer(LPCSTR pointer)
{
    if (IS_INTRESOURCE(pointer))
        return ResourceId::Number(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)));
    return ResourceId::Name(pointer);
}

std::shared_ptr<const ResourceDirectory> ModuleResources(HINSTANCE instance)
{
    std::string hostPath = ModuleHostPath(instance);
    if (hostPath.empty())
        return nullptr;
    std::lock_guard guard(lock());
    return directoryOf(instance, hostPath);
}

bool LoadModuleResource(HINSTANCE instance, LPCSTR type, LPCSTR name, std::vector<uint8_t>* bytes)
{
    auto directory = ModuleResources(instance);
    const ResourceEntry* entry =
        directory ? directory->Find(ResourceIdFromPointer(type), ResourceIdFromPointer(name)) : nullptr;
    if (!entry)
        return false;
    const uint8_t* data = directory->Data(*entry);
    bytes->assign(data, data + entry->size);
    return true;
}

}  // namespace platform

using namespace platform;

HRSRC WINAPI FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    std::string hostPath = ModuleHostPath(instance);
    if (hostPath.empty() || !type)
        return 0;
    std::lock_guard guard(lock());
    auto directory = directoryOf(instance, hostPath);
    if (!directory)
        return 0;
    const ResourceEntry* entry = directory->Find(ResourceIdFromPointer(type), ResourceIdFromPointer(name));
    if (!entry)
        return 0;
    HRSRC found = 0;
    records().ForEach([&](uint16_t handle, ResourceRecord& r) {
        if (r.instance == instance && r.entry == entry)
            found = handle;
    });
    return found ? found : records().Add(ResourceRecord{instance, directory, entry});
}

DWORD WINAPI SizeofResource(HINSTANCE instance, HRSRC resource)
{
    std::lock_guard guard(lock());
    const ResourceRecord* record = recordOf(instance, resource);
    return record ? record->entry->size : 0;
}

HGLOBAL WINAPI LoadResource(HINSTANCE instance, HRSRC resource)
{
    std::shared_ptr<const ResourceDirectory> directory;
    const ResourceEntry* entry;
    {
        std::lock_guard guard(lock());
        const ResourceRecord* record = recordOf(instance, resource);
        if (!record)
            return 0;
        directory = record->directory;
        entry = record->entry;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, entry->size);
    if (!block)
        return 0;
    void* memory = GlobalLock(block);
    if (!memory) {
        GlobalFree(block);
        return 0;
    }
    if (entry->size)
        std::memcpy(memory, directory->Data(*entry), entry->size);
    GlobalUnlock(block);
    return block;
}

void FAR* WINAPI LockResource(HGLOBAL resource) { return GlobalLock(resource); }

BOOL WINAPI FreeResource(HGLOBAL resource) { return GlobalFree(resource) != 0; }

int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    auto directory = ModuleResources(instance);
    const ResourceEntry* block =
        directory ? directory->Find(ResourceId::Number(6), ResourceId::Number(static_cast<uint16_t>((id >> 4) + 1)))
                  : nullptr;
    if (!block)
        return 0;
    // Walk to slot id % 16; a block whose lengths run past its end has no
    // strings at all.
    const uint8_t* p = directory->Data(*block);
    size_t left = block->size;
    for (UINT slot = 0;; ++slot) {
        if (left < 1 || p[0] > left - 1)
            return 0;
        size_t length = p[0];
        if (slot == (id & 15)) {
            size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
            std::memcpy(buffer, p + 1, n);
            buffer[n] = '\0';
            return static_cast<int>(n);
        }
        p += 1 + length;
        left -= 1 + length;
    }
}
