/*
 * Builds the host's plug-in list by scanning the mapped plug-ins folder for .8bf files. Each
 * file's resource directory is read without loading the module, and the two registration resources
 * are copied out as bytes for parseRegistration. Files are sorted before reading, so the list
 * comes out in file-name order. A file that fails any step is traced and skipped, and the scan
 * goes on. word() leaves bounds to its callers; text() searches only up to the end of its bytes.
 */
#include "plugin_catalog.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "kernel/drive.h"
#include "kernel/resource_directory.h"

namespace umbrix {
namespace {

uint16_t word(const std::vector<uint8_t> &bytes, size_t at)
{
    // Little-endian: the bytes 0xFA then 0x03 give 0x03FA. The caller makes sure at + 1 is within
    // bytes.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// A zero-terminated text starting at `at`; false when it runs off the end.
bool text(const std::vector<uint8_t> &bytes, size_t &at, std::string &out)
{
    // Callers pass at <= size. When at equals size, no zero byte is found and the result is false.
    auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), 0);
    if (end == bytes.end())
        return false;
    out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), end);
    // Moves at past the terminating zero, to the first byte after the text.
    at = static_cast<size_t>(end - bytes.begin()) + 1;
    return true;
}

bool resourceBytes(const platform::ResourceDirectory &directory, const char *type, std::vector<uint8_t> &out)
{
    // Both registration resources are looked up by their type name with the numeric id 1.
    const platform::ResourceEntry *entry =
        directory.Find(platform::ResourceId::Name(type), platform::ResourceId::Number(1));
    if (!entry)
        return false;
    const uint8_t *data = directory.Data(*entry);
    // Copied, so the bytes stay valid after the directory object goes away.
    out.assign(data, data + entry->size);
    return true;
}

bool isModuleFile(const std::filesystem::path &path)
{
    // strcasecmp matches the extension in any letter case, so .8BF and .8bf both count.
    return strcasecmp(path.extension().c_str(), ".8bf") == 0;
}

}  // namespace

bool parseRegistration(const std::vector<uint8_t> &pimi, const std::vector<uint8_t> &menu, PluginEntry &out)
{
    // The category starts after the 16-bit version. Size is checked before text() so its search
    // starts inside the record. After the category, twelve bytes of six words must follow; the
    // mode mask is the last word, at at + 10.
    size_t at = 2;
    if (pimi.size() < 2 || !text(pimi, at, out.category) || pimi.size() < at + 12)
        return false;
    out.modeMask = word(pimi, at + 10);
    at = 2;
    // The title also follows a 16-bit version. An empty title or an empty category makes the
    // record malformed.
    return menu.size() >= 2 && text(menu, at, out.title) && !out.title.empty() && !out.category.empty();
}

std::vector<PluginEntry> readPluginCatalog(const Trace &trace)
{
    std::vector<PluginEntry> catalog;
    std::string folder;
    // When the DOS folder cannot be mapped, the catalogue is empty.
    if (!platform::MapDosPath(platform::kPluginsDirectory, &folder))
        return catalog;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overload means a missing or unreadable folder yields no entries instead of
    // throwing.
    for (const auto &item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file() && isModuleFile(item.path()))
            files.push_back(item.path());
    // directory_iterator gives no set order; sorting the paths yields file-name order.
    std::sort(files.begin(), files.end());
    for (const auto &file : files) {
        platform::ResourceDirectory directory;
        std::vector<uint8_t> pimi, menu;
        PluginEntry entry;
        if (!platform::ReadResourceDirectory(file.string(), &directory) || !resourceBytes(directory, "PIMI", pimi) ||
            !resourceBytes(directory, "_8BFM", menu) || !parseRegistration(pimi, menu, entry)) {
            trace.line("plug-in %s: no readable registration, not listed", file.filename().c_str());
            continue;
        }
        // The DOS path joins the DOS folder and the file's own name, not the host path.
        entry.dosPath = std::string(platform::kPluginsDirectory) + "\\" + file.filename().string();
        trace.line("plug-in %s: %s > %s, image modes 0x%04X", entry.dosPath.c_str(), entry.category.c_str(),
                   entry.title.c_str(), entry.modeMask);
        catalog.push_back(std::move(entry));
    }
    return catalog;
}

}  // namespace umbrix
