/*
 * Drives the window manager through its public calls and checks the exact messages and results it
 * produces: creation and destruction order, class registration per instance, window and class
 * extra bytes, subclassing through window longs, text cut to buffers, frame geometry, tree walking
 * and enumeration, and show, enable, focus and capture. Each test builds windows with the
 * RecorderTest fixture's make, and the window's title becomes the prefix of each "title:message"
 * entry that log() collects. Calling log().clear() between steps makes each expectation cover only
 * the step just taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/testing/recorder.h"
#include "windows.h"

using namespace usertest;
using Lines = std::vector<std::string>;

namespace {

// Adds nothing to RecorderTest; the log, make and the recorder class all come from the fixture.
class WindowTest : public RecorderTest {};

TEST_F(WindowTest, CreateAndDestroyInPublishedOrder)
{
    HWND p = make("P", WS_OVERLAPPED | WS_CAPTION, 10, 10, 200, 100);
    ASSERT_NE(p, 0);
    // A top-level window without WS_VISIBLE gets no WM_SHOWWINDOW, only the two create messages
    // and then size and move.
    EXPECT_EQ(log(), (Lines{"P:WM_NCCREATE", "P:WM_CREATE", "P:WM_SIZE", "P:WM_MOVE"}));
    log().clear();
    // C carries WS_VISIBLE, so after its parent's WM_PARENTNOTIFY it also gets WM_SHOWWINDOW; G
    // lacks it and only notifies C. The last two arguments are the parent and the child id.
    HWND c = make("C", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, p, 7);
    HWND g = make("G", WS_CHILD, 0, 0, 5, 5, c, 8);
    ASSERT_NE(g, 0);
    EXPECT_EQ(log(), (Lines{"C:WM_NCCREATE", "C:WM_CREATE", "C:WM_SIZE", "C:WM_MOVE",
                            "P:WM_PARENTNOTIFY", "C:WM_SHOWWINDOW", "G:WM_NCCREATE",
                            "G:WM_CREATE", "G:WM_SIZE", "G:WM_MOVE", "C:WM_PARENTNOTIFY"}));
    log().clear();
    // Destroying the top window takes both descendants with it: WM_DESTROY runs from the top down,
    // with each parent notified before its child's destroy, and WM_NCDESTROY runs back up.
    EXPECT_TRUE(DestroyWindow(p));
    // The window's WM_DESTROY sees its children; its WM_NCDESTROY comes last.
    EXPECT_EQ(log(), (Lines{"P:WM_DESTROY", "P:WM_PARENTNOTIFY", "C:WM_DESTROY",
                            "C:WM_PARENTNOTIFY", "G:WM_DESTROY", "G:WM_NCDESTROY",
                            "C:WM_NCDESTROY", "P:WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_FALSE(IsWindow(g));
}

// Answering -1 to WM_CREATE refuses the creation; WM_CREATE itself is never passed on to
// recordingProc, so it never reaches the log.
LRESULT CALLBACK refusingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return -1;
    return recordingProc(hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, CreateRefusedByWmCreateDestroysTheWindow)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = refusingProc;
    wc.lpszClassName = "Refusing";
    ASSERT_NE(RegisterClass(&wc), 0u);
    // The refused window still gets WM_DESTROY and WM_NCDESTROY before CreateWindow answers 0.
    EXPECT_EQ(CreateWindow("Refusing", "R", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(log(), (Lines{"R:WM_NCCREATE", "R:WM_DESTROY", "R:WM_NCDESTROY"}));
    // Unregistering succeeds because no window of the class survived the refusal.
    EXPECT_TRUE(UnregisterClass("Refusing", 0));
}

TEST_F(WindowTest, ClassesBelongToTheirInstanceUnlessGlobal)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 40;
    wc.lpszClassName = "Local";
    ATOM atom = RegisterClass(&wc);
    // Class atoms made from names lie at or above 0xC000.
    EXPECT_GE(atom, 0xC000u);
    EXPECT_EQ(RegisterClass(&wc), 0u);  // same name, same instance
    wc.hInstance = 41;
    EXPECT_NE(RegisterClass(&wc), 0u);  // another instance has its own
    // Name lookup ignores case, but instance 42 has no class of that name, so creation fails;
    // "LOCAL" from instance 40 finds it.
    EXPECT_EQ(CreateWindow("local", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 42, nullptr), 0);
    HWND w = CreateWindow("LOCAL", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 40, nullptr);
    ASSERT_NE(w, 0);
    // A global class is found from any instance.
    EXPECT_NE(make("x", WS_POPUP, 0, 0, 1, 1), 0);
    // A class cannot be unregistered while a window of it exists; after DestroyWindow the same
    // call succeeds.
    EXPECT_FALSE(UnregisterClass("Local", 40));  // a window still uses it
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Local", 40));
    EXPECT_TRUE(UnregisterClass("Local", 41));
    // Each instance's copy goes once; a second unregister finds nothing.
    EXPECT_FALSE(UnregisterClass("Local", 41));
}

TEST_F(WindowTest, WindowAndClassWords)
{
    HWND p = make("P", WS_POPUP, 0, 0, 10, 10);
    HWND c = make("C", WS_CHILD, 0, 0, 5, 5, p, 1234);
    // Ten extra bytes: words at 0..8 fit, a word at 9 or a long at 7 does not.
    for (int offset = 0; offset <= 8; offset += 2)
        EXPECT_EQ(SetWindowWord(c, offset, static_cast<WORD>(0x1100 + offset)), 0);
    EXPECT_EQ(GetWindowWord(c, 4), 0x1104);
    EXPECT_EQ(SetWindowWord(c, 4, 0xBEEF), 0x1104);
    // The long at 4 spans bytes 4 to 7: 0xBEEF written at 4 is its low half and 0x1106, written at
    // 6, its high half.
    EXPECT_EQ(GetWindowLong(c, 4), static_cast<LONG>(0x1106BEEF));
    // A word at 9 needs bytes 9 and 10 of a 10-byte area, so it reads and writes 0 and stores
    // nothing; the long at 7 fails the same way.
    EXPECT_EQ(SetWindowWord(c, 9, 1), 0);
    EXPECT_EQ(GetWindowWord(c, 9), 0);
    EXPECT_EQ(GetWindowLong(c, 7), 0);
    EXPECT_EQ(SetWindowLong(c, 7, 5), 0);
    // A negative offset that names no window field reads 0.
    EXPECT_EQ(GetWindowWord(c, -100), 0);
    EXPECT_EQ(GetWindowWord(p, 0), 0);  // each window has its own bytes

    // The negative GWW_ offsets read the window's own fields: the id given to make, the parent,
    // and instance 0.
    EXPECT_EQ(GetWindowWord(c, GWW_ID), 1234);
    EXPECT_EQ(GetWindowWord(c, GWW_HWNDPARENT), p);
    EXPECT_EQ(GetWindowWord(c, GWW_HINSTANCE), 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)), static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(GetClassWord(c, GCW_CBWNDEXTRA), 10);
    EXPECT_EQ(GetClassWord(c, GCW_CBCLSEXTRA), 4);
    // Class extra bytes belong to the class, so a write through C is seen through P; a word at 3
    // would run past the four class bytes and reads 0.
    SetClassWord(c, 2, 77);
    EXPECT_EQ(GetClassWord(p, 2), 77);  // class bytes are shared
    EXPECT_EQ(GetClassWord(p, 3), 0);
}

// Counts the WM_USER replies of UserTestSubclassProc, so the first reply after a reset is 100.
int g_subclassed;

}  // namespace

// An exported procedure, as a module's callbacks are.
extern "C" LRESULT CALLBACK UserTestSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER)
        return 100 + g_subclassed++;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

namespace {

LRESULT CALLBACK chainingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The procedure chainingProc replaced, kept as the LONG that SetWindowLong answered; chainingProc
// forwards through it.
LONG g_oldProc;

LRESULT CALLBACK chainingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 1)
        return 1;
    // Everything but WM_USER + 1 goes to the saved procedure, turned from a LONG back into a
    // WNDPROC for CallWindowProc.
    return CallWindowProc(reinterpret_cast<WNDPROC>(static_cast<intptr_t>(g_oldProc)), hwnd, msg,
                          wParam, lParam);
}

// Subclassing as 16-bit programs write it: the old procedure goes through a
// LONG and comes back through CallWindowProc.
TEST_F(WindowTest, SubclassThroughWindowLongs)
{
    HWND w = make("W", WS_POPUP, 0, 0, 10, 10);
    g_oldProc = SetWindowLong(w, GWL_WNDPROC,
                              static_cast<LONG>(reinterpret_cast<intptr_t>(chainingProc)));
    ASSERT_NE(g_oldProc, 0);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 1);
    // chainingProc does not handle WM_SETTEXT, so the text is stored only if forwarding works,
    // which GetWindowText then shows.
    SetWindowText(w, "chained");  // reaches the recorder through the chain
    char text[16];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 7);
    EXPECT_STREQ(text, "chained");

    g_subclassed = 0;
    LONG chained = SetWindowLong(w, GWL_WNDPROC,
                                 static_cast<LONG>(reinterpret_cast<intptr_t>(UserTestSubclassProc)));
    EXPECT_NE(chained, 0);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 100);
    SetWindowLong(w, GWL_WNDPROC, chained);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 1);
    SetWindowLong(w, GWL_WNDPROC, g_oldProc);
    // With the original procedure back, nothing handles WM_USER + 1 and the answer is 0.
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 0);
}

TEST_F(WindowTest, TitlesAndClassNamesAreCutToTheBuffer)
{
    HWND w = make("Hello", WS_POPUP, 0, 0, 10, 10);
    char buf[8];
    EXPECT_EQ(GetWindowTextLength(w), 5);
    // A 4-byte buffer holds three characters and the terminator, so "Hello" comes back as "Hel"
    // and the count is 3.
    EXPECT_EQ(GetWindowText(w, buf, 4), 3);
    EXPECT_STREQ(buf, "Hel");
    // A 1-byte buffer has room only for the terminator.
    EXPECT_EQ(GetWindowText(w, buf, 1), 0);
    EXPECT_STREQ(buf, "");
    SetWindowText(w, "DORere - C:\\X");
    // A null class matches any class, and titles match without regard to case.
    EXPECT_EQ(FindWindow(nullptr, "dorere - c:\\x"), w);
    EXPECT_EQ(FindWindow("RECORDER", nullptr), w);
    // With both a class and a title given, both must match.
    EXPECT_EQ(FindWindow("Recorder", "other"), 0);
    // The class name is cut to seven characters for an 8-byte buffer, and the count excludes the
    // terminator.
    EXPECT_EQ(GetClassName(w, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Recorde");
    EXPECT_EQ(GetClassName(w, buf, 5), 4);
    // An invalid handle answers 0.
    EXPECT_EQ(GetClassName(0, buf, 5), 0);
}

TEST_F(WindowTest, GeometryFollowsTheFrame)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        // The client rectangle within the window: its size is right minus left and bottom minus
        // top, and its left and top are the frame's offsets. For WS_OVERLAPPEDWINDOW that gives a
        // 192 by 73 client whose origin is on screen at (10 + 4, 20 + 23) = (14, 43).
        RECT client;  // in window coordinates
    } cases[] = {
        {WS_POPUP, 0, {0, 0, 200, 100}},
        {WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
        {WS_OVERLAPPED | WS_CAPTION, 0, {1, 20, 199, 99}},
        {WS_OVERLAPPEDWINDOW, 0, {4, 23, 196, 96}},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {4, 23, 196, 96}},
        {WS_POPUP | WS_DLGFRAME, 0, {4, 4, 196, 96}},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindowEx(c.exStyle, kRecorderClass, "w", c.style, 10, 20, 200, 100, 0, 0, 0,
                                nullptr);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(r.right, c.client.right - c.client.left) << std::hex << c.style;
        EXPECT_EQ(r.bottom, c.client.bottom - c.client.top) << std::hex << c.style;
        POINT pt{0, 0};
        ClientToScreen(w, &pt);
        EXPECT_EQ(pt.x, 10 + c.client.left);
        EXPECT_EQ(pt.y, 20 + c.client.top);
        // ScreenToClient must undo ClientToScreen exactly, bringing the point back to (0, 0).
        ScreenToClient(w, &pt);
        EXPECT_EQ(pt.x, 0);
        EXPECT_EQ(pt.y, 0);
        DestroyWindow(w);
    }

    HWND p = make("P", WS_OVERLAPPED | WS_CAPTION, 10, 20, 200, 100);
    HWND c = make("C", WS_CHILD, 5, 6, 30, 40, p);
    RECT r;
    // P's client starts at (10 + 1, 20 + 20) = (11, 40), as in the caption case above, so the
    // child at (5, 6) sized 30 by 40 covers (16, 46) to (46, 86) on screen.
    GetWindowRect(c, &r);
    EXPECT_EQ(r.left, 16);
    EXPECT_EQ(r.top, 46);
    EXPECT_EQ(r.right, 46);
    EXPECT_EQ(r.bottom, 86);
    log().clear();
    // The width goes from 30 to 31 and x from 5 to 7, so WM_SIZE comes before WM_MOVE.
    MoveWindow(c, 7, 6, 31, 40, FALSE);
    EXPECT_EQ(log(), (Lines{"C:WM_SIZE", "C:WM_MOVE"}));
    log().clear();
    // Moving to the same place and size sends nothing.
    MoveWindow(c, 7, 6, 31, 40, FALSE);
    EXPECT_TRUE(log().empty());
    // (10, 10) in P's client falls inside C at (7, 6) sized 31 by 40; (100, 10) hits no child and
    // answers P itself.
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{10, 10}), c);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{100, 10}), p);
}

TEST_F(WindowTest, TreeAndEnumerationOrder)
{
    HWND owner = make("O", WS_OVERLAPPED, 0, 0, 10, 10);
    HWND popup = make("U", WS_POPUP, 0, 0, 10, 10, owner);
    HWND overlapped = make("V", WS_OVERLAPPED, 0, 0, 10, 10, owner);
    HWND c1 = make("C1", WS_CHILD, 0, 0, 1, 1, owner, 1);
    HWND c2 = make("C2", WS_CHILD, 0, 0, 1, 1, owner, 2);
    HWND g = make("G", WS_CHILD, 0, 0, 1, 1, c1, 3);

    EXPECT_EQ(GetParent(c1), owner);
    EXPECT_EQ(GetParent(g), c1);
    EXPECT_EQ(GetParent(popup), owner);  // a pop-up's parent is its owner
    // An owned overlapped window reports no parent; only GW_OWNER shows its owner.
    EXPECT_EQ(GetParent(overlapped), 0);
    EXPECT_EQ(GetParent(owner), 0);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
    EXPECT_TRUE(IsChild(owner, g));
    // IsChild follows parent links only, so an owned pop-up is not a child, and a sibling is not
    // the parent of its sibling's child.
    EXPECT_FALSE(IsChild(owner, popup));
    EXPECT_FALSE(IsChild(c2, g));

    // Children keep creation order; top-level windows come newest first.
    EXPECT_EQ(GetWindow(owner, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(c2, GW_HWNDPREV), c1);
    // A static vector lets the lambda capture nothing, so it converts to the plain function
    // pointer the enumerators take.
    static std::vector<HWND> seen;
    auto collect = [](HWND hwnd, LPARAM) -> BOOL {
        seen.push_back(hwnd);
        return TRUE;
    };
    seen.clear();
    EXPECT_TRUE(EnumWindows(collect, 0));
    // Top-level windows come newest first: V was made last and O first.
    EXPECT_EQ(seen, (std::vector<HWND>{overlapped, popup, owner}));
    seen.clear();
    EnumChildWindows(owner, collect, 0);
    // Enumeration goes depth first, so G comes right after its parent C1 and before C2.
    EXPECT_EQ(seen, (std::vector<HWND>{c1, g, c2}));
    seen.clear();
    // Only the three top-level windows of the task are visited; children are not.
    EXPECT_TRUE(EnumTaskWindows(GetCurrentTask(), collect, 0));
    EXPECT_EQ(seen.size(), 3u);
    auto stopAtOnce = [](HWND, LPARAM) -> BOOL { return FALSE; };
    // A callback answering FALSE stops the walk, and EnumWindows then answers FALSE.
    EXPECT_FALSE(EnumWindows(stopAtOnce, 0));
    EXPECT_EQ(GetWindowTask(g), GetCurrentTask());

    // Destroying the owner takes the windows it owns along.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(overlapped));
}

TEST_F(WindowTest, ShowEnableAndTheirMessages)
{
    HWND p = make("P", WS_POPUP, 0, 0, 100, 100);
    HWND c = make("C", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p);
    // WS_VISIBLE alone is not enough; every ancestor must be shown too.
    EXPECT_FALSE(IsWindowVisible(c));  // its parent is hidden
    log().clear();
    // ShowWindow answers the previous visibility, FALSE and then TRUE, and only the first call
    // sends WM_SHOWWINDOW.
    EXPECT_FALSE(ShowWindow(p, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(c));
    EXPECT_TRUE(ShowWindow(p, SW_SHOWNA));
    EXPECT_EQ(log(), (Lines{"P:WM_SHOWWINDOW"}));
    log().clear();
    // EnableWindow answers whether the window was disabled before; WM_ENABLE is sent only on an
    // actual change, once for each direction.
    EXPECT_FALSE(EnableWindow(c, FALSE));
    EXPECT_TRUE(EnableWindow(c, FALSE));
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_TRUE(EnableWindow(c, TRUE));
    EXPECT_TRUE(IsWindowEnabled(c));
    EXPECT_EQ(log(), (Lines{"C:WM_ENABLE", "C:WM_ENABLE"}));
    ShowWindow(p, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(c));
}

TEST_F(WindowTest, FocusAndActivationOrder)
{
    HWND top = make("T", WS_OVERLAPPED | WS_CAPTION, 0, 0, 100, 100);
    HWND a = make("A", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
    HWND b = make("B", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, 2);
    log().clear();
    ShowWindow(top, SW_SHOWNORMAL);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    Lines shown{"T:WM_SHOWWINDOW", "T:WM_NCACTIVATE", "T:WM_ACTIVATE", "T:WM_SETFOCUS"};
    Lines got = log();
    // Drops the activate-app, paint and erase messages, so only the order of the messages kept
    // here is checked.
    got.erase(std::remove_if(got.begin(), got.end(),
                             [](const std::string& s) {
                                 return s.find("ACTIVATEAPP") != std::string::npos ||
                                        s.find("PAINT") != std::string::npos ||
                                        s.find("ERASE") != std::string::npos;
                             }),
              got.end());
    EXPECT_EQ(got, shown);
    log().clear();
    // SetFocus answers the window that had the focus; moving the focus to where it already is
    // sends nothing.
    EXPECT_EQ(SetFocus(a), top);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(SetFocus(b), b);
    EXPECT_EQ(log(), (Lines{"T:WM_KILLFOCUS", "A:WM_SETFOCUS", "A:WM_KILLFOCUS", "B:WM_SETFOCUS"}));
    log().clear();
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), 0);
    // The focused window loses the focus before anything else, and the focus is left at 0 rather
    // than passed to its parent.
    EXPECT_EQ(log(), (Lines{"B:WM_KILLFOCUS", "T:WM_PARENTNOTIFY", "B:WM_DESTROY", "B:WM_NCDESTROY"}));
    // SetCapture answers the previous capture window, here none.
    EXPECT_EQ(SetCapture(a), 0);
    EXPECT_EQ(GetCapture(), a);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
