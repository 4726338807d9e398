/*
 * Drive C: mapped onto the root folder; see drive.h for the rules. The walk
 * resolves the path one component at a time from the root, so a link is
 * seen at the component where it sits and is checked before anything below
 * it is looked up.
 */
#include "kernel/drive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/host_os.h"
#include "winkernel.h"

namespace platform {

// These are DOS paths; MapDosPath turns them into host paths below the root.
const char* const kWindowsDirectory = "C:\\WINDOWS";
const char* const kSystemDirectory = "C:\\WINDOWS\\SYSTEM";
const char* const kPluginsDirectory = "C:\\PLUGINS";

namespace {

// Empty means unset; DriveRoot then fills in the default.
std::string rootDir;  // set by SetDriveRoot, or the default at first use

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Folds only ASCII letters; bytes from 0x80 up have to match exactly.
bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

bool validName(const std::string& name)
{
    for (unsigned char c : name) {
        // The c < 0x20 test catches 0 before strchr, which would otherwise match the string's
        // terminator.
        if (c < 0x20 || std::strchr(":*?<>|\"", c))
            return false;
    }
    return true;
}

// Splits a DOS path into its components below C:\, with "." and ".." done.
bool splitDosPath(const char* dosPath, std::vector<std::string>* parts)
{
    if (!dosPath || !*dosPath)
        return false;
    const char* p = dosPath;
    // Only drive C is allowed. "C:FOO" is read like "C:\FOO", because the current directory is
    // always C:\.
    if (p[0] && p[1] == ':') {
        if (p[0] != 'c' && p[0] != 'C')
            return false;
        p += 2;
    } else if (isSeparator(p[0]) && isSeparator(p[1])) {
        return false;  // \\server\share
    }
    parts->clear();
    while (*p) {
        while (isSeparator(*p))
            ++p;
        const char* start = p;
        while (*p && !isSeparator(*p))
            ++p;
        std::string name(start, p);
        // Empty names come from repeated or trailing separators and are skipped, like ".".
        if (name.empty() || name == ".")
            continue;
        // For "C:\A\..\..\B", A is pushed and popped, and the second ".." finds the list empty, so
        // the path is refused.
        if (name == "..") {
            if (parts->empty())
                return false;
            parts->pop_back();
            continue;
        }
        if (!validName(name))
            return false;
        parts->push_back(std::move(name));
    }
    return true;
}

// The '/' test sets a boundary, so "/x/drive_c2" is not taken as inside "/x/drive_c".
bool insideRoot(const std::string& resolved, const std::string& realRoot)
{
    return resolved == realRoot ||
           (resolved.size() > realRoot.size() && resolved.compare(0, realRoot.size(), realRoot) == 0 &&
            resolved[realRoot.size()] == '/');
}

// The entry of `dir` that `name` names: exactly that, or one of another case.
bool findEntry(const std::string& dir, const std::string& name, std::string* found)
{
    struct stat info;
    // The exact name is tried first with linkStat, which looks at a link itself, so a link that
    // points nowhere still matches by exact case.
    if (Host().linkStat((dir + "/" + name).c_str(), &info) == 0) {
        *found = name;
        return true;
    }
    std::vector<std::string> names;
    if (!Host().listDirectory(dir.c_str(), &names))
        return false;
    // Sorting makes the choice among several case variants stable: the first in byte order wins.
    std::sort(names.begin(), names.end());
    for (const std::string& entry : names) {
        if (sameIgnoringCase(entry, name)) {
            *found = entry;
            return true;
        }
    }
    return false;
}

std::string trimmedRoot(const std::string& dir)
{
    std::string root = dir;
    // Strips trailing slashes but keeps "/" itself.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

}  // namespace

void SetDriveRoot(const std::string& hostDir) { rootDir = trimmedRoot(hostDir); }

const std::string& DriveRoot()
{
    // Computed on first use. With HOME unset the base becomes "/.local/share".
    if (rootDir.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        std::string base;
        if (data && *data)
            base = data;
        else {
            const char* home = std::getenv("HOME");
            base = std::string(home ? home : "") + "/.local/share";
        }
        rootDir = trimmedRoot(base + "/umbrix/drive_c");
    }
    return rootDir;
}

bool MapDosPath(const char* dosPath, std::string* hostPath)
{
    std::vector<std::string> parts;
    if (!splitDosPath(dosPath, &parts))
        return false;
    std::string realRoot;
    // The root with its links resolved, which link targets are compared against; this fails when
    // the root does not exist.
    if (!Host().resolvePath(DriveRoot().c_str(), &realRoot))
        return false;
    std::string path = DriveRoot();
    // Once a component is missing, nothing below it can exist, so the remaining components are
    // appended as given without any lookup.
    bool existing = true;
    for (const std::string& part : parts) {
        std::string entry;
        if (existing && findEntry(path, part, &entry)) {
            path += "/" + entry;
            struct stat info;
            // Each link is checked at the component where it sits. Its target must resolve and lie
            // inside the root, otherwise the whole path is refused. The path keeps the link's
            // name, not its target.
            if (Host().linkStat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
                std::string target;
                if (!Host().resolvePath(path.c_str(), &target) || !insideRoot(target, realRoot))
                    return false;
            }
        } else {
            existing = false;
            path += "/" + part;
        }
    }
    *hostPath = path;
    return true;
}

bool HostToDosPath(const std::string& hostPath, std::string* dosPath)
{
    const std::string& root = DriveRoot();
    std::string rest;
    // The literal root prefix is tried first; otherwise the root with its links resolved, for host
    // paths that were resolved already.
    if (hostPath.compare(0, root.size(), root) == 0 &&
        (hostPath.size() == root.size() || hostPath[root.size()] == '/')) {
        rest = hostPath.substr(root.size());
    } else {
        std::string realRoot;
        if (!Host().resolvePath(root.c_str(), &realRoot) || !insideRoot(hostPath, realRoot))
            return false;
        rest = hostPath.substr(realRoot.size());
    }
    std::string dos = "C:";
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest[i] == '/')
            ++i;
        size_t end = rest.find('/', i);
        if (end == std::string::npos)
            end = rest.size();
        std::string name = rest.substr(i, end - i);
        i = end;
        if (name.empty() || name == ".")
            continue;
        // A backslash would be read back as a separator, so it is refused along with "..", and
        // with any name DOS cannot hold.
        if (name == ".." || name.find('\\') != std::string::npos || !validName(name))
            return false;
        dos += "\\" + name;
    }
    // The root itself gives "C:\", not the bare "C:".
    if (dos == "C:")
        dos = "C:\\";
    *dosPath = dos;
    return true;
}

