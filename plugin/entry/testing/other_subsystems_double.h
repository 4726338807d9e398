/*
 * Test double of the procedures that the run control calls in subsystems
 * built on the platform (host detection, menu automation, the filter
 * server, the alert and splash boxes, the 3-D library, the window classes
 * and the settings dialog). Linked into the unit tests only; the module
 * links the real ones.
 *
 * Every call is recorded as a line of text ("ShowAlert 17002",
 * "RerunFilter 0", ...) in the order made; each answer is chosen by the
 * test through the fields below. Reset with OtherSubsystems() = {} .
 */
#ifndef UMBRIX_OTHER_SUBSYSTEMS_DOUBLE_H
#define UMBRIX_OTHER_SUBSYSTEMS_DOUBLE_H

#include <string>
#include <vector>

#include "settings/shadow_params.h"

struct OtherSubsystemsDouble {
    std::vector<std::string> calls;

    int hostKind = 0;            /* IsHost(k) answers hostKind == k */
    int hasTransparencyMask = 1; /* HasTransparencyMask */
    int splashAnswer = 1;        /* ShowSplashAndCheck */
    int ctl3dAttachAnswer = 1;   /* Ctl3dAttach */
    int startServerAnswer = 1;   /* StartServer */
    int dropSelectionAnswer = 1; /* DropSelection */
    int rerunAnswer = 1;         /* RerunFilter */

    int dialogAnswer = 1;        /* RunSetupDialog's end code */
    ShadowParams dialogParams{}; /* written into the caller's copy on answer 1 */
    ShadowParams dialogGiven{};  /* what the dialog was given */
    int dialogOwner = -1;        /* the owner window it was given */

    /* The calls whose text begins with `prefix`, in order. */
    std::vector<std::string> Calls(const std::string &prefix) const;
};

OtherSubsystemsDouble &OtherSubsystems();

#endif
