// Menus: the queries a program makes on another window's menu bar, the
// states of items, the system menu, and choosing an item with the mouse
// and keys, which posts WM_COMMAND to the window.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "display/display.h"
#include "user/menu.h"
#include "windows.h"

namespace display = platform::display;

namespace {

// Exercises the menu calls against a host window that owns the bar from makeBar, created afresh
// for every test. Interactive tests queue steps that inject input and then call pump. The idle
// hook installed in SetUp runs one queued step each time it is called. hostProc records every
// WM_COMMAND and WM_SYSCOMMAND in g_commands, and pump returns as soon as one is recorded.
enum { kOpen = 100, kAll = 200, kNone = 201, kInverse = 202, kUmbrix = 300, kOther = 301, kHelp = 400 };

// File | Select (All, None, -, Inverse grayed) | Filter (Vorlane (Umbrix..., Other checked)) | Help
HMENU makeBar()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    HMENU select = CreatePopupMenu();
    AppendMenu(select, MF_STRING, kAll, "&All");
    AppendMenu(select, MF_STRING, kNone, "&None");
    AppendMenu(select, MF_SEPARATOR, 0, nullptr);
    AppendMenu(select, MF_STRING | MF_GRAYED, kInverse, "&Inverse");
    HMENU filter = CreatePopupMenu();
    HMENU vorlane = CreatePopupMenu();
    AppendMenu(vorlane, MF_STRING, kUmbrix, "Umbrix...");
    AppendMenu(vorlane, MF_STRING | MF_CHECKED | MF_DISABLED, kOther, "Other");
    AppendMenu(filter, MF_POPUP, vorlane, "Vorlane");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, select, "&Select");
    AppendMenu(bar, MF_POPUP, filter, "Filte&r");
    AppendMenu(bar, MF_STRING, kHelp, "&Help");
    return bar;
}

