/*
 * The button control: push and default push buttons, check boxes, radio
 * buttons, group boxes and owner-drawn buttons, all through one behaviour
 * procedure. Its state is the check (0, 1, 2), "pushed" (drawn pressed,
 * BST_PUSHED), the focus, and who holds the button down:
 *
 *   event            when                 then
 *   ---------------  -------------------  ----------------------------------------
 *   left press       enabled              focus to the button, capture the mouse,
 *                                         held by mouse, pushed
 *   mouse move       held by mouse        pushed = the pointer is over the button
 *   left release     held by mouse        release; not held; if pushed: not
 *                                         pushed, click
 *   space down       not held             held by key, pushed
 *   space up         held by key          not held, not pushed, click
 *   focus lost       held                 not held, not pushed (no click)
 *   BM_SETSTATE      -                    pushed = wParam != 0
 *
 * A click toggles an automatic check box, checks an automatic radio button
 * and clears the other automatic radio buttons of its group, and sends
 * BN_CLICKED to the parent. Group boxes take no input. An owner-drawn
 * button asks its parent to draw it (WM_DRAWITEM): ODA_DRAWENTIRE when
 * painted, ODA_SELECT when pushed changes, ODA_FOCUS when the focus does.
 */
#include <cstring>

#include "user/controls.h"
#include "user/low_memory.h"

