/*
 * Tests the szdd command-line tool end to end by running its binary as a child process and
 * checking the files it writes. SetUp gives each test a fresh temporary directory holding 20000
 * bytes of seeded text, and TearDown deletes it. The tests check that compressing then expanding
 * returns the same bytes, that uncompressed input passes through, which exit codes broken input
 * and bad usage give, and that files cross both ways with mscompress and msexpand.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program without a shell; stdin and stdout may come from files.
// Answers its exit status, or -1 when it could not be run.
int run(const std::vector<std::string>& args, const std::string& in = "", const std::string& out = "")
{
    // The redirections are registered on the file actions, so they apply only in the child; an
    // empty name leaves the test's own stdin or stdout.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!in.empty())
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawnp searches PATH for argv[0], so a bare "msexpand" works.
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status;
    // A child killed by a signal has no exit status, so it counts as -1, like a failed spawn.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    // Empty PATH entries are skipped, and an unset PATH answers false.
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

class SzddTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* bin = std::getenv("UMBRIX_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        tool = (fs::path(bin) / "szdd").string();
        std::string pattern = (fs::temp_directory_path() / "szdd-test-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX in place, so pattern then names the created
        // directory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // A fixed seed makes the data the same on every run: indexes 0, 3, 6 and so on are blanks
        // and the rest are letters a to f, so the text repeats enough to shrink.
        std::mt19937 random(99);
        for (int i = 0; i < 20000; ++i)
            data += i % 3 ? static_cast<char>('a' + random() % 6) : ' ';
        write(dir / "data.txt", data);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string tool;
    fs::path dir;
    std::string data;
};

TEST_F(SzddTool, CompressesAndExpands)
{
    ASSERT_EQ(run({tool, "c", (dir / "data.txt").string(), (dir / "data.tx_").string()}), 0);
    std::string packed = read(dir / "data.tx_");
    // The literal is split before "At" so the hex escape ends at \x33 instead of taking the A as
    // another hex digit.
    EXPECT_EQ(packed.substr(0, 10), std::string("SZDD\x88\xF0\x27\x33" "At", 10));
    EXPECT_LT(packed.size(), data.size());
    ASSERT_EQ(run({tool, "x", (dir / "data.tx_").string(), (dir / "back.txt").string()}), 0);
    EXPECT_EQ(read(dir / "back.txt"), data);
    // A file that is not compressed comes out as it is.
    ASSERT_EQ(run({tool, "x", (dir / "data.txt").string(), (dir / "same.txt").string()}), 0);
    EXPECT_EQ(read(dir / "same.txt"), data);
}

TEST_F(SzddTool, RefusesBrokenInputAndBadUsage)
{
    ASSERT_EQ(run({tool, "c", (dir / "data.txt").string(), (dir / "data.tx_").string()}), 0);
    std::string packed = read(dir / "data.tx_");
    // Half the compressed file keeps the header but drops most of the encoded data.
    write(dir / "cut.tx_", packed.substr(0, packed.size() / 2));
    EXPECT_EQ(run({tool, "x", (dir / "cut.tx_").string(), (dir / "out.txt").string()}), 1);
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
    EXPECT_EQ(run({tool, "x", (dir / "missing").string(), (dir / "out.txt").string()}), 1);
    // An unknown command letter is a usage error, exit code 2, apart from the 1 for bad input.
    EXPECT_EQ(run({tool, "q", "a", "b"}), 2);
}

// Files must pass between this tool and Debian's mscompress package.
TEST_F(SzddTool, InteroperatesWithMscompress)
{
    if (!onPath("mscompress") || !onPath("msexpand"))
        GTEST_SKIP() << "mscompress is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(run({tool, "c", (dir / "data.txt").string(), (dir / "ours.tx_").string()}), 0);
    ASSERT_EQ(run({"msexpand"}, (dir / "ours.tx_").string(), (dir / "theirs.txt").string()), 0);
    EXPECT_EQ(read(dir / "theirs.txt"), data);

    // The test expects mscompress to write data.txt_ next to its input.
    ASSERT_EQ(run({"mscompress", (dir / "data.txt").string()}), 0);
    ASSERT_TRUE(fs::exists(dir / "data.txt_"));
    ASSERT_EQ(run({tool, "x", (dir / "data.txt_").string(), (dir / "expanded.txt").string()}), 0);
    EXPECT_EQ(read(dir / "expanded.txt"), data);
}

}  // namespace
