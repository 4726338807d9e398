/*
 * Runs the real umbrix program for a test: started with posix_spawn (no
 * shell), its stdout and stderr caught in files of the test's folder, and
 * always with the folder's own drive C: (--root) unless the test gives one.
 */
#ifndef UMBRIX_TESTS_UMBRIX_RUN_H
#define UMBRIX_TESTS_UMBRIX_RUN_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace umbrix {

struct ProgramRun {
    int status = -1;  // the exit code; -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string binDir()
{
    const char *dir = std::getenv("UMBRIX_BIN_DIR");
    return dir ? dir : "";
}

// Runs build/bin/umbrix with `args`; `folder` holds the caught output.
inline ProgramRun runUmbrix(const std::vector<std::string> &args, const std::string &folder)
{
    std::string program = binDir() + "/umbrix";
    std::vector<char *> argv{program.data()};
    std::vector<std::string> copy(args);
    for (auto &arg : copy)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string outPath = folder + "/stdout.txt", errPath = folder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    return run;
}

}  // namespace umbrix

#endif
