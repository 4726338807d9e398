/*
 * Private profiles: .ini files of sections and key=value lines, read and
 * changed through a cached copy of each file's lines.
 *
 * The file stays the text a person wrote: lines that are not touched keep
 * their text, comments and blank lines, and the file's line ends (CR LF or
 * LF; a new file gets LF). A new key goes after the last non-blank line of
 * its section, a new section at the end of the file after a blank line; a
 * changed key keeps its place and the spelling of its name.
 *
 * Reading: section and key names compare without regard to case and
 * without the blanks around them; the first section and the first key of a
 * name count. A value runs from after the first '=' to the end of the line
 * (blanks around it dropped), so '=' and ';' inside a value are value; only
 * a line that begins with ';' is a comment. A key with an empty value counts
 * as absent.
 *
 * Writing goes through to the disk at every change: the whole file is
 * written to a temporary file beside it and renamed over it, so a failed
 * write leaves the old file as it was, and the change is then dropped from
 * the cache too (the call answers FALSE). A flush (all three names null)
 * therefore finds nothing left to write. A file that exists but cannot be
 * read is never written, since that would lose what it holds. Names that a
 * line could not hold (a line break anywhere; ']' in a section name; '=' in
 * a key, or a key beginning with '[' or ';') are refused the same way.
 *
 * The cache knows each file's identity on disk (inode, size, time) and
 * reads it again when someone else has changed it.
 *
 * A file name without a directory lives in the Windows directory.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/drive.h"
#include "kernel/host_os.h"
#include "kernel/kernel_lock.h"
#include "winkernel.h"

namespace platform {
namespace {

struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};

    bool operator==(const Identity& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct Profile {
    Identity identity;
    bool readable = true;  // false: the file is there but cannot be read
    bool crlf = false;
    std::vector<std::string> lines;
};

std::map<std::string, Profile>& cache()
{
    static std::map<std::string, Profile> files;
    return files;
}

Identity identityOf(const std::string& hostPath, bool* regular)
{
    Identity id;
    struct stat info;
    *regular = false;
    if (Host().pathStat(hostPath.c_str(), &info) != 0)
        return id;
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.size = info.st_size;
    id.modified = info.st_mtim;
    *regular = S_ISREG(info.st_mode);
    return id;
}

bool readWhole(const std::string& hostPath, std::string* text)
{
    int fd = Host().open(hostPath.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    text->clear();
    char chunk[8192];
    for (;;) {
        ssize_t n = Host().read(fd, chunk, sizeof chunk);
        if (n < 0) {
            Host().close(fd);
            return false;
        }
        if (n == 0)
            break;
        text->append(chunk, static_cast<size_t>(n));
    }
    Host().close(fd);
    return true;
}

void splitLines(const std::string& text, Profile* profile)
{
    profile->lines.clear();
    profile->crlf = false;
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        bool ended = end != std::string::npos;
        if (!ended)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (first && ended)
                profile->crlf = true;
        }
        first = false;
        profile->lines.push_back(std::move(line));
        at = ended ? end + 1 : end;
    }
}

// The profile for a host path, read again when the file changed on disk.
Profile& load(const std::string& hostPath)
{
    bool regular;
    Identity now = identityOf(hostPath, &regular);
    auto it = cache().find(hostPath);
    if (it != cache().end() && it->second.identity == now)
        return it->second;
    Profile profile;
    profile.identity = now;
    if (now.exists) {
        std::string text;
        if (regular && readWhole(hostPath, &text))
            splitLines(text, &profile);
        else
            profile.readable = false;
    }
    return cache()[hostPath] = std::move(profile);
}

bool writeLines(const std::string& hostPath, Profile* profile, const std::vector<std::string>& lines)
{
    std::string text;
    const char* end = profile->crlf ? "\r\n" : "\n";
    for (const std::string& line : lines)
        text += line + end;
    std::string temporary = hostPath + ".~new";
    int fd = Host().open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = Host().write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    bool ok = Host().close(fd) == 0 && done == text.size();
    if (!ok || Host().rename(temporary.c_str(), hostPath.c_str()) != 0) {
        Host().unlink(temporary.c_str());
        return false;
    }
    bool regular;
    profile->lines = lines;
    profile->identity = identityOf(hostPath, &regular);
    return true;
}

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && lstrcmpi(a.c_str(), b.c_str()) == 0;
}

bool sectionOf(const std::string& line, std::string* name)
{
    std::string text = trim(line);
    if (text.empty() || text[0] != '[')
        return false;
    size_t close = text.find(']');
    *name = trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// A key line: its name and, when asked, its value.
bool keyOf(const std::string& line, std::string* key, std::string* value = nullptr)
{
    std::string text = trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '[')
        return false;
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    *key = trim(text.substr(0, equals));
    if (value)
        *value = trim(text.substr(equals + 1));
    return !key->empty();
}

// The lines [first, last) of a section's body, or false when it has none.
bool findSection(const std::vector<std::string>& lines, const std::string& section, size_t* first,
                 size_t* last)
{
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!sectionOf(lines[i], &name) || !sameName(name, section))
            continue;
        size_t j = i + 1;
        while (j < lines.size() && !sectionOf(lines[j], &name))
            ++j;
        *first = i + 1;
        *last = j;
        return true;
    }
    return false;
}

long findKey(const std::vector<std::string>& lines, size_t first, size_t last, const std::string& key)
{
    std::string name;
    for (size_t i = first; i < last; ++i)
        if (keyOf(lines[i], &name) && sameName(name, key))
            return static_cast<long>(i);
    return -1;
}

bool resolveFile(LPCSTR fileName, std::string* hostPath)
{
    if (!fileName || !*fileName)
        return false;
    std::string dos = fileName;
    if (IsBareFileName(fileName))
        dos = std::string(kWindowsDirectory) + "\\" + dos;
    return MapDosPath(dos.c_str(), hostPath);
}

// Copies text, cut to the buffer, and answers the count copied.
int copyOut(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    int n = static_cast<int>(text.size()) < size - 1 ? static_cast<int>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// Names each ended by a zero byte and the list by one more; a name that
// does not fit whole is left out, with all after it.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    int used = 0;
    for (const std::string& name : names) {
        int need = static_cast<int>(name.size()) + 1;
        if (used + need > size - 1)
            break;
        std::memcpy(buffer + used, name.c_str(), need);
        used += need;
    }
    buffer[used] = '\0';
    return used;
}

void addUnique(std::vector<std::string>* names, const std::string& name)
{
    for (const std::string& seen : *names)
        if (sameName(seen, name))
            return;
    names->push_back(name);
}

// The value of a key, "" when the file, section or key is not there.
std::string lookup(const Profile& profile, const std::string& section, const std::string& key)
{
    size_t first, last;
    if (!findSection(profile.lines, section, &first, &last))
        return "";
    long at = findKey(profile.lines, first, last, key);
    std::string name, value;
    if (at >= 0)
        keyOf(profile.lines[at], &name, &value);
    return value;
}

bool hasAny(const char* text, const char* characters)
{
    return text && std::strpbrk(text, characters);
}

bool writable(LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (hasAny(section, "\r\n]") || hasAny(key, "\r\n=") || hasAny(value, "\r\n"))
        return false;
    if (section && trim(section).empty())
        return false;
    if (key) {
        std::string name = trim(key);
        if (name.empty() || name[0] == '[' || name[0] == ';')
            return false;
    }
    return true;
}

}  // namespace
}  // namespace platform

using namespace platform;

int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                   int size, LPCSTR fileName)
{
    std::lock_guard guard(KernelLock());
    std::string hostPath;
    const Profile* profile = resolveFile(fileName, &hostPath) ? &load(hostPath) : nullptr;
    std::string name;
    if (!section) {
        std::vector<std::string> sections;
        for (size_t i = 0; profile && i < profile->lines.size(); ++i)
            if (sectionOf(profile->lines[i], &name))
                addUnique(&sections, name);
        return copyList(sections, buffer, size);
    }
    if (!key) {
        std::vector<std::string> keys;
        size_t first, last;
        if (profile && findSection(profile->lines, section, &first, &last))
            for (size_t i = first; i < last; ++i)
                if (keyOf(profile->lines[i], &name))
                    addUnique(&keys, name);
        return copyList(keys, buffer, size);
    }
    std::string value = profile ? lookup(*profile, section, key) : "";
    if (value.empty())
        value = defaultValue ? defaultValue : "";
    return copyOut(value, buffer, size);
}

UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    std::lock_guard guard(KernelLock());
    std::string hostPath;
    if (!section || !key || !resolveFile(fileName, &hostPath))
        return static_cast<UINT>(defaultValue);
    std::string value = lookup(load(hostPath), section, key);
    if (value.empty())
        return static_cast<UINT>(defaultValue);
    // Read as atoi reads: a sign and digits; a value that is no number is 0.
    const char* p = value.c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    uint32_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        number = number * 10 + static_cast<uint32_t>(*p - '0');
    return static_cast<UINT>(negative ? 0u - number : number);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    std::lock_guard guard(KernelLock());
    std::string hostPath;
    if (!resolveFile(fileName, &hostPath))
        return FALSE;
    if (!section && !key && !value)
        return TRUE;  // every change is on the disk already
    if (!section || !writable(section, key, value))
        return FALSE;
    Profile& profile = load(hostPath);
    if (!profile.readable)
        return FALSE;

    std::vector<std::string> lines = profile.lines;
    size_t first, last;
    bool found = findSection(lines, section, &first, &last);
    if (!key) {  // the whole section goes
        if (!found)
            return TRUE;
        lines.erase(lines.begin() + static_cast<long>(first) - 1, lines.begin() + static_cast<long>(last));
    } else if (!value) {  // the key goes
        long at = found ? findKey(lines, first, last, key) : -1;
        if (at < 0)
            return TRUE;
        lines.erase(lines.begin() + at);
    } else if (!found) {
        if (!lines.empty() && !trim(lines.back()).empty())
            lines.push_back("");
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(std::string(key) + "=" + value);
    } else if (long at = findKey(lines, first, last, key); at >= 0) {
        std::string& line = lines[at];
        line = line.substr(0, line.find('=') + 1) + value;
    } else {
        size_t end = last;
        while (end > first && trim(lines[end - 1]).empty())
            --end;
        lines.insert(lines.begin() + static_cast<long>(end), std::string(key) + "=" + value);
    }
    return writeLines(hostPath, &profile, lines) ? TRUE : FALSE;
}

int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
}

UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, "WIN.INI");
}

BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
