/*
 * The menu bar under a window's caption, popup menus, and the menu loop
 * that lets the user choose an item with the mouse or the keys.
 *
 * The loop runs inside the window's task (it is entered from DefWindowProc
 * on a press on the menu bar or the system-menu box, or from
 * TrackPopupMenu). It captures the mouse for the window and reads the
 * task's messages itself: mouse and key messages steer the menu and never
 * reach a window procedure; everything else is dispatched as usual, so
 * windows keep painting. States:
 *
 *            press on bar item / system box        move or Left/Right
 *   (idle) ---------------------------------> open(i) ----------------> open(j)
 *                                               |  Up/Down, move: highlight
 *               release on an enabled item,     |
 *               Enter, mnemonic                 v
 *   post WM_COMMAND (WM_SYSCOMMAND) <----- chosen       Escape, press outside
 *                                                       ---------------> (idle)
 *
 * From the keyboard, Alt+Space opens the system menu and Alt with the
 * letter marked '&' in a menu-bar title opens that title's popup, its
 * first item highlighted; inside, a marked letter chooses its item.
 *
 * WM_INITMENU goes to the window when the loop starts and WM_INITMENUPOPUP
 * before each popup opens, so the window can set its items' states.
 */
#include <cctype>

#include "user/controls.h"
#include "user/menu.h"

namespace platform::user {
namespace {

// Draws a window's menu bar and its popups and runs the modal loop that picks an item. Each entry
// point (trackMenuBar, keyMenu, trackSystemMenu, TrackPopupMenu) builds a Tracker on the stack,
// sends WM_INITMENU, opens a first title or popup and hands the Tracker to runLoop. runLoop routes
// mouse, key and character messages to onMouse, onKey and onChar until one of them sets done.
// While the loop runs, g_tracker points at that Tracker: paintBar and paintPopup read it to show
// the open title and highlighted row, and every entry point refuses to start while it is set.
// Layouts are rebuilt from the menu table with the system font on every query, so painting and hit
// tests use the same rectangles.
constexpr int kBarPad = 8;    // space either side of a menu-bar title
constexpr int kCheckSpace = 16;  // room for the check mark in a popup
constexpr int kRightSpace = 16;

// State of one menu loop. bar is set only when a window's menu bar is tracked; the system menu and
// TrackPopupMenu leave it 0. barIndex is the open title or -1; popup and popupWnd are the shown
// popup menu and its window, both 0 when the open title has no popup. hilite is an index into
// popup's items or -1, and chose and chosen hold the result once done is set.
struct Tracker {
    HWND owner = 0;
    HMENU bar = 0;        // 0 for a lone popup
    bool system = false;  // the popup is the system menu
    int barIndex = -1;
    HMENU popup = 0;
    HWND popupWnd = 0;
    int hilite = -1;
    bool done = false;
    bool chose = false;
    UINT chosen = 0;
};

// runLoop sets this for its whole run and restores the previous value on exit; the painters
// compare owner and popupWnd against it to decide what is open.
Tracker* g_tracker = nullptr;  // the running menu loop; one at a time

// A row is one text line plus 2 pixels and a separator is half a row: a 16-pixel text height gives
// 18 and 9.
int itemHeight(HDC dc) { return draw::textHeight(dc) + 2; }
int separatorHeight(HDC dc) { return itemHeight(dc) / 2; }

// Only separators are passed over by highlighting; a grayed or disabled row can still be
// highlighted, but enabled() keeps it from being chosen.
bool selectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }
bool enabled(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED)); }

// A memory DC with the same system font the painters select, so measured widths match drawn text.
// It may be 0; callers still measure with it but delete only a real DC.
HDC measuringDC()
{
    HDC dc = CreateCompatibleDC(0);
    if (dc)
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
    return dc;
}

// The menu bar's rectangle in window coordinates.
RECT barRect(HWND hwnd)
{
    // The bar spans the window between the left and right frame insets, is SM_CYMENU tall and ends
    // one border above the client area. With the client 40 pixels below the window top, a 1-pixel
    // border and SM_CYMENU 18, it covers rows 21 to 39.
    Window* w = findWindow(hwnd);
    RECT whole = windowScreenRect(hwnd);
    RECT client = clientScreenRect(hwnd);
    int frame = w ? nonClientInsets(*w).left : 0;
    int bottom = client.top - whole.top - GetSystemMetrics(SM_CYBORDER);
    return draw::rect(frame, bottom - GetSystemMetrics(SM_CYMENU), whole.right - whole.left - frame, bottom);
}

