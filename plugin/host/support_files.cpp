/*
 * The support-file installer (see support_files.h).
 *
 * The module carries what it needs beside itself (the filter server, the
 * compressed 3-D control library) as RCDATA, because a user installs a
 * filter by copying one file. Each is written out only when missing: an
 * existing file is the user's or an earlier run's and is never compared,
 * dated or replaced. A new file gets the date kept with it in the module,
 * not the date of its writing, so that every copy of one release looks
 * alike in a directory listing.
 *
 * Every path that opened something closes it; a file whose writing failed
 * at any step is deleted, so no partial program or library stays behind
 * for a later run to find and trust.
 *
 * Module-wide state: InstallErrorCallback and InstallInstance, both written
 * by the 3-D library's attach on each call and by nothing else.
 */
#include "support_files.h"

#include <windows.h>

#include "module_instance.h"

InstallErrorProc InstallErrorCallback = 0;
HINSTANCE InstallInstance = 0;

/* Largest piece handed to one write: below a 32 KB segment's worth. */
enum { writePiece = 32000 };

/* Longest resource name that still has room for "Date" after it. */
enum { nameSize = 64 };

int16_t FileExists(LPCSTR path)
{
    OFSTRUCT info;

    return OpenFile(path, &info, OF_EXIST) != HFILE_ERROR ? 1 : 0;
}

static void deleteFile(LPCSTR path)
{
    OFSTRUCT info;

    OpenFile(path, &info, OF_DELETE);
}

/*
 * The next token of the strtok rule over the separator `separator`: skips
 * leading separators, ends the token at the next one (overwritten with a
 * zero byte, as strtok does) or at the end of the text. Answers null when
 * no token is left; *cursor then stays at the end for every later call.
 */
static char *nextToken(char **cursor, char separator)
{
    char *start = *cursor, *end;

    while (*start == separator)
        start++;
    if (*start == 0) {
        *cursor = start;
        return 0;
    }
    for (end = start; *end != 0 && *end != separator; end++)
        ;
    if (*end != 0)
        *end++ = 0;
    *cursor = end;
    return start;
}

/* The atoi rule, kept to 16 bits: blanks, a sign, decimal digits. */
static uint16_t readNumber(const char *token)
{
    uint16_t value = 0;
    int negative = 0;

    while (*token == ' ' || (*token >= '\t' && *token <= '\r'))
        token++;
    if (*token == '+' || *token == '-')
        negative = *token++ == '-';
    while (*token >= '0' && *token <= '9')
        value = (uint16_t)(value * 10u + (uint16_t)(*token++ - '0'));
    return negative ? (uint16_t)(0u - value) : value;
}

void DosDateOfText(const char *text, int32_t size, UINT *date, UINT *time)
{
    char copy[64];
    char *cursor = copy, *token;
    uint16_t day = 0, month = 0, hours = 0, minutes = 0;
    int32_t n;

    /* The text is followed by zero bytes up to the end of its resource, but
       nothing promises one; a date text needs far fewer than 63 bytes. */
    for (n = 0; n < size && n < (int32_t)sizeof copy - 1 && text[n] != 0; n++)
        copy[n] = text[n];
    copy[n] = 0;

    /* DOS packs the year from 1980 in 7 bits above the month and day. Each
       term is added only when its token is there; the two-digit year wraps
       in 16 bits, so "05" lands on DOS year 2033. */
    *date = 0;
    *time = 0;
    if ((token = nextToken(&cursor, '-')) != 0)
        month = readNumber(token);
    if ((token = nextToken(&cursor, '-')) != 0)
        day = readNumber(token);
    *date = (UINT)(uint16_t)(month * 32u + day);
    if ((token = nextToken(&cursor, ' ')) != 0)
        *date = (UINT)(uint16_t)(*date + (uint16_t)(readNumber(token) - 80u) * 512u);
    if ((token = nextToken(&cursor, ':')) != 0)
        hours = readNumber(token);
    if ((token = nextToken(&cursor, ':')) != 0)
        minutes = readNumber(token);
    *time = (UINT)(uint16_t)(hours * 2048u + minutes * 32u);
    if ((token = nextToken(&cursor, ':')) != 0)
        *time = (UINT)(uint16_t)(*time + (uint16_t)((int16_t)readNumber(token) / 2));
}

int16_t ReadResourceDate(HINSTANCE instance, LPCSTR name, UINT *date, UINT *time)
{
    HRSRC found = FindResource(instance, name, RT_RCDATA);
    HGLOBAL loaded;
    const char *text;

    if (found == 0)
        return 0;
    loaded = LoadResource(instance, found);
    if (loaded == 0)
        return 0;
    text = (const char *)LockResource(loaded);
    if (text == 0) {
        FreeResource(loaded);
        return 0;
    }
    DosDateOfText(text, (int32_t)GlobalSize(loaded), date, time);
    UnlockResource(loaded);
    FreeResource(loaded);
    return 1;
}

