/*
 * Prepares the platform's drive C: under a host folder and installs each .8bf module found beside
 * the program into its plug-ins folder. prepareHostDrive sets the drive root and maps the plug-ins
 * DOS path to a host folder. It then hands each module to install, which skips a copy that is up
 * to date and otherwise copies through a .partial name and renames it into place. programDirectory
 * gives the folder that is scanned.
 */
#include "host_drive.h"

#include <strings.h>

#include <filesystem>

#include "kernel/drive.h"

namespace umbrix {
namespace fs = std::filesystem;

namespace {

bool install(const fs::path &built, const std::string &folder, const Trace &trace, std::string &error)
{
    fs::path target = fs::path(folder) / built.filename();
    std::error_code code;
    // The copy is skipped when the installed file is at least as new as the built one, so a
    // rebuilt module replaces it and an older build never does.
    if (fs::exists(target, code) && fs::last_write_time(target, code) >= fs::last_write_time(built, code))
        return true;
    fs::path temporary = target;
    temporary += ".partial";
    if (!fs::copy_file(built, temporary, fs::copy_options::overwrite_existing, code) ||
        (fs::rename(temporary, target, code), code)) {
        fs::remove(temporary, code);
        error = "cannot install " + built.filename().string() + " into " + folder;
        return false;
    }
    trace.line("installed %s into %s", built.filename().c_str(), platform::kPluginsDirectory);
    return true;
}

}  // namespace

bool prepareHostDrive(const std::string &root, const std::string &programDir, const Trace &trace,
                      std::string &error)
{
    platform::SetDriveRoot(root);
    std::string plugins;
    if (!platform::PrepareDrive() || !platform::MapDosPath(platform::kPluginsDirectory, &plugins)) {
        error = "cannot prepare drive C: in " + root;
        return false;
    }
    std::error_code code;
    // An unreadable programDir sets code and yields an empty loop, so the drive still counts as
    // prepared with no modules installed.
    for (const auto &item : fs::directory_iterator(programDir, code))
        if (item.is_regular_file() && strcasecmp(item.path().extension().c_str(), ".8bf") == 0 &&
            !install(item.path(), plugins, trace, error))
            return false;
    return true;
}

std::string programDirectory()
{
    std::error_code code;
    fs::path self = fs::read_symlink("/proc/self/exe", code);
    return code ? std::string() : self.parent_path().string();
}

}  // namespace umbrix