// A title is highlighted when the running loop has it open on this window (never for the system
// menu) or when it has MF_HILITE; MF_GRAYED then overrides the highlight text colour.
void paintBar(HWND hwnd, HDC dc, const RECT& bar)
{
    Window* w = findWindow(hwnd);
    Menu* m = w ? findMenu(w->menu) : nullptr;
    if (!m)
        return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    std::vector<RECT> items = menuBarLayout(hwnd);
    for (size_t i = 0; i < items.size() && i < m->items.size(); i++) {
        const MenuItem& item = m->items[i];
        RECT r = items[i];
        // Only the columns come from the layout; the rows follow the bar rectangle the frame code
        // passes in.
        r.top = bar.top;
        r.bottom = bar.bottom;
        bool open = g_tracker && g_tracker->owner == hwnd && !g_tracker->system &&
                    g_tracker->barIndex == static_cast<int>(i);
        COLORREF fg = GetSysColor(COLOR_MENUTEXT);
        if (open || (item.flags & MF_HILITE)) {
            draw::fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        if (item.flags & MF_GRAYED)
            fg = GetSysColor(COLOR_GRAYTEXT);
        draw::text(dc, menuLabel(item), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, fg);
    }
    SelectObject(dc, old);
}

// Popup geometry: the rectangle of each item in the popup's client area.
std::vector<RECT> popupLayout(HMENU menu, int* width, int* height)
{
    std::vector<RECT> out;
    Menu* m = findMenu(menu);
    HDC dc = measuringDC();
    int labels = 0, accels = 0;
    if (m)
        for (const MenuItem& item : m->items) {
            labels = std::max(labels, draw::textWidth(dc, draw::withoutPrefix(menuLabel(item))));
            accels = std::max(accels, draw::textWidth(dc, menuAccelerator(item)));
        }
    // One width serves every row: check space, the widest label, the widest accelerator with
    // kBarPad on both sides if any item has one, then right space. Labels of 60 and accelerators
    // of 40 give 16+60+40+16+16 = 148; with no accelerators it is 16+60+16 = 92.
    int w = kCheckSpace + labels + (accels ? accels + 2 * kBarPad : 0) + kRightSpace;
    int y = 0;
    if (m)
        for (const MenuItem& item : m->items) {
            // Rows stack from 0 with no gap, so the height is their sum and a row's index equals
            // its item's index.
            int h = (item.flags & MF_SEPARATOR) ? separatorHeight(dc) : itemHeight(dc);
            out.push_back(draw::rect(0, y, w, y + h));
            y += h;
        }
    // A missing menu yields no rows, a width of 32 (check and right space alone) and a height of
    // 0.
    if (dc)
        DeleteDC(dc);
    *width = w;
    *height = y;
    return out;
}

// Draws only into the popup window owned by the running loop, so a WM_PAINT for any other window
// of this class draws nothing.
void paintPopup(HWND hwnd, HDC dc)
{
    Tracker* t = g_tracker;
    if (!t || t->popupWnd != hwnd)
        return;
    Menu* m = findMenu(t->popup);
    if (!m)
        return;
    int w = 0, h = 0;
    std::vector<RECT> rects = popupLayout(t->popup, &w, &h);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    // Fills the whole layout itself, which is why the window procedure skips WM_ERASEBKGND.
    draw::fill(dc, draw::rect(0, 0, w, h), GetSysColor(COLOR_MENU));
    for (size_t i = 0; i < rects.size(); i++) {
        // rects were built from this same menu, so i is always a valid item index.
        const MenuItem& item = m->items[i];
        RECT r = rects[i];
        if (item.flags & MF_SEPARATOR) {
            draw::hline(dc, r.left, r.right, (r.top + r.bottom) / 2, GetSysColor(COLOR_MENUTEXT));
            continue;
        }
        COLORREF fg = GetSysColor(COLOR_MENUTEXT);
        if (t->hilite == static_cast<int>(i)) {
            draw::fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        if (item.flags & MF_GRAYED)
            fg = GetSysColor(COLOR_GRAYTEXT);
        if (item.flags & MF_CHECKED) {
            // A check mark: a short stroke down and a long one up.
            int x = r.left + 4, y = (r.top + r.bottom) / 2;
            // Each block is 1 pixel wide and 2 tall; the down stroke starts 4 pixels in at
            // mid-row, and the up stroke starts 3 pixels to the right of that.
            for (int k = 0; k < 3; k++)
                draw::fill(dc, draw::rect(x + k, y + k - 1, x + k + 1, y + k + 1), fg);
            for (int k = 0; k < 5; k++)
                draw::fill(dc, draw::rect(x + 3 + k, y + 1 - k, x + 4 + k, y + 3 - k), fg);
        }
        // Label and accelerator share one rectangle, the label left-aligned and the accelerator
        // right-aligned; only the accelerator is drawn with DT_NOPREFIX.
        RECT label = draw::rect(r.left + kCheckSpace, r.top, r.right - kRightSpace, r.bottom);
        draw::text(dc, menuLabel(item), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, fg);
        std::string accel = menuAccelerator(item);
        if (!accel.empty())
            draw::text(dc, accel, label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, fg);
    }
    SelectObject(dc, old);
}

// Paints at once instead of waiting for WM_PAINT, so a highlight change shows before the loop
// reads its next message. FALSE skips erasing because paintPopup fills the background.
void redrawPopup()
{
    if (g_tracker && g_tracker->popupWnd) {
        InvalidateRect(g_tracker->popupWnd, nullptr, FALSE);
        UpdateWindow(g_tracker->popupWnd);
    }
}

void closePopup(Tracker& t)
{
    // popupWnd is cleared before DestroyWindow so that paintPopup no longer matches the window
    // being destroyed. barIndex is left for the caller to set.
    if (t.popupWnd) {
        HWND p = t.popupWnd;
        t.popupWnd = 0;
        DestroyWindow(p);
    }
    t.popup = 0;
    t.hilite = -1;
}

void openPopup(Tracker& t, HMENU popup, POINT at, int barIndex)
{
    // The previous popup is closed first, so at most one popup window exists.
    closePopup(t);
    t.barIndex = barIndex;
    // Redrawing the bar lets paintBar move its highlight to the new barIndex.
    if (t.bar)
        DrawMenuBar(t.owner);
    // A title without a popup stops here with only the title open; onMouse and onKey then choose
    // the title itself.
    if (!popup)
        return;
    // The low word carries the bar index (0 when there is none) and the high word is 1 for the
    // system menu. This is sent before measuring, so text changed in the handler counts in the
    // size.
    SendMessage(t.owner, WM_INITMENUPOPUP, popup, MAKELONG(barIndex < 0 ? 0 : barIndex, t.system ? 1 : 0));
    int w = 0, h = 0;
    popupLayout(popup, &w, &h);
    int border = GetSystemMetrics(SM_CXBORDER);
    // The popup is pulled left and up to keep its bordered box on screen, then floored at 0. On a
    // 640-wide screen, with width 148 and border 1, an x of 560 becomes 490.
    int x = std::min<int>(at.x, GetSystemMetrics(SM_CXSCREEN) - w - 2 * border);
    int y = std::min<int>(at.y, GetSystemMetrics(SM_CYSCREEN) - h - 2 * border);
    t.popup = popup;
    t.hilite = -1;
    t.popupWnd = CreateWindow(kMenuPopupClass, "", WS_POPUP | WS_BORDER, std::max(0, x), std::max(0, y),
                              w + 2 * border, h + 2 * border, t.owner, 0, 0, nullptr);
    if (t.popupWnd) {
        // The popup is raised and shown without activation, so the owner keeps focus and keeps
        // receiving key messages.
        SetWindowPos(t.popupWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(t.popupWnd);
    }
}

POINT barItemScreenBottomLeft(HWND hwnd, const RECT& item)
{
    // Returns the screen point at the title's left edge, one pixel below the bar, where its popup
    // opens.
    RECT whole = windowScreenRect(hwnd);
    RECT bar = barRect(hwnd);
    return POINT{static_cast<int16_t>(whole.left + item.left), static_cast<int16_t>(whole.top + bar.bottom + 1)};
}

void openBarItem(Tracker& t, int index)
{
    // The index is checked against the layout, which has one rectangle per bar item. Opening a
    // title without a popup still closes the shown popup and records that title as open.
    Menu* m = findMenu(t.bar);
    std::vector<RECT> items = menuBarLayout(t.owner);
    if (!m || index < 0 || index >= static_cast<int>(items.size()))
        return;
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    // For an MF_POPUP item, the id field holds the popup's handle.
    HMENU popup = (item.flags & MF_POPUP) ? static_cast<HMENU>(item.id) : 0;
    openPopup(t, popup, barItemScreenBottomLeft(t.owner, items[static_cast<size_t>(index)]), index);
}

int barItemAt(const Tracker& t, POINT screen)
{
    // Hit-tests in window coordinates. The result is -1 when there is no bar, when the point is
    // outside the bar's rows, or when it is right of the last title.
    if (!t.bar)
        return -1;
    RECT whole = windowScreenRect(t.owner);
    RECT bar = barRect(t.owner);
    int x = screen.x - whole.left, y = screen.y - whole.top;
    if (y < bar.top || y >= bar.bottom)
        return -1;
    std::vector<RECT> items = menuBarLayout(t.owner);
    for (size_t i = 0; i < items.size(); i++)
        if (x >= items[i].left && x < items[i].right)
            return static_cast<int>(i);
    return -1;
}

// -2 outside the popup, -1 inside but on no item.
int popupItemAt(const Tracker& t, POINT screen)
{
    // The result can be a separator's index; callers check selectable. A point on the border is
    // inside the window rectangle but matches no row, which gives -1.
    if (!t.popupWnd)
        return -2;
    RECT whole = windowScreenRect(t.popupWnd);
    if (screen.x < whole.left || screen.x >= whole.right || screen.y < whole.top || screen.y >= whole.bottom)
        return -2;
    POINT p = screen;
    ScreenToClient(t.popupWnd, &p);
    int w = 0, h = 0;
    std::vector<RECT> rects = popupLayout(t.popup, &w, &h);
    for (size_t i = 0; i < rects.size(); i++)
        if (p.y >= rects[i].top && p.y < rects[i].bottom)
            return static_cast<int>(i);
    return -1;
}

void setHilite(Tracker& t, int index)
{
    // Repaints only on a change, so mouse moves within one row cost nothing.
    if (t.hilite == index)
        return;
    t.hilite = index;
    redrawPopup();
}

void choose(Tracker& t, int index)
{
    // Out-of-range indices are ignored, including -1 from Enter with nothing highlighted.
    // Separators, grayed or disabled rows and rows that open a popup are ignored too, and the loop
    // keeps running.
    Menu* m = findMenu(t.popup);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size()))
        return;
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    if (!selectable(item) || !enabled(item) || (item.flags & MF_POPUP))
        return;
    t.chose = true;
    t.chosen = item.id;
    t.done = true;
}

// A menu-bar title that opens no popup is a command of its own.
void chooseBarItem(Tracker& t, int index)
{
    Menu* m = findMenu(t.bar);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size()))
        return;
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    // A title with a popup, or a disabled one, is not a command.
    if ((item.flags & MF_POPUP) || !enabled(item))
        return;
    t.chose = true;
    t.chosen = item.id;
    t.done = true;
}