/* Writes all `size` bytes in pieces; 1 when every write succeeded. */
static int16_t writeAll(HFILE file, const BYTE *bytes, DWORD size)
{
    DWORD done = 0;
    UINT piece;

    while (done < size) {
        piece = (UINT)(size - done > (DWORD)writePiece ? (DWORD)writePiece : size - done);
        /* Only a failed write counts; the count a write reports is not
           compared. */
        if (_lwrite(file, bytes + done, piece) == (UINT)HFILE_ERROR)
            return 0;
        done += piece;
    }
    return 1;
}

/* Stamps the open file with the date resource `name` + "Date" when there is
   one; a missing date resource leaves the time of writing and succeeds. */
static int16_t stampFile(HINSTANCE instance, LPCSTR name, HFILE file)
{
    char dateName[nameSize];
    UINT date, time;

    if (lstrlen(name) + 4 >= nameSize)
        return 1;
    lstrcpy(dateName, name);
    lstrcat(dateName, "Date");
    if (!ReadResourceDate(instance, dateName, &date, &time))
        return 1;
    return _dos_setftime(file, date, time) == 0 ? 1 : 0;
}

int16_t InstallSupportFile(HINSTANCE instance, LPCSTR name, LPCSTR path)
{
    HRSRC found;
    HGLOBAL loaded;
    const BYTE *bytes;
    HFILE file;
    int16_t ok;

    if (FileExists(path))
        return 1;

    found = FindResource(instance, name, RT_RCDATA);
    if (found == 0)
        return 0;
    loaded = LoadResource(instance, found);
    if (loaded == 0)
        return 0;
    bytes = (const BYTE *)LockResource(loaded);
    if (bytes == 0) {
        FreeResource(loaded);
        return 0;
    }

    file = _lcreat(path, 0);
    if (file == HFILE_ERROR) {
        UnlockResource(loaded);
        FreeResource(loaded);
        return 0;
    }
    ok = writeAll(file, bytes, GlobalSize(loaded));
    if (ok)
        ok = stampFile(instance, name, file);
    if (_lclose(file) == HFILE_ERROR)
        ok = 0;
    if (!ok)
        deleteFile(path);

    UnlockResource(loaded);
    FreeResource(loaded);
    return ok;
}

int16_t ReportInstallError(int16_t code, LPCSTR path)
{
    char format[48];
    char shownPath[201];
    char message[256];

    if (InstallErrorCallback == 0)
        return code;
    if (code == LZERROR_GLOBLOCK)
        code = LZERROR_GLOBALLOC;
    else if (code != LZERROR_BADINHANDLE && code != LZERROR_WRITE && code != LZERROR_GLOBALLOC)
        code = LZERROR_READ;

    if (LoadString(InstallInstance ? InstallInstance : ModuleInstance, (UINT)(65536L + code),
                   format, sizeof format) <= 0)
        format[0] = 0;
    /* At most 47 characters of format and 200 of path: the 256 bytes of the
       message always hold the result. */
    lstrcpyn(shownPath, path ? path : "", sizeof shownPath);
    if (code == LZERROR_READ)
        wsprintf(message, format, (int)code);
    else
        wsprintf(message, format, (LPCSTR)shownPath);
    InstallErrorCallback(message);
    return code;
}

int16_t ExpandCompressedFile(LPCSTR source, LPCSTR destination)
{
    OFSTRUCT sourceInfo, destinationInfo;
    HFILE in, out;
    int started;
    LONG copied;

    started = LZStart();
    if (started < 0)
        return ReportInstallError((int16_t)started, "");
    in = LZOpenFile(source, &sourceInfo, OF_READ);
    if (in < 0) {
        LZDone();
        return ReportInstallError(LZERROR_BADINHANDLE, source);
    }
    out = LZOpenFile(destination, &destinationInfo, OF_CREATE);
    if (out < 0) {
        LZClose(in);
        LZDone();
        return ReportInstallError(LZERROR_BADINHANDLE, destination);
    }
    copied = CopyLZFile(in, out);
    LZClose(in);
    LZClose(out);
    LZDone();
    if (copied < 0) {
        /* A half-expanded library would load and fail in strange ways
           later; better that the next attach finds none and tries again. */
        deleteFile(destination);
        return ReportInstallError((int16_t)copied, source);
    }
    return 1;
}

int16_t InstallCtl3dLibrary(HINSTANCE instance, LPCSTR destination)
{
    static const char compressedName[] = "kxctl3d._lz";
    char path[256 + sizeof compressedName];
    int length, cut;
    int16_t written, result;

    length = GetModuleFileName(ModuleInstance, path, 256);
    if (length < 0)
        length = 0;
    path[length] = 0;
    for (cut = length; cut > 0 && path[cut - 1] != '\\'; cut--)
        ;
    lstrcpy(path + cut, compressedName);

    written = InstallSupportFile(instance, "KXCtl3d", path);
    result = ExpandCompressedFile(path, destination);
    if (written)
        deleteFile(path);
    return result;
}
