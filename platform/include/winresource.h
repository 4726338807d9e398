/*
 * Resources: the strings, dialogs, pictures and data a module carries in
 * its file. Types and names are numbers (MAKEINTRESOURCE, or a string
 * "#123") or strings compared without regard to case.
 */
#ifndef UMBRIX_WINRESOURCE_H
#define UMBRIX_WINRESOURCE_H
#include "wintypes.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

WINAPI_BEGIN

/* The resource, or 0 when the module has no such resource. */
HRSRC WINAPI FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
/* A memory block holding the resource's bytes (GlobalSize is their count),
   or 0. Release it with FreeResource. */
HGLOBAL WINAPI LoadResource(HINSTANCE instance, HRSRC resource);
void FAR *WINAPI LockResource(HGLOBAL resource);
#define UnlockResource(resource) GlobalUnlock(resource)
DWORD WINAPI SizeofResource(HINSTANCE instance, HRSRC resource);
/* 0 when the block was freed, nonzero otherwise. */
BOOL WINAPI FreeResource(HGLOBAL resource);
/* Copies string `id` into buffer, cut to size - 1 characters and always
   terminated; answers the count copied, 0 when there is no such string. */
int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

WINAPI_END

#endif