// Steps with wraparound, passing over separators; with no highlight, Down starts at the first row
// and Up at the last. In Select (All, None, separator, Inverse), Down from None skips to Inverse,
// which is highlighted although grayed. At most n tries are made, so a menu of only separators
// keeps its highlight.
void moveHilite(Tracker& t, int step)
{
    Menu* m = findMenu(t.popup);
    if (!m || m->items.empty())
        return;
    int n = static_cast<int>(m->items.size());
    int i = t.hilite;
    for (int tries = 0; tries < n; tries++) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (selectable(m->items[static_cast<size_t>(i)])) {
            setHilite(t, i);
            return;
        }
    }
}

void onMouse(Tracker& t, UINT msg, POINT screen)
{
    // The order of the tests matters. A release on the open title that has no popup chooses it.
    // Pointing at any other title opens it, so dragging along the bar switches popups. Inside the
    // popup a selectable row is highlighted and a release chooses it. Outside both, a press ends
    // the loop with no command and a move clears the highlight; a press on the open title does
    // nothing.
    int bar = barItemAt(t, screen);
    int item = popupItemAt(t, screen);
    bool down = msg == WM_LBUTTONDOWN || msg == WM_NCLBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
                msg == WM_NCLBUTTONDBLCLK;
    bool up = msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP;
    if (up && bar >= 0 && bar == t.barIndex && !t.popup) {
        chooseBarItem(t, bar);
        return;
    }
    if (bar >= 0 && bar != t.barIndex) {
        openBarItem(t, bar);
        return;
    }
    if (item >= 0) {
        Menu* m = findMenu(t.popup);
        if (m && selectable(m->items[static_cast<size_t>(item)]))
            setHilite(t, item);
        if (up)
            choose(t, item);
        return;
    }
    if (item == -2 && bar < 0) {
        if (down)
            t.done = true;
        else if (!up)
            setHilite(t, -1);
    }
}

