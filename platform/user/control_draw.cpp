/*
 * The Windows 3.1 look shared by the controls and menus, the platform's
 * window classes, and the bookkeeping every control needs (its font, its
 * parent's notifications and colours).
 *
 * Colours: push buttons have a light grey face, a white highlight along the
 * top and left and a two-pixel grey shadow along the bottom and right,
 * inside a black border with its corners left out (a default push button
 * has two black lines); pressed, the shadow runs along the top and left and
 * the text moves one pixel down and right. Text boxes and lists are white
 * inside black frames; the focus is a dotted rectangle.
 */
#include <map>

#include "user/controls.h"
#include "user/menu.h"

namespace platform::user {
namespace draw {

// Each coordinate is narrowed to int16_t before it goes into the RECT.
RECT rect(int left, int top, int right, int bottom)
{
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

// Empty or inverted rectangles draw nothing, so callers may pass rectangles that have collapsed at
// small sizes.
void fill(HDC dc, const RECT& r, COLORREF color)
{
    if (r.right > r.left && r.bottom > r.top)
        fillWithColor(dc, r, color);
}

// A one-pixel row from x0 up to x1, not including x1.
void hline(HDC dc, int x0, int x1, int y, COLORREF color) { fill(dc, rect(x0, y, x1, y + 1), color); }
void vline(HDC dc, int x, int y0, int y1, COLORREF color) { fill(dc, rect(x, y0, x + 1, y1), color); }

// A one-pixel outline drawn inside r: the right and bottom edges sit at right-1 and bottom-1.
void frame(HDC dc, const RECT& r, COLORREF color)
{
    hline(dc, r.left, r.right, r.top, color);
    hline(dc, r.left, r.right, r.bottom - 1, color);
    vline(dc, r.left, r.top, r.bottom, color);
    vline(dc, r.right - 1, r.top, r.bottom, color);
}

// A single '&' is dropped, and "&&" becomes one '&'. For example, "&File && Edit" becomes "File &
// Edit"; a trailing '&' is dropped.
std::string withoutPrefix(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                i++;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

// The width is the low word of GetTextExtent's result; empty text answers 0 without measuring.
int textWidth(HDC dc, const std::string& text)
{
    if (text.empty())
        return 0;
    return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
}

int textHeight(HDC dc)
{
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight;
}

// The background is transparent, so the text sits on whatever fill is beneath it. The answer is
// DrawText's result, or 0 for empty text.
int text(HDC dc, const std::string& s, RECT r, UINT format, COLORREF color)
{
    if (s.empty())
        return 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    return DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, format);
}

void focusRect(HDC dc, const RECT& r) { DrawFocusRect(dc, &r); }

// B is the number of black border lines. The inner rectangle is filled with the face colour.
// Pressed, one shadow line runs along the top and left; raised, the highlight stops one pixel
// short at the far ends. For example, a thin r of 0,0,20,10 gives an inner rectangle of 1,1,19,9.
void buttonFace(HDC dc, const RECT& r, bool pressed, bool thick)
{
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    int b = thick ? 2 : 1;
    // Black border, corners left out.
    for (int i = 0; i < b; i++) {
        hline(dc, r.left + 1, r.right - 1, r.top + i, black);
        hline(dc, r.left + 1, r.right - 1, r.bottom - 1 - i, black);
        vline(dc, r.left + i, r.top + 1, r.bottom - 1, black);
        vline(dc, r.right - 1 - i, r.top + 1, r.bottom - 1, black);
    }
    RECT in = rect(r.left + b, r.top + b, r.right - b, r.bottom - b);
    fill(dc, in, face);
    if (pressed) {
        hline(dc, in.left, in.right, in.top, shadow);
        vline(dc, in.left, in.top, in.bottom, shadow);
        return;
    }
    hline(dc, in.left, in.right - 1, in.top, light);
    vline(dc, in.left, in.top, in.bottom - 1, light);
    hline(dc, in.left + 1, in.right, in.bottom - 1, shadow);
    hline(dc, in.left + 2, in.right, in.bottom - 2, shadow);
    vline(dc, in.right - 1, in.top + 1, in.bottom, shadow);
    vline(dc, in.right - 2, in.top + 2, in.bottom, shadow);
}

// Only the left edge gets a black line. The triangle has rows 7, 5, 3 and 1 pixels wide, and up
// reverses them. Bar moves the triangle one pixel higher and adds a 7-pixel line below it. Pressed
// shifts the glyph one pixel right and down.
void arrowButton(HDC dc, const RECT& r, bool pressed, bool up, bool bar)
{
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    fill(dc, r, face);
    vline(dc, r.left, r.top, r.bottom, black);
    RECT in = rect(r.left + 1, r.top, r.right, r.bottom);
    int shift = pressed ? 1 : 0;
    if (pressed) {
        hline(dc, in.left, in.right, in.top, shadow);
        vline(dc, in.left, in.top, in.bottom, shadow);
    } else {
        hline(dc, in.left, in.right - 1, in.top, light);
        vline(dc, in.left, in.top, in.bottom - 1, light);
        hline(dc, in.left + 1, in.right, in.bottom - 1, shadow);
        vline(dc, in.right - 1, in.top + 1, in.bottom, shadow);
        hline(dc, in.left + 2, in.right, in.bottom - 2, shadow);
        vline(dc, in.right - 2, in.top + 2, in.bottom, shadow);
    }
    int cx = (in.left + in.right) / 2 + shift - 1;
    int cy = (in.top + in.bottom) / 2 + shift - (bar ? 3 : 2);
    for (int i = 0; i < 4; i++)
        hline(dc, cx - 3 + i, cx + 4 - i, up ? cy + 3 - i : cy + i, black);
    if (bar)
        hline(dc, cx - 3, cx + 4, cy + 6, black);
}

}  // namespace draw

namespace {

// A control with no entry, or an entry of 0, draws with the system font.
std::map<HWND, HFONT>& fonts()
{
    static auto* map = new std::map<HWND, HFONT>;
    return *map;
}

// Each class is global with no instance and is marked as a system class in the class table right
// after registration.
void registerOne(const char* name, WNDPROC proc, UINT style, int wndExtra, HCURSOR cursor, HBRUSH background)
{
    WNDCLASS wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = static_cast<int16_t>(wndExtra);
    wc.hInstance = 0;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
    if (WindowClass* c = findClass(name, 0))
        c->system = true;
}

}  // namespace

// The static flag makes every call after the first do nothing.
void registerControlClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    registerOne("Static", staticWindowProc, 0, 0, arrow, 0);
    registerOne("Button", buttonWindowProc, CS_DBLCLKS | CS_PARENTDC, 0, arrow, 0);
    registerOne("Edit", editWindowProc, CS_DBLCLKS, 0, LoadCursor(0, IDC_IBEAM), 0);
    registerOne("ComboBox", comboWindowProc, CS_DBLCLKS, 0, arrow, 0);
    registerOne(kComboListClass, comboListWindowProc, CS_SAVEBITS, 0, arrow, 0);
    registerOne(kMenuPopupClass, menuPopupWindowProc, CS_SAVEBITS, 0, arrow, 0);
    registerOne(kDialogClass, dialogWindowProc, CS_SAVEBITS, DLGWINDOWEXTRA, arrow, 0);
    registerOne(kPlaceholderClass, placeholderWindowProc, 0, 0, arrow, 0);
}

// The platform's classes exist from the start, as the system's do: a
// program may make a "Button" with CreateWindow before any dialog.
const bool g_classesRegistered = [] {
    registerControlClasses();
    installMenuBarPainter();
    return true;
}();

// Operator[] creates a 0 entry for an unknown window, and selectControlFont treats that as the
// system font.
HFONT& controlFontSlot(HWND hwnd) { return fonts()[hwnd]; }

// Returns the previously selected object so the caller can put it back.
HGDIOBJ selectControlFont(HWND hwnd, HDC dc)
{
    auto it = fonts().find(hwnd);
    HFONT f = it == fonts().end() ? 0 : it->second;
    return SelectObject(dc, f ? f : GetStockObject(SYSTEM_FONT));
}

void forgetControl(HWND hwnd) { fonts().erase(hwnd); }

// Sends WM_COMMAND with the control's ID in wParam and the handle and code in lParam's low and
// high words. A control without a parent notifies no one.
void notifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetWindowWord(control, GWW_ID)),
                MAKELONG(control, code));
}

// When the parent answers 0 or there is no parent, DefWindowProc's brush for that kind is used.
HBRUSH controlColor(HWND control, HDC dc, int kind)
{
    HWND parent = GetParent(control);
    LRESULT brush = parent ? SendMessage(parent, WM_CTLCOLOR, dc, MAKELONG(control, kind)) : 0;
    if (!brush)
        brush = DefWindowProc(control, WM_CTLCOLOR, dc, MAKELONG(control, kind));
    return static_cast<HBRUSH>(brush);
}

// The 52 letters' width divided by 26 is about two average characters, and +1 then /2 rounds the
// average. For example, a width of 364 gives 14, then 7. If the DC fails or the width is 0, the
// default BaseUnits is returned.
BaseUnits fontBaseUnits(HFONT font)
{
    BaseUnits units;
    HDC dc = CreateCompatibleDC(0);
    if (!dc)
        return units;
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = LOWORD(GetTextExtent(dc, letters, 52));
    TEXTMETRIC tm{};
    if (width && GetTextMetrics(dc, &tm)) {
        units.cx = (width / 26 + 1) / 2;
        units.cy = tm.tmHeight;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

}  // namespace platform::user
