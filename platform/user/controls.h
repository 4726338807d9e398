/*
 * What the menus, the dialog manager and the standard controls share:
 * registration of the platform's own window classes, the drawing helpers of
 * the Windows 3.1 look, and the notification of a control's parent.
 */
#pragma once

#include <map>
#include <string>

#include "user/low_memory.h"
#include "user/user_state.h"
#include "wincontrols.h"
#include "windialog.h"
#include "wingdi.h"
#include "winmenu.h"
#include "winpaint.h"
#include "winsystem.h"


namespace platform::user {

// Registers static, button, edit, combo box, the combo's list, the menu
// popup and the dialog class, once: when the platform is loaded, and again
// harmlessly from the entry points that make such windows.
void registerControlClasses();

// Class names of the platform's own windows.
inline constexpr char kDialogClass[] = "#32770";
inline constexpr char kMenuPopupClass[] = "#32768";
inline constexpr char kComboListClass[] = "ComboLBox";

namespace draw {

RECT rect(int left, int top, int right, int bottom);
void fill(HDC dc, const RECT& r, COLORREF color);
// A one-pixel frame just inside r.
void frame(HDC dc, const RECT& r, COLORREF color);
void hline(HDC dc, int x0, int x1, int y, COLORREF color);
void vline(HDC dc, int x, int y0, int y1, COLORREF color);

// Text in the font selected into dc.
int textWidth(HDC dc, const std::string& text);
int textHeight(HDC dc);
// DrawText with the format's alignment; '&' marks the mnemonic unless
// DT_NOPREFIX. Answers the height drawn.
int text(HDC dc, const std::string& s, RECT r, UINT format, COLORREF color);
// The text without its '&' marks, as it is measured.
std::string withoutPrefix(const std::string& s);

// The dotted focus rectangle.
void focusRect(HDC dc, const RECT& r);

// The raised grey face of a push button (pressed: sunken), with its black
// rounded border; thick: the default button's double border.
void buttonFace(HDC dc, const RECT& r, bool pressed, bool thick);
// The arrow button of a drop-down list or a scroll bar: a black line at
// its left, a raised grey face and a black triangle (a short bar under a
// down arrow, as the drop-down list shows it).
void arrowButton(HDC dc, const RECT& r, bool pressed, bool up = false, bool bar = true);

}  // namespace draw

// The control's font (WM_SETFONT), or the system font for 0.
HFONT& controlFontSlot(HWND hwnd);
HGDIOBJ selectControlFont(HWND hwnd, HDC dc);
void forgetControl(HWND hwnd);

// WM_COMMAND to the parent: wParam the id, lParam the handle and the code.
void notifyParent(HWND control, WORD code);
// WM_CTLCOLOR to the parent; answers its brush, or the default one.
HBRUSH controlColor(HWND control, HDC dc, int kind);

// The dialog font's base units (dialog_units.cpp).
struct BaseUnits {
    int cx = 8;
    int cy = 16;
};
BaseUnits fontBaseUnits(HFONT font);
// A control of a dialog got the focus (dialog.cpp).
void noteDialogFocus(HWND control);

// The window procedures of the platform's classes.
LRESULT CALLBACK staticWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK buttonWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK editWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK comboWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK comboListWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK menuPopupWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK dialogWindowProc(HWND, UINT, WPARAM, LPARAM);

// A preview's stand-in for a control of a class the module registers
// itself: a box with the class name and text (control_static.cpp).
LRESULT CALLBACK placeholderWindowProc(HWND, UINT, WPARAM, LPARAM);
inline constexpr char kPlaceholderClass[] = "UmbrixPreviewBox";

}  // namespace platform::user

namespace platform::user {
// What a click on the button does (an automatic check box toggles, an
// automatic radio button checks itself and clears its group), then
// BN_CLICKED to the parent. The dialog manager uses it for the arrow keys.
void clickButton(HWND button);
// The button style's kind (the low four bits).
UINT buttonKind(HWND hwnd);
}  // namespace platform::user