void onKey(Tracker& t, WPARAM key)
{
    switch (key) {
    case VK_ESCAPE: t.done = true; break;
    case VK_DOWN: moveHilite(t, 1); break;
    case VK_UP: moveHilite(t, -1); break;
    // Enter chooses the highlighted row, or the open title itself when no popup is shown.
    case VK_RETURN:
        if (t.popup)
            choose(t, t.hilite);
        else
            chooseBarItem(t, t.barIndex);
        break;
    // Wraps through the titles: with four titles, Left from index 0 opens (0 - 1 + 4) % 4 = 3.
    case VK_LEFT:
    case VK_RIGHT:
        if (Menu* m = findMenu(t.bar)) {
            int n = static_cast<int>(m->items.size());
            if (n > 0)
                openBarItem(t, (t.barIndex + (key == VK_RIGHT ? 1 : -1) + n) % n);
        }
        break;
    case VK_MENU:
    case VK_F10: t.done = true; break;
    default: break;
    }
}

void onChar(Tracker& t, WPARAM ch)
{
    Menu* m = findMenu(t.popup);
    if (!m)
        return;
    // Compares the character after each item's first '&', ignoring case, and takes the first
    // match, so 'c' matches "&Close". The row stays highlighted even when choose refuses it.
    int want = std::tolower(static_cast<unsigned char>(ch));
    for (size_t i = 0; i < m->items.size(); i++) {
        const std::string& s = m->items[i].text;
        size_t amp = s.find('&');
        if (amp != std::string::npos && amp + 1 < s.size() &&
            std::tolower(static_cast<unsigned char>(s[amp + 1])) == want) {
            setHilite(t, static_cast<int>(i));
            choose(t, static_cast<int>(i));
            return;
        }
    }
}

