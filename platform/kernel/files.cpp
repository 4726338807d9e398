/*
 * DOS files: OpenFile, the _l calls and the DOS date and time of an open
 * file, over host descriptors kept in a table of their own. Handles start at
 * 5, where DOS put a program's first file after its five standard ones.
 *
 * Only regular files open: a directory, device or pipe on the drive is
 * refused with "access denied", as DOS could not open a directory either.
 * Sharing modes are accepted and not enforced.
 *
 * File dates: a DOS date and time set on a file become its modification time
 * (read as local time). A file written through the platform while the clock
 * seam stands still is dated by that clock after each write.
 */
#include "kernel/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kernel/drive.h"
#include "kernel/handle_table.h"
#include "kernel/host_os.h"
#include "kernel/kernel_lock.h"
#include "winkernel.h"

namespace platform {
namespace {

// DOS error codes as OpenFile reports them in nErrCode.
constexpr UINT kFileNotFound = 2;
// Each code is the value written to OFSTRUCT.nErrCode or returned by the _dos_ calls. The tests
// compare against these numbers directly.
constexpr UINT kPathNotFound = 3;
constexpr UINT kTooManyFiles = 4;
constexpr UINT kAccessDenied = 5;
constexpr UINT kInvalidHandle = 6;
constexpr UINT kInvalidData = 13;
constexpr UINT kGeneralFailure = 31;

// One open file: the host descriptor and the canonical DOS path it was opened by. FileDosPath
// returns that path.
struct OpenFileRecord {
    int fd;
    std::string dosPath;
};

HandleTable<OpenFileRecord>& files()
{
    static HandleTable<OpenFileRecord> table(5);
    return table;
}

UINT dosErrorOf(int error)
{
    switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return kAccessDenied;
    default: return kGeneralFailure;
    }
}

int hostAccess(int access)
{
    switch (access & 3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
    }
}

// A value outside 0..0xFFFF is refused before narrowing, so for example 70000 cannot wrap to 4464
// and reach some other open file. Any handle with no record gives -1.
int descriptorOf(HFILE file)
{
    if (file < 0 || file > 0xFFFF)
        return -1;
    OpenFileRecord* record = files().Get(static_cast<uint16_t>(file));
    return record ? record->fd : -1;
}

// A written file takes the fixed clock's time while a test holds the clock.
void stampIfClockFixed(int fd)
{
    // Does nothing unless a test has fixed the clock. Then access and modification times are both
    // set to the clock's time.
    if (!ClockIsFixed())
        return;
    time_t now = Host().now();
    struct timespec times[2] = {{now, 0}, {now, 0}};
    Host().setFileTimes(fd, times);
}

// Opens or creates the host file and registers it. First the path is checked: an existing
// non-regular file is access denied, and a missing file is not found unless it is being created.
HFILE openMapped(const std::string& host, const std::string& dosPath, int access, bool create,
                 UINT* dosError)
{
    struct stat info;
    if (Host().pathStat(host.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            *dosError = kAccessDenied;
            return HFILE_ERROR;
        }
    } else if (!create) {
        *dosError = errno == ENOENT ? kFileNotFound : dosErrorOf(errno);
        return HFILE_ERROR;
    }
    // Creating always opens for reading and writing and empties the file, whatever access bits
    // were asked for. Without create, only the low two bits select the host mode.
    int flags = create ? (O_RDWR | O_CREAT | O_TRUNC) : hostAccess(access);
    int fd = Host().open(host.c_str(), flags, 0666);
    // ENOENT while creating means a directory on the way is missing, so it is reported as path not
    // found, as for C:\NODIR\X.TXT.
    if (fd < 0) {
        *dosError = errno == ENOENT && create ? kPathNotFound : dosErrorOf(errno);
        return HFILE_ERROR;
    }
    // The check is made again on the descriptor itself, because the path may name something else
    // by the time it is opened. The descriptor is closed on every failure after this point so none
    // is left behind.
    if (Host().fileStat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Host().close(fd);
        *dosError = kAccessDenied;
        return HFILE_ERROR;
    }
    if (create)
        stampIfClockFixed(fd);
    uint16_t handle = files().Add(OpenFileRecord{fd, dosPath});
    // Add returns 0 when the table has no free handle. The descriptor is then closed and the error
    // is too many files.
    if (!handle) {
        Host().close(fd);
        *dosError = kTooManyFiles;
        return HFILE_ERROR;
    }
    return handle;
}

}  // namespace

