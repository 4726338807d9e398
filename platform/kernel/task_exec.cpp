/*
 * WinExec and the task calls of the public interface.
 *
 * The command line is split at its first blank: the part before it names
 * the program, the rest (after the blanks) becomes the program's command
 * line. The program path is never handed to a shell; it goes to the module
 * loader as a DOS path, which maps it onto drive C: and refuses paths that
 * leave the root. A name without an extension gets ".EXE". Characters that
 * no DOS file name may hold (quotes, wildcards, redirections) make the name
 * not found, whatever the host's file system would allow.
 */
#include <cstring>
#include <string>

#include "kernel/task.h"
#include "kernel/task_module.h"
#include "wintask.h"

namespace {

using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kInvalidExe = 11;
constexpr size_t kMaxPath = 259;

struct Launch {
    WinMainProc winMain;
    HINSTANCE instance;
    HINSTANCE prevInstance;
    int cmdShow;
    std::string cmdLine;  // the program's own copy, writable through LPSTR
};

int runWinMain(void* arg)
{
    Launch* launch = static_cast<Launch*>(arg);
    int code = launch->winMain(launch->instance, launch->prevInstance, launch->cmdLine.data(),
                               launch->cmdShow);
    delete launch;
    return code;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool validDosName(const std::string& path)
{
    if (path.empty() || path.size() > kMaxPath)
        return false;
    for (unsigned char c : path)
        if (c < 0x20 || std::strchr("\"*?<>|", c))
            return false;
    return true;
}

// Adds ".EXE" when the last component has no extension.
std::string withExtension(std::string path)
{
    size_t nameStart = path.find_last_of("\\/:");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    if (path.find('.', nameStart) == std::string::npos)
        path += ".EXE";
    return path;
}

}  // namespace

extern "C" {

HTASK WINAPI GetCurrentTask(void) { return platform::task::Current(); }

BOOL WINAPI IsTask(HTASK hTask) { return hTask && platform::task::IsLive(hTask); }

UINT WINAPI GetNumTasks(void) { return static_cast<UINT>(platform::task::Table().size()); }

void WINAPI Yield(void) { platform::task::Yield(); }

void WINAPI UmbrixSetIdleHook(UMBRIXIDLEPROC lpfnHook, LPVOID lpContext)
{
    platform::task::SetIdleHook(lpfnHook, lpContext);
}

UINT WINAPI WinExec(LPCSTR lpCmdLine, UINT nCmdShow)
{
    using namespace platform::task;
    if (!lpCmdLine)
        return kFileNotFound;
    const char* p = lpCmdLine;
    while (isBlank(*p))
        p++;
    const char* end = p;
    while (*end && !isBlank(*end))
        end++;
    std::string program(p, end);
    while (isBlank(*end))
        end++;
    std::string args(end);

    if (!validDosName(program))
        return kFileNotFound;
    program = withExtension(program);
    if (program.size() > kMaxPath)
        return kFileNotFound;

    HINSTANCE instance = loadTaskModule(program.c_str());
    if (instance < 32)
        return instance;
    auto winMain = reinterpret_cast<WinMainProc>(taskModuleProc(instance, "WinMain"));
    if (!winMain) {
        releaseTaskInstance(instance);
        return kInvalidExe;
    }
    HTASK previous = FindByInstance(instance, 0);
    auto* launch = new Launch{winMain, instance, previous ? instance : HINSTANCE(0),
                              static_cast<int>(nCmdShow), args};
    if (!Start(runWinMain, launch, instance, args)) {
        delete launch;
        releaseTaskInstance(instance);
        return kOutOfMemory;
    }
    return instance;
}

}  // extern "C"
