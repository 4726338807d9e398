/*
 * Modules: ELF shared objects loaded with dlopen(RTLD_NOW | RTLD_LOCAL),
 * one table entry per file (two DOS paths naming one file are one module),
 * with a use count.
 *
 *   not loaded --LoadLibrary--> loaded, usage 1 --LibMain answers 0--> not loaded
 *   loaded, usage n --LoadLibrary--> usage n + 1
 *   loaded, usage n > 1 --FreeLibrary--> usage n - 1
 *   loaded, usage 1 --FreeLibrary--> WEP(WEP_FREE_DLL), dlclose --> not loaded
 *
 * dlclose really unloads (modules are built for it, see umbrix_module), so
 * a module's module-wide state is gone once nothing holds it and starts at
 * zero with the next load.
 *
 * LoadLibrary's search for a bare name ("CTL3DV2.DLL"; ".DLL" is added
 * when there is no extension): a loaded module of that name, then the file
 * in the Windows directory, then in the system directory. A name with a
 * directory is taken as it stands. Failures answer the published numbers:
 * 2 file not found (also for a path that would leave drive C:), 3 path not
 * found (a file where a directory should be), 11 not a module file at all, 20 a module file that cannot be
 * loaded or whose LibMain refused, 0 out of memory.
 *
 * LibMain and WEP run without the kernel lock held, so they may call
 * anything, LoadLibrary included.
 */
#include "kernel/modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "kernel/drive.h"
#include "kernel/handle_table.h"
#include "kernel/host_os.h"
#include "kernel/kernel_lock.h"
#include "winkernel.h"

