/*
 * The test double of the other subsystems (see other_subsystems_double.h).
 */
#include "testing/other_subsystems_double.h"

#include "host/companion_server.h"
#include "host/host_detection.h"
#include "host/menu_automation.h"
#include "settings/settings_dialog.h"
#include "ui/alerts.h"
#include "ui/bitmap_button.h"
#include "ui/slider.h"
#include "ui/splash_box.h"

// A single function-local instance that every double below reads and writes; tests reset it by
// assigning a fresh OtherSubsystemsDouble to this reference.
OtherSubsystemsDouble &OtherSubsystems()
{
    static OtherSubsystemsDouble state;
    return state;
}

// Keeps each recorded call whose text starts with prefix, in recorded order: prefix "RerunFilter"
// matches "RerunFilter 0", and an empty prefix matches every call.
std::vector<std::string> OtherSubsystemsDouble::Calls(const std::string &prefix) const
{
    std::vector<std::string> found;
    for (const std::string &call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    return found;
}

// Appends to the shared log, so the log's order is the order in which the module made its calls.
static void record(const std::string &call)
{
    OtherSubsystems().calls.push_back(call);
}

int16_t IsHost(int16_t kind)
{
    record("IsHost " + std::to_string(kind));
    // With hostKind 1, IsHost(1) answers 1 and IsHost(0) answers 0; the default hostKind 0 makes
    // only IsHost(0) true.
    return OtherSubsystems().hostKind == kind ? 1 : 0;
}

int16_t DropSelection(void)
{
    record("DropSelection");
    return (int16_t)OtherSubsystems().dropSelectionAnswer;
}

int16_t RerunFilter(int16_t row)
{
    record("RerunFilter " + std::to_string(row));
    return (int16_t)OtherSubsystems().rerunAnswer;
}

int16_t HasTransparencyMask(void)
{
    record("HasTransparencyMask");
    return (int16_t)OtherSubsystems().hasTransparencyMask;
}

int16_t StartServer(void)
{
    record("StartServer");
    return (int16_t)OtherSubsystems().startServerAnswer;
}

// Answers 1 whatever the state, as the real CloseServer does.
int16_t CloseServer(void)
{
    record("CloseServer");
    return 1;
}

int16_t ShowAlert(UINT number)
{
    record("ShowAlert " + std::to_string(number));
    return 1;
}

void ShowAlertText(LPCSTR text)
{
    record(std::string("ShowAlertText ") + text);
}

int16_t ShowSplashAndCheck(void)
{
    record("ShowSplashAndCheck");
    return (int16_t)OtherSubsystems().splashAnswer;
}

int16_t Ctl3dAttach(HINSTANCE instance, AlertTextProc callback)
{
    // The callback is logged by name only when it is ShowAlertText itself, so a test can check
    // which procedure the module passed; any other pointer logs as " other".
    record("Ctl3dAttach " + std::to_string(instance) + (callback == ShowAlertText ? " ShowAlertText" : " other"));
    return (int16_t)OtherSubsystems().ctl3dAttachAnswer;
}

int16_t Ctl3dDetach(HINSTANCE instance)
{
    record("Ctl3dDetach " + std::to_string(instance));
    return 1;
}

void ShowAboutBox(void)
{
    record("ShowAboutBox");
}

void RegisterSliderClass(HINSTANCE instance)
{
    record("RegisterSliderClass " + std::to_string(instance));
}

void UnregisterSliderClass(HINSTANCE instance)
{
    record("UnregisterSliderClass " + std::to_string(instance));
}

void RegisterButtonClass(HINSTANCE instance)
{
    record("RegisterButtonClass " + std::to_string(instance));
}

int16_t UnregisterButtonClass(HINSTANCE instance)
{
    record("UnregisterButtonClass " + std::to_string(instance));
    return 1;
}

// Logs the call, keeps what the module passed, and only on answer 1 writes dialogParams into the
// caller's copy; any other answer, for example 2, returns with the caller's settings as given.
int16_t RunSetupDialog(HINSTANCE instance, HWND owner, ShadowParams *params)
{
    OtherSubsystemsDouble &state = OtherSubsystems();
    record("RunSetupDialog " + std::to_string(instance));
    // Taken before the write below, so dialogGiven holds the module's settings rather than
    // dialogParams.
    state.dialogGiven = *params;
    state.dialogOwner = owner;
    if (state.dialogAnswer == 1)
        *params = state.dialogParams;
    return (int16_t)state.dialogAnswer;
}
