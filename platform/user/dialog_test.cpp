// The dialog manager and the standard controls, driven through the real
// input path: synthetic mouse and key events injected by the idle hook
// while DialogBox waits, on the sample dialog of UDIALOG.DLL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "gdi/gdi_platform.h"
#include "kernel/testing/temp_drive.h"
#include "test_modules/sample_dialog.h"
#include "user/low_memory.h"
#include "windows.h"

using namespace platform;
namespace display = platform::display;

namespace {

const char* const kPresets[] = {"Defaults", "Foreground shadow", "Background shadow", "Soft",
                                "Subtle",   "Low",               "High",              "Very Soft"};

// What the dialog procedure saw.
struct Probe {
    HWND dialog = 0;
    std::vector<std::string> log;
    int nameChanges = 0;
    int numberChanges = 0;
    int selChanges = 0;
    std::vector<std::pair<UINT, UINT>> drawItems;  // action, state
    HWND owner = 0;
    bool ownerEnabledInside = true;
    bool controlsBeforeInit = false;
    int initFocusId = 0;
    std::string name;
    UINT number = 0;
    BOOL translated = FALSE;
    bool red = false, green = false, blue = false, autoCheck = false, check = false;
    int nestedResult = 0;
    UINT nestedNumber = 0;
    bool outerEnabledInside = true;
};

Probe* g_probe = nullptr;

// The inner dialog "Small", run from the sample dialog's More button.
BOOL CALLBACK smallProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    Probe& p = *g_probe;
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        p.nestedNumber = GetDlgItemInt(dialog, IDC_NUMBER, nullptr, FALSE);
        p.outerEnabledInside = IsWindowEnabled(p.dialog) != 0;
        EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

LRESULT send(HWND dialog, int id, UINT msg, WPARAM wParam, const char* text)
{
    user::LowString copy(text);
    return SendDlgItemMessage(dialog, id, msg, wParam, copy.lparam());
}

void readBack(HWND dialog, Probe& p)
{
    char text[64];
    GetDlgItemText(dialog, IDC_NAME, text, sizeof text);
    p.name = text;
    p.number = GetDlgItemInt(dialog, IDC_NUMBER, &p.translated, TRUE);
    p.red = IsDlgButtonChecked(dialog, IDC_RED) == 1;
    p.green = IsDlgButtonChecked(dialog, IDC_GREEN) == 1;
    p.blue = IsDlgButtonChecked(dialog, IDC_BLUE) == 1;
    p.check = IsDlgButtonChecked(dialog, IDC_CHECK) == 1;
    p.autoCheck = IsDlgButtonChecked(dialog, IDC_AUTOCHECK) == 1;
}

BOOL CALLBACK sampleProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Probe& p = *g_probe;
    switch (msg) {
    case WM_SETFONT: p.log.push_back("WM_SETFONT"); return FALSE;
    case WM_INITDIALOG:
        p.dialog = dialog;
        p.log.push_back("WM_INITDIALOG");
        p.controlsBeforeInit = GetDlgItem(dialog, IDC_NAME) && GetDlgItem(dialog, IDCANCEL);
        p.initFocusId = GetDlgCtrlID(static_cast<HWND>(wParam));
        for (const char* name : kPresets)
            send(dialog, IDC_LIST, CB_ADDSTRING, 0, name);
        SendDlgItemMessage(dialog, IDC_LIST, CB_SETCURSEL, 1, 0);
        CheckRadioButton(dialog, IDC_RED, IDC_BLUE, IDC_RED);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDC_NAME && HIWORD(lParam) == EN_CHANGE)
            p.nameChanges++;
        if (wParam == IDC_NUMBER && HIWORD(lParam) == EN_CHANGE)
            p.numberChanges++;
        if (wParam == IDC_LIST && HIWORD(lParam) == CBN_SELCHANGE)
            p.selChanges++;
        if (HIWORD(lParam) == BN_CLICKED && wParam >= IDC_RED && wParam <= IDC_AUTOCHECK)
            p.log.push_back("BN_CLICKED " + std::to_string(wParam));
        if (wParam == IDC_NESTED && HIWORD(lParam) == BN_CLICKED) {
            auto instance = static_cast<HINSTANCE>(GetWindowWord(dialog, GWW_HINSTANCE));
            // The owner given is the button: the dialog holding it is disabled.
            p.nestedResult = DialogBoxParam(instance, "Small", static_cast<HWND>(LOWORD(lParam)), smallProc, 0);
            return TRUE;
        }
        if (wParam == IDOK || wParam == IDCANCEL) {
            p.ownerEnabledInside = p.owner ? IsWindowEnabled(p.owner) != 0 : false;
            readBack(dialog, p);
            EndDialog(dialog, wParam);
            return TRUE;
        }
        return FALSE;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(user::lparamPointer(lParam));
        p.drawItems.emplace_back(dis->itemAction, dis->itemState);
        FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    }
    default: return FALSE;
    }
}

