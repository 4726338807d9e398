/*
 * Parsing the command line into ApplyOptions.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace umbrix {
namespace {

// Printed for --help through usageText; the exit statuses it lists are the ExitCode values
// runApply answers.
const char kUsage[] =
    "Usage: umbrix apply IMAGE -o OUT [--mask MASK | --rect TOP,LEFT,BOTTOM,RIGHT]\n"
    "                    [--params \"X, Y, BLUR, OPACITY, COLOR\"] [--fore COLOR] [--back COLOR]\n"
    "                    [--host KIND] [--root DIR] [--verbose]\n"
    "Casts a soft shadow of the selection onto the image behind it.\n"
    "\n"
    "Example:\n"
    "  umbrix apply photo.png --mask object.png --params \"10, 10, 3, 80, 2\" -o shadowed.png\n"
    "\n"
    "  IMAGE                     grey or RGB PNG, or CMYK or Lab TIFF\n"
    "  -o, --output OUT          where to write the result (.png, .tif or .tiff)\n"
    "  --mask MASK               select by a grey image of IMAGE's size (0 = not selected)\n"
    "  --rect TOP,LEFT,BOTTOM,RIGHT  select a rectangle (bottom and right outside)\n"
    "  --params \"X, Y, BLUR, OPACITY, COLOR\"\n"
    "                            settings without the dialog: offsets -100..100, blur 0..100,\n"
    "                            opacity 1..100, colour 0 foreground, 1 background, 2 black\n"
    "  --fore COLOR              foreground colour, #rrggbb or R,G,B (default black)\n"
    "  --back COLOR              background colour (default white)\n"
    "  --host KIND               host to play: photoshop (default), pp4, cpp, matisse,\n"
    "                            or a window class name\n"
    "  --root DIR                the host's drive C: folder\n"
    "                            (default ${XDG_DATA_HOME:-~/.local/share}/umbrix/drive_c)\n"
    "  --verbose                 trace filter calls, modules, tasks and menu commands\n"
    "  -h, --help                show this help\n"
    "\n"
    "Exit status: 0 done, 1 the filter refused or was cancelled, 2 bad usage or input.\n";

// Options that take a value, by every name they answer to.
enum class Option { Output, Mask, Rect, Params, Fore, Back, Host, Root };

const std::map<std::string, Option> &valueOptions()
{
    // Both spellings of output map to one Option, so the repeat check in parseCommandLine treats
    // -o and --output as the same option.
    static const std::map<std::string, Option> options = {
        {"-o", Option::Output},       {"--output", Option::Output}, {"--mask", Option::Mask},
        {"--rect", Option::Rect},     {"--params", Option::Params}, {"--fore", Option::Fore},
        {"--back", Option::Back},     {"--host", Option::Host},     {"--root", Option::Root},
    };
    return options;
}

// A name option's value must name something.
bool named(const std::string &value, std::string &into, const char *what, std::string &error)
{
    // Shared by --output, --mask and --root; the message names the option through `what`.
    if (value.empty()) {
        error = std::string("the ") + what + " name is empty";
        return false;
    }
    into = value;
    return true;
}

bool applyValue(Option option, const std::string &name, const std::string &value, ApplyOptions &apply,
                std::string &error)
{
    switch (option) {
    case Option::Output:
        return named(value, apply.output, "output", error);
    case Option::Mask:
        // emplace engages the optional and hands its string to `named`, so the mask path is
        // written straight into the options.
        return named(value, apply.mask.emplace(), "mask", error);
    case Option::Rect: {
        FilterRect rect;
        if (!parseRect(value, rect, error))
            return false;
        apply.rect = rect;
        return true;
    }
    case Option::Params: {
        ShadowParams params;
        if (!parseShadowParams(value, params, error))
            return false;
        apply.params = params;
        return true;
    }
    case Option::Fore:
    case Option::Back:
        // The colour parser's reason is prefixed with the option as typed, for example "--fore:
        // '#12' is not a colour ...".
        if (!parseColor(value, option == Option::Fore ? apply.fore : apply.back, error)) {
            error = name + ": " + error;
            return false;
        }
        return true;
    case Option::Host:
        // A value of 1 to 255 characters, each printable and none a space (isgraph), goes to
        // hostClassFor; a known kind is mapped and anything else is kept as the class name.
        if (value.empty() || value.size() > 255) {
            error = "--host needs a host kind or a window class name of 1 to 255 characters";
            return false;
        }
        for (unsigned char c : value)
            if (!std::isgraph(c)) {
                error = "the host class name '" + value + "' may hold no spaces or control characters";
                return false;
            }
        apply.hostClass = hostClassFor(value);
        return true;
    case Option::Root:
        return named(value, apply.root.emplace(), "root folder", error);
    }
    // Reached only for an Option value outside the switch.
    return false;
}

}  // namespace

bool parseCommandLine(const std::vector<std::string> &args, CommandLine &out, std::string &error)
{
    // Help is looked for before anything else, so -h anywhere, even after a bad argument, answers
    // a Help record and no error.
    for (const std::string &arg : args)
        if (arg == "-h" || arg == "--help") {
            out = CommandLine{};
            return true;
        }
    if (args.empty()) {
        error = "no command given";
        return false;
    }
    if (args[0] != "apply") {
        error = "unknown command '" + args[0] + "' (the command is apply)";
        return false;
    }
    CommandLine result;
    result.action = CommandLine::Action::Apply;
    ApplyOptions &apply = result.apply;
    // Keyed by Option rather than by spelling, so a repeat under either name is caught.
    std::map<Option, bool> seen;
    bool haveImage = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--verbose") {
            apply.verbose = true;
            continue;
        }
        // A lone "-" is not an option and is taken as the image name.
        if (arg.size() > 1 && arg[0] == '-') {
            // The name ends at the first '=', so --back=1,2,3 splits into --back and 1,2,3; any
            // later '=' stays in the value.
            size_t equals = arg.find('=');
            std::string name = arg.substr(0, equals);
            auto found = valueOptions().find(name);
            if (found == valueOptions().end()) {
                error = "unknown option '" + name + "'";
                return false;
            }
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                error = name + " needs a value";
                return false;
            }
            // A repeat is refused before its value is parsed, so "-o a -o b" fails with "-o is
            // given twice".
            if (seen[found->second]) {
                error = name + " is given twice";
                return false;
            }
            seen[found->second] = true;
            if (!applyValue(found->second, name, value, apply, error))
                return false;
            continue;
        }
        // Every argument that is not an option is the image; a second one is refused, and the
        // message names both.
        if (haveImage) {
            error = "only one image may be given ('" + apply.image + "' and '" + arg + "')";
            return false;
        }
        apply.image = arg;
        haveImage = true;
    }
    // An empty-string argument counts as the image but still fails here.
    if (!haveImage || apply.image.empty()) {
        error = "no image given";
        return false;
    }
    if (apply.output.empty()) {
        error = "no output given (-o OUT)";
        return false;
    }
    // The two selection options exclude each other; this is checked only after all arguments are
    // read, so their order does not matter.
    if (apply.mask && apply.rect) {
        error = "--mask and --rect cannot be given together";
        return false;
    }
    // `out` is left unchanged on every failure path; only a full parse moves the record into it.
    out = std::move(result);
    return true;
}

bool parseRect(const std::string &text, FilterRect &out, std::string &error)
{
    int values[4];
    size_t start = 0;
    // Each pass reads one comma-separated field; fields 0 to 2 end at a comma, and the last runs
    // to the end of the text.
    for (int n = 0; n < 4; ++n) {
        size_t comma = text.find(',', start);
        bool last = n == 3;
        std::string field = text.substr(start, last ? std::string::npos : comma - start);
        size_t i = 0, digits = 0;
        long value = 0;
        while (i < field.size() && field[i] == ' ')
            ++i;
        // The value is capped at 100000 while digits accumulate, so 99999999999999 cannot overflow
        // and is reported as beyond 32767.
        for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i, ++digits)
            value = std::min(value * 10 + (field[i] - '0'), 100000L);
        while (i < field.size() && field[i] == ' ')
            ++i;
        // One check covers every shape error: a missing comma before the fourth field ("0,0,5"),
        // an extra one in it ("0,0,5,5,5"), no digits ("-1", "a" or blank), or anything left after
        // the trailing spaces.
        if (last != (comma == std::string::npos) || digits == 0 || i != field.size()) {
            error = "the rectangle '" + text + "' must be four numbers TOP,LEFT,BOTTOM,RIGHT of 0 or more";
            return false;
        }
        if (value > 32767) {
            error = "the rectangle '" + text + "' has an edge beyond 32767";
            return false;
        }
        values[n] = int(value);
        start = comma + 1;
    }
    // Bottom and right lie outside the rectangle, so equal edges, as in 5,0,5,5, would select
    // nothing.
    if (values[0] >= values[2] || values[1] >= values[3]) {
        error = "the rectangle '" + text + "' is empty: TOP must be below BOTTOM and LEFT below RIGHT";
        return false;
    }
    // Every value is at most 32767 here, so each fits its int16_t field.
    out = FilterRect{int16_t(values[0]), int16_t(values[1]), int16_t(values[2]), int16_t(values[3])};
    return true;
}

std::string hostClassFor(const std::string &kind)
{
    static const std::map<std::string, std::string> known = {
        {"photoshop", "Photoshop"},
        {"pp4", "PP4"},
        {"cpp", "CPPMainWindow"},
        {"matisse", "MatisseMDIFrame"},
    };
    std::string lower;
    // Only the lookup ignores case; an unknown kind comes back as typed, keeping its case as a
    // class name.
    for (unsigned char c : kind)
        lower += char(std::tolower(c));
    auto found = known.find(lower);
    return found == known.end() ? kind : found->second;
}

std::string defaultRoot(const char *xdgDataHome, const char *home)
{
    // An empty variable counts as unset, as with the shell's :- form.
    if (xdgDataHome && *xdgDataHome)
        return std::string(xdgDataHome) + "/umbrix/drive_c";
    if (home && *home)
        return std::string(home) + "/.local/share/umbrix/drive_c";
    return {};
}

const char *usageText() { return kUsage; }

}  // namespace umbrix