std::string text(HMENU menu, UINT item, UINT flags, int max = 48)
{
    // The buffer starts as "untouched", so a call that writes nothing fails the count check; max
    // stays below the buffer's 64 bytes.
    char buffer[64] = "untouched";
    int n = GetMenuString(menu, item, buffer, max, flags);
    EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

// Cleared in SetUp and before each new interaction; an entry here is what ends pump.
std::vector<MSG> g_commands;

LRESULT CALLBACK hostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_SYSCOMMAND is recorded and still passed to DefWindowProc, so a chosen Close runs;
    // swallowing WM_CLOSE keeps the host alive for TearDown.
    if (msg == WM_COMMAND || msg == WM_SYSCOMMAND)
        g_commands.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
    if (msg == WM_SYSCOMMAND)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE)
        return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.lpszClassName = "MenuTestHost";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClass(&wc);
        bar = makeBar();
        host = CreateWindow("MenuTestHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, 0, 0, 0,
                            nullptr);
        ASSERT_NE(host, 0);
        ASSERT_TRUE(SetMenu(host, bar));
        UpdateWindow(host);
        g_commands.clear();
        // Input left over from a previous test is cleared before the idle hook starts feeding
        // steps.
        display::ClearInput();
        UmbrixSetIdleHook(runStep, this);
    }
    void TearDown() override
    {
        // The hook is removed first so no queued step runs during teardown.
        UmbrixSetIdleHook(nullptr, nullptr);
        if (host)
            DestroyWindow(host);
        DestroyMenu(bar);
        // Queued messages are drained so a posted command cannot leak into the next test.
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            ;
        UnregisterClass("MenuTestHost", 0);
    }
    static void CALLBACK runStep(LPVOID self)
    {
        auto* t = static_cast<MenuTest*>(self);
        // Runs one step per call; an empty queue makes the hook do nothing.
        if (t->steps.empty())
            return;
        auto f = t->steps.front();
        t->steps.pop_front();
        f();
    }
    // Runs the host's message loop until a command arrives or input runs out.
    void pump()
    {
        MSG m;
        // Also stops when GetMessage returns on WM_QUIT.
        while (g_commands.empty() && GetMessage(&m, 0, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    POINT barItem(int index)
    {
        // Layout rectangles are in window coordinates; adding the window's origin gives the
        // title's centre on screen.
        std::vector<RECT> items = platform::user::menuBarLayout(host);
        RECT whole;
        GetWindowRect(host, &whole);
        const RECT& r = items.at(static_cast<size_t>(index));
        return POINT{static_cast<int16_t>(whole.left + (r.left + r.right) / 2),
                     static_cast<int16_t>(whole.top + (r.top + r.bottom) / 2)};
    }

    HMENU bar = 0;
    HWND host = 0;
    std::deque<std::function<void()>> steps;
};

TEST_F(MenuTest, QueriesOnAnotherWindowsMenuBar)
{
    HMENU m = GetMenu(host);
    ASSERT_EQ(m, bar);
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(text(m, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(text(m, 2, MF_BYPOSITION), "Filte&r");
    // Position 4 is one past the last title and is expected to give an empty string and a count of
    // 0.
    EXPECT_EQ(text(m, 4, MF_BYPOSITION), "");
    HMENU select = GetSubMenu(m, 1);
    ASSERT_NE(select, 0);
    // Help is a plain command and All a plain item, so neither has a submenu.
    EXPECT_EQ(GetSubMenu(m, 3), 0);
    EXPECT_EQ(GetSubMenu(select, 0), 0);
    EXPECT_EQ(GetMenuItemCount(select), 4);
    EXPECT_EQ(text(select, 2, MF_BYPOSITION), "");  // the separator
    EXPECT_EQ(text(select, kNone, MF_BYCOMMAND), "&None");
    EXPECT_EQ(text(GetSubMenu(m, 0), 0, MF_BYPOSITION), "&Open...\tCtrl+O");
    EXPECT_EQ(text(GetSubMenu(m, 0), 0, MF_BYPOSITION, 4), "&Op");  // cut to the count less one
    EXPECT_EQ(GetMenuItemID(select, 1), static_cast<UINT>(kNone));
    EXPECT_EQ(GetMenuItemID(m, 1), static_cast<UINT>(-1));  // opens a popup
    // An out-of-range position also gives -1.
    EXPECT_EQ(GetMenuItemID(select, 9), static_cast<UINT>(-1));
    HMENU vorlane = GetSubMenu(GetSubMenu(m, 2), 0);
    EXPECT_EQ(GetMenuItemID(vorlane, 0), static_cast<UINT>(kUmbrix));

    // By command, the search reaches into popups and popups of popups; an unknown id gives -1.
    struct Case {
        UINT command;
        UINT state;
    } cases[] = {
        {kAll, MF_ENABLED},
        {kInverse, MF_GRAYED},
        {kOther, MF_CHECKED | MF_DISABLED},
        {kUmbrix, MF_ENABLED},  // found in a popup of a popup
        {999, static_cast<UINT>(-1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMenuState(m, c.command, MF_BYCOMMAND), c.state) << c.command;
    // A popup title's state carries its popup's item count in the high byte: Select's 4 items give
    // 4 << 8 = 0x400, plus MF_POPUP.
    EXPECT_EQ(GetMenuState(m, 1, MF_BYPOSITION), static_cast<UINT>((4 << 8) | MF_POPUP));

    // EnableMenuItem returns the previous state; replacing GRAYED with DISABLED leaves only
    // DISABLED.
    EXPECT_EQ(EnableMenuItem(m, kAll, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(m, kAll, MF_BYCOMMAND | MF_DISABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(m, kAll, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(m, 999, MF_BYCOMMAND), -1);
    // CheckMenuItem returns the previous check state and clears only the check, so MF_DISABLED
    // remains.
    EXPECT_EQ(CheckMenuItem(m, kOther, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(m, kOther, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));

    // Modify, insert and delete by command or position; the count returns to Select's original 4.
    EXPECT_TRUE(ModifyMenu(m, kAll, MF_BYCOMMAND | MF_STRING, kAll, "&Everything"));
    EXPECT_EQ(text(select, kAll, MF_BYCOMMAND), "&Everything");
    EXPECT_TRUE(InsertMenu(select, 0, MF_BYPOSITION | MF_STRING, 210, "First"));
    EXPECT_EQ(GetMenuItemID(select, 0), 210u);
    EXPECT_TRUE(DeleteMenu(select, 210, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(select), 4);
}

TEST_F(MenuTest, SystemMenuHasClose)
{
    HMENU sys = GetSystemMenu(host, FALSE);
    ASSERT_NE(sys, 0);
    // Repeated calls return the same menu.
    EXPECT_EQ(GetSystemMenu(host, FALSE), sys);
    EXPECT_NE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(text(sys, SC_CLOSE, MF_BYCOMMAND), "&Close\tAlt+F4");
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sys, MF_STRING, 20000, "&About...");
    int count = GetMenuItemCount(sys);
    EXPECT_EQ(GetMenuItemID(sys, count - 1), 20000u);
    // Reverting returns 0 and destroys the changed menu; the next call builds a fresh one without
    // the appended item.
    EXPECT_EQ(GetSystemMenu(host, TRUE), 0);
    EXPECT_FALSE(IsMenu(sys));
    HMENU fresh = GetSystemMenu(host, FALSE);
    EXPECT_EQ(GetMenuState(fresh, 20000, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Both menus go with the window.
    DestroyWindow(host);
    host = 0;
    EXPECT_FALSE(IsMenu(fresh));
    EXPECT_FALSE(IsMenu(bar));
    bar = 0;
}

// A click on a title opens its popup; the keys move in it and Enter
// chooses; a grayed item is passed by the mouse. The command is posted.
TEST_F(MenuTest, ChoosingWithMouseAndKeysPostsCommand)
{
    // The press enters the menu loop through DefWindowProc and opens Select; two Downs from no
    // highlight land on All and then None.
    steps.push_back([this] {
        POINT p = barItem(1);
        display::InjectClick(p.x, p.y);
    });
    steps.push_back([] {
        display::InjectKeyStroke(VK_DOWN);
        display::InjectKeyStroke(VK_DOWN);
        display::InjectKeyStroke(VK_RETURN);
    });
    pump();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(g_commands[0].wParam, static_cast<WPARAM>(kNone));
    EXPECT_EQ(g_commands[0].lParam, 0);

    // Moving to the next title with the mouse and choosing with a click.
    g_commands.clear();
    steps.push_back([this] {
        POINT p = barItem(1);
        display::InjectClick(p.x, p.y);
    });
    // Moving onto File opens its popup in place of Select's.
    steps.push_back([this] {
        POINT p = barItem(0);
        display::InjectMouseMove(p.x, p.y);
    });
    steps.push_back([] {
        // The popup window is found by its class; 5 pixels below its top lies in the first row.
        HWND popup = FindWindow("#32768", nullptr);
        ASSERT_NE(popup, 0);
        RECT r;
        GetWindowRect(popup, &r);
        display::InjectClick((r.left + r.right) / 2, r.top + 5);  // Open...
    });
    pump();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].wParam, static_cast<WPARAM>(kOpen));

    // A title without a popup is a command itself.
    g_commands.clear();
    // Help has no popup: the press opens the title and the release chooses it.
    steps.push_back([this] {
        POINT p = barItem(3);
        display::InjectClick(p.x, p.y);
    });
    pump();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].wParam, static_cast<WPARAM>(kHelp));
}

// Alt and a title's marked letter open its popup with the first item
// highlighted; Alt+Space opens the system menu, where C chooses Close.
TEST_F(MenuTest, KeyboardOpensMenus)
{
    // Alt+S opens Select with All already highlighted, so a single Down reaches None.
    steps.push_back([] {
        display::InjectKey(VK_MENU, true);
        display::InjectKeyStroke('S');
        display::InjectKey(VK_MENU, false);
    });
    steps.push_back([] {
        display::InjectKeyStroke(VK_DOWN);
        display::InjectKeyStroke(VK_RETURN);
    });
    pump();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(g_commands[0].wParam, static_cast<WPARAM>(kNone));

    g_commands.clear();
    // Alt+Space opens the system menu; 'C' matches its marked letter, chooses Close, and the
    // choice arrives as WM_SYSCOMMAND.
    steps.push_back([] {
        display::InjectKey(VK_MENU, true);
        display::InjectKeyStroke(VK_SPACE);
        display::InjectKey(VK_MENU, false);
    });
    steps.push_back([] { display::InjectKeyStroke('C'); });
    pump();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(g_commands[0].wParam, static_cast<WPARAM>(SC_CLOSE));
}

TEST_F(MenuTest, EscapeLeavesTheMenuWithoutCommand)
{
    // Escape ends the loop with nothing chosen. The posted command with id 1 then gives pump
    // something to stop on, so a single command with id 1 shows the menu posted nothing, and no
    // popup window is left.
    steps.push_back([this] {
        POINT p = barItem(2);
        display::InjectClick(p.x, p.y);
    });
    steps.push_back([] { display::InjectKeyStroke(VK_ESCAPE); });
    steps.push_back([this] { PostMessage(host, WM_COMMAND, 1, 0); });
    pump();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].wParam, 1);
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
}

}  // namespace
