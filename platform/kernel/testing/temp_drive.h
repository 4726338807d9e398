/*
 * For tests: a fresh drive C: in a temporary folder, prepared as the host
 * prepares one (C:\WINDOWS, C:\WINDOWS\SYSTEM, C:\PLUGINS), made the
 * platform's root while the object lives and removed with everything in it
 * afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/drive.h"

namespace platform::testing {

class TempDrive {
public:
    TempDrive()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/umbrix-drive-XXXXXX";
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        SetDriveRoot(root_);
        ok_ = !root_.empty() && PrepareDrive();
    }
    ~TempDrive()
    {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    bool ok() const { return ok_; }
    const std::string& root() const { return root_; }
    // The host path of a path below the root, written with '/'.
    std::string host(const std::string& relative) const { return root_ + "/" + relative; }

    void write(const std::string& relative, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
        std::ofstream(host(relative), std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const
    {
        std::ifstream in(host(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& relative) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(host(relative), ignored));
    }

private:
    std::string root_;
    bool ok_ = false;
};

}  // namespace platform::testing
