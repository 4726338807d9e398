/*
 * `umbrix apply`: one shadow, as a user would make it in the host.
 *
 *   open the document -> prepare drive C: and install the plug-ins
 *     -> open the host window with its menus -> choose the filter
 *     (with --params: its settings into the plug-in's parameters, then
 *     "Last Filter"; without: the plug-in's own item, with its dialog)
 *     -> carry out the queue until idle (the filter's own posted commands
 *     drop the selection and run it again) -> write the result
 *
 * Messages go to stderr, one line each; the filter's alerts reach it
 * through the alert answerer. Nothing is written unless every run ended
 * well and the filter told the user nothing.
 */
#ifndef UMBRIX_APP_APPLY_COMMAND_H
#define UMBRIX_APP_APPLY_COMMAND_H

#include "command_line.h"

namespace umbrix {

enum ExitCode { kExitDone = 0, kExitRefused = 1, kExitBadInput = 2 };

// Runs the command; `root` is drive C:'s folder (from --root or the
// default). Answers the exit code.
int runApply(const ApplyOptions &options, const std::string &root);

}  // namespace umbrix

#endif