// Holds the kernel lock for the whole open. A caller that passes no dosError gets the code written
// to a local instead.
HFILE OpenDosFile(const char* dosPath, int access, bool create, UINT* dosError)
{
    std::lock_guard guard(KernelLock());
    UINT ignored;
    if (!dosError)
        dosError = &ignored;
    std::string host, full;
    // The DOS path stored is the one HostToDosPath rebuilds from the host path, so "c:\data.bin"
    // is recorded as "C:\DATA.BIN". Any failure to map either way is path not found.
    if (!MapDosPath(dosPath, &host) || !HostToDosPath(host, &full)) {
        *dosError = kPathNotFound;
        return HFILE_ERROR;
    }
    return openMapped(host, full, access, create, dosError);
}

bool IsOpenFile(HFILE file)
{
    std::lock_guard guard(KernelLock());
    return descriptorOf(file) >= 0;
}

long FileRead(HFILE file, void* buffer, size_t bytes)
{
    std::lock_guard guard(KernelLock());
    int fd = descriptorOf(file);
    // A null buffer is refused only when bytes are asked for, so a zero-byte read with no buffer
    // returns 0.
    if (fd < 0 || (!buffer && bytes))
        return -1;
    size_t done = 0;
    // Host reads may return fewer bytes than asked, so the loop continues until the count is met
    // or a read returns 0 at the end of the file.
    while (done < bytes) {
        ssize_t n = Host().read(fd, static_cast<char*>(buffer) + done, bytes - done);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

long FileWrite(HFILE file, const void* buffer, size_t bytes)
{
    std::lock_guard guard(KernelLock());
    int fd = descriptorOf(file);
    if (fd < 0 || (!buffer && bytes))
        return -1;
    size_t done = 0;
    while (done < bytes) {
        ssize_t n = Host().write(fd, static_cast<const char*>(buffer) + done, bytes - done);
        // A write of 0 bytes is treated as failure so the loop cannot spin. An error after a
        // partial write still returns -1, never the partial count.
        if (n <= 0)
            return -1;
        done += static_cast<size_t>(n);
    }
    stampIfClockFixed(fd);
    return static_cast<long>(done);
}

long FileSeek(HFILE file, long offset, int origin)
{
    std::lock_guard guard(KernelLock());
    int fd = descriptorOf(file);
    // Any other origin gives -1 without touching the file, as the test with origin 7 expects.
    int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR
                 : origin == FILE_END ? SEEK_END : -1;
    if (fd < 0 || whence < 0)
        return -1;
    // A host seek to a negative position fails, so FILE_BEGIN with -1 returns -1.
    off_t at = Host().seek(fd, offset, whence);
    return at < 0 ? -1 : static_cast<long>(at);
}

long FileSize(HFILE file)
{
    std::lock_guard guard(KernelLock());
    int fd = descriptorOf(file);
    struct stat info;
    if (fd < 0 || Host().fileStat(fd, &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

std::string FileDosPath(HFILE file)
{
    std::lock_guard guard(KernelLock());
    if (file < 0 || file > 0xFFFF)
        return "";
    OpenFileRecord* record = files().Get(static_cast<uint16_t>(file));
    return record ? record->dosPath : "";
}

size_t OpenFileCount()
{
    std::lock_guard guard(KernelLock());
    return files().Count();
}

}  // namespace platform

using namespace platform;

namespace {

// The search for a bare name that is opened, not made: the current
// directory (C:\), then the Windows and the system directory.
bool findForOpening(const char* name, std::string* host)
{
    // A name with a directory or drive is mapped as written. Only bare names are searched for.
    if (!IsBareFileName(name))
        return MapDosPath(name, host);
    std::string first;
    for (const char* dir : {"C:\\", kWindowsDirectory, kSystemDirectory}) {
        std::string dos = std::string(dir);
        // "C:\" already ends in a backslash, so nothing is added for it. The other two directories
        // get one before the name.
        if (dos.back() != '\\')
            dos += '\\';
        dos += name;
        std::string candidate;
        struct stat info;
        if (!MapDosPath(dos.c_str(), &candidate))
            continue;
        if (first.empty())
            first = candidate;
        if (Host().pathStat(candidate.c_str(), &info) == 0) {
            *host = candidate;
            return true;
        }
    }
    *host = first;
    // The result is false only when no directory yields a mappable path.
    return !first.empty();
}

}  // namespace

HFILE WINAPI OpenFile(LPCSTR fileName, OFSTRUCT FAR* of, UINT style)
{
    std::lock_guard guard(KernelLock());
    // A null OFSTRUCT is replaced by a local one, so every write below has a target.
    OFSTRUCT scratch;
    if (!of)
        of = &scratch;
    const char* name = fileName;
    std::string reopen;
    if (style & OF_REOPEN) {
        // The saved path is copied out first, because szPathName is overwritten at the end.
        // strnlen keeps the copy within the array even if no terminator is found.
        reopen.assign(of->szPathName, strnlen(of->szPathName, sizeof of->szPathName));
        name = reopen.c_str();
    }
    of->cBytes = sizeof(OFSTRUCT);
    of->fFixedDisk = 1;
    of->nErrCode = 0;
    std::memset(of->reserved, 0, sizeof of->reserved);

    // Only a plain open, existence check or reopen searches the Windows and system directories.
    // Creating, deleting and parsing map a bare name relative to C:\, as the "made.txt" test
    // shows.
    bool opening = !(style & (OF_CREATE | OF_DELETE | OF_PARSE));
    std::string host, full;
    bool mapped = opening ? findForOpening(name, &host) : MapDosPath(name, &host);
    // The path must fit szPathName with its terminator. A path of exactly sizeof szPathName
    // characters is refused as path not found.
    if (!mapped || !HostToDosPath(host, &full) || full.size() >= sizeof of->szPathName) {
        of->nErrCode = kPathNotFound;
        return HFILE_ERROR;
    }
    std::memcpy(of->szPathName, full.c_str(), full.size() + 1);

    // OF_PARSE only fills in the full path and returns 0. Nothing on the drive is touched.
    if (style & OF_PARSE)
        return 0;
    if (style & OF_DELETE) {
        struct stat info;
        // The path is examined with linkStat, which is the only check made before deleting.
        if (Host().linkStat(host.c_str(), &info) != 0) {
            of->nErrCode = dosErrorOf(errno);
            return HFILE_ERROR;
        }
        // Only regular files are removed. A directory such as C:\WINDOWS gives access denied,
        // while an unlink failure keeps its own errno code. Success returns 1, not a handle.
        if (!S_ISREG(info.st_mode) || Host().unlink(host.c_str()) != 0) {
            of->nErrCode = S_ISREG(info.st_mode) ? dosErrorOf(errno) : kAccessDenied;
            return HFILE_ERROR;
        }
        return 1;
    }
    UINT error = 0;
    // The low two style bits are the access mode, and OF_CREATE selects the creating path of
    // openMapped.
    HFILE file = openMapped(host, full, style & 3, (style & OF_CREATE) != 0, &error);
    if (file == HFILE_ERROR) {
        of->nErrCode = error;
        return HFILE_ERROR;
    }
    int fd = descriptorOf(file);
    struct stat info;
    if (Host().fileStat(fd, &info) == 0) {
        UINT date, time;
        HostToDosTime(info.st_mtime, &date, &time);
        // The file's DOS date and time go into reserved[0..3] low byte first: date low, date high,
        // time low, time high.
        of->reserved[0] = LOBYTE(date);
        of->reserved[1] = HIBYTE(date);
        of->reserved[2] = LOBYTE(time);
        of->reserved[3] = HIBYTE(time);
    }
    // OF_EXIST closes the handle, but the number it had is still returned as the success value.
    // The open-file count is back to zero afterwards.
    if (style & OF_EXIST)
        _lclose(file);  // the handle's number stays the answer, as it did
    return file;
}

HFILE WINAPI _lopen(LPCSTR pathName, int readWrite)
{
    // Only the two access bits are used; sharing bits are dropped.
    return OpenDosFile(pathName, readWrite & 3, false);
}

HFILE WINAPI _lcreat(LPCSTR pathName, int attribute)
{
    HFILE file = OpenDosFile(pathName, OF_READWRITE, true);
    // Only the read-only attribute bit is acted on. The file gets mode 0444 through its
    // descriptor, while the open handle keeps the write access it was opened with.
    if (file != HFILE_ERROR && (attribute & 1)) {  // read-only: writable until closed
        // The lock is taken again because OpenDosFile has already released it.
        std::lock_guard guard(KernelLock());
        Host().setFileMode(descriptorOf(file), 0444);
    }
    return file;
}

UINT WINAPI _lread(HFILE file, void FAR* buffer, UINT bytes)
{
    long n = FileRead(file, buffer, bytes);
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

UINT WINAPI _lwrite(HFILE file, const void FAR* buffer, UINT bytes)
{
    // With zero bytes the file is cut to the current position. After seeking to 6 in a 10-byte
    // file it is 6 bytes long.
    if (bytes == 0) {
        // A write of nothing sets the end of the file to the current position.
        std::lock_guard guard(KernelLock());
        int fd = descriptorOf(file);
        off_t at = fd < 0 ? -1 : Host().seek(fd, 0, SEEK_CUR);
        if (at < 0 || Host().truncate(fd, at) != 0)
            return static_cast<UINT>(HFILE_ERROR);
        stampIfClockFixed(fd);
        return 0;
    }
    long n = FileWrite(file, buffer, bytes);
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin)
{
    long at = FileSeek(file, offset, origin);
    // Positions above 0x7FFFFFFF do not fit the signed LONG result, so they are reported as
    // HFILE_ERROR.
    return at < 0 || at > 0x7FFFFFFF ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE WINAPI _lclose(HFILE file)
{
    std::lock_guard guard(KernelLock());
    int fd = descriptorOf(file);
    if (fd < 0)
        return HFILE_ERROR;
    // The handle is freed before the host close, so it is invalid afterwards even when close
    // reports an error.
    files().Remove(static_cast<uint16_t>(file));
    return Host().close(fd) == 0 ? 0 : HFILE_ERROR;
}

UINT _dos_setftime(HFILE file, UINT date, UINT time)
{
    std::lock_guard guard(KernelLock());
    int fd = descriptorOf(file);
    if (fd < 0)
        return kInvalidHandle;
    time_t when;
    // A date or time a DOS field cannot hold gives invalid data before the file is touched, so its
    // time stays as it was.
    if (!DosToHostTime(date, time, &when))
        return kInvalidData;
    // Access and modification times are both set to the converted time, in whole seconds.
    struct timespec times[2] = {{when, 0}, {when, 0}};
    return Host().setFileTimes(fd, times) == 0 ? 0 : dosErrorOf(errno);
}

UINT _dos_getftime(HFILE file, UINT FAR* date, UINT FAR* time)
{
    std::lock_guard guard(KernelLock());
    int fd = descriptorOf(file);
    struct stat info;
    if (fd < 0)
        return kInvalidHandle;
    if (Host().fileStat(fd, &info) != 0)
        return dosErrorOf(errno);
    UINT d, t;
    HostToDosTime(info.st_mtime, &d, &t);
    // Either output pointer may be null. Only the given ones are written.
    if (date)
        *date = d;
    if (time)
        *time = t;
    return 0;
}