namespace platform::user {
namespace {

// Records which input holds the button down. Only the matching release, mouse up for Mouse or
// space up for Key, can end the hold with a click.
enum class Held { None, Mouse, Key };

struct ButtonState {
    UINT check = 0;
    bool pushed = false;
    bool focus = false;
    Held held = Held::None;
};

// Keeps per-window state keyed by handle. An entry is created on first lookup and erased at
// WM_NCDESTROY.
std::map<HWND, ButtonState>& states()
{
    static auto* map = new std::map<HWND, ButtonState>;
    return *map;
}

// operator[] inserts a default state for a window not seen yet, so a first query answers check 0,
// not pushed, no focus.
ButtonState& stateOf(HWND hwnd) { return states()[hwnd]; }

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Names the six kinds whose check state BM_GETCHECK and BM_SETCHECK honour. Every other kind
// reports 0 and ignores BM_SETCHECK.
bool isCheckKind(UINT kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
           kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool isRadio(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void ownerDraw(HWND hwnd, HDC dc, UINT action)
{
    const ButtonState& s = stateOf(hwnd);
    // The parent receives the structure through lParam, so it is built in a LowBlock. If that
    // block cannot be allocated, the button is simply not drawn.
    LowBlock block(sizeof(DRAWITEMSTRUCT));
    if (!block)
        return;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(block.data());
    std::memset(dis, 0, sizeof *dis);
    dis->CtlType = ODT_BUTTON;
    dis->CtlID = GetWindowWord(hwnd, GWW_ID);
    dis->itemAction = action;
    dis->itemState = static_cast<UINT>((s.pushed ? ODS_SELECTED : 0) | (s.focus ? ODS_FOCUS : 0) |
                                       (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED));
    dis->hwndItem = hwnd;
    dis->hDC = dc;
    GetClientRect(hwnd, &dis->rcItem);
    // A button without a parent has nobody to draw it, and no message is sent.
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, dis->CtlID, block.lparam());
}

// The square of a check box or the circle of a radio button.
void drawMark(HDC dc, const RECT& box, UINT kind, UINT check, bool pushed)
{
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF white = GetSysColor(COLOR_WINDOW);
    if (isRadio(kind)) {
        // A circle of diameter 12 by rows: the span of each row.
        static const int span[12][2] = {{4, 8}, {2, 10}, {1, 11}, {1, 11}, {0, 12}, {0, 12},
                                        {0, 12}, {0, 12}, {1, 11}, {1, 11}, {2, 10}, {4, 8}};
        static const int inner[10][2] = {{3, 7}, {1, 9}, {1, 9}, {0, 10}, {0, 10},
                                         {0, 10}, {0, 10}, {1, 9}, {1, 9}, {3, 7}};
        for (int y = 0; y < 12; y++)
            draw::hline(dc, box.left + span[y][0], box.left + span[y][1], box.top + y, black);
        for (int y = 0; y < 10; y++)
            draw::hline(dc, box.left + 1 + inner[y][0], box.left + 1 + inner[y][1], box.top + 1 + y,
                        pushed ? GetSysColor(COLOR_BTNFACE) : white);
        // A checked radio button gets a filled dot on rows 4 to 7, narrower on its first and last
        // rows.
        if (check)
            for (int y = 4; y < 8; y++)
                draw::hline(dc, box.left + (y == 4 || y == 7 ? 5 : 4), box.left + (y == 4 || y == 7 ? 7 : 8),
                            box.top + y, black);
        return;
    }
    RECT r = draw::rect(box.left, box.top, box.left + 13, box.top + 13);
    draw::fill(dc, r, pushed ? GetSysColor(COLOR_BTNFACE) : white);
    draw::frame(dc, r, black);
    if (pushed)
        draw::frame(dc, draw::rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), black);
    // Check 1 draws two 11-pixel diagonals inside the 13-pixel square, crossing as an X. Check 2
    // fills the inside with the shadow colour for the indeterminate state.
    if (check == 1) {
        for (int i = 0; i < 11; i++) {
            draw::fill(dc, draw::rect(r.left + 1 + i, r.top + 1 + i, r.left + 2 + i, r.top + 2 + i), black);
            draw::fill(dc, draw::rect(r.right - 2 - i, r.top + 1 + i, r.right - 1 - i, r.top + 2 + i), black);
        }
    } else if (check == 2) {
        draw::fill(dc, draw::rect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2), GetSysColor(COLOR_BTNSHADOW));
    }
}

void paintButton(HWND hwnd, HDC dc)
{
    UINT kind = buttonKind(hwnd);
    const ButtonState& s = stateOf(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    if (kind == BS_OWNERDRAW) {
        ownerDraw(hwnd, dc, ODA_DRAWENTIRE);
        return;
    }
    char buffer[256];
    GetWindowText(hwnd, buffer, sizeof buffer);
    std::string text = buffer;
    bool enabled = IsWindowEnabled(hwnd);
    HGDIOBJ oldFont = selectControlFont(hwnd, dc);
    // Push, default push and user buttons share the raised face. When pushed, the text moves one
    // pixel right and down to look pressed.
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON) {
        draw::buttonFace(dc, r, s.pushed, kind == BS_DEFPUSHBUTTON);
        RECT t = r;
        if (s.pushed)
            t = draw::rect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1);
        COLORREF fg = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
        draw::text(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, fg);
        if (s.focus) {
            int w = draw::textWidth(dc, draw::withoutPrefix(text));
            int h = draw::textHeight(dc);
            int cx = (t.left + t.right) / 2, cy = (t.top + t.bottom) / 2;
            RECT f = draw::rect(cx - w / 2 - 2, cy - h / 2 - 1, cx - w / 2 + w + 2, cy - h / 2 + h + 1);
            // The focus rectangle hugs the text but is clamped to stay at least 3 pixels inside
            // the button edges.
            if (f.left < r.left + 3) f.left = static_cast<int16_t>(r.left + 3);
            if (f.right > r.right - 3) f.right = static_cast<int16_t>(r.right - 3);
            draw::focusRect(dc, f);
        }
        SelectObject(dc, oldFont);
        return;
    }
    // Check boxes, radio buttons and group boxes take their background from the parent through
    // controlColor. Without a brush the background is left as it is.
    HBRUSH brush = controlColor(hwnd, dc, CTLCOLOR_BTN);
    COLORREF fg = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    if (brush)
        FillRect(dc, &r, brush);
    int h = draw::textHeight(dc);
    if (kind == BS_GROUPBOX) {
        // The frame starts half a text height down, so the caption sits on its top line. The
        // caption's background is then filled to break that line behind the text.
        int mid = r.top + h / 2;
        draw::frame(dc, draw::rect(r.left, mid, r.right, r.bottom), GetSysColor(COLOR_WINDOWFRAME));
        if (!text.empty()) {
            int w = draw::textWidth(dc, draw::withoutPrefix(text));
            RECT t = draw::rect(r.left + 8, r.top, r.left + 8 + w + 4, r.top + h);
            if (brush)
                FillRect(dc, &t, brush);
            t.left = static_cast<int16_t>(t.left + 2);
            draw::text(dc, text, t, DT_LEFT | DT_SINGLELINE, fg);
        }
        SelectObject(dc, oldFont);
        return;
    }
    int size = isRadio(kind) ? 12 : 13;
    bool leftText = (styleOf(hwnd) & BS_LEFTTEXT) != 0;
    // The mark is centred vertically: in a client area 20 pixels high, a 13-pixel box starts at (0
    // + 20 - 13) / 2 = 3.
    int boxTop = (r.top + r.bottom - size) / 2;
    // BS_LEFTTEXT puts the mark at the right edge and the text to its left, with a 4-pixel gap
    // either way.
    int boxLeft = leftText ? r.right - size : r.left;
    drawMark(dc, draw::rect(boxLeft, boxTop, boxLeft + size, boxTop + size), kind, s.check, s.pushed);
    RECT t = leftText ? draw::rect(r.left, r.top, r.right - size - 4, r.bottom)
                      : draw::rect(r.left + size + 4, r.top, r.right, r.bottom);
    draw::text(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, fg);
    if (s.focus && !text.empty()) {
        int w = draw::textWidth(dc, draw::withoutPrefix(text));
        int cy = (t.top + t.bottom) / 2;
        RECT f = draw::rect(t.left - 1, cy - h / 2 - 1, std::min<int>(t.left + w + 1, r.right), cy - h / 2 + h + 1);
        draw::focusRect(dc, f);
    }
    SelectObject(dc, oldFont);
}