bool isMouse(UINT msg)
{
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// Runs the loop; answers whether an item was chosen, and which.
bool runLoop(Tracker& t)
{
    // The previous tracker is saved and restored, so g_tracker always names the innermost loop.
    Tracker* outer = g_tracker;
    g_tracker = &t;
    // Capture sends mouse messages from the whole screen to the owner while the menu is open.
    SetCapture(t.owner);
    while (!t.done) {
        MSG m;
        // On WM_QUIT the quit is posted again so the caller's own loop still sees it, and the menu
        // closes.
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (isMouse(m.message)) {
            POINT p{static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
            // Client-area coordinates are relative to the message's window and are converted to
            // screen; the non-client range lies below WM_MOUSEFIRST.
            if (m.message >= WM_MOUSEFIRST)  // non-client ones carry screen coordinates
                ClientToScreen(m.hwnd, &p);
            onMouse(t, m.message, p);
        } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            TranslateMessage(&m);  // the character of a marked letter
            onKey(t, m.wParam);
        } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            onChar(t, m.wParam);
        } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
            // taken by the menu
        } else {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Capture is released only if the owner still holds it, since dispatched code may have moved
    // it.
    if (GetCapture() == t.owner)
        ReleaseCapture();
    closePopup(t);
    t.barIndex = -1;
    // g_tracker is restored before the redraw, so paintBar no longer sees this loop's open title.
    g_tracker = outer;
    if (t.bar)
        DrawMenuBar(t.owner);
    return t.chose;
}

}  // namespace

std::vector<RECT> menuBarLayout(HWND hwnd)
{
    std::vector<RECT> out;
    Window* w = findWindow(hwnd);
    Menu* m = w ? findMenu(w->menu) : nullptr;
    if (!m)
        return out;
    RECT bar = barRect(hwnd);
    HDC dc = measuringDC();
    // Titles are laid left to right from the bar's left edge, each as wide as its label without
    // '&' plus kBarPad on both sides: a 28-pixel "File" gets 44. Nothing wraps; a window without a
    // menu gets an empty list.
    int x = bar.left;
    for (const MenuItem& item : m->items) {
        int width = draw::textWidth(dc, draw::withoutPrefix(menuLabel(item))) + 2 * kBarPad;
        out.push_back(draw::rect(x, bar.top, x + width, bar.bottom));
        x += width;
    }
    if (dc)
        DeleteDC(dc);
    return out;
}

