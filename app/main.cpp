/*
 * umbrix: the host application on the command line. Only main decides to
 * exit; see usageText() for the synopsis.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apply_command.h"
#include "command_line.h"

int main(int argc, char **argv)
{
    using namespace umbrix;
    // argv[0], the program name, is skipped.
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, line, error)) {
        std::fprintf(stderr, "umbrix: %s (umbrix --help shows the usage)\n", error.c_str());
        // A parse error and a missing root both exit with kExitBadInput, before any file is
        // touched.
        return kExitBadInput;
    }
    if (line.action == CommandLine::Action::Help) {
        std::fputs(usageText(), stdout);
        return kExitDone;
    }
    // --root takes precedence. Otherwise defaultRoot derives the folder from the environment,
    // where getenv returns null for an unset variable. An empty result means neither variable gave
    // a folder.
    std::string root = line.apply.root ? *line.apply.root : defaultRoot(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (root.empty()) {
        std::fprintf(stderr, "umbrix: no drive C: folder: give --root DIR (neither XDG_DATA_HOME nor HOME is set)\n");
        return kExitBadInput;
    }
    // runApply's result becomes the process exit status.
    return runApply(line.apply, root);
}
