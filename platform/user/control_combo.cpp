/*
 * The combo box as a drop-down list (CBS_DROPDOWNLIST): a selection field
 * with an arrow button, and a list that drops below it.
 *
 * Items are texts with a 32-bit value each. With CBS_SORT a new item goes
 * after every item that does not come after it, comparing without regard
 * to case; CB_INSERTSTRING puts an item where it is told. The lookup of
 * CB_FINDSTRING is the first item, searching from the one after the given
 * index (from the top for -1) and wrapping round, whose text begins with
 * the given text without regard to case; CB_FINDSTRINGEXACT wants the
 * whole text equal. Calls answer CB_ERR (-1) for a bad index or nothing
 * found.
 *
 * The field's height is the font's height plus room for the frame; the
 * rest of the window's height as the dialog gave it is the dropped list's.
 * The user drops the list with a press on the control, F4 or Alt+Down;
 * while it is down a move highlights, a release on an item or Enter takes
 * the highlighted item, and Escape or a press elsewhere leaves the
 * selection as it was. While it is up, the arrow keys, Home, End and a
 * typed letter (the next item starting with it) move the selection at
 * once. The parent hears CBN_SELCHANGE only when the user changed the
 * selection; CB_SETCURSEL and the other messages never send it.
 */
#include <algorithm>
#include <cctype>

#include "user/controls.h"
#include "user/low_memory.h"

