/*
 * USER: dialog boxes. A dialog is made from a DIALOG resource of a module:
 * its window of the standard dialog class, one child window per item, the
 * dialog font and the dialog units measured from it. A modal dialog runs its
 * own message loop with its owner disabled; the dialog manager
 * (IsDialogMessage) gives it the keyboard interface: Tab and Shift+Tab over
 * the tab stops, the arrow keys inside a group, Enter for the default push
 * button and Escape for IDCANCEL. Constants carry their published values.
 */
#ifndef UMBRIX_WINDIALOG_H
#define UMBRIX_WINDIALOG_H

#include "wintypes.h"
#include "winmessage.h"

typedef BOOL (CALLBACK *DLGPROC)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/* Dialog styles */
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

/* The dialog window's extra bytes */
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30

/* Dialog messages */
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

/* Standard dialog results and control ids */
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* WM_GETDLGCODE answers */
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

WINAPI_BEGIN

int WINAPI DialogBox(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc);
int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc,
                          LPARAM lParamInit);
int WINAPI DialogBoxIndirect(HINSTANCE hinst, HGLOBAL hglbDlgTemplate, HWND hwndOwner, DLGPROC dlgprc);
int WINAPI DialogBoxIndirectParam(HINSTANCE hinst, HGLOBAL hglbDlgTemplate, HWND hwndOwner,
                                  DLGPROC dlgprc, LPARAM lParamInit);
HWND WINAPI CreateDialog(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
HWND WINAPI CreateDialogParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc,
                              LPARAM lParamInit);
void WINAPI EndDialog(HWND hwndDlg, int nResult);
LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI IsDialogMessage(HWND hwndDlg, LPMSG lpmsg);
void WINAPI MapDialogRect(HWND hwndDlg, LPRECT lprc);
DWORD WINAPI GetDialogBaseUnits(void);

HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl);
int WINAPI GetDlgCtrlID(HWND hwnd);
LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam);
void WINAPI SetDlgItemText(HWND hwndDlg, int idDlgItem, LPCSTR lpsz);
int WINAPI GetDlgItemText(HWND hwndDlg, int idDlgItem, LPSTR lpsz, int cbMax);
void WINAPI SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned);
UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idControl, BOOL FAR *lpfTranslated, BOOL fSigned);
void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck);
void WINAPI CheckRadioButton(HWND hwndDlg, int idFirstButton, int idLastButton, int idCheckButton);
UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton);
HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);
HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);

WINAPI_END

#endif
