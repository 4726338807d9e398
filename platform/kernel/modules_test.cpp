/*
 * Tests the module table through LoadLibrary, FreeLibrary, GetProcAddress, GetModuleHandle,
 * GetModuleFileName and GetModuleUsage. Each test copies modules from the directory named by
 * UMBRIX_BIN_DIR onto a temporary drive C: and loads them from there. Every test must free each
 * hold it took, because TearDown expects ListModules to be empty. stillMapped asks the dynamic
 * loader itself whether dlclose really unloaded a file, and the trace hook collects its lines in a
 * vector shared by all tests.
 */
#include "kernel/modules.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kernel/host_os.h"
#include "kernel/testing/temp_drive.h"
#include "windows.h"

namespace platform {
namespace {

using testing::TempDrive;

class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        const char* bin = std::getenv("UMBRIX_BIN_DIR");
        ASSERT_NE(bin, nullptr) << "UMBRIX_BIN_DIR names build/bin";
        binDir = bin;
    }
    void TearDown() override { EXPECT_TRUE(ListModules().empty()) << "a test left a module loaded"; }

    // Puts a built module onto drive C: under the given path below the root.
    void install(const char* built, const std::string& relative)
    {
        // Parent directories are made first because tests install into subdirectories such as
        // WINDOWS/SYSTEM.
        std::filesystem::create_directories(std::filesystem::path(drive.host(relative)).parent_path());
        std::filesystem::copy_file(binDir + "/" + built, drive.host(relative),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // True while the dynamic loader still has the file mapped.
    bool stillMapped(const std::string& relative)
    {
        // RTLD_NOLOAD answers a handle only when the file is already loaded and never loads it;
        // that handle adds a reference, so it is closed at once to keep the check from holding the
        // file.
        void* library = ::dlopen(drive.host(relative).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (library)
            ::dlclose(library);
        return library != nullptr;
    }
    template <class F>
    F proc(HINSTANCE module, const char* name)
    {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }

    TempDrive drive;
    std::string binDir;
};

// A plain function pointer has no context argument, so the hook writes to a global vector.
std::vector<std::string> traced;
void traceInto(const char* line) { traced.push_back(line); }

TEST_F(ModulesTest, FreeingTheLastHoldUnloadsAndForgetsModuleState)
{
    install("KCOUNT.DLL", "PLUGINS/KCOUNT.DLL");
    // The vector outlives each test, so it is emptied before tracing starts.
    traced.clear();
    SetModuleTrace(traceInto);
    HINSTANCE module = LoadLibrary("C:\\PLUGINS\\KCOUNT.DLL");
    ASSERT_GE(module, 32) << LastModuleError();
    auto ownInstance = proc<HINSTANCE (*)()>(module, "OwnInstance");
    auto bump = proc<int (*)()>(module, "Bump");
    auto watchWep = proc<void (*)(int*)>(module, "WatchWep");
    ASSERT_TRUE(ownInstance && bump && watchWep);
    EXPECT_EQ(ownInstance(), module);  // LibMain ran with the instance
    EXPECT_EQ(bump(), 1);
    EXPECT_EQ(bump(), 2);
    int wepCalls = 0;
    watchWep(&wepCalls);

    // The handle table does not reuse the freed number soon, so the reload gets a new handle and
    // the first trace line is checked against this one.
    HINSTANCE first = module;
    FreeLibrary(module);
    EXPECT_EQ(wepCalls, 1);
    EXPECT_FALSE(stillMapped("PLUGINS/KCOUNT.DLL"));
    EXPECT_EQ(GetModuleUsage(module), 0);
    EXPECT_EQ(GetModuleHandle("KCOUNT"), 0);

    module = LoadLibrary("C:\\PLUGINS\\KCOUNT.DLL");
    ASSERT_GE(module, 32);
    // dlclose really unloaded the file, so the counter behind Bump starts again from zero.
    EXPECT_EQ(proc<int (*)()>(module, "Bump")(), 1);  // a fresh copy of the state
    FreeLibrary(module);
    SetModuleTrace(nullptr);
    // Four lines: load, unload, then the reload and its unload.
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[0], "module KCOUNT loaded from C:\\PLUGINS\\KCOUNT.DLL as instance " + std::to_string(first));
    EXPECT_EQ(traced[1], "module KCOUNT unloaded");
}

TEST_F(ModulesTest, ASecondHolderKeepsTheModuleAndItsState)
{
    install("KCOUNT.DLL", "PLUGINS/KCOUNT.DLL");
    HINSTANCE first = LoadLibrary("C:\\PLUGINS\\KCOUNT.DLL");
    // The lower-case path maps to the same file, and loadMapped matches it by device and inode, so
    // only the use count rises.
    HINSTANCE second = LoadLibrary("c:\\plugins\\kcount.dll");  // the same file
    ASSERT_GE(first, 32);
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetModuleUsage(first), 2);
    int wepCalls = 0;
    proc<void (*)(int*)>(first, "WatchWep")(&wepCalls);
    EXPECT_EQ(proc<int (*)()>(first, "Bump")(), 1);

    FreeLibrary(first);
    // WEP runs only when the last hold goes.
    EXPECT_EQ(wepCalls, 0);
    EXPECT_TRUE(stillMapped("PLUGINS/KCOUNT.DLL"));
    EXPECT_EQ(GetModuleUsage(second), 1);
    EXPECT_EQ(proc<int (*)()>(second, "Bump")(), 2);

    FreeLibrary(second);
    EXPECT_EQ(wepCalls, 1);
    EXPECT_FALSE(stillMapped("PLUGINS/KCOUNT.DLL"));
    // The entry is gone, so liveModule finds nothing and FreeLibrary returns at once.
    FreeLibrary(second);  // one too many: nothing happens
}

TEST_F(ModulesTest, NamesPathsAndExports)
{
    install("KNAMED.DLL", "PLUGINS/KNAMED.DLL");
    // KCOUNT exports no ModuleName, so its name comes from this file name: "Count.8bf" gives
    // "COUNT".
    install("KCOUNT.DLL", "PLUGINS/Count.8bf");
    HINSTANCE named = LoadLibrary("c:\\plugins\\knamed.dll");
    HINSTANCE counter = LoadLibrary("C:\\PLUGINS\\COUNT.8BF");
    ASSERT_GE(named, 32);
    ASSERT_GE(counter, 32);
    EXPECT_NE(named, counter);

    EXPECT_EQ(ModuleName(named), "KX_NAMED");  // its own name
    EXPECT_EQ(ModuleName(counter), "COUNT");   // its file's
    EXPECT_EQ(GetModuleHandle("KX_NAMED"), named);
    EXPECT_EQ(GetModuleHandle("kx_named"), named);
    EXPECT_EQ(GetModuleHandle("count"), counter);
    // A file name matches the file part of a module's DOS path; "KNAMED" is neither that nor the
    // module's name.
    EXPECT_EQ(GetModuleHandle("KNAMED.DLL"), named);
    EXPECT_EQ(GetModuleHandle("KNAMED"), 0);
    EXPECT_EQ(GetModuleHandle(nullptr), 0);

    char path[64];
    // "C:\PLUGINS\Count.8bf" is 11 + 9 = 20 characters, in the case the drive keeps.
    EXPECT_EQ(GetModuleFileName(counter, path, sizeof path), 20);
    EXPECT_STREQ(path, "C:\\PLUGINS\\Count.8bf");  // as the drive has it
    // A buffer of 5 holds 4 characters and the ending zero.
    EXPECT_EQ(GetModuleFileName(counter, path, 5), 4);
    EXPECT_STREQ(path, "C:\\P");
    EXPECT_EQ(GetModuleFileName(999, path, sizeof path), 0);
    EXPECT_EQ(ModuleDosPath(named), "C:\\PLUGINS\\KNAMED.DLL");
    EXPECT_EQ(ModuleHostPath(named), drive.host("PLUGINS/KNAMED.DLL"));

    ASSERT_NE(GetProcAddress(named, "Answer"), nullptr);
    EXPECT_EQ(proc<int (*)()>(named, "Answer")(), 42);
    EXPECT_EQ(GetProcAddress(named, "Missing"), nullptr);
    // dlsym can reach GlobalAlloc through the module's dependencies, but ownSymbol rejects any
    // symbol whose link map is not the module's.
    EXPECT_EQ(GetProcAddress(named, "GlobalAlloc"), nullptr);  // the platform's, not the module's
    EXPECT_EQ(GetProcAddress(named, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(GetProcAddress(999, "Answer"), nullptr);

    FreeLibrary(named);
    FreeLibrary(counter);
}

TEST_F(ModulesTest, BareNamesAreSearchedForAsTheyWere)
{
    install("KNAMED.DLL", "WINDOWS/SYSTEM/KNAMED.DLL");
    install("KCOUNT.DLL", "WINDOWS/KCOUNT.DLL");
    // No copy is in the Windows directory, so the search goes on to the system directory.
    HINSTANCE named = LoadLibrary("knamed.dll");  // in the system directory
    ASSERT_GE(named, 32);
    EXPECT_EQ(ModuleDosPath(named), "C:\\WINDOWS\\SYSTEM\\KNAMED.DLL");
    // "KX_NAMED" gets ".DLL" appended, and its stem then matches the loaded module's name, which
    // takes a second hold; hence two FreeLibrary calls below.
    EXPECT_EQ(LoadLibrary("KX_NAMED"), named);  // a loaded module by its name
    EXPECT_EQ(GetModuleUsage(named), 2);
    HINSTANCE counter = LoadLibrary("KCOUNT");  // ".DLL" added, Windows directory
    ASSERT_GE(counter, 32);
    EXPECT_EQ(ModuleDosPath(counter), "C:\\WINDOWS\\KCOUNT.DLL");
    FreeLibrary(named);
    FreeLibrary(named);
    FreeLibrary(counter);
}

TEST_F(ModulesTest, FailuresAnswerThePublishedNumbers)
{
    install("KREFUSE.DLL", "PLUGINS/KREFUSE.DLL");
    drive.write("PLUGINS/TEXT.DLL", "not a module");
    std::string elf = drive.read("PLUGINS/KREFUSE.DLL");
    // The first 100 bytes keep the ELF magic, so the format check passes and dlopen fails instead,
    // answering 20.
    drive.write("PLUGINS/CUT.DLL", elf.substr(0, 100));
    // A directory is not a regular file (2); a path through TEXT.DLL fails with ENOTDIR (3); D:
    // and a path above the root do not map (2); text without the ELF magic gives 11.
    struct Case {
        const char* path;
        HINSTANCE error;
    } cases[] = {
        {"C:\\PLUGINS\\MISSING.DLL", 2},
        {"MISSING.DLL", 2},
        {"", 2},
        {"C:\\PLUGINS", 2},
        {"C:\\NODIR\\X.DLL", 2},
        {"C:\\PLUGINS\\TEXT.DLL\\X.DLL", 3},
        {"D:\\PLUGINS\\KREFUSE.DLL", 2},
        {"C:\\..\\KREFUSE.DLL", 2},
        {"C:\\PLUGINS\\TEXT.DLL", 11},
        {"C:\\PLUGINS\\CUT.DLL", 20},
        {"C:\\PLUGINS\\KREFUSE.DLL", 20},  // its LibMain answers 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadLibrary(c.path), c.error) << c.path;
    EXPECT_EQ(LoadLibrary(nullptr), 2);
    // After LibMain refuses, the library is closed again, so the loader no longer holds the file.
    EXPECT_FALSE(stillMapped("PLUGINS/KREFUSE.DLL"));
}

}  // namespace
}  // namespace platform
