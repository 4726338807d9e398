/*
 * The single-line edit control: a line of text with a caret and an
 * optional selection, on a white background inside the border its window
 * style gives it.
 *
 * The caret sits between characters (0 to the text's length); the
 * selection runs from the anchor to the caret. Typing replaces the
 * selection; Backspace and Delete remove it or one character; Left, Right,
 * Home and End move the caret, extending the selection with Shift. The
 * text never grows past the limit (EM_LIMITTEXT, 30000 by default; the
 * parent hears EN_MAXTEXT instead); without ES_AUTOHSCROLL it never grows
 * past the control's width either, and with it the view scrolls to keep the
 * caret in sight. Every change of the text, typed or set (WM_SETTEXT,
 * EM_REPLACESEL), reaches the parent as EN_UPDATE and then EN_CHANGE, after
 * the control has been redrawn.
 */
#include <algorithm>
#include <cctype>

#include "user/controls.h"
#include "user/low_memory.h"

namespace platform::user {
namespace {

// Keeps one EditState per window in a process-wide map, created on first lookup and erased at
// WM_NCDESTROY. editWindowProc hands input to small helpers. Edits go through replaceSelection,
// which builds the new text within the limit and width, and then through changed, which stores the
// text as the window text, notifies the parent, scrolls and repaints. Caret moves go through
// moveCaret, which clamps the position, keeps or drops the anchor and scrolls. paint and charAt
// both measure with widthTo, so drawing and hit-testing agree on where each character starts.
constexpr size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;  // pixels between the border and the text

// caret, anchor and scroll are character indices into text; keepCaretInView keeps scroll at most
// the caret. modified is set by every edit and cleared by WM_SETTEXT and EM_SETMODIFY. dragging
// lasts from a left click until the release or the loss of focus.
struct EditState {
    std::string text;
    size_t caret = 0;
    size_t anchor = 0;
    size_t scroll = 0;  // first character shown
    size_t limit = kDefaultLimit;
    bool focus = false;
    bool modified = false;
    bool dragging = false;
};

// The map is allocated once and never destroyed, so it can still be reached while other statics
// are torn down; stateOf's operator[] makes a default state for a handle it hasn't seen.
std::map<HWND, EditState>& states()
{
    static auto* map = new std::map<HWND, EditState>;
    return *map;
}

EditState& stateOf(HWND hwnd) { return states()[hwnd]; }
DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// With ES_PASSWORD, widths and drawing use one '*' per character while the stored text stays as
// typed.
std::string shown(HWND hwnd, const std::string& text)
{
    return (styleOf(hwnd) & ES_PASSWORD) ? std::string(text.size(), '*') : text;
}

// The ends hold whichever way the selection was made: caret 2 and anchor 5 give 2 to 5.
size_t selStart(const EditState& s) { return std::min(s.caret, s.anchor); }
size_t selEnd(const EditState& s) { return std::max(s.caret, s.anchor); }

// Width of the shown text from the first visible character to `to`.
int widthTo(HWND hwnd, HDC dc, const EditState& s, size_t to)
{
    // Positions at or left of the first visible character measure as the left edge of the text
    // area.
    if (to <= s.scroll)
        return 0;
    return draw::textWidth(dc, shown(hwnd, s.text).substr(s.scroll, to - s.scroll));
}

// Client width less both margins: a 100-pixel client leaves 96.
int available(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r.right - r.left - 2 * kMargin;
}

// Runs f on a window DC with the control's font selected, then restores the old font and releases
// the DC; f must return a value, which is why some callers return 0.
template <class F>
auto withDC(HWND hwnd, F&& f)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = selectControlFont(hwnd, dc);
    auto result = f(dc);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return result;
}

// Without ES_AUTOHSCROLL the view is pinned to the start. With it, characters are dropped at the
// left until the text up to the caret fits in the width less one pixel, which leaves room for the
// caret line.
void keepCaretInView(HWND hwnd)
{
    EditState& s = stateOf(hwnd);
    if (s.caret < s.scroll)
        s.scroll = s.caret;
    if (!(styleOf(hwnd) & ES_AUTOHSCROLL)) {
        s.scroll = 0;
        return;
    }
    withDC(hwnd, [&](HDC dc) {
        int avail = available(hwnd);
        // Example: avail 96 and 5-pixel characters, caret 20 and scroll 0: the width 100 is over
        // 95, so scroll becomes 1; then the width is 95 and the loop stops.
        while (s.scroll < s.caret && widthTo(hwnd, dc, s, s.caret) > avail - 1)
            s.scroll++;
        return 0;
    });
}

// Invalidates without erasing, because paint fills the whole client area itself.
void redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Copies the text into the default window text so that it matches the edit state.
void syncWindowText(HWND hwnd)
{
    LowString copy(stateOf(hwnd).text.c_str());
    DefWindowProc(hwnd, WM_SETTEXT, 0, copy.lparam());
}

// modified is set first. EN_UPDATE goes out once the text is stored, and EN_CHANGE only after the
// view has been scrolled and invalidated.
void changed(HWND hwnd)
{
    stateOf(hwnd).modified = true;
    syncWindowText(hwnd);
    notifyParent(hwnd, EN_UPDATE);
    keepCaretInView(hwnd);
    redraw(hwnd);
    notifyParent(hwnd, EN_CHANGE);
}

// ES_UPPERCASE wins over ES_LOWERCASE. Each byte goes through unsigned char so that bytes above
// 127 are valid arguments to toupper and tolower.
std::string convertCase(HWND hwnd, std::string text)
{
    DWORD style = styleOf(hwnd);
    for (char& c : text) {
        if (style & ES_UPPERCASE)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (style & ES_LOWERCASE)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Replaces the selection with `insert`, within the limit and, without
// ES_AUTOHSCROLL, the width. Answers whether anything changed.
bool replaceSelection(HWND hwnd, std::string insert)
{
    EditState& s = stateOf(hwnd);
    insert = convertCase(hwnd, insert);
    size_t a = selStart(s), b = selEnd(s);
    // room is how many characters fit once the selection is removed. With limit 10, text 8 and
    // selection 3, 5 characters are kept and room is 5. The comparison yields 0 instead of
    // wrapping when the kept text already reaches the limit.
    size_t room = s.limit > s.text.size() - (b - a) ? s.limit - (s.text.size() - (b - a)) : 0;
    bool cut = insert.size() > room;
    if (cut)
        insert.resize(room);
    std::string next = s.text.substr(0, a) + insert + s.text.substr(b);
    // Only the inserted text is shortened, from its end and one character at a time with the whole
    // line measured again, so a long paste keeps as much as fits.
    if (!(styleOf(hwnd) & ES_AUTOHSCROLL)) {
        int width = withDC(hwnd, [&](HDC dc) { return draw::textWidth(dc, shown(hwnd, next)); });
        while (!insert.empty() && width > available(hwnd) - 1) {
            insert.pop_back();
            next = s.text.substr(0, a) + insert + s.text.substr(b);
            width = withDC(hwnd, [&](HDC dc) { return draw::textWidth(dc, shown(hwnd, next)); });
            cut = true;
        }
    }
    // Any shortening, by the limit or by the width, is reported even when some characters went in.
    if (cut)
        notifyParent(hwnd, EN_MAXTEXT);
    // A non-empty selection replaced by the same text still counts as a change, and the selection
    // collapses.
    if (next == s.text && a == b)
        return false;
    s.text = next;
    // The caret lands after the inserted text: with a 3 and a 2-character insert it ends at 5.
    s.caret = s.anchor = a + insert.size();
    return true;
}

// Walks boundaries from the first visible one and stops where the midpoint with the previous
// boundary lies right of the target, so a click on the left half of a character lands before it.
// With 6-pixel characters and x 12 the target is 10: boundary 2 at 12 has its midpoint at 9, so it
// is taken, and the walk stops there with 2. Clicks left of the text give scroll, and clicks right
// of it give the length.
size_t charAt(HWND hwnd, int x)
{
    EditState& s = stateOf(hwnd);
    return withDC(hwnd, [&](HDC dc) {
        int target = x - kMargin;
        size_t best = s.scroll;
        for (size_t i = s.scroll; i <= s.text.size(); i++) {
            int w = widthTo(hwnd, dc, s, i);
            if (i > s.scroll) {
                int prev = widthTo(hwnd, dc, s, i - 1);
                if (target < (prev + w) / 2)
                    break;
            }
            best = i;
            if (w > target)
                break;
        }
        return best;
    });
}

// Fills the background, draws the visible text, then draws the selected part again in highlight
// colours, or draws the caret when there is focus and no selection is shown.
void paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    EditState& s = stateOf(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = controlColor(hwnd, dc, CTLCOLOR_EDIT);
    COLORREF fg = IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    if (brush)
        FillRect(dc, &r, brush);
    else
        draw::fill(dc, r, GetSysColor(COLOR_WINDOW));
    HGDIOBJ old = selectControlFont(hwnd, dc);
    int h = draw::textHeight(dc);
    // Centres the line vertically and clamps to the top when the control is shorter than a line: a
    // client 0 to 24 with a 16-pixel line gives top 4.
    int top = std::max<int>(r.top, (r.top + r.bottom - h) / 2);
    std::string text = shown(hwnd, s.text);
    RECT line = draw::rect(r.left + kMargin, top, r.right - kMargin, top + h);
    // The clip runs one pixel into each margin so a caret at either edge stays visible, while text
    // running past the right edge is cut there.
    IntersectClipRect(dc, r.left + kMargin - 1, r.top, r.right - kMargin + 1, r.bottom);
    std::string visible = s.scroll < text.size() ? text.substr(s.scroll) : std::string();
    draw::text(dc, visible, line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, fg);
    size_t a = selStart(s), b = selEnd(s);
    // Without focus the selection shows only with ES_NOHIDESEL.
    bool showSel = a != b && (s.focus || (styleOf(hwnd) & ES_NOHIDESEL));
    if (showSel) {
        // Only the part of the selection at or right of the view is drawn; a selection wholly
        // scrolled out draws nothing.
        size_t from = std::max(a, s.scroll);
        if (from < b) {
            int x0 = line.left + widthTo(hwnd, dc, s, from);
            int x1 = line.left + widthTo(hwnd, dc, s, b);
            RECT sel = draw::rect(x0, top, x1, top + h);
            draw::fill(dc, sel, GetSysColor(COLOR_HIGHLIGHT));
            draw::text(dc, text.substr(from, b - from), sel, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX,
                       GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
    }
    if (s.focus && !showSel) {
        int x = line.left + widthTo(hwnd, dc, s, s.caret);
        draw::vline(dc, x, top, top + h, GetSysColor(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// Clamping lets callers pass caret + 1 or a large value. extend keeps the anchor, so the selection
// grows or shrinks.
void moveCaret(HWND hwnd, size_t to, bool extend)
{
    EditState& s = stateOf(hwnd);
    s.caret = std::min(to, s.text.size());
    if (!extend)
        s.anchor = s.caret;
    keepCaretInView(hwnd);
    redraw(hwnd);
}

// Backspace and printable keys arrive as WM_CHAR instead. Shift is read from the key state when
// the message is handled.
LRESULT onKeyDown(HWND hwnd, WPARAM key)
{
    EditState& s = stateOf(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_LEFT:
        // Without Shift, Left over a selection collapses it to its left end instead of moving one
        // character; Right does the same toward the right end.
        if (!shift && s.caret != s.anchor)
            moveCaret(hwnd, selStart(s), false);
        else
            moveCaret(hwnd, s.caret ? s.caret - 1 : 0, shift);
        return 0;
    case VK_RIGHT:
        if (!shift && s.caret != s.anchor)
            moveCaret(hwnd, selEnd(s), false);
        else
            moveCaret(hwnd, s.caret + 1, shift);
        return 0;
    case VK_HOME: moveCaret(hwnd, 0, shift); return 0;
    case VK_END: moveCaret(hwnd, s.text.size(), shift); return 0;
    case VK_DELETE:
        if (styleOf(hwnd) & ES_READONLY)
            return 0;
        // With no selection, Delete first selects the character after the caret and then removes
        // it like any other selection; at the end of the text it does nothing.
        if (s.caret == s.anchor) {
            if (s.caret >= s.text.size())
                return 0;
            s.anchor = s.caret + 1;
        }
        if (replaceSelection(hwnd, ""))
            changed(hwnd);
        return 0;
    default: return 0;
    }
}

LRESULT onChar(HWND hwnd, WPARAM ch)
{
    EditState& s = stateOf(hwnd);
    if (styleOf(hwnd) & ES_READONLY)
        return 0;
    // With no selection, Backspace selects the character before the caret; at position 0 it does
    // nothing.
    if (ch == VK_BACK) {
        if (s.caret == s.anchor) {
            if (s.caret == 0)
                return 0;
            s.anchor = s.caret - 1;
        }
        if (replaceSelection(hwnd, ""))
            changed(hwnd);
        return 0;
    }
    // Other control characters and DEL never enter the text.
    if (ch < 0x20 || ch == 0x7F)
        return 0;
    if (replaceSelection(hwnd, std::string(1, static_cast<char>(ch))))
        changed(hwnd);
    return 0;
}

LRESULT onSetSel(HWND hwnd, LPARAM lParam)
{
    EditState& s = stateOf(hwnd);
    // start and end are signed 16-bit halves of lParam. A negative start keeps the caret and drops
    // the selection. Otherwise both ends are clamped to the text, and a negative end means the end
    // of the text, so (0, -1) selects everything. The caret goes to end.
    int start = static_cast<int16_t>(LOWORD(lParam));
    int end = static_cast<int16_t>(HIWORD(lParam));
    size_t len = s.text.size();
    if (start < 0) {
        s.anchor = s.caret;  // no selection
    } else {
        size_t a = std::min(static_cast<size_t>(start), len);
        size_t b = end < 0 ? len : std::min(static_cast<size_t>(end), len);
        s.anchor = a;
        s.caret = b;
    }
    keepCaretInView(hwnd);
    redraw(hwnd);
    return 1;
}

}  // namespace

LRESULT CALLBACK editWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        EditState& s = stateOf(hwnd);
        // Any entry already held for this handle is reset. Creation text that is a string, not a
        // resource id, gets the case style but is not cut to the limit.
        s = EditState{};
        auto* cs = static_cast<const CREATESTRUCT*>(lparamPointer(lParam));
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s.text = convertCase(hwnd, cs->lpszName);
        return 0;
    }
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    // The dialog manager passes characters and arrow keys to the control.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        EditState& s = stateOf(hwnd);
        auto* text = static_cast<const char*>(lparamPointer(lParam));
        // Text set from outside is cut to the limit without EN_MAXTEXT. The caret, the selection
        // and the view return to the start.
        s.text = convertCase(hwnd, text ? text : "");
        if (s.text.size() > s.limit)
            s.text.resize(s.limit);
        s.caret = s.anchor = s.scroll = 0;
        changed(hwnd);
        // changed marks the control modified, so the flag is cleared afterwards; EM_GETMODIFY then
        // answers false although the notifications went out.
        stateOf(hwnd).modified = false;
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = static_cast<char*>(lparamPointer(lParam));
        if (!buffer || wParam == 0)
            return 0;
        const std::string& t = stateOf(hwnd).text;
        // wParam counts the terminator: wParam 5 on a 7-character text copies 4 characters and
        // answers 4.
        size_t n = std::min(t.size(), static_cast<size_t>(wParam - 1));
        std::copy(t.begin(), t.begin() + static_cast<long>(n), buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(stateOf(hwnd).text.size());
    case WM_CHAR: return onChar(hwnd, wParam);
    case WM_KEYDOWN: return onKeyDown(hwnd, wParam);
    case WM_SETFOCUS:
        stateOf(hwnd).focus = true;
        noteDialogFocus(hwnd);
        redraw(hwnd);
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        stateOf(hwnd).focus = false;
        stateOf(hwnd).dragging = false;
        redraw(hwnd);
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Focus comes first, so the click's caret is drawn on a focused control. The capture sends
        // moves and the release to this window even outside it, and a double click acts like a
        // single click.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        bool shift = (wParam & MK_SHIFT) != 0;
        // The x value is sign-extended, so a point left of the control maps to the first visible
        // character.
        moveCaret(hwnd, charAt(hwnd, static_cast<int16_t>(LOWORD(lParam))), shift);
        stateOf(hwnd).dragging = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (stateOf(hwnd).dragging)
            moveCaret(hwnd, charAt(hwnd, static_cast<int16_t>(LOWORD(lParam))), true);
        return 0;
    case WM_LBUTTONUP:
        if (stateOf(hwnd).dragging) {
            stateOf(hwnd).dragging = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_SETFONT:
        controlFontSlot(hwnd) = static_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            redraw(hwnd);
        return 0;
    case WM_GETFONT: return controlFontSlot(hwnd);
    case EM_LIMITTEXT:
        // Zero restores kDefaultLimit. A lower limit leaves longer existing text alone and only
        // bounds later inserts and WM_SETTEXT.
        stateOf(hwnd).limit = wParam ? wParam : kDefaultLimit;
        return 0;
    case EM_SETSEL: return onSetSel(hwnd, lParam);
    case EM_GETSEL: {
        const EditState& s = stateOf(hwnd);
        // Start is in the low word and end in the high word, whichever end the caret is on.
        return MAKELONG(selStart(s), selEnd(s));
    }
    case EM_REPLACESEL: {
        auto* text = static_cast<const char*>(lparamPointer(lParam));
        // The same case, limit and width rules as typing apply, whether or not ES_READONLY is set.
        if (replaceSelection(hwnd, text ? text : ""))
            changed(hwnd);
        return 0;
    }
    case EM_GETMODIFY: return stateOf(hwnd).modified;
    case EM_SETMODIFY: stateOf(hwnd).modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
        DWORD style = styleOf(hwnd);
        // onChar and onKeyDown read the style on every message, so the change takes effect at
        // once.
        style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        return 1;
    }
    case WM_NCDESTROY:
        // The edit state and the font slot are dropped before the default handling of the window's
        // last message.
        states().erase(hwnd);
        forgetControl(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform::user