POINT centreOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

// The task's live GDI objects, less icons (LoadIcon's are the module's,
// kept while it is loaded).
size_t liveObjects()
{
    size_t n = 0;
    for (const auto& object : platform::gdi::ListObjects())
        if (object.owner == GetCurrentTask() && std::string(object.kind) != "icon")
            n++;
    return n;
}

uint16_t keyOf(char c)
{
    if (c == '-')
        return 0xBD;
    if (c == ' ')
        return VK_SPACE;
    return static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(c)));
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        const char* bin = std::getenv("UMBRIX_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        std::filesystem::copy_file(std::string(bin) + "/UDIALOG.DLL", drive.host("UDIALOG.DLL"));
        module = LoadLibrary("C:\\UDIALOG.DLL");
        ASSERT_GE(module, 32);
        g_probe = &probe;
        display::ClearInput();
        drain();
        UmbrixSetIdleHook(runStep, this);
    }
    void TearDown() override
    {
        UmbrixSetIdleHook(nullptr, nullptr);
        drain();
        g_probe = nullptr;
        if (module >= 32)
            FreeLibrary(module);
    }
    static void drain()
    {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            ;
    }
    // Runs the next steps up to one that gives the dialog input (a step
    // that only looks gives nothing to wait for).
    static void CALLBACK runStep(LPVOID self)
    {
        auto* t = static_cast<DialogTest*>(self);
        while (!t->steps.empty() && display::PendingInputEvents() == 0) {
            auto step = t->steps.front();
            t->steps.pop_front();
            step();
        }
    }

    HWND item(int id) const { return GetDlgItem(probe.dialog, id); }
    void step(std::function<void()> f) { steps.push_back(std::move(f)); }
    void click(int id)
    {
        step([this, id] {
            POINT p = centreOf(item(id));
            display::InjectClick(p.x, p.y);
        });
    }
    void key(uint16_t vk) { step([vk] { display::InjectKeyStroke(vk); }); }
    void shiftTab()
    {
        step([] {
            display::InjectKey(VK_SHIFT, true);
            display::InjectKeyStroke(VK_TAB);
            display::InjectKey(VK_SHIFT, false);
        });
    }
    void type(const std::string& text)
    {
        step([text] {
            for (char c : text)
                display::InjectKeyStroke(keyOf(c), static_cast<uint8_t>(c));
        });
    }
    void check(std::function<void()> f) { step(std::move(f)); }
    // Runs the sample dialog; whatever it made for drawing is gone after.
    int run(HWND owner = 0)
    {
        probe.owner = owner;
        size_t before = liveObjects();
        int result = DialogBoxParam(module, "Sample", owner, sampleProc, 0);
        EXPECT_EQ(liveObjects(), before) << "GDI objects left behind";
        return result;
    }
    int focusId() const { return GetDlgCtrlID(GetFocus()); }

    platform::testing::TempDrive drive;
    HINSTANCE module = 0;
    Probe probe;
    std::deque<std::function<void()>> steps;
};

