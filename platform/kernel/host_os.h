/*
 * The host-OS seam: every call the kernel side makes to Linux for files,
 * directories, the clock and memory goes through the one table below, so
 * that tests can see and steer it in one place. The defaults call Linux
 * directly; nothing else in the kernel calls open(), read(), time() or
 * malloc() by itself.
 *
 * The test seams live here too:
 *   SetAllocationFailure  the n-th allocation from now fails (GlobalAlloc
 *                         and anything else drawing on HostOs().allocate)
 *   SetFixedClock         the clock that dates written files stands still
 *   ListModules, GlobalBlockCount, OpenFileCount
 *                         a look into the module, memory and file tables
 */
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "wintypes.h"

namespace platform {

struct HostOs {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, size_t bytes);
    ssize_t (*write)(int fd, const void* buffer, size_t bytes);
    off_t (*seek)(int fd, off_t offset, int whence);
    int (*truncate)(int fd, off_t length);
    int (*fileStat)(int fd, struct stat* info);
    int (*pathStat)(const char* path, struct stat* info);   // follows links
    int (*linkStat)(const char* path, struct stat* info);   // does not
    int (*setFileTimes)(int fd, const struct timespec times[2]);
    int (*setFileMode)(int fd, mode_t mode);
    int (*unlink)(const char* path);
    int (*rename)(const char* from, const char* to);
    int (*makeDirectory)(const char* path, mode_t mode);
    // The names in a directory without "." and ".."; false when it cannot be read.
    bool (*listDirectory)(const char* path, std::vector<std::string>* names);
    // The path with every link resolved; false when some part does not exist.
    bool (*resolvePath)(const char* path, std::string* resolved);
    time_t (*now)();
    void* (*allocate)(size_t bytes);
    void (*release)(void* block);
};

// The table in use; tests may replace single entries and must put them back.
HostOs& Host();
// The table as it was at start, for putting entries back.
const HostOs& DefaultHost();

// The n-th allocation from now (1 = the next) fails; with `repeat` every
// later one fails too. 0 turns the seam off.
void SetAllocationFailure(long nth, bool repeat = false);

// Files written through the platform are dated `when` instead of the time of
// their writing; ClearFixedClock returns to the real clock.
void SetFixedClock(time_t when);
void ClearFixedClock();
bool ClockIsFixed();

// DOS dates and times are local time. These convert between a host time and
// the two DOS words; DosToHostTime answers false for fields out of range
// (month 0 or 13, second 60, ...), which a DOS file date cannot hold.
bool DosToHostTime(UINT date, UINT time, time_t* out);
void HostToDosTime(time_t when, UINT* date, UINT* time);

// Looks into the platform's tables (tests and --verbose tracing).
struct ModuleEntry {
    HINSTANCE instance;
    std::string name;
    std::string dosPath;
    int usage;
};
std::vector<ModuleEntry> ListModules();
size_t GlobalBlockCount();
size_t OpenFileCount();

}  // namespace platform
