#include "alert_answerer.h"

#include <cstdio>

#include <windows.h>

#include "display/display.h"

namespace umbrix {
namespace {

constexpr int kAlertTextItem = 101;

// The alert found by the enumeration; an LPARAM is too narrow for a
// pointer, and only the task holding the baton runs this.
HWND foundAlert;

BOOL CALLBACK findAlert(HWND window, LPARAM)
{
    if (IsWindowVisible(window) && GetDlgItem(window, IDOK) && GetDlgItem(window, kAlertTextItem)) {
        foundAlert = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

AlertAnswerer::AlertAnswerer()
{
    UmbrixSetIdleHook(&AlertAnswerer::idle, this);
}

AlertAnswerer::~AlertAnswerer()
{
    UmbrixSetIdleHook(nullptr, nullptr);
}

void AlertAnswerer::idle(void *context)
{
    auto *self = static_cast<AlertAnswerer *>(context);
    if (platform::display::PendingInputEvents() != 0)
        return;
    foundAlert = 0;
    EnumWindows(findAlert, 0);
    HWND alert = foundAlert;
    if (!alert)
        return;
    char text[256] = {};
    GetWindowText(GetDlgItem(alert, kAlertTextItem), text, sizeof text);
    self->messages_.emplace_back(text);
    std::fprintf(stderr, "umbrix: %s\n", text);
    RECT button;
    GetWindowRect(GetDlgItem(alert, IDOK), &button);
    platform::display::InjectClick((button.left + button.right) / 2, (button.top + button.bottom) / 2);
}

}  // namespace umbrix
