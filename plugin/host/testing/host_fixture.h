/*
 * For the host-integration tests: a fresh drive C: holding the test module
 * C:\PLUGINS\HOSTTEST.DLL, loaded and made the module the procedures work
 * for; a clean KX.INI; the host cache forgotten; and every window the test
 * made destroyed afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host_detection.h"
#include "host/module_instance.h"
#include "host/settings_file.h"
#include "kernel/testing/temp_drive.h"
#include "windows.h"

namespace hosttest {

inline std::string binDir()
{
    const char *bin = std::getenv("UMBRIX_BIN_DIR");
    return bin ? bin : "";
}

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        ASSERT_FALSE(binDir().empty());
        std::filesystem::copy_file(binDir() + "/HOSTTEST.DLL", drive.host("PLUGINS/HOSTTEST.DLL"));
        instance = LoadLibrary(modulePath);
        ASSERT_GE(instance, 32);
        ModuleInstance = instance;
        ForgetHost();
    }
    void TearDown() override
    {
        for (HWND w : windows)
            if (IsWindow(w))
                DestroyWindow(w);
        for (const std::string &name : classes)
            UnregisterClass(name.c_str(), 0);
        WritePrivateProfileString("Quorrel patch", nullptr, nullptr, GetSettingsFile());
        for (int n = 0; n < 8; n++) {
            std::string section = "Quorrel patch " + std::to_string(n);
            WritePrivateProfileString(section.c_str(), nullptr, nullptr, GetSettingsFile());
        }
        if (instance >= 32)
            FreeLibrary(instance);
        ModuleInstance = 0;
        ForgetHost();
    }

    /* A visible top-level window (or a child of `parent`) of class `name`. */
    HWND makeWindow(const char *name, HWND parent = 0, const char *title = "")
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = name;
        wc.style = CS_GLOBALCLASS;
        if (RegisterClass(&wc))
            classes.push_back(name);
        HWND w = CreateWindow(name, title, (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW) | WS_VISIBLE,
                              0, 0, 100, 100, parent, 0, 0, nullptr);
        windows.push_back(w);
        return w;
    }

    /* The WM_COMMAND ids waiting in `window`'s queue, in order, removed. */
    std::vector<int> postedCommands(HWND window)
    {
        std::vector<int> ids;
        MSG m;
        /* Only WM_COMMAND: a visible window's WM_PAINT stays until painted. */
        while (PeekMessage(&m, window, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            ids.push_back(m.wParam);
        return ids;
    }

    platform::testing::TempDrive drive;
    const char *modulePath = "C:\\PLUGINS\\HOSTTEST.DLL";
    HINSTANCE instance = 0;
    std::vector<HWND> windows;
    std::vector<std::string> classes;
};

}  // namespace hosttest
