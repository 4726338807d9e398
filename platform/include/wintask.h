/*
 * Tasks: the cooperative multitasking of the 16-bit system. Each program
 * started with WinExec is a task; the host program is the first one. Only
 * one task runs at a time, and the others run only when it waits for input,
 * yields, ends, or sends a message to one of their windows.
 */
#ifndef UMBRIX_WINTASK_H
#define UMBRIX_WINTASK_H

#include "wintypes.h"

WINAPI_BEGIN

HTASK WINAPI GetCurrentTask(void);
BOOL WINAPI IsTask(HTASK hTask);
UINT WINAPI GetNumTasks(void);
void WINAPI Yield(void);

/* Starts the program named by the command line's first word (a DOS path;
 * ".EXE" is added when it has no extension) with the rest of the line as
 * its command line. Answers its instance handle (above 32) once the new task
 * first lets others run, or an error number: 0 out of memory, 2 file not
 * found, 3 path not found, 11 not a program. */
UINT WINAPI WinExec(LPCSTR lpCmdLine, UINT nCmdShow);

/* Platform extension: the idle hook. When every task waits for input the
 * hook is called (on the thread of the task that waited last); it may post
 * messages or inject input. When nothing can run after it, the wait is
 * stopped: GetMessage answers FALSE with a WM_QUIT message and a line goes
 * to stderr. The hook must not wait or send messages to other tasks. */
typedef void (CALLBACK *UMBRIXIDLEPROC)(LPVOID lpContext);
void WINAPI UmbrixSetIdleHook(UMBRIXIDLEPROC lpfnHook, LPVOID lpContext);

WINAPI_END

#endif