void installMenuBarPainter()
{
    // The static flag makes every call after the first do nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerControlClasses();
    setMenuBarPainter(paintBar);
}

void trackMenuBar(HWND hwnd, POINT screen)
{
    Window* w = findWindow(hwnd);
    // Refuses while another loop runs. WM_INITMENU is sent before the hit test, so a press that
    // misses every title still sends it and then returns without starting a loop.
    if (!w || !findMenu(w->menu) || g_tracker)
        return;
    Tracker t;
    t.owner = hwnd;
    t.bar = w->menu;
    SendMessage(hwnd, WM_INITMENU, t.bar, 0);
    int index = barItemAt(t, screen);
    if (index < 0)
        return;
    openBarItem(t, index);
    if (runLoop(t))
        PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(t.chosen), 0);
}

namespace {

int mnemonicOf(const MenuItem& item)
{
    // Returns the lower-cased character after the first '&', or -1 when there is no '&' or it ends
    // the text.
    size_t amp = item.text.find('&');
    if (amp == std::string::npos || amp + 1 >= item.text.size())
        return -1;
    return std::tolower(static_cast<unsigned char>(item.text[amp + 1]));
}

}  // namespace

void keyMenu(HWND hwnd, WPARAM ch)
{
    // The character may arrive at a child window, so the walk climbs to the first window without
    // WS_CHILD, whose menu bar is used.
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd))
        hwnd = GetParent(hwnd);
    Window* w = findWindow(hwnd);
    if (!w || g_tracker)
        return;
    if (ch == ' ') {
        trackSystemMenu(hwnd, true);
        return;
    }
    Menu* bar = findMenu(w->menu);
    if (!bar)
        return;
    // Only the low byte of the character is compared, and only the first title with that letter
    // opens.
    int want = std::tolower(static_cast<int>(ch & 0xFF));
    for (size_t i = 0; i < bar->items.size(); i++) {
        if (mnemonicOf(bar->items[i]) != want)
            continue;
        Tracker t;
        t.owner = hwnd;
        t.bar = w->menu;
        SendMessage(hwnd, WM_INITMENU, t.bar, 0);
        openBarItem(t, static_cast<int>(i));
        // A matched title with no popup is chosen at once; runLoop then finds done set and returns
        // without reading a message.
        if (!t.popup)
            chooseBarItem(t, static_cast<int>(i));
        // Highlights the popup's first selectable row before the loop starts.
        moveHilite(t, 1);
        if (runLoop(t))
            PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(t.chosen), 0);
        return;
    }
}

void trackSystemMenu(HWND hwnd, bool byKey)
{
    if (g_tracker)
        return;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    Window* w = findWindow(hwnd);
    if (!menu || !w)
        return;
    Tracker t;
    t.owner = hwnd;
    // bar stays 0, so barItemAt never reports a title during this loop.
    t.system = true;
    SendMessage(hwnd, WM_INITMENU, menu, 0);
    RECT whole = windowScreenRect(hwnd);
    int frame = nonClientInsets(*w).left;
    // The popup opens at the inner edge of the left frame, on the caption's last row: a frame
    // inset of 4 and SM_CYCAPTION 20 put it 23 pixels below the window top.
    POINT at{static_cast<int16_t>(whole.left + frame),
             static_cast<int16_t>(whole.top + frame + GetSystemMetrics(SM_CYCAPTION) - 1)};
    openPopup(t, menu, at, -1);
    if (byKey)
        moveHilite(t, 1);
    if (runLoop(t))
        PostMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(t.chosen), 0);
}

// Painting goes through paintPopup and erasing is skipped because paintPopup fills the whole area;
// MA_NOACTIVATE keeps a click from activating the popup.
LRESULT CALLBACK menuPopupWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintPopup(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return 3; /* MA_NOACTIVATE */
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL WINAPI TrackPopupMenu(HMENU hmenu, UINT, int x, int y, int, HWND hwnd, const RECT FAR*)
{
    // The flags, reserved value and rectangle are ignored. The result is FALSE for an unknown menu
    // or window or while another loop runs, and TRUE otherwise, even when the menu closes with no
    // choice.
    if (!findMenu(hmenu) || !findWindow(hwnd) || g_tracker)
        return FALSE;
    Tracker t;
    t.owner = hwnd;
    SendMessage(hwnd, WM_INITMENU, hmenu, 0);
    openPopup(t, hmenu, POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}, -1);
    if (runLoop(t))
        PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(t.chosen), 0);
    return TRUE;
}
