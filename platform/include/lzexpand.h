/*
 * LZEXPAND: reading files compressed in the SZDD format as if they were
 * plain, and expanding them into other files. A file that is not
 * compressed is read and copied as it is.
 *
 * The handle LZInit and LZOpenFile answer for a compressed file is an
 * HFILE that only the LZ calls understand; close it with LZClose.
 */
#ifndef UMBRIX_LZEXPAND_H
#define UMBRIX_LZEXPAND_H
#include "wintypes.h"
#include "winkernel.h"

#define LZERROR_BADINHANDLE (-1)
#define LZERROR_BADOUTHANDLE (-2)
#define LZERROR_READ (-3)
#define LZERROR_WRITE (-4)
#define LZERROR_GLOBALLOC (-5)
#define LZERROR_GLOBLOCK (-6)
#define LZERROR_BADVALUE (-7)
#define LZERROR_UNKNOWNALG (-8)

WINAPI_BEGIN

int WINAPI LZStart(void);
void WINAPI LZDone(void);
HFILE WINAPI LZOpenFile(LPCSTR fileName, OFSTRUCT FAR *reOpenBuff, UINT style);
HFILE WINAPI LZInit(HFILE source);
int WINAPI LZRead(HFILE file, void FAR *buffer, int bytes);
LONG WINAPI LZSeek(HFILE file, LONG offset, int origin);
LONG WINAPI LZCopy(HFILE source, HFILE destination);
LONG WINAPI CopyLZFile(HFILE source, HFILE destination);
void WINAPI LZClose(HFILE file);

WINAPI_END

#endif