namespace platform::user {
namespace {

// One entry of the list. Text is what the field and the dropped list show. Data is the 32-bit
// value that CB_SETITEMDATA stores and CB_GETITEMDATA returns; a newly inserted item starts at 0.
struct Item {
    std::string text;
    DWORD data = 0;
};

// Per-window state, kept in states() under the combo's HWND. Cur is the selected item, or -1 for
// none. Hilite is the row highlighted in the dropped list, and it becomes the selection only when
// closeList is called with take.
struct ComboState {
    std::vector<Item> items;
    // Cur stays within -1..items.size()-1. Select turns any bad index into -1, and insert and
    // CB_DELETESTRING shift cur so that it keeps pointing at the same item.
    int cur = -1;
    int dropHeight = 0;  // the whole height the template gave
    bool focus = false;
    HWND list = 0;       // the dropped list, 0 while up
    // Hilite only means something while the list is down. OpenList copies cur into it, and a mouse
    // move or key press changes it.
    int hilite = -1;
    int top = 0;         // first item shown in the list
    bool pressOpened = false;  // the press that dropped the list is still down
};

// The map is allocated on first use and never deleted, so it stays valid for every later call,
// however late.
std::map<HWND, ComboState>& states()
{
    static auto* map = new std::map<HWND, ComboState>;
    return *map;
}

// Maps each dropped list's HWND to its combo, so the list's window procedure can find the combo's
// state. OpenList adds the entry after creating the list, and closeList erases it before
// destroying the list.
std::map<HWND, HWND>& listOwners()
{
    static auto* map = new std::map<HWND, HWND>;
    return *map;
}

// Operator[] creates a default state for an unknown handle, so any message gets a state even
// before WM_CREATE. WM_NCDESTROY erases it again.
ComboState& stateOf(HWND hwnd) { return states()[hwnd]; }

// Compares byte by byte after lower-casing each byte as an unsigned char. When one text is a
// prefix of the other, the shorter one sorts first. For example, "Apple" against "apples" gives
// -1, and "b" against "A" gives 1.
int compareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An empty prefix matches every text.
bool beginsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && compareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The search starts at after+1, or at 0 when after is -1 or out of range, and wraps round. With
// n=4 and after=2 the order is 3, 0, 1, 2, so the item at after itself is tried last. It returns
// the first match.
int find(const ComboState& s, int after, const std::string& what, bool exact)
{
    int n = static_cast<int>(s.items.size());
    if (n == 0)
        return CB_ERR;
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; k++) {
        int i = (start + k) % n;
        const std::string& t = s.items[static_cast<size_t>(i)].text;
        if (exact ? compareNoCase(t, what) == 0 : beginsWithNoCase(t, what))
            return i;
    }
    return CB_ERR;
}

// The row height is the control font's text height plus 2 pixels. The font is measured on every
// call, so a font set by WM_SETFONT takes effect at the next layout. The old font is put back
// before the DC is released.
int itemHeight(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = selectControlFont(hwnd, dc);
    int h = draw::textHeight(dc);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return h + 2;
}

// The field is a row plus 4 pixels for the frame and inner margin. For example, a 16-pixel font
// gives rows of 18 and a field of 22.
int fieldHeight(HWND hwnd) { return itemHeight(hwnd) + 4; }

// Keeps the position and width and shrinks the window to the field's height. The template's full
// height must already be saved in dropHeight, which is why WM_CREATE stores it first.
void resizeField(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, 0, 0, 0, r.right - r.left, fieldHeight(hwnd), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The field waits for the next WM_PAINT, while the list is repainted at once with UpdateWindow, so
// its highlight follows the mouse without delay.
void redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    ComboState& s = stateOf(hwnd);
    if (s.list) {
        InvalidateRect(s.list, nullptr, FALSE);
        UpdateWindow(s.list);
    }
}

// Counts the rows that fit in dropHeight, less the field and 2 pixels of list border. The result
// is at least 1 and at most the item count, and it is still 1 when the list is empty. For example,
// dropHeight 150, field 22 and rows of 18 leave room 126, which is 7 rows; with 3 items the answer
// is 3.
int visibleItems(HWND hwnd)
{
    ComboState& s = stateOf(hwnd);
    int room = s.dropHeight - fieldHeight(hwnd) - 2;
    int fit = std::max(1, room / itemHeight(hwnd));
    return std::min(fit, std::max(1, static_cast<int>(s.items.size())));
}

// Scrolls top just far enough to bring hilite into view, then clamps top to 0..n-fit. For example,
// with fit 5, top 0 and hilite 7, top becomes 3.
void showHilite(HWND hwnd)
{
    ComboState& s = stateOf(hwnd);
    int fit = visibleItems(hwnd);
    if (s.hilite >= 0 && s.hilite < s.top)
        s.top = s.hilite;
    if (s.hilite >= s.top + fit)
        s.top = s.hilite - fit + 1;
    s.top = std::max(0, std::min(s.top, static_cast<int>(s.items.size()) - fit));
}

// An out-of-range index clears the selection. The field is always repainted, but CBN_SELCHANGE
// goes out only when the change came from the user and the selection really changed.
void select(HWND hwnd, int index, bool byUser)
{
    ComboState& s = stateOf(hwnd);
    if (index < -1 || index >= static_cast<int>(s.items.size()))
        index = -1;
    bool changed = index != s.cur;
    s.cur = index;
    redraw(hwnd);
    if (changed && byUser)
        notifyParent(hwnd, CBN_SELCHANGE);
}

// Does nothing while the list is up, so focus loss, destruction and CB_RESETCONTENT may call it
// freely. State and owner entry are cleared before DestroyWindow, so messages sent during
// destruction find no owner. It releases the capture taken by openList. Taking a highlight selects
// through the user path, which may send CBN_SELCHANGE, and CBN_CLOSEUP follows.
void closeList(HWND hwnd, bool take)
{
    ComboState& s = stateOf(hwnd);
    if (!s.list)
        return;
    HWND list = s.list;
    s.list = 0;
    s.pressOpened = false;
    listOwners().erase(list);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    DestroyWindow(list);
    int chosen = s.hilite;
    if (take && chosen >= 0)
        select(hwnd, chosen, true);
    else
        redraw(hwnd);
    notifyParent(hwnd, CBN_CLOSEUP);
}

// CBN_DROPDOWN is sent before the list is measured, so any items the parent adds in answer are
// counted. The height is the rows plus two borders. The list goes below the combo, or above it
// when it would pass the screen's bottom. For example, bottom 460, h 130 and screen 480 give y =
// r.top - 130.
void openList(HWND hwnd)
{
    ComboState& s = stateOf(hwnd);
    if (s.list)
        return;
    notifyParent(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    int border = GetSystemMetrics(SM_CYBORDER);
    int h = visibleItems(hwnd) * itemHeight(hwnd) + 2 * border;
    int y = r.bottom;
    if (y + h > GetSystemMetrics(SM_CYSCREEN))
        y = r.top - h;
    // Each drop starts scrolled to the top and then scrolls only as far as needed to show the
    // current selection.
    s.hilite = s.cur;
    s.top = 0;
    showHilite(hwnd);
    // The popup is owned by the topmost ancestor, and its position is in screen coordinates, so it
    // may extend past the dialog.
    HWND top = hwnd;
    while (GetParent(top))
        top = GetParent(top);
    s.list = CreateWindow(kComboListClass, "", WS_POPUP | WS_BORDER, r.left, y, r.right - r.left, h, top, 0, 0,
                          nullptr);
    if (!s.list)
        return;
    listOwners()[s.list] = hwnd;
    SetWindowPos(s.list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The combo keeps the mouse while the list is down, so that a click on
    // the list neither activates it nor takes the focus from the combo.
    SetCapture(hwnd);
    redraw(hwnd);
}

// Clamps to 0..n-1. While the list is down only the highlight moves, and nothing is sent until it
// closes with take; while it is up the item is selected at once and the parent is notified.
void moveSelection(HWND hwnd, int to)
{
    ComboState& s = stateOf(hwnd);
    int n = static_cast<int>(s.items.size());
    if (n == 0)
        return;
    to = std::max(0, std::min(to, n - 1));
    if (s.list) {
        s.hilite = to;
        showHilite(hwnd);
        redraw(hwnd);
    } else {
        select(hwnd, to, true);
    }
}

// The part left of the arrow is filled with the parent's CTLCOLOR_EDIT brush, and the arrow is
// drawn pressed while the list is down. With focus and the list up, the inner area is highlighted
// and framed by a focus rectangle; while the list is down the highlight lives in the list instead.
void paintField(HWND hwnd, HDC dc)
{
    ComboState& s = stateOf(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    RECT field = draw::rect(r.left, r.top, r.right - arrow, r.bottom);
    HBRUSH brush = controlColor(hwnd, dc, CTLCOLOR_EDIT);
    // The text colour comes from the DC, which the parent's WM_CTLCOLOR answer may have set; a
    // disabled control uses the grey text colour.
    COLORREF fg = IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    if (brush)
        FillRect(dc, &field, brush);
    draw::frame(dc, r, black);
    draw::arrowButton(dc, draw::rect(r.right - arrow, r.top + 1, r.right - 1, r.bottom - 1), s.list != 0);
    HGDIOBJ old = selectControlFont(hwnd, dc);
    RECT inner = draw::rect(field.left + 2, field.top + 2, field.right - 1, field.bottom - 2);
    if (s.focus && !s.list) {
        draw::fill(dc, inner, GetSysColor(COLOR_HIGHLIGHT));
        fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    if (s.cur >= 0) {
        RECT t = draw::rect(inner.left + 2, inner.top, inner.right, inner.bottom);
        draw::text(dc, s.items[static_cast<size_t>(s.cur)].text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   fg);
    }
    if (s.focus && !s.list)
        draw::focusRect(dc, inner);
    SelectObject(dc, old);
}

// The dropped list's scroll bar, shown when the items do not all fit:
// arrow boxes at both ends and a square thumb between them.
struct ListBar {
    // When shown is false, the rectangles stay all zero and callers ignore them.
    bool shown = false;
    RECT bar{}, up{}, down{}, thumb{};
};

// The bar appears only when there are more items than rows. The track is the height less 3 widths,
// one for each arrow and one for the thumb, and the thumb's offset is track*top/(n-fit). For
// example, height 130 and w 17 give a track of 79; with n 20, fit 7 and top 6, y = 17 + 474/13 =
// 53.
ListBar listBar(HWND combo, HWND list)
{
    ListBar b;
    ComboState& s = stateOf(combo);
    int fit = visibleItems(combo);
    int n = static_cast<int>(s.items.size());
    if (n <= fit)
        return b;
    RECT r;
    GetClientRect(list, &r);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    b.shown = true;
    b.bar = draw::rect(r.right - w, r.top, r.right, r.bottom);
    b.up = draw::rect(b.bar.left, r.top, r.right, r.top + w);
    b.down = draw::rect(b.bar.left, r.bottom - w, r.right, r.bottom);
    int track = std::max(0, (r.bottom - r.top) - 3 * w);
    int y = r.top + w + (n - fit > 0 ? track * s.top / (n - fit) : 0);
    b.thumb = draw::rect(b.bar.left, y, r.right, y + w);
    return b;
}

// Clamps top to 0..n-fit. The highlight does not move and may scroll out of view.
void scrollList(HWND combo, int top)
{
    ComboState& s = stateOf(combo);
    int fit = visibleItems(combo);
    s.top = std::max(0, std::min(top, static_cast<int>(s.items.size()) - fit));
    redraw(combo);
}

// A list with no owner entry is being destroyed and paints nothing. Rows are drawn from top down
// until the items or the client height run out, and they are narrowed to leave room for the bar
// when it is shown.
void paintList(HWND list, HDC dc)
{
    auto owner = listOwners().find(list);
    if (owner == listOwners().end())
        return;
    HWND combo = owner->second;
    ComboState& s = stateOf(combo);
    RECT r;
    GetClientRect(list, &r);
    draw::fill(dc, r, GetSysColor(COLOR_WINDOW));
    ListBar bar = listBar(combo, list);
    if (bar.shown) {
        COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
        draw::fill(dc, bar.bar, GetSysColor(COLOR_SCROLLBAR));
        draw::arrowButton(dc, bar.up, false, true, false);
        draw::arrowButton(dc, bar.down, false, false, false);
        draw::hline(dc, bar.up.left, bar.up.right, bar.up.bottom - 1, black);
        draw::hline(dc, bar.down.left, bar.down.right, bar.down.top, black);
        draw::vline(dc, bar.bar.left, bar.bar.top, bar.bar.bottom, black);
        draw::buttonFace(dc, draw::rect(bar.thumb.left, bar.thumb.top - 1, bar.thumb.right + 1, bar.thumb.bottom + 1),
                         false, false);
        r.right = bar.bar.left;
    }
    HGDIOBJ old = selectControlFont(combo, dc);
    int h = itemHeight(combo);
    for (int i = s.top, y = 0; i < static_cast<int>(s.items.size()) && y < r.bottom; i++, y += h) {
        RECT row = draw::rect(r.left, y, r.right, y + h);
        COLORREF fg = GetSysColor(COLOR_WINDOWTEXT);
        if (i == s.hilite) {
            draw::fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
            fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        RECT t = draw::rect(row.left + 2, row.top, row.right, row.bottom);
        draw::text(dc, s.items[static_cast<size_t>(i)].text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, fg);
    }
    SelectObject(dc, old);
}

// Which item is under a point of the list's client area; -1 for none.
int itemAt(HWND combo, HWND list, int x, int y)
{
    // A point on the scroll bar counts as no item. For example, with top 4 and rows of 18, y 40
    // gives item 4 + 2 = 6.
    RECT r;
    GetClientRect(list, &r);
    ListBar bar = listBar(combo, list);
    if (bar.shown)
        r.right = bar.bar.left;
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return -1;
    ComboState& s = stateOf(combo);
    int i = s.top + y / itemHeight(combo);
    return i < static_cast<int>(s.items.size()) ? i : -1;
}

// Converts a list-client point, sign-extended from 16 bits, to the screen and tests it against the
// combo's whole window rectangle.
bool overCombo(HWND combo, HWND list, int x, int y)
{
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(list, &p);
    RECT r;
    GetWindowRect(combo, &r);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Coordinates are list-client, coming either from the list's own procedure or forwarded by the
// combo while it holds the capture. A move off every row keeps the old highlight.
LRESULT listMouse(HWND list, UINT msg, LPARAM lParam)
{
    auto owner = listOwners().find(list);
    if (owner == listOwners().end())
        return 0;
    HWND combo = owner->second;
    ComboState& s = stateOf(combo);
    int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    int item = itemAt(combo, list, x, y);
    switch (msg) {
    case WM_MOUSEMOVE:
        if (item >= 0 && item != s.hilite) {
            s.hilite = item;
            redraw(combo);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // On the bar, the arrows scroll one row and the track above or below the thumb scrolls a
        // page of fit rows. A press on the thumb itself does nothing.
        ListBar bar = listBar(combo, list);
        if (bar.shown && x >= bar.bar.left && x < bar.bar.right && y >= bar.bar.top && y < bar.bar.bottom) {
            int fit = visibleItems(combo);
            if (y < bar.up.bottom)
                scrollList(combo, s.top - 1);
            else if (y >= bar.down.top)
                scrollList(combo, s.top + 1);
            else if (y < bar.thumb.top)
                scrollList(combo, s.top - fit);
            else if (y >= bar.thumb.bottom)
                scrollList(combo, s.top + fit);
            return 0;
        }
        // A press outside the rows, including one on the combo's field, closes the list and keeps
        // the old selection.
        if (item < 0)
            closeList(combo, false);
        return 0;
    }
    // A release on a row takes it. The release that ends the opening press, if it lands on the
    // combo, leaves the list down, so press, drag and release onto a row works in one motion. A
    // release anywhere else only ends the opening press, and the list stays down.
    case WM_LBUTTONUP:
        if (item >= 0) {
            s.hilite = item;
            closeList(combo, true);
        } else if (s.pressOpened && overCombo(combo, list, x, y)) {
            s.pressOpened = false;  // the opening click: the list stays down
        } else if (!overCombo(combo, list, x, y)) {
            s.pressOpened = false;
        }
        return 0;
    default: return 0;
    }
}

// While the list is down, keys work on hilite; otherwise they work on cur. Closing with Alt+arrow
// or F4 takes the highlight just as Enter does. With no selection, Up and Down both go to item 0.
// Page keys move by page-1 rows; for example, with page 7, PgDn from 10 goes to 16, and
// moveSelection clamps the result to the items.
LRESULT onKeyDown(HWND hwnd, WPARAM key, bool alt)
{
    ComboState& s = stateOf(hwnd);
    int at = s.list ? s.hilite : s.cur;
    int page = visibleItems(hwnd);
    if ((alt && (key == VK_DOWN || key == VK_UP)) || key == VK_F4) {
        if (s.list)
            closeList(hwnd, true);
        else
            openList(hwnd);
        return 0;
    }
    switch (key) {
    case VK_UP:
    case VK_LEFT: moveSelection(hwnd, at < 0 ? 0 : at - 1); break;
    case VK_DOWN:
    case VK_RIGHT: moveSelection(hwnd, at < 0 ? 0 : at + 1); break;
    case VK_HOME: moveSelection(hwnd, 0); break;
    case VK_END: moveSelection(hwnd, static_cast<int>(s.items.size()) - 1); break;
    case VK_PRIOR: moveSelection(hwnd, at - page + 1); break;
    case VK_NEXT: moveSelection(hwnd, at + page - 1); break;
    case VK_RETURN:
        if (s.list)
            closeList(hwnd, true);
        break;
    case VK_ESCAPE:
        if (s.list)
            closeList(hwnd, false);
        break;
    default: break;
    }
    return 0;
}

// Characters below 0x20 are ignored. The search starts after the current item, so typing the same
// letter again cycles. For example, with Apple, Avocado and Banana and cur 0, 'a' moves to 1, and
// a second 'a' wraps to 0.
LRESULT onChar(HWND hwnd, WPARAM ch)
{
    ComboState& s = stateOf(hwnd);
    if (ch < 0x20)
        return 0;
    int at = s.list ? s.hilite : s.cur;
    int found = find(s, at, std::string(1, static_cast<char>(ch)), false);
    if (found != CB_ERR)
        moveSelection(hwnd, found);
    return 0;
}

// Sorted insertion stops at the first item that compares greater, so equal texts go after the
// existing ones. For example, "b" into [a, B, c] lands at 2. Unsorted, an index of -1 or below
// appends, an index above n gives CB_ERR, and n appends. A null text becomes empty. Cur shifts so
// the same item stays selected.
LRESULT insert(HWND hwnd, int index, const char* text, bool sorted)
{
    ComboState& s = stateOf(hwnd);
    Item item{text ? text : "", 0};
    int n = static_cast<int>(s.items.size());
    if (sorted) {
        index = n;
        for (int i = 0; i < n; i++)
            if (compareNoCase(s.items[static_cast<size_t>(i)].text, item.text) > 0) {
                index = i;
                break;
            }
    } else if (index < 0 || index > n) {
        if (index > n)
            return CB_ERR;
        index = n;
    }
    s.items.insert(s.items.begin() + index, item);
    if (s.cur >= index)
        s.cur++;
    redraw(hwnd);
    return index;
}

LRESULT onMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ComboState& s = stateOf(hwnd);
    int n = static_cast<int>(s.items.size());
    // The index is the low 16 bits of wParam, sign-extended, so 0xFFFF reads as -1.
    int index = static_cast<int16_t>(wParam);
    auto text = [&]() -> const char* { return static_cast<const char*>(lparamPointer(lParam)); };
    switch (msg) {
    case CB_ADDSTRING:
        return insert(hwnd, -1, text(), (GetWindowLong(hwnd, GWL_STYLE) & CBS_SORT) != 0);
    case CB_INSERTSTRING: return insert(hwnd, index, text(), false);
    // Deleting the selected item clears the selection without CBN_SELCHANGE. The answer is the
    // count of items left.
    case CB_DELETESTRING:
        if (index < 0 || index >= n)
            return CB_ERR;
        s.items.erase(s.items.begin() + index);
        if (s.cur == index)
            s.cur = -1;
        else if (s.cur > index)
            s.cur--;
        redraw(hwnd);
        return static_cast<LRESULT>(s.items.size());
    case CB_RESETCONTENT:
        // The list is closed before the items are cleared, so the highlight it may take still
        // refers to existing items.
        closeList(hwnd, false);
        stateOf(hwnd).items.clear();
        stateOf(hwnd).cur = -1;
        redraw(hwnd);
        return CB_OKAY;
    case CB_GETCOUNT: return n;
    case CB_GETCURSEL: return s.cur;
    // The selection is set even for a bad index, which clears it; the answer is then CB_ERR.
    case CB_SETCURSEL:
        select(hwnd, index, false);
        return index >= 0 && index < n ? index : CB_ERR;
    // The answer is the length without the terminator. A null buffer gets nothing written and
    // still gets the length.
    case CB_GETLBTEXT: {
        if (index < 0 || index >= n)
            return CB_ERR;
        char* out = static_cast<char*>(lparamPointer(lParam));
        const std::string& t = s.items[static_cast<size_t>(index)].text;
        if (out) {
            std::copy(t.begin(), t.end(), out);
            out[t.size()] = 0;
        }
        return static_cast<LRESULT>(t.size());
    }
    case CB_GETLBTEXTLEN:
        return index < 0 || index >= n ? CB_ERR : static_cast<LRESULT>(s.items[static_cast<size_t>(index)].text.size());
    case CB_FINDSTRING: return text() ? find(s, index, text(), false) : CB_ERR;
    case CB_FINDSTRINGEXACT: return text() ? find(s, index, text(), true) : CB_ERR;
    // Uses a prefix search and selects without notifying the parent.
    case CB_SELECTSTRING: {
        int found = text() ? find(s, index, text(), false) : CB_ERR;
        if (found != CB_ERR)
            select(hwnd, found, false);
        return found;
    }
    case CB_GETITEMDATA: return index < 0 || index >= n ? CB_ERR : static_cast<LRESULT>(s.items[static_cast<size_t>(index)].data);
    case CB_SETITEMDATA:
        if (index < 0 || index >= n)
            return CB_ERR;
        s.items[static_cast<size_t>(index)].data = static_cast<DWORD>(lParam);
        return CB_OKAY;
    // Closing this way never takes the highlight, and the answer is always TRUE.
    case CB_SHOWDROPDOWN:
        if (wParam)
            openList(hwnd);
        else
            closeList(hwnd, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s.list ? TRUE : FALSE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK comboWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Any state stateOf made earlier is reset. The template height is saved before resizeField
    // shrinks the window to the field.
    case WM_CREATE: {
        ComboState& s = stateOf(hwnd);
        s = ComboState{};
        auto* cs = static_cast<const CREATESTRUCT*>(lparamPointer(lParam));
        s.dropHeight = cs ? cs->cy : 0;
        resizeField(hwnd);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintField(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE:
        // While the list is down, the combo asks for every key, so the dialog passes Enter and
        // Escape on to it.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (stateOf(hwnd).list ? DLGC_WANTMESSAGE : 0);
    case WM_SETFONT:
        controlFontSlot(hwnd) = static_cast<HFONT>(wParam);
        resizeField(hwnd);
        if (LOWORD(lParam))
            redraw(hwnd);
        return 0;
    case WM_GETFONT: return controlFontSlot(hwnd);
    // Copies the selected item's text, cut to wParam-1 characters plus a terminator. For example,
    // "Banana" with wParam 4 gives "Ban" and answers 3.
    case WM_GETTEXT: {
        ComboState& s = stateOf(hwnd);
        char* out = static_cast<char*>(lparamPointer(lParam));
        if (!out || wParam == 0)
            return 0;
        std::string t = s.cur >= 0 ? s.items[static_cast<size_t>(s.cur)].text : std::string();
        size_t n = std::min(t.size(), static_cast<size_t>(wParam - 1));
        std::copy(t.begin(), t.begin() + static_cast<long>(n), out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        ComboState& s = stateOf(hwnd);
        return s.cur >= 0 ? static_cast<LRESULT>(s.items[static_cast<size_t>(s.cur)].text.size()) : 0;
    }
    case WM_SETFOCUS:
        stateOf(hwnd).focus = true;
        noteDialogFocus(hwnd);
        redraw(hwnd);
        notifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    // Losing focus drops the list without taking the highlight.
    case WM_KILLFOCUS:
        stateOf(hwnd).focus = false;
        closeList(hwnd, false);
        redraw(hwnd);
        notifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // While the list is down the combo holds the capture, so every press lands here. The point
        // is converted from combo client to screen to list client and handed on.
        if (HWND list = stateOf(hwnd).list) {
            POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            ClientToScreen(hwnd, &p);
            ScreenToClient(list, &p);
            return listMouse(list, msg, MAKELONG(p.x, p.y));
        }
        // A press while the list is up focuses the combo, drops the list and marks the press as
        // the opening one.
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            if (GetFocus() != hwnd)
                SetFocus(hwnd);
            openList(hwnd);
            stateOf(hwnd).pressOpened = true;
        }
        return 0;
    case WM_KEYDOWN: return onKeyDown(hwnd, wParam, false);
    case WM_SYSKEYDOWN:
        // Only Alt+Up and Alt+Down are handled here; every other system key goes to DefWindowProc.
        if (wParam == VK_DOWN || wParam == VK_UP)
            return onKeyDown(hwnd, wParam, true);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR: return onChar(hwnd, wParam);
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_DESTROY: closeList(hwnd, false); return 0;
    // The state and the font entry go with the window.
    case WM_NCDESTROY:
        states().erase(hwnd);
        forgetControl(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return onMessage(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK comboListWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintList(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    // Refusing activation keeps the active window and the combo's focus when the list is clicked.
    case WM_MOUSEACTIVATE: return 3; /* MA_NOACTIVATE */
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return listMouse(hwnd, msg, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform::user
