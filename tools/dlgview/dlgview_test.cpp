// dlgview end to end: the sample dialog of the dialog tests' module as a
// PNG, and the errors it answers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string bin() { return std::getenv("UMBRIX_BIN_DIR") ? std::getenv("UMBRIX_BIN_DIR") : "."; }

// Runs dlgview with the arguments (no shell); its exit status, -1 when it
// did not run to its end.
int run(std::vector<std::string> args)
{
    std::string program = bin() + "/dlgview";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DlgviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dlgview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(DlgviewTest, WritesThePictureOfADialog)
{
    std::string out = dir + "/sample.png";
    ASSERT_EQ(run({bin() + "/UDIALOG.DLL", "Sample", out}), 0);
    std::ifstream png(out, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // Width and height from the header: the dialog with its frame.
    unsigned char header[8] = {};
    png.seekg(16);
    png.read(reinterpret_cast<char*>(header), 8);
    unsigned width = (header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    unsigned height = (header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7];
    EXPECT_GT(width, 220u);
    EXPECT_GT(height, 150u);

    // The same module named by its DOS path on drive C:.
    std::filesystem::create_directories(dir + "/drive/PLUGINS");
    std::filesystem::copy_file(bin() + "/UDIALOG.DLL", dir + "/drive/PLUGINS/UDIALOG.DLL");
    EXPECT_EQ(run({"--root", dir + "/drive", "C:\\plugins\\udialog.dll", "#7", dir + "/small.png"}), 1)
        << "a numbered name that the module does not have";
    EXPECT_EQ(run({"--root", dir + "/drive", "C:\\plugins\\udialog.dll", "small", dir + "/small.png"}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/small.png"));
}

TEST_F(DlgviewTest, RefusesWhatItCannotShow)
{
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({bin() + "/UDIALOG.DLL", "Missing", dir + "/x.png"}), 1);
    EXPECT_EQ(run({dir + "/nothing.dll", "Sample", dir + "/x.png"}), 1);
    EXPECT_EQ(run({bin() + "/UDIALOG.DLL", "Sample", dir + "/no/such/dir/x.png"}), 1);
    EXPECT_EQ(run({"--root", dir, "C:\\..\\..\\etc\\UDIALOG.DLL", "Sample", dir + "/x.png"}), 1);
}

}  // namespace
