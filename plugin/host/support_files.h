/*
 * The support-file installer: writes a file the module carries as an
 * RCDATA resource out to disk when the file is missing, stamps it with the
 * date and time of the companion date resource (the name followed by
 * "Date", text "M-D-YY h:m:s"), and expands an SZDD-compressed copy with
 * LZEXPAND. Expansion errors become string-table messages handed to a
 * settable callback.
 */
#ifndef UMBRIX_SUPPORT_FILES_H
#define UMBRIX_SUPPORT_FILES_H

#include <stdint.h>

#include <wintypes.h>

/* Shows one installer message; the alert box's ShowAlertText in the module. */
typedef void (*InstallErrorProc)(LPCSTR text);

/*
 * Module-wide, both set together by the 3-D library's attach on each call:
 * the callback (null: installer errors stay silent) and the instance whose
 * string table holds the messages (0: the module's own).
 */
extern InstallErrorProc InstallErrorCallback;
extern HINSTANCE InstallInstance;

/* Installer message numbers of the string table: 65536 + the code. */
enum {
    installNoMemory = 65531,     /* "Insufficient memory" */
    installDiskFull = 65532,     /* "Disk full when copying \"%s\"" */
    installInternal = 65533,     /* "Internal error (%d)" */
    installCannotOpen = 65535    /* "Cannot open \"%s\"" */
};

/*
 * InstallSupportFile: 1 when `path` exists afterwards, found or written
 * from RCDATA `name` of `instance`; 0 when writing failed, and then no file
 * is left behind. An existing file is used as found, whatever it holds.
 * Shows nothing.
 */
int16_t InstallSupportFile(HINSTANCE instance, LPCSTR name, LPCSTR path);

/* FileExists: 1 when OpenFile with OF_EXIST finds `path`, else 0. */
int16_t FileExists(LPCSTR path);

/*
 * ReadResourceDate: the DOS date and time of RCDATA `name`'s date text.
 * Answers 0 (writing nothing) when the resource cannot be had, else 1;
 * absent parts of the text count as 0.
 */
int16_t ReadResourceDate(HINSTANCE instance, LPCSTR name, UINT *date, UINT *time);

/*
 * DosDateOfText: the arithmetic of ReadResourceDate on `size` bytes of text
 * (a zero byte ends it earlier). 16-bit wrap-around throughout.
 */
void DosDateOfText(const char *text, int32_t size, UINT *date, UINT *time);

/*
 * InstallCtl3dLibrary: writes the compressed library ("KXCtl3d") next to
 * the module as "kxctl3d._lz" when missing, expands it to `destination`
 * and deletes the compressed copy again. Answers ExpandCompressedFile's
 * result.
 */
int16_t InstallCtl3dLibrary(HINSTANCE instance, LPCSTR destination);

/*
 * ExpandCompressedFile: expands SZDD `source` into `destination` with
 * LZEXPAND. 1 on success; on failure the reported code (see
 * ReportInstallError), and no incomplete destination is left behind.
 */
int16_t ExpandCompressedFile(LPCSTR source, LPCSTR destination);

/*
 * ReportInstallError: without a callback answers `code` unchanged and says
 * nothing. Otherwise maps it (-1 and -4 stay, -5 and -6 become -5, all
 * others -3), shows string 65536 + mapped code filled with `path` (with -3
 * for the internal error) through the callback, and answers the mapped
 * code. A path too long for the message is cut.
 */
int16_t ReportInstallError(int16_t code, LPCSTR path);

#endif