// Creation order, the first tab stop in WM_INITDIALOG, then typing with
// Backspace, Tab and Shift+Tab over the tab stops, an arrow inside the
// radio group, and Enter for the default button.
TEST_F(DialogTest, TypingTabbingAndEnter)
{
    std::vector<int> focus;
    auto noteFocus = [&] { check([&] { focus.push_back(focusId()); }); };
    noteFocus();
    type("Hellox");
    key(VK_BACK);
    key(VK_TAB);
    noteFocus();
    type("-42");
    key(VK_TAB);
    noteFocus();
    key(VK_DOWN);  // Red to Green, which is clicked
    noteFocus();
    shiftTab();
    noteFocus();
    key(VK_TAB);
    key(VK_TAB);
    noteFocus();
    key(VK_RETURN);
    ASSERT_EQ(run(), IDOK);
    // The dialog font reaches the dialog before WM_INITDIALOG, which comes
    // once, with every control made.
    ASSERT_GE(probe.log.size(), 2u);
    EXPECT_EQ(probe.log[0], "WM_SETFONT");
    EXPECT_EQ(probe.log[1], "WM_INITDIALOG");
    EXPECT_EQ(std::count(probe.log.begin(), probe.log.end(), "WM_INITDIALOG"), 1);
    EXPECT_TRUE(probe.controlsBeforeInit);
    EXPECT_EQ(probe.initFocusId, IDC_NAME);
    EXPECT_EQ(focus, (std::vector<int>{IDC_NAME, IDC_NUMBER, IDC_RED, IDC_GREEN, IDC_RED, IDC_CHECK}));
    EXPECT_EQ(probe.name, "Hello");
    EXPECT_TRUE(probe.translated);
    EXPECT_EQ(static_cast<int16_t>(probe.number), -42);
    EXPECT_EQ(probe.nameChanges, 7);  // six letters and a backspace
    EXPECT_EQ(probe.numberChanges, 3);
    EXPECT_FALSE(probe.red);
    EXPECT_TRUE(probe.green);
    EXPECT_EQ(probe.selChanges, 0);  // CB_SETCURSEL never notifies
}

