/*
 * rc: compiles a resource script into a resource directory.
 *
 *   rc [-I DIR]... [-D NAME[=VALUE]]... -o OUT [--cpp OUT.cpp] [--depfile OUT.d] SCRIPT
 *
 * -o writes the directory itself; --cpp a C++ source placing it in a
 * module's resource section; --depfile the files read, for the build.
 * A malformed script prints "file:line: message" and exits 1.
 */
#include "rc_compiler.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Exit 2 for bad usage, as against 1 for a script error or a failed write.
int usage()
{
    std::fprintf(stderr,
                 "usage: rc [-I DIR]... [-D NAME[=VALUE]]... -o OUT [--cpp OUT.cpp] "
                 "[--depfile OUT.d] SCRIPT\n");
    return 2;
}

// True only if the file opened and every byte was written; the file is truncated first.
bool writeFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Make's escaping of a path in a rule.
std::string escaped(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    rc::Options options;
    std::string output, cpp, depfile, script;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value, moving i past it; with none left it
        // answers false, and the option then falls through to the usage error.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "-I" && value(&v)) {
            options.includeDirs.push_back(v);
        } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
            options.includeDirs.push_back(arg.substr(2));
        } else if ((arg == "-D" && value(&v)) || (arg.rfind("-D", 0) == 0 && arg.size() > 2 && (v = arg.substr(2), true))) {
            // Split at the first '=': "-DX=a=b" defines X as "a=b", and a plain "-DX" defines X as
            // 1.
            size_t eq = v.find('=');
            if (eq == std::string::npos)
                options.defines.emplace_back(v, "1");
            else
                options.defines.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (arg == "-o" && value(&output)) {
        } else if (arg == "--cpp" && value(&cpp)) {
        } else if (arg == "--depfile" && value(&depfile)) {
        } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
            script = arg;
        } else {
            return usage();
        }
    }
    if (script.empty() || output.empty())
        return usage();

    rc::Result result;
    // The compiler's error already reads "file:line: message".
    if (!rc::CompileScript(script, options, &result)) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    // The outputs are written in order; when a later one fails, the earlier files are left as
    // written.
    if (!writeFile(output, result.directory.data(), result.directory.size())) {
        std::fprintf(stderr, "rc: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!cpp.empty()) {
        std::string text = rc::DirectoryAsCpp(result.directory);
        if (!writeFile(cpp, text.data(), text.size())) {
            std::fprintf(stderr, "rc: cannot write %s\n", cpp.c_str());
            return 1;
        }
    }
    if (!depfile.empty()) {
        // The rule's target is the C++ file when one is asked for, otherwise the directory; each
        // file read follows on its own continued line, as in "out.cpp: \\\n  a.rc".
        std::string text = escaped(cpp.empty() ? output : cpp) + ":";
        for (const std::string& file : result.dependencies)
            text += " \\\n  " + escaped(file);
        text += "\n";
        if (!writeFile(depfile, text.data(), text.size())) {
            std::fprintf(stderr, "rc: cannot write %s\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
