/*
 * Tests the filter server against a loaded copy of the module. A started server keeps the module
 * mapped across FreeLibrary and LoadLibrary, so its state survives, while without a server the
 * module reloads fresh. The server file is written only when it is missing, one CloseServer ends
 * every window titled for this module's path, and an oversized command line is refused. Tests
 * count tasks before and after, so a server left running shows up.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <string>

#include "host/companion_server.h"
#include "host/testing/host_fixture.h"

using hosttest::HostFixture;

namespace {

class CompanionServer : public HostFixture {
protected:
    /* True while the dynamic loader still has the module file mapped. */
    bool stillMapped()
    {
        // RTLD_NOLOAD returns a handle only when the file is already mapped, and that handle adds
        // a reference, so it is released at once.
        void *library = ::dlopen(drive.host("PLUGINS/HOSTTEST.DLL").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (library)
            ::dlclose(library);
        return library != nullptr;
    }
    int bump(HINSTANCE module)
    {
        auto proc = reinterpret_cast<int (*)(void)>(GetProcAddress(module, "Bump"));
        // Answers -1 when the module exports no Bump, so a missing export fails the expectations
        // instead of crashing.
        return proc ? proc() : -1;
    }
    /* Gives the other tasks turns until only `tasks` are left. */
    void letTasksEnd(UINT tasks)
    {
        // The server ends on WM_CLOSE only once it gets turns; the limit of 20 yields keeps a
        // server that never ends from hanging the test.
        for (int i = 0; i < 20 && GetNumTasks() > tasks; i++)
            Yield();
    }
    const char *title = "DORere - C:\\PLUGINS\\HOSTTEST.DLL";
};

TEST_F(CompanionServer, ServerKeepsTheModuleLoadedUntilClosed)
{
    UINT tasks = GetNumTasks();
    EXPECT_EQ(bump(instance), 1);
    ASSERT_EQ(StartServer(), 1);
    EXPECT_EQ(GetNumTasks(), tasks + 1);
    HWND server = FindWindow("DORereClass", title);
    ASSERT_NE(server, 0);
    EXPECT_FALSE(IsWindowVisible(server));

    /* The host releases the module after the first run... */
    FreeLibrary(instance);
    instance = 0;
    EXPECT_TRUE(stillMapped());
    /* ...and the second run finds it as the first left it. */
    instance = LoadLibrary(modulePath);
    ASSERT_GE(instance, 32);
    // StartServer and CloseServer build the command line and title from ModuleInstance's file
    // name, so it must name the reloaded module.
    ModuleInstance = instance;
    // 2 rather than 1: the value kept from before the FreeLibrary survived, because the server
    // held the module.
    EXPECT_EQ(bump(instance), 2);

    EXPECT_EQ(CloseServer(), 1);
    EXPECT_FALSE(IsWindow(server));
    letTasksEnd(tasks);
    EXPECT_EQ(GetNumTasks(), tasks);
    FreeLibrary(instance);
    instance = 0;
    EXPECT_FALSE(stillMapped());
}

TEST_F(CompanionServer, WithoutTheServerTheModuleComesBackIdle)
{
    EXPECT_EQ(bump(instance), 1);
    FreeLibrary(instance);
    instance = 0;
    EXPECT_FALSE(stillMapped());
    instance = LoadLibrary(modulePath);
    ASSERT_GE(instance, 32);
    EXPECT_EQ(bump(instance), 1);
}

TEST_F(CompanionServer, ServerFileIsWrittenOnceWithItsDate)
{
    UINT tasks = GetNumTasks();
    ASSERT_EQ(StartServer(), 1);
    HFILE f = _lopen("C:\\PLUGINS\\DORERE.EXE", READ);
    ASSERT_NE(f, HFILE_ERROR);
    UINT date = 0, time = 0;
    _dos_getftime(f, &date, &time);
    _lclose(f);
    EXPECT_EQ(date, 7378u);
    EXPECT_EQ(time, 24576u);
    CloseServer();
    letTasksEnd(tasks);

    /* An existing file is started as found: here one that is no program. */
    drive.write("PLUGINS/DORERE.EXE", "not a program");
    // The existing file is not written over, and WinExec fails on it, so StartServer answers 0 and
    // no task starts.
    EXPECT_EQ(StartServer(), 0);
    EXPECT_EQ(drive.read("PLUGINS/DORERE.EXE"), "not a program");
    EXPECT_EQ(GetNumTasks(), tasks);
}

TEST_F(CompanionServer, OneCloseEndsEveryServerOfThisPathAndNoOther)
{
    UINT tasks = GetNumTasks();
    ASSERT_EQ(StartServer(), 1);
    ASSERT_EQ(StartServer(), 1);
    EXPECT_EQ(GetNumTasks(), tasks + 2);
    HWND sameButCase = makeWindow("Bystander", 0, "dorere - c:\\plugins\\hosttest.dll");
    HWND otherPath = makeWindow("Bystander", 0, "DORere - C:\\OTHER\\HOSTTEST.DLL");
    HWND longer = makeWindow("Bystander", 0, "DORere - C:\\PLUGINS\\HOSTTEST.DLL2");

    EXPECT_EQ(CloseServer(), 1);
    letTasksEnd(tasks);
    EXPECT_EQ(GetNumTasks(), tasks);
    EXPECT_EQ(FindWindow("DORereClass", nullptr), 0);
    // The title matches ignoring case, so this bystander is closed too; otherPath differs in
    // directory and longer has extra characters, so the whole-string compare keeps both.
    EXPECT_FALSE(IsWindow(sameButCase));
    EXPECT_TRUE(IsWindow(otherPath));
    EXPECT_TRUE(IsWindow(longer));
    EXPECT_EQ(CloseServer(), 1);  /* none left: nothing happens */
}

TEST_F(CompanionServer, CommandLineThatWouldNotFitIsRefused)
{
    /* A module path of 76 characters: the command line holds the directory
       twice and would take 151 of its 139. */
    std::string dir(60, 'D');
    std::filesystem::create_directories(drive.host(dir));
    std::filesystem::copy_file(hosttest::binDir() + "/HOSTTEST.DLL",
                               drive.host(dir + "/HOSTTEST.DLL"));
    std::string path = "C:\\" + dir + "\\HOSTTEST.DLL";
    HINSTANCE deep = LoadLibrary(path.c_str());
    ASSERT_GE(deep, 32);
    // StartServer reads the module path through ModuleInstance, so it must name the deep copy for
    // the length check to see 76 characters.
    ModuleInstance = deep;
    UINT tasks = GetNumTasks();
    EXPECT_EQ(StartServer(), 0);
    EXPECT_EQ(GetNumTasks(), tasks);
    // The size check returns before InstallSupportFile runs, so no server file is written in that
    // directory.
    EXPECT_FALSE(drive.exists(dir + "/DORERE.EXE"));
    FreeLibrary(deep);
}

}  // namespace