bool FullDosPath(const char* dosPath, std::string* fullPath)
{
    std::string host;
    // The round trip through the host path gives each existing entry the case it has on disk.
    return MapDosPath(dosPath, &host) && HostToDosPath(host, fullPath);
}

bool IsBareFileName(const char* dosPath)
{
    // A bare name has no separator and no drive colon: "KX.INI" passes, "C:KX.INI" does not.
    return dosPath && *dosPath && !std::strpbrk(dosPath, "\\/:");
}

bool PrepareDrive()
{
    const std::string& root = DriveRoot();
    // The root's own parents are the host's business: make each that is missing.
    for (size_t slash = root.find('/', 1);; slash = root.find('/', slash + 1)) {
        std::string dir = root.substr(0, slash);
        struct stat info;
        if (Host().pathStat(dir.c_str(), &info) != 0 && Host().makeDirectory(dir.c_str(), 0777) != 0)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // C:\WINDOWS comes before C:\WINDOWS\SYSTEM, so the parent is already there when the child is
    // made.
    for (const char* dosDir : {kWindowsDirectory, kSystemDirectory, kPluginsDirectory}) {
        std::string host;
        struct stat info;
        if (!MapDosPath(dosDir, &host))
            return false;
        if (Host().pathStat(host.c_str(), &info) == 0) {
            // An existing entry that is not a directory cannot serve, so preparation fails.
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (Host().makeDirectory(host.c_str(), 0777) != 0)
            return false;
    }
    return true;
}

}  // namespace platform

namespace {

// A null or short buffer gets nothing and the answer is the size needed, terminator included. For
// "C:\WINDOWS" (10 characters), a size of 10 answers 11, while a size of 11 copies the path and
// answers 10.
UINT copyDirectory(const char* dir, LPSTR buffer, UINT size)
{
    UINT length = static_cast<UINT>(std::strlen(dir));
    if (!buffer || size <= length)
        return length + 1;  // the size the caller needs
    std::memcpy(buffer, dir, length + 1);
    return length;
}

}  // namespace

UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size)
{
    return copyDirectory(platform::kWindowsDirectory, buffer, size);
}

UINT WINAPI GetSystemDirectory(LPSTR buffer, UINT size)
{
    return copyDirectory(platform::kSystemDirectory, buffer, size);
}
