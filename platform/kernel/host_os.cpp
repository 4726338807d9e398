/*
 * The default host-OS table and the seams kept beside it. The allocation
 * countdown and the fixed clock sit in wrappers around the real calls, so a
 * test that replaces neither still gets them.
 */
#include "kernel/host_os.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {
namespace {

// The countdown holds how many allocations remain until the one that fails; 0 means the seam is
// off.
std::atomic<long> failCountdown{0};
std::atomic<bool> failRepeat{false};
std::atomic<bool> clockFixed{false};
std::atomic<time_t> fixedTime{0};

// Each wrapper retries while a signal interrupts the call; O_CLOEXEC keeps the descriptor from
// passing to any program started through exec.
int openFile(const char* path, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t readFile(int fd, void* buffer, size_t bytes)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, bytes);
    while (n < 0 && errno == EINTR);
    return n;
}

ssize_t writeFile(int fd, const void* buffer, size_t bytes)
{
    ssize_t n;
    do
        n = ::write(fd, buffer, bytes);
    while (n < 0 && errno == EINTR);
    return n;
}

bool listDirectory(const char* path, std::vector<std::string>* names)
{
    // The caller's vector is cleared only once the directory opens, so a failed call leaves it as
    // it was.
    DIR* dir = ::opendir(path);
    if (!dir)
        return false;
    names->clear();
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(std::move(name));
    }
    ::closedir(dir);
    return true;
}

bool resolvePath(const char* path, std::string* resolved)
{
    // With a null buffer realpath allocates the result itself, so it is copied out and then
    // released with free.
    char* full = ::realpath(path, nullptr);
    if (!full)
        return false;
    *resolved = full;
    ::free(full);
    return true;
}

time_t now()
{
    if (clockFixed.load())
        return fixedTime.load();
    return ::time(nullptr);
}

void* allocate(size_t bytes)
{
    // With SetAllocationFailure(3) the first call stores 2, the second stores 1, and the third
    // sees 1 and answers null; it then turns the seam off, unless repeat is set, which leaves 1 so
    // every later call fails.
    long left = failCountdown.load();
    if (left > 0) {
        if (left == 1) {
            if (!failRepeat.load())
                failCountdown.store(0);
            return nullptr;
        }
        failCountdown.store(left - 1);
    }
    // A request for 0 bytes asks malloc for 1.
    return ::malloc(bytes ? bytes : 1);
}

// The entries are matched to HostOs by position, so their order must follow the struct's fields.
const HostOs defaults = {
    openFile,
    ::close,
    readFile,
    writeFile,
    ::lseek,
    ::ftruncate,
    ::fstat,
    ::stat,
    ::lstat,
    ::futimens,
    ::fchmod,
    ::unlink,
    ::rename,
    ::mkdir,
    listDirectory,
    resolvePath,
    now,
    allocate,
    ::free,
};

// Tests overwrite entries of this copy through Host() and restore them from DefaultHost().
HostOs current = defaults;

}  // namespace

HostOs& Host() { return current; }
const HostOs& DefaultHost() { return defaults; }

void SetAllocationFailure(long nth, bool repeat)
{
    failRepeat.store(repeat);
    failCountdown.store(nth > 0 ? nth : 0);
}

void SetFixedClock(time_t when)
{
    // The time is stored before the flag, so a now() that sees the flag set reads the new time.
    fixedTime.store(when);
    clockFixed.store(true);
}

void ClearFixedClock() { clockFixed.store(false); }
bool ClockIsFixed() { return clockFixed.load(); }

bool DosToHostTime(UINT date, UINT time, time_t* out)
{
    // The date word packs the day in bits 0-4, the month in 5-8 and the years since 1980 in 9-15;
    // 0x2A21 gives day 1, month 1, year 2001.
    int day = date & 31, month = (date >> 5) & 15, year = 1980 + (date >> 9);
    int seconds = (time & 31) * 2, minutes = (time >> 5) & 63, hours = time >> 11;
    if (day < 1 || month < 1 || month > 12 || seconds > 59 || minutes > 59 || hours > 23)
        return false;
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hours;
    fields.tm_min = minutes;
    fields.tm_sec = seconds;
    // -1 lets mktime decide whether daylight saving time applies.
    fields.tm_isdst = -1;
    time_t when = ::mktime(&fields);
    // mktime rolls 31 April over to 1 May; such a date does not exist.
    if (when == (time_t)-1 || fields.tm_mday != day || fields.tm_mon != month - 1)
        return false;
    *out = when;
    return true;
}

void HostToDosTime(time_t when, UINT* date, UINT* time)
{
    struct tm fields = {};
    ::localtime_r(&when, &fields);
    int year = fields.tm_year + 1900;
    if (year < 1980) {  // DOS dates begin on 1 January 1980
        *date = (1 << 5) | 1;
        *time = 0;
        return;
    }
    // 2107 is 1980 + 127, the largest year seven bits hold; later times become 31 December 2107,
    // 23:59:58.
    if (year > 2107) {
        *date = static_cast<UINT>((127 << 9) | (12 << 5) | 31);
        *time = static_cast<UINT>((23 << 11) | (59 << 5) | 29);
        return;
    }
    *date = static_cast<UINT>(((year - 1980) << 9) | ((fields.tm_mon + 1) << 5) | fields.tm_mday);
    *time = static_cast<UINT>((fields.tm_hour << 11) | (fields.tm_min << 5) | (fields.tm_sec / 2));
}

}  // namespace platform