namespace platform {
namespace {

constexpr HINSTANCE kOutOfMemory = 0;
constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kPathNotFound = 3;
constexpr HINSTANCE kInvalidFormat = 11;
constexpr HINSTANCE kInvalidLibrary = 20;

using LibMainProc = int (*)(HINSTANCE, WORD, WORD, LPSTR);
using WepProc = int (*)(int);

struct Module {
    void* library;
    struct link_map* map;
    dev_t device;
    ino_t inode;
    std::string hostPath;
    std::string dosPath;
    std::string name;
    int usage;
    bool unloading;  // WEP is running; no new holder may find it
};

HandleTable<Module>& modules()
{
    // Above 32: WinExec answers the instance, and callers take 32 as failure.
    static HandleTable<Module> table(33);
    return table;
}

std::string& lastError()
{
    static std::string text;
    return text;
}

ModuleTraceHook traceHook;  // set by SetModuleTrace; null when nobody listens

void trace(const std::string& line)
{
    if (traceHook)
        traceHook(line.c_str());
}

void refuse(const std::string& why)
{
    lastError() = why;
    trace("module load refused: " + why);
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && lstrcmpi(a.c_str(), b.c_str()) == 0;
}

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string fileNameOf(const std::string& path)
{
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string stemOf(const std::string& fileName)
{
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

void* ownSymbol(const Module& module, const char* name)
{
    void* symbol = ::dlsym(module.library, name);
    if (!symbol)
        return nullptr;
    Dl_info info;
    struct link_map* owner = nullptr;
    if (!::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) ||
        owner != module.map)
        return nullptr;  // found in a library the module uses, not in the module
    return symbol;
}

Module* liveModule(HINSTANCE instance)
{
    Module* module = modules().Get(instance);
    return module && !module->unloading ? module : nullptr;
}

HINSTANCE findByName(const std::string& name)
{
    HINSTANCE found = 0;
    modules().ForEach([&](uint16_t handle, Module& module) {
        if (!found && !module.unloading && sameIgnoringCase(module.name, name))
            found = handle;
    });
    return found;
}

bool isElfFile(const std::string& hostPath)
{
    int fd = Host().open(hostPath.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    char magic[4] = {};
    ssize_t n = Host().read(fd, magic, sizeof magic);
    Host().close(fd);
    return n == 4 && std::memcmp(magic, "\x7F" "ELF", 4) == 0;
}

// Loads the file at a mapped host path; the kernel lock is held on entry
// and on return.
HINSTANCE loadMapped(const std::string& hostPath, std::unique_lock<std::recursive_mutex>& lock)
{
    struct stat info;
    if (Host().pathStat(hostPath.c_str(), &info) != 0)
        return errno == ENOTDIR ? kPathNotFound : kFileNotFound;
    if (!S_ISREG(info.st_mode))
        return kFileNotFound;
    HINSTANCE held = 0;
    modules().ForEach([&](uint16_t handle, Module& module) {
        if (!held && !module.unloading && module.device == info.st_dev && module.inode == info.st_ino)
            held = handle;
    });
    if (held) {
        ++modules().Get(held)->usage;
        return held;
    }
    if (!isElfFile(hostPath)) {
        refuse(hostPath + ": not an ELF module");
        return kInvalidFormat;
    }
    void* library = ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        refuse(why ? why : hostPath);
        return kInvalidLibrary;
    }
    Module module{library, nullptr, info.st_dev, info.st_ino, hostPath, "", "", 1, false};
    if (::dlinfo(library, RTLD_DI_LINKMAP, &module.map) != 0 || !HostToDosPath(hostPath, &module.dosPath)) {
        ::dlclose(library);
        return kInvalidLibrary;
    }
    const char* ownName = static_cast<const char*>(ownSymbol(module, "ModuleName"));
    module.name = ownName && *ownName ? std::string(ownName) : upper(stemOf(fileNameOf(module.dosPath)));
    HINSTANCE instance = modules().Add(std::move(module));
    if (!instance) {
        ::dlclose(library);
        return kOutOfMemory;
    }
    auto libMain = reinterpret_cast<LibMainProc>(ownSymbol(*modules().Get(instance), "LibMain"));
    if (libMain) {
        char commandLine[1] = {'\0'};
        lock.unlock();
        int accepted = libMain(instance, instance, 0, commandLine);
        lock.lock();
        if (!accepted) {
            refuse(hostPath + ": LibMain refused the load");
            modules().Remove(instance);
            ::dlclose(library);
            return kInvalidLibrary;
        }
    }
    Module& loaded = *modules().Get(instance);
    trace("module " + loaded.name + " loaded from " + loaded.dosPath + " as instance " +
          std::to_string(instance));
    return instance;
}

}  // namespace

HINSTANCE LoadModuleFile(const char* dosPath)
{
    std::unique_lock lock(KernelLock());
    std::string host;
    if (!dosPath || !*dosPath)
        return kFileNotFound;
    if (!MapDosPath(dosPath, &host))
        return kFileNotFound;  // no such file on drive C:, nor could there be
    return loadMapped(host, lock);
}

std::string ModuleHostPath(HINSTANCE instance)
{
    std::lock_guard guard(KernelLock());
    Module* module = liveModule(instance);
    return module ? module->hostPath : "";
}

std::string ModuleDosPath(HINSTANCE instance)
{
    std::lock_guard guard(KernelLock());
    Module* module = liveModule(instance);
    return module ? module->dosPath : "";
}

std::string ModuleName(HINSTANCE instance)
{
    std::lock_guard guard(KernelLock());
    Module* module = liveModule(instance);
    return module ? module->name : "";
}

void* ModuleSymbol(HINSTANCE instance, const char* name)
{
    std::lock_guard guard(KernelLock());
    Module* module = modules().Get(instance);
    return module && name ? ownSymbol(*module, name) : nullptr;
}

void SetModuleTrace(ModuleTraceHook hook)
{
    std::lock_guard guard(KernelLock());
    traceHook = hook;
}

std::string LastModuleError()
{
    std::lock_guard guard(KernelLock());
    return lastError();
}

std::vector<ModuleEntry> ListModules()
{
    std::lock_guard guard(KernelLock());
    std::vector<ModuleEntry> list;
    modules().ForEach([&](uint16_t handle, Module& module) {
        if (!module.unloading)
            list.push_back(ModuleEntry{handle, module.name, module.dosPath, module.usage});
    });
    return list;
}

}  // namespace platform

using namespace platform;

HINSTANCE WINAPI LoadLibrary(LPCSTR libFileName)
{
    if (!libFileName || !*libFileName)
        return kFileNotFound;
    if (!IsBareFileName(libFileName))
        return LoadModuleFile(libFileName);

    std::unique_lock lock(KernelLock());
    std::string fileName = libFileName;
    if (fileName.find('.') == std::string::npos)
        fileName += ".DLL";
    if (HINSTANCE loaded = findByName(stemOf(fileName))) {
        ++modules().Get(loaded)->usage;
        return loaded;
    }
    for (const char* dir : {kWindowsDirectory, kSystemDirectory}) {
        std::string host;
        struct stat info;
        if (MapDosPath((std::string(dir) + "\\" + fileName).c_str(), &host) &&
            Host().pathStat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return loadMapped(host, lock);
    }
    return kFileNotFound;
}

void WINAPI FreeLibrary(HINSTANCE instance)
{
    std::unique_lock lock(KernelLock());
    Module* module = liveModule(instance);
    if (!module || --module->usage > 0)
        return;
    module->unloading = true;
    void* library = module->library;
    if (auto wep = reinterpret_cast<WepProc>(ownSymbol(*module, "WEP"))) {
        lock.unlock();
        wep(WEP_FREE_DLL);
        lock.lock();
    }
    trace("module " + modules().Get(instance)->name + " unloaded");
    modules().Remove(instance);
    ::dlclose(library);
}

FARPROC WINAPI GetProcAddress(HINSTANCE module, LPCSTR procName)
{
    if (!procName || IS_INTRESOURCE(procName))
        return nullptr;  // exports by ordinal are not kept
    return reinterpret_cast<FARPROC>(ModuleSymbol(module, procName));
}

HMODULE WINAPI GetModuleHandle(LPCSTR moduleName)
{
    if (!moduleName || !*moduleName)
        return 0;
    std::lock_guard guard(KernelLock());
    if (HINSTANCE byName = findByName(moduleName))
        return byName;
    // A file name or path names the module loaded from that file.
    std::string fileName = fileNameOf(moduleName);
    HINSTANCE found = 0;
    modules().ForEach([&](uint16_t handle, Module& module) {
        if (!found && !module.unloading && sameIgnoringCase(fileNameOf(module.dosPath), fileName))
            found = handle;
    });
    return found;
}

int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size)
{
    std::string path = ModuleDosPath(instance);
    if (!fileName || size <= 0 || path.empty())
        return 0;
    int n = static_cast<int>(path.size()) < size - 1 ? static_cast<int>(path.size()) : size - 1;
    std::memcpy(fileName, path.data(), n);
    fileName[n] = '\0';
    return n;
}

int WINAPI GetModuleUsage(HINSTANCE instance)
{
    std::lock_guard guard(KernelLock());
    Module* module = liveModule(instance);
    return module ? module->usage : 0;
}