void redraw(HWND hwnd, UINT ownerAction)
{
    // Owner-drawn buttons are drawn at once with the given action, so the parent learns what
    // changed. Other kinds just invalidate and repaint whole at the next WM_PAINT.
    if (buttonKind(hwnd) == BS_OWNERDRAW) {
        if (!IsWindowVisible(hwnd))
            return;
        HDC dc = GetDC(hwnd);
        ownerDraw(hwnd, dc, ownerAction);
        ReleaseDC(hwnd, dc);
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void setPushed(HWND hwnd, bool pushed)
{
    ButtonState& s = stateOf(hwnd);
    // An unchanged state does nothing, so repeated mouse moves over the button cause no redraws.
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    redraw(hwnd, ODA_SELECT);
}

void setCheck(HWND hwnd, UINT check)
{
    ButtonState& s = stateOf(hwnd);
    if (s.check == check)
        return;
    s.check = check;
    redraw(hwnd, ODA_DRAWENTIRE);
}

bool inside(HWND hwnd, LPARAM lParam)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // Coordinates are signed 16-bit, so a pointer left of or above the button counts as outside.
    // For example, a low word of 0xFFFB is x = -5.
    int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void release(HWND hwnd)
{
    ButtonState& s = stateOf(hwnd);
    // Capture is released only when the mouse holds the button and the capture is still this
    // button's, so another window's capture is left alone.
    if (s.held == Held::Mouse && GetCapture() == hwnd)
        ReleaseCapture();
    s.held = Held::None;
}

LRESULT dialogCode(HWND hwnd)
{
    switch (buttonKind(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// The one behaviour procedure of the state table above.
LRESULT behave(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ButtonState& s = stateOf(hwnd);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Focus is set before the capture, and WM_SETFOCUS marks the focus and redraws it before
        // the press shows as pushed.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        SetCapture(hwnd);
        stateOf(hwnd).held = Held::Mouse;
        setPushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button un-pushes it and dragging back re-pushes it, so releasing
        // outside gives no click.
        if (s.held == Held::Mouse)
            setPushed(hwnd, inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (s.held != Held::Mouse)
            return 0;
        release(hwnd);
        // The click happens only if the pointer was over the button at release, which is what
        // pushed records here.
        if (stateOf(hwnd).pushed) {
            setPushed(hwnd, false);
            clickButton(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        // A space that arrives while already held, such as a key repeat, is passed to
        // DefWindowProc instead of starting a second hold.
        if (wParam == VK_SPACE && s.held == Held::None) {
            s.held = Held::Key;
            setPushed(hwnd, true);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && s.held == Held::Key) {
            s.held = Held::None;
            setPushed(hwnd, false);
            clickButton(hwnd);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KILLFOCUS:
        s.focus = false;
        // Losing focus mid-press cancels the hold without a click. pushed is cleared directly, and
        // the focus redraw below repaints it.
        if (s.held != Held::None) {
            release(hwnd);
            stateOf(hwnd).pushed = false;
        }
        redraw(hwnd, ODA_FOCUS);
        return 0;
    case WM_SETFOCUS:
        s.focus = true;
        noteDialogFocus(hwnd);
        redraw(hwnd, ODA_FOCUS);
        return 0;
    case BM_SETSTATE: setPushed(hwnd, wParam != 0); return 0;
    default: return 0;
    }
}

}  // namespace

// The kind is the low four bits of the window style.
UINT buttonKind(HWND hwnd) { return static_cast<UINT>(styleOf(hwnd) & 0x0F); }

void clickButton(HWND hwnd)
{
    UINT kind = buttonKind(hwnd);
    // An automatic check box toggles 0 and 1. An automatic three-state box cycles 0, 1, 2, 0.
    if (kind == BS_AUTOCHECKBOX)
        setCheck(hwnd, stateOf(hwnd).check ? 0 : 1);
    else if (kind == BS_AUTO3STATE)
        setCheck(hwnd, (stateOf(hwnd).check + 1) % 3);
    else if (kind == BS_AUTORADIOBUTTON) {
        HWND parent = GetParent(hwnd);
        // Clear the other automatic radio buttons of the group.
        HWND start = hwnd;
        // This walks back through the sibling windows to the group's first member: the nearest
        // window with WS_GROUP, or the first window in the order. The walk stops after 256 steps.
        for (int guard = 0; guard < 256; guard++) {
            if (GetWindowLong(start, GWL_STYLE) & WS_GROUP)
                break;
            HWND prev = GetWindow(start, GW_HWNDPREV);
            if (!prev)
                break;
            start = prev;
        }
        // The forward walk stops at the next WS_GROUP window. It clears only automatic radio
        // buttons of this button class that share the parent, and it skips the clicked one.
        for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (h != start && (GetWindowLong(h, GWL_STYLE) & WS_GROUP))
                break;
            if (h != hwnd && GetParent(h) == parent && findWindow(h) &&
                findWindow(h)->proc == buttonWindowProc && buttonKind(h) == BS_AUTORADIOBUTTON)
                setCheck(h, 0);
        }
        setCheck(hwnd, 1);
    }
    // BN_CLICKED goes to the parent for every kind, including buttons that keep no check.
    notifyParent(hwnd, BN_CLICKED);
}

LRESULT CALLBACK buttonWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // A new window starts from a fresh state, even if an entry for the same handle is still in the
    // map.
    case WM_CREATE: stateOf(hwnd) = ButtonState{}; return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintButton(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The paint code fills or draws its own background, so erasing is reported as done to avoid
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return dialogCode(hwnd);
    case WM_NCHITTEST:
        if (buttonKind(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        redraw(hwnd, ODA_DRAWENTIRE);
        return r;
    }
    case WM_ENABLE: redraw(hwnd, ODA_DRAWENTIRE); return 0;
    case WM_SETFONT:
        // The font is stored per control. The nonzero low word of lParam asks for a repaint with
        // erase.
        controlFontSlot(hwnd) = static_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return controlFontSlot(hwnd);
    case BM_GETCHECK: return isCheckKind(buttonKind(hwnd)) ? stateOf(hwnd).check : 0;
    case BM_SETCHECK:
        if (isCheckKind(buttonKind(hwnd)))
            setCheck(hwnd, wParam > 2 ? 1 : wParam);
        return 0;
    case BM_GETSTATE: {
        const ButtonState& s = stateOf(hwnd);
        // The check value sits in the low bits, with BST_PUSHED and BST_FOCUS added above it.
        return static_cast<LRESULT>(s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0));
    }
    case BM_SETSTYLE: {
        // The upper 16 bits of the style are kept. The low word becomes the low byte of wParam,
        // which changes the button kind.
        DWORD style = (styleOf(hwnd) & ~0xFFFFUL) | (wParam & 0xFF);
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        if (LOWORD(lParam))
            redraw(hwnd, ODA_DRAWENTIRE);
        return 0;
    }
    case WM_NCDESTROY:
        // The state entry is erased here, so a handle reused later starts clean through stateOf.
        states().erase(hwnd);
        forgetControl(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case BM_SETSTATE:
        // Group boxes get only default handling of input, so they are never held, pushed, focused
        // or clicked.
        if (buttonKind(hwnd) == BS_GROUPBOX)
            return DefWindowProc(hwnd, msg, wParam, lParam);
        return behave(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform::user
