/*
 * The open-file table behind HFILE, for the platform's own areas (LZEXPAND
 * reads and writes through these). An HFILE is a small number from this
 * table, never a host descriptor. Counts here are native sizes, without the
 * 16-bit limit of _lread and _lwrite.
 */
#pragma once

#include <sys/types.h>

#include <string>

#include "wintypes.h"

namespace platform {

bool IsOpenFile(HFILE file);
// Bytes read (fewer only at the end of the file), or -1.
long FileRead(HFILE file, void* buffer, size_t bytes);
// Bytes written (all of them, or -1).
long FileWrite(HFILE file, const void* buffer, size_t bytes);
// The new position from the start, or -1. origin: FILE_BEGIN, FILE_CURRENT, FILE_END.
long FileSeek(HFILE file, long offset, int origin);
// The file's size in bytes, or -1.
long FileSize(HFILE file);
// The DOS path the file was opened by ("" for a closed handle).
std::string FileDosPath(HFILE file);

// Opens a mapped file for the platform's own use: the same table and rules
// as _lopen/_lcreat. `create` makes or empties the file. HFILE_ERROR on
// failure, with the DOS error code in *dosError when given.
HFILE OpenDosFile(const char* dosPath, int access, bool create, UINT* dosError = nullptr);

}  // namespace platform
