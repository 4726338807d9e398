/*
 * USER: the standard controls: static, button, edit and combo box windows,
 * their styles, messages and notifications, and the owner-draw record.
 * Notifications reach the parent as WM_COMMAND with the control's id in
 * wParam and, in lParam, the control's handle (low word) and the code (high
 * word). Constants carry their published values.
 */
#ifndef UMBRIX_WINCONTROLS_H
#define UMBRIX_WINCONTROLS_H

#include "wintypes.h"
#include "winmessage.h"

/* Static styles */
#define SS_LEFT 0x00L
/* SS_LEFT through SS_LEFTNOWORDWRAP are values of one kind field and must be compared whole:
   SS_ICON (3) would pass a test for the SS_CENTER bit. SS_NOPREFIX is a separate flag that can be
   OR'd onto any kind. */
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
/* Control messages start again at WM_USER for each class, so STM_SETICON, BM_GETCHECK, EM_GETSEL
   and CB_GETEDITSEL share one number. What it means depends on the class of the window that
   receives it. */
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

/* Button styles, messages and notifications */
#define BS_PUSHBUTTON 0x00L
/* Button kinds form a field like the static ones; BS_AUTOCHECKBOX (3) contains the bits of
   BS_DEFPUSHBUTTON and BS_CHECKBOX, so compare the kind whole. BS_LEFTTEXT is a flag above the
   field. */
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

/* Button notification codes travel in the high word of the WM_COMMAND lParam. */
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

/* BST_CHECKED and BST_INDETERMINATE are check states, while BST_PUSHED and BST_FOCUS are separate
   bits of the same state word. */
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

/* Edit styles, messages and notifications */
#define ES_LEFT 0x0000L
/* ES_LEFT, ES_CENTER and ES_RIGHT share the low two bits as an alignment field; the remaining ES_
   values are independent flags. */
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L

/* Only some edit messages are named, and their offsets from WM_USER keep the gaps between them, so
   each keeps its published number. */
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_SETREADONLY (WM_USER + 31)

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

/* Combo box styles, messages and notifications */
#define CBS_SIMPLE 0x0001L
/* CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST are the values 1 to 3 of a two-bit kind field.
   CBS_DROPDOWNLIST holds both bits of the other two, so the field is compared whole. */
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L

#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)

/* CB_OKAY is the zero success result; CB_ERR and CB_ERRSPACE are negative results returned by
   combo box messages. */
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

/* CBN_ERRSPACE is -1, which reads as 0xFFFF once placed in the 16-bit high word of lParam. */
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

/* WM_CTLCOLOR kinds (high word of lParam) */
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

/* Owner drawing */
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4

/* ODA_ values say what changed for an owner-drawn item and ODS_ values give its current state.
   Both are bit masks, so several may be set at once. */
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004

#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

#pragma pack(push, 2)
/* Laid out under 2-byte packing with 16-bit UINTs, handles and RECT coordinates. The five UINTs
   fill bytes 0 to 9, hwndItem sits at 10, hDC at 12, the 8-byte rcItem at 14 and the DWORD
   itemData at 22, 26 bytes in all. */
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD itemData;
} DRAWITEMSTRUCT, FAR *LPDRAWITEMSTRUCT;
#pragma pack(pop)

#ifdef __cplusplus
/* Stops the build if the packing or the width of UINT, a handle, RECT or DWORD changes, since the
   record must keep the 16-bit interface's layout. */
static_assert(offsetof(DRAWITEMSTRUCT, hwndItem) == 10 && offsetof(DRAWITEMSTRUCT, rcItem) == 14 &&
                  offsetof(DRAWITEMSTRUCT, itemData) == 22 && sizeof(DRAWITEMSTRUCT) == 26,
              "DRAWITEMSTRUCT");
#endif

#endif
