/*
 * The command line of umbrix:
 *
 *   umbrix apply IMAGE -o OUT [--mask MASK | --rect TOP,LEFT,BOTTOM,RIGHT]
 *          [--params "X, Y, BLUR, OPACITY, COLOR"] [--fore COLOR] [--back COLOR]
 *          [--host KIND] [--root DIR] [--verbose]
 *   umbrix --help
 *
 * parseCommandLine turns the arguments into a plain record and does nothing
 * else: it reads no file and no environment. Every option also takes the
 * form --name=value. A usage error comes back as a reason; the caller shows
 * it with the usage and exits 2.
 */
#ifndef UMBRIX_APP_COMMAND_LINE_H
#define UMBRIX_APP_COMMAND_LINE_H

#include <optional>
#include <string>
#include <vector>

#include "color.h"
#include "filter_record.h"
#include "shadow_params.h"

namespace umbrix {

struct ApplyOptions {
    std::string image;
    std::string output;
    std::optional<std::string> mask;
    std::optional<FilterRect> rect;
    std::optional<ShadowParams> params;  // given: run as "Last Filter" with these settings
    Rgb fore{0, 0, 0};
    Rgb back{255, 255, 255};
    std::string hostClass = "Photoshop";  // the window class of the host to play
    std::optional<std::string> root;      // drive C:; unset means defaultRoot()
    bool verbose = false;
};

struct CommandLine {
    enum class Action { Help, Apply } action = Action::Help;
    ApplyOptions apply;
};

// Parses argv[1..] (the program name left out). On failure answers false
// with a one-line reason.
bool parseCommandLine(const std::vector<std::string> &args, CommandLine &out, std::string &error);

// TOP,LEFT,BOTTOM,RIGHT: four decimal integers 0..32767, spaces allowed
// around each, with TOP < BOTTOM and LEFT < RIGHT.
bool parseRect(const std::string &text, FilterRect &out, std::string &error);

// The window class for a --host value: photoshop, pp4, cpp and matisse
// (in any case) name the known hosts; anything else is taken as the class
// name itself.
std::string hostClassFor(const std::string &kind);

// ${XDG_DATA_HOME:-$HOME/.local/share}/umbrix/drive_c from the two values
// (either may be null or empty); empty when neither is set.
std::string defaultRoot(const char *xdgDataHome, const char *home);

// The block --help prints.
const char *usageText();

}  // namespace umbrix

#endif