// Mouse clicks on radio buttons and check boxes, Escape ends with IDCANCEL
// while the owner stays disabled, and the owner comes back enabled.
TEST_F(DialogTest, RadioGroupsCheckBoxesAndEscape)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DialogTestOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("DialogTestOwner", "Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(owner, 0);
    click(IDC_CHECK);  // not automatic: notifies, stays clear
    click(IDC_AUTOCHECK);
    click(IDC_BLUE);
    key(VK_UP);  // Blue to Green
    key(VK_ESCAPE);
    EXPECT_EQ(run(owner), IDCANCEL);
    EXPECT_FALSE(probe.ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(probe.red);
    EXPECT_TRUE(probe.green);
    EXPECT_FALSE(probe.blue);
    EXPECT_TRUE(probe.autoCheck);
    EXPECT_FALSE(probe.check);
    std::vector<std::string> clicks;
    for (const std::string& line : probe.log)
        if (line.rfind("BN_CLICKED", 0) == 0)
            clicks.push_back(line);
    EXPECT_EQ(clicks, (std::vector<std::string>{"BN_CLICKED 500", "BN_CLICKED 501", "BN_CLICKED 402",
                                                "BN_CLICKED 401"}));
    DestroyWindow(owner);
    UnregisterClass("DialogTestOwner", 0);
}

// The drop-down list: opened and chosen with the mouse, then with the
// keys; CBN_SELCHANGE comes only for the user's changes, Escape in the
// open list keeps the selection, and the click on Cancel ends the dialog.
TEST_F(DialogTest, ComboChosenByMouseAndKeys)
{
    std::vector<bool> dropped;
    std::vector<int> selected;
    auto note = [&] {
        check([&] {
            dropped.push_back(SendMessage(item(IDC_LIST), CB_GETDROPPEDSTATE, 0, 0) != 0);
            selected.push_back(static_cast<int>(SendMessage(item(IDC_LIST), CB_GETCURSEL, 0, 0)));
        });
    };
    click(IDC_LIST);
    note();
    step([this] {
        RECT r;
        GetWindowRect(item(IDC_LIST), &r);
        int itemHeight = (r.bottom - r.top) - 4;
        int y = r.bottom + 1 + 3 * itemHeight + itemHeight / 2;  // the fourth item
        display::InjectMouseMove((r.left + r.right) / 2, y);
        display::InjectClick((r.left + r.right) / 2, y);
    });
    note();
    key(VK_DOWN);
    note();
    key(VK_F4);
    key(VK_DOWN);
    key(VK_DOWN);
    note();
    key(VK_RETURN);
    note();
    key(VK_F4);
    key(VK_DOWN);
    key(VK_ESCAPE);
    note();
    type("v");
    note();
    click(IDCANCEL);
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(dropped, (std::vector<bool>{true, false, false, true, false, false, false}));
    // Sorted: Background shadow, Defaults, Foreground shadow, High, Low,
    // Soft, Subtle, Very Soft.
    EXPECT_EQ(selected, (std::vector<int>{1, 3, 4, 4, 6, 6, 7}));
    EXPECT_EQ(probe.selChanges, 4);
}

// A dialog run from a dialog: the outer one is disabled meanwhile, and gets
// the focus back where it was when the inner one ends.
TEST_F(DialogTest, NestedDialogDisablesItsOwner)
{
    int focusAfter = 0;
    bool enabledAfter = false;
    click(IDC_NESTED);
    type("7");
    key(VK_RETURN);
    check([&] {
        focusAfter = focusId();
        enabledAfter = IsWindowEnabled(probe.dialog) != 0;
    });
    key(VK_ESCAPE);
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(probe.nestedResult, IDOK);
    EXPECT_EQ(probe.nestedNumber, 7u);
    EXPECT_FALSE(probe.outerEnabledInside);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(focusAfter, IDC_NESTED);
}

// A list longer than its drop scrolls with the arrows of its scroll bar;
// the last item, shown after scrolling, is taken by a click.
TEST_F(DialogTest, ComboListScrolls)
{
    int selected = -1;
    click(IDC_LIST);
    step([] {
        HWND list = FindWindow("ComboLBox", nullptr);
        ASSERT_NE(list, 0);
        RECT r;
        GetWindowRect(list, &r);
        for (int i = 0; i < 8; i++)
            display::InjectClick(r.right - 4, r.bottom - 4);  // the down arrow
    });
    step([this] {
        HWND list = FindWindow("ComboLBox", nullptr);
        ASSERT_NE(list, 0);
        RECT r, combo;
        GetWindowRect(list, &r);
        GetWindowRect(item(IDC_LIST), &combo);
        int itemHeight = (combo.bottom - combo.top) - 4;
        display::InjectClick(r.left + 10, r.bottom - 1 - itemHeight / 2);
    });
    check([&] { selected = static_cast<int>(SendMessage(item(IDC_LIST), CB_GETCURSEL, 0, 0)); });
    key(VK_ESCAPE);
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(selected, 7);
    EXPECT_EQ(probe.selChanges, 1);
}

// The system menu's Close ends the dialog as Cancel does.
TEST_F(DialogTest, SystemMenuClose)
{
    step([this] {
        RECT r;
        GetWindowRect(probe.dialog, &r);
        display::InjectClick(r.left + 8, r.top + 8);
    });
    step([] {
        HWND popup = FindWindow("#32768", nullptr);
        ASSERT_NE(popup, 0);
        RECT r;
        GetWindowRect(popup, &r);
        display::InjectClick((r.left + r.right) / 2, r.bottom - 5);  // the last item, Close
    });
    EXPECT_EQ(run(), IDCANCEL);
}

// Alt+Space opens the system menu from the keyboard; C chooses Close.
TEST_F(DialogTest, SystemMenuByKeys)
{
    step([] {
        display::InjectKey(VK_MENU, true);
        display::InjectKeyStroke(VK_SPACE);
        display::InjectKey(VK_MENU, false);
    });
    key('C');
    EXPECT_EQ(run(), IDCANCEL);
}

// An owner-drawn button asks its parent to draw it: the whole of it when
// painted, its selection when its state changes.
TEST_F(DialogTest, OwnerDrawnButtonIsDrawnByItsParent)
{
    check([this] { SendMessage(item(IDC_BANNER), BM_SETSTATE, 1, 0); });
    key(VK_ESCAPE);
    EXPECT_EQ(run(), IDCANCEL);
    ASSERT_GE(probe.drawItems.size(), 2u);
    EXPECT_EQ(probe.drawItems.front().first, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(probe.drawItems.front().second, static_cast<UINT>(ODS_DISABLED));
    EXPECT_EQ(probe.drawItems.back().first, static_cast<UINT>(ODA_SELECT));
    EXPECT_EQ(probe.drawItems.back().second, static_cast<UINT>(ODS_SELECTED | ODS_DISABLED));
}

// A modeless dialog: CreateDialog, the number boxes and the list's lookup.
class ModelessTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = CreateDialogParam(module, "Sample", 0, sampleProc, 0);
        ASSERT_NE(dialog, 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    void TearDown() override
    {
        if (dialog)
            DestroyWindow(dialog);
        DialogTest::TearDown();
    }
    HWND dialog = 0;
};

TEST_F(ModelessTest, GetDlgItemIntCases)
{
    struct Case {
        const char* text;
        bool signedOk;
        int signedValue;
        bool unsignedOk;
        unsigned unsignedValue;
    } cases[] = {
        {"", false, 0, false, 0},          {"-", false, 0, false, 0},
        {"0", true, 0, true, 0},           {"42", true, 42, true, 42},
        {"-42", true, -42, false, 0},      {"  7", true, 7, true, 7},
        {"7 ", true, 7, true, 7},          {"7x", false, 0, false, 0},
        {"x7", false, 0, false, 0},        {"+5", false, 0, false, 0},
        {"- 5", false, 0, false, 0},       {"32767", true, 32767, true, 32767},
        {"32768", false, 0, true, 32768},  {"-32768", true, -32768, false, 0},
        {"-32769", false, 0, false, 0},    {"65535", false, 0, true, 65535},
        {"65536", false, 0, false, 0},     {"0099", true, 99, true, 99},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, IDC_NUMBER, c.text);
        BOOL ok = TRUE;
        UINT value = GetDlgItemInt(dialog, IDC_NUMBER, &ok, TRUE);
        EXPECT_EQ(ok != 0, c.signedOk) << '"' << c.text << "\" signed";
        EXPECT_EQ(static_cast<int16_t>(value), c.signedOk ? c.signedValue : 0) << '"' << c.text << '"';
        value = GetDlgItemInt(dialog, IDC_NUMBER, &ok, FALSE);
        EXPECT_EQ(ok != 0, c.unsignedOk) << '"' << c.text << "\" unsigned";
        EXPECT_EQ(value, c.unsignedOk ? c.unsignedValue : 0u) << '"' << c.text << '"';
    }
    char text[16];
    SetDlgItemInt(dialog, IDC_NUMBER, static_cast<UINT>(-35), TRUE);
    GetDlgItemText(dialog, IDC_NUMBER, text, sizeof text);
    EXPECT_STREQ(text, "-35");
    SetDlgItemInt(dialog, IDC_NUMBER, 65535, FALSE);
    GetDlgItemText(dialog, IDC_NUMBER, text, sizeof text);
    EXPECT_STREQ(text, "65535");
    // Setting a box's text is a change its parent hears of.
    EXPECT_EQ(probe.numberChanges, static_cast<int>(std::size(cases)) + 2);
}

TEST_F(ModelessTest, ComboLookupRule)
{
    HWND list = GetDlgItem(dialog, IDC_LIST);
    // Sorted without regard to case as the items were added.
    std::vector<std::string> order;
    for (int i = 0; i < SendMessage(list, CB_GETCOUNT, 0, 0); i++) {
        char text[64];
        user::LowBlock buffer(64);
        ASSERT_EQ(SendMessage(list, CB_GETLBTEXT, i, buffer.lparam()),
                  SendMessage(list, CB_GETLBTEXTLEN, i, 0));
        std::snprintf(text, sizeof text, "%s", buffer.data());
        order.push_back(text);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Background shadow", "Defaults", "Foreground shadow", "High", "Low",
                                               "Soft", "Subtle", "Very Soft"}));
    struct Case {
        int after;
        const char* text;
        LRESULT prefix;
        LRESULT exact;
    } cases[] = {
        {-1, "Soft", 5, 5},       {-1, "soft", 5, 5},      {-1, "SO", 5, CB_ERR},
        {-1, "s", 5, CB_ERR},     {5, "s", 6, CB_ERR},     {6, "s", 5, CB_ERR},
        {-1, "Su", 6, CB_ERR},    {-1, "", 0, CB_ERR},     {3, "", 4, CB_ERR},
        {-1, "x", CB_ERR, CB_ERR}, {-1, "Softer", CB_ERR, CB_ERR}, {7, "very soft", 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(dialog, IDC_LIST, CB_FINDSTRING, static_cast<WPARAM>(c.after), c.text), c.prefix)
            << c.after << " \"" << c.text << '"';
        EXPECT_EQ(send(dialog, IDC_LIST, CB_FINDSTRINGEXACT, static_cast<WPARAM>(c.after), c.text), c.exact)
            << c.after << " \"" << c.text << '"';
    }
    // An item equal to a shorter one goes after it; deleting keeps the
    // selection on its item.
    EXPECT_EQ(send(dialog, IDC_LIST, CB_ADDSTRING, 0, "S"), 5);
    EXPECT_EQ(send(dialog, IDC_LIST, CB_FINDSTRING, static_cast<WPARAM>(-1), "s"), 5);
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 7, 0), 7);
    EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 5, 0), 8);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 6);
    EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 6, 0), 7);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 40, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_GETLBTEXTLEN, 40, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 40, 0), CB_ERR);
    EXPECT_EQ(probe.selChanges, 0);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ModelessTest, EditLimitAndSelection)
{
    HWND edit = GetDlgItem(dialog, IDC_NAME);
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    SetFocus(edit);
    for (char c : std::string("abcdef"))
        display::InjectKeyStroke(keyOf(c), static_cast<uint8_t>(c));
    display::InjectKeyStroke(VK_HOME);
    display::InjectKey(VK_SHIFT, true);
    display::InjectKeyStroke(VK_RIGHT);
    display::InjectKeyStroke(VK_RIGHT);
    display::InjectKey(VK_SHIFT, false);
    display::InjectKeyStroke('Z', 'Z');
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    char text[16];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Zcd");
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(1, 1));
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 3));
    // An icon label shows the module's icon, at the icon's size.
    EXPECT_NE(SendDlgItemMessage(dialog, IDC_THUMB, STM_GETICON, 0, 0), 0);
    RECT icon;
    GetClientRect(GetDlgItem(dialog, IDC_THUMB), &icon);
    EXPECT_EQ(icon.right, GetSystemMetrics(SM_CXICON));
    // The dialog's own words and messages.
    SetWindowLong(dialog, DWL_USER, 0x12345678);
    EXPECT_EQ(GetWindowLong(dialog, DWL_USER), 0x12345678);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDCANCEL), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDOK), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // Dialog units follow the dialog font: a quarter and an eighth of its
    // average character width and height.
    RECT unit = {4, 8, 8, 16};
    MapDialogRect(dialog, &unit);
    EXPECT_GE(unit.left, 5);
    EXPECT_GE(unit.top, 11);
    EXPECT_EQ(unit.right, 2 * unit.left);
    EXPECT_EQ(unit.bottom, 2 * unit.top);
}

}  // namespace
