/*
 * The static control: a label (left, centred or right, word-wrapped unless
 * SS_LEFTNOWORDWRAP or SS_SIMPLE), a black, grey or white rectangle or
 * frame, or an icon named by its text. A disabled label is drawn in the
 * grey text colour. Labels take their colours from the parent's
 * WM_CTLCOLOR (CTLCOLOR_STATIC); '&' marks a mnemonic unless SS_NOPREFIX.
 *
 * Also here: the stand-in the preview tool puts where a dialog names a
 * class the module registers itself, a grey box with a black frame
 * labelled with the class name and the control's text.
 */
#include "user/controls.h"

namespace platform::user {
namespace {

// Draws a static control according to the kind in the low four bits of its style: rectangles and
// frames in fixed colours, icons from a per-window handle map, and every other kind as text
// through paintLabel. The icon entry is filled at creation from the creation text as a resource
// name, replaced by STM_SETICON and erased at WM_NCDESTROY. Hit tests answer HTTRANSPARENT, so
// mouse input goes to the window beneath. placeholderWindowProc paints a framed grey box with the
// window text centred.
std::map<HWND, HICON>& icons()
{
    static auto* map = new std::map<HWND, HICON>;
    return *map;
}

UINT kindOf(HWND hwnd) { return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F); }

void paintLabel(HWND hwnd, HDC dc, const RECT& client, DWORD style)
{
    // A null brush leaves the client area unfilled, since WM_ERASEBKGND does no erasing.
    HBRUSH brush = controlColor(hwnd, dc, CTLCOLOR_STATIC);
    COLORREF fg = GetTextColor(dc);
    if (brush)
        FillRect(dc, &client, brush);
    if (!IsWindowEnabled(hwnd))
        fg = GetSysColor(COLOR_GRAYTEXT);
    // The fixed buffer keeps at most 511 characters of the text.
    char text[512];
    GetWindowText(hwnd, text, sizeof text);
    UINT format = DT_EXPANDTABS;
    // Only SS_LEFT, SS_CENTER and SS_RIGHT wrap words; every other text kind draws one
    // left-aligned line.
    switch (style & 0x0F) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFT: format |= DT_LEFT | DT_WORDBREAK; break;
    default: format |= DT_LEFT | DT_SINGLELINE; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    HGDIOBJ old = selectControlFont(hwnd, dc);
    draw::text(dc, text, client, format, fg);
    SelectObject(dc, old);
}

void paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    // Rectangle and frame kinds ignore the text, the font and WM_CTLCOLOR.
    switch (style & 0x0F) {
    case SS_BLACKRECT: draw::fill(dc, r, GetSysColor(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: draw::fill(dc, r, GetSysColor(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: draw::fill(dc, r, RGB(255, 255, 255)); break;
    case SS_BLACKFRAME: draw::frame(dc, r, GetSysColor(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: draw::frame(dc, r, GetSysColor(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: draw::frame(dc, r, RGB(255, 255, 255)); break;
    case SS_ICON: {
        HBRUSH brush = controlColor(hwnd, dc, CTLCOLOR_STATIC);
        if (brush)
            FillRect(dc, &r, brush);
        auto it = icons().find(hwnd);
        // With no icon, or a null one, only the background shows; an icon is drawn at the client
        // origin.
        if (it != icons().end() && it->second)
            DrawIcon(dc, 0, 0, it->second);
        break;
    }
    default: paintLabel(hwnd, dc, r, style); break;
    }
    EndPaint(hwnd, &ps);
}

void loadIcon(HWND hwnd, const CREATESTRUCT* cs)
{
    if (!cs || !cs->lpszName)
        return;
    // A resource id or a non-empty name is loaded from the creating instance, and an empty name
    // stores a null icon. A loaded icon resizes the control to the system icon size and keeps its
    // position.
    HICON icon = IS_INTRESOURCE(cs->lpszName) || *cs->lpszName ? LoadIcon(cs->hInstance, cs->lpszName) : 0;
    icons()[hwnd] = icon;
    if (icon)
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT CALLBACK staticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        if (kindOf(hwnd) == SS_ICON)
            loadIcon(hwnd, static_cast<const CREATESTRUCT*>(lparamPointer(lParam)));
        return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_SETTEXT: {
        // The default procedure stores the text first, then the whole control is repainted with
        // erasing.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT:
        controlFontSlot(hwnd) = static_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return controlFontSlot(hwnd);
    case STM_GETICON: {
        auto it = icons().find(hwnd);
        return it == icons().end() ? 0 : it->second;
    }
    case STM_SETICON: {
        // Answers the previous icon, or null; the handle is only replaced, and neither icon is
        // destroyed here.
        HICON before = icons()[hwnd];
        icons()[hwnd] = static_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return before;
    }
    case WM_NCDESTROY:
        icons().erase(hwnd);
        forgetControl(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK placeholderWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        draw::fill(dc, r, GetSysColor(COLOR_BTNFACE));
        draw::frame(dc, r, GetSysColor(COLOR_WINDOWFRAME));
        char text[256];
        GetWindowText(hwnd, text, sizeof text);
        HGDIOBJ old = selectControlFont(hwnd, dc);
        // The inset keeps wrapped text clear of the one-pixel frame.
        RECT inner = draw::rect(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1);
        draw::text(dc, text, inner, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX, GetSysColor(COLOR_BTNTEXT));
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // The font is stored with no repaint, whatever lParam asks.
    case WM_SETFONT: controlFontSlot(hwnd) = static_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return controlFontSlot(hwnd);
    case WM_NCDESTROY:
        forgetControl(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform::user
