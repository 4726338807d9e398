/*
 * Checks the module's alert box by letting it run for real and answering it from an idle hook.
 * SetUp copies the built module from UMBRIX_BIN_DIR into a temporary drive C:, loads it and
 * installs answerAlert as the idle hook. While ShowAlert or ShowAlertText waits, the hook reads
 * the box's caption and text into the shared probe once, then ends the box by Enter, Escape or
 * WM_CLOSE as the probe asks. Each test resets the probe before a call, because the hook ignores
 * any box once seen is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "host/module_instance.h"
#include "kernel/testing/temp_drive.h"
#include "ui/alerts.h"
#include "windows.h"

namespace display = platform::display;

namespace {

/* How the idle hook ends the box once it has read its text. */
enum class Ending { Enter, Escape, Close };

// Shared by the test and the hook: the test sets ending before the call, and the hook fills the
// rest.
struct AlertProbe {
    Ending ending = Ending::Enter;
    std::string caption, text;
    bool seen = false;
};

// A global, because the hook is a plain callback given only a null pointer.
AlertProbe probe;

void CALLBACK answerAlert(LPVOID)
{
    HWND box = FindWindow(nullptr, "Alert!");
    // The hook keeps being called while the box waits, so this check gives each box exactly one
    // answer.
    if (!box || probe.seen)
        return;
    probe.seen = true;
    char buffer[256] = {};
    GetWindowText(box, buffer, sizeof buffer);
    probe.caption = buffer;
    GetDlgItemText(box, 101, buffer, sizeof buffer);
    probe.text = buffer;
    switch (probe.ending) {
    case Ending::Enter: display::InjectKeyStroke(VK_RETURN); break;
    case Ending::Escape: display::InjectKeyStroke(VK_ESCAPE); break;
    case Ending::Close: PostMessage(box, WM_CLOSE, 0, 0); break;
    }
}

class AlertBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        const char *bin = std::getenv("UMBRIX_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        std::filesystem::copy_file(std::string(bin) + "/UMBRIX.8BF", drive.host("PLUGINS/UMBRIX.8BF"));
        module = LoadLibrary("C:\\PLUGINS\\UMBRIX.8BF");
        // Under the Win16 convention, handles below 32 are load errors, and TearDown frees only a
        // handle that passes this check.
        ASSERT_GE(module, 32);
        ModuleInstance = module;
        display::ClearInput();
        probe = AlertProbe{};
        UmbrixSetIdleHook(answerAlert, nullptr);
    }
    void TearDown() override
    {
        // Unhooked first, so nothing calls answerAlert after the fixture has gone.
        UmbrixSetIdleHook(nullptr, nullptr);
        ModuleInstance = 0;
        if (module >= 32)
            FreeLibrary(module);
    }

    platform::testing::TempDrive drive;
    HINSTANCE module = 0;
};

// Close answers 1 like Enter, not 2 like Escape. Number 999 has no message of its own and shows
// the fallback text with its number.
TEST_F(AlertBox, ShowsTheStringTableMessageAndEndsLikeItsKeys)
{
    struct {
        UINT number;
        Ending ending;
        int16_t code;
        const char *text;
    } cases[] = {
        {17001, Ending::Enter, 1, "No selection."},
        {17006, Ending::Escape, 2, "Please make your mask into a trasparency mask and re-run."},
        {17003, Ending::Close, 1, "Fauve Matisse is not supported."},
        {999, Ending::Enter, 1, "Bad error (999)"},
    };
    for (const auto &c : cases) {
        // Without this reset, seen from the previous case would make the hook skip this box, and
        // ShowAlert would never return.
        probe = AlertProbe{};
        probe.ending = c.ending;
        EXPECT_EQ(ShowAlert(c.number), c.code) << c.number;
        EXPECT_TRUE(probe.seen) << c.number;
        EXPECT_EQ(probe.caption, "Alert!");
        EXPECT_EQ(probe.text, c.text);
    }
}

TEST_F(AlertBox, ShowAlertTextShowsTheInstallersText)
{
    ShowAlertText("Cannot open \"C:\\WINDOWS\\SYSTEM\\ctl3dv2.dll\"");
    EXPECT_TRUE(probe.seen);
    EXPECT_EQ(probe.text, "Cannot open \"C:\\WINDOWS\\SYSTEM\\ctl3dv2.dll\"");
}

}  // namespace
