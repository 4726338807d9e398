/*
 * The resource compiler: a resource script in, a resource directory out
 * (layout in platform/kernel/resource_directory.h).
 *
 * The script language is a subset of the standard one: STRINGTABLE; DIALOG
 * with STYLE, CAPTION, FONT, CLASS, MENU and the control statements CONTROL,
 * LTEXT, CTEXT, RTEXT, PUSHBUTTON, DEFPUSHBUTTON, RADIOBUTTON,
 * AUTORADIOBUTTON, CHECKBOX, AUTOCHECKBOX, GROUPBOX, EDITTEXT, COMBOBOX,
 * LISTBOX and ICON; BITMAP and ICON from a file; RCDATA and user-defined
 * types from a file or inline (16-bit numbers, 32-bit with an L suffix,
 * strings without a terminator); names and types by number or by name.
 * The preprocessor knows #define of object-like macros, #undef, #include,
 * #if/#ifdef/#ifndef/#elif/#else/#endif and ignores #pragma; from an included
 * .h or .c file only the directives count, as C declarations mean nothing
 * here. The window, dialog and control style names and the dialog command
 * ids are predefined with their published values.
 *
 * Files named by the script are looked up beside the script, then in the
 * include folders, in order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rc {

struct Options {
    std::vector<std::string> includeDirs;
    // NAME and its replacement text, as on a -D NAME=VALUE command line.
    std::vector<std::pair<std::string, std::string>> defines;
};

struct Result {
    std::vector<uint8_t> directory;
    std::vector<std::string> dependencies;  // every file read, script first
    std::string error;                      // "file:line: message" on failure
};

// Answers false with result->error set when the script is malformed or a
// file it names cannot be read or is not of its kind.
bool CompileScript(const std::string& scriptPath, const Options& options, Result* result);

// A C++ source that places the directory in the module's resource section.
std::string DirectoryAsCpp(const std::vector<uint8_t>& directory);

}  // namespace rc
