/*
 * KERNEL: global memory, procedure instances, modules, drive C: and its
 * directories, DOS files, private profiles and the string helpers, under
 * their published Windows 3.1 names, numbers and meanings.
 *
 * Where the 16-bit interface speaks of segments and selectors, our platform
 * speaks of native pointers:
 *   - GlobalHandle takes a pointer into a block (in place of its selector)
 *     and answers the block's handle in the low word, 0 in the high word.
 *   - wvsprintf takes a va_list in place of a pointer to the packed stack
 *     arguments.
 *   - A module's instance handle and its module handle are one value, 32 or
 *     more; LoadLibrary answers a value below 32 when it fails.
 *
 * wsprintf reads `int` conversions (%d %u %x %c) as the 16-bit values they
 * were and `long` conversions (%ld %lu %lx) as 32-bit values, so a WORD of
 * 0xFFFF prints as -1 under %d, as it did.
 *
 * A module names itself with DECLARE_MODULE_NAME("NAME") (an exported
 * `ModuleName` string); a module without one is named after its file, upper
 * case, without extension. A module may export
 *     int LibMain(HINSTANCE, WORD dataSeg, WORD heapSize, LPSTR cmdLine)
 *         called once when it is loaded; answering 0 refuses the load.
 *     int WEP(int exitType)
 *         called when its last user frees it, just before it is unloaded.
 */
#ifndef UMBRIX_WINKERNEL_H
#define UMBRIX_WINKERNEL_H

#include <stdarg.h>
#include "wintypes.h"

/* GlobalAlloc flags */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

/* OpenFile styles */
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

/* _lopen modes */
#define READ 0
#define WRITE 1
#define READ_WRITE 2

/* _llseek origins */
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

/* WEP exit types */
#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

typedef struct tagOFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode; /* DOS error code when the call failed */
    BYTE reserved[4];
    char szPathName[128]; /* the file's full DOS path */
} OFSTRUCT, FAR *LPOFSTRUCT;
#ifdef __cplusplus
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT keeps its published layout");
#endif

#ifdef __cplusplus
#define DECLARE_MODULE_NAME(name) extern "C" const char ModuleName[] = name
#else
#define DECLARE_MODULE_NAME(name) const char ModuleName[] = name
#endif

WINAPI_BEGIN

/* Global memory */
HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes);
LPVOID WINAPI GlobalLock(HGLOBAL mem);
BOOL WINAPI GlobalUnlock(HGLOBAL mem);
DWORD WINAPI GlobalHandle(const void FAR *pointer);
DWORD WINAPI GlobalSize(HGLOBAL mem);
HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE instance);
void WINAPI FreeProcInstance(FARPROC proc);
void WINAPI UnlockSegment(UINT segment);

/* Modules */
HINSTANCE WINAPI LoadLibrary(LPCSTR libFileName);
void WINAPI FreeLibrary(HINSTANCE instance);
FARPROC WINAPI GetProcAddress(HINSTANCE module, LPCSTR procName);
HMODULE WINAPI GetModuleHandle(LPCSTR moduleName);
int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size);
int WINAPI GetModuleUsage(HINSTANCE instance);

/* Directories */
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);
UINT WINAPI GetSystemDirectory(LPSTR buffer, UINT size);

/* Files */
HFILE WINAPI OpenFile(LPCSTR fileName, OFSTRUCT FAR *reOpenBuff, UINT style);
HFILE WINAPI _lopen(LPCSTR pathName, int readWrite);
HFILE WINAPI _lcreat(LPCSTR pathName, int attribute);
UINT WINAPI _lread(HFILE file, void FAR *buffer, UINT bytes);
UINT WINAPI _lwrite(HFILE file, const void FAR *buffer, UINT bytes);
LONG WINAPI _llseek(HFILE file, LONG offset, int origin);
HFILE WINAPI _lclose(HFILE file);
/* The DOS date and time of an open file: 0 on success, else a DOS error code. */
UINT _dos_setftime(HFILE file, UINT date, UINT time);
UINT _dos_getftime(HFILE file, UINT FAR *date, UINT FAR *time);

/* Profiles */
int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                   LPSTR buffer, int size, LPCSTR fileName);
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

/* Strings */
int wsprintf(LPSTR output, LPCSTR format, ...);
int WINAPI wvsprintf(LPSTR output, LPCSTR format, va_list arguments);
LPSTR WINAPI lstrcpy(LPSTR destination, LPCSTR source);
LPSTR WINAPI lstrcpyn(LPSTR destination, LPCSTR source, int size);
LPSTR WINAPI lstrcat(LPSTR destination, LPCSTR source);
int WINAPI lstrlen(LPCSTR string);
int WINAPI lstrcmp(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b);

WINAPI_END

#endif
