// dlgview end to end: the sample dialog of the dialog tests' module as a
// PNG, and the errors it answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string bin() { return std::getenv("UMBRIX_BIN_DIR") ? std::getenv("UMBRIX_BIN_DIR") : "."; }

int run(const std::string& args)
{
    std::string command = bin() + "/dlgview " + args + " 2>/dev/null";
    int status = std::system(command.c_str());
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
    ASSERT_EQ(run(bin() + "/UDIALOG.DLL Sample " + out), 0);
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
}

TEST_F(DlgviewTest, RefusesWhatItCannotShow)
{
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run(bin() + "/UDIALOG.DLL Missing " + dir + "/x.png"), 1);
    EXPECT_EQ(run(dir + "/nothing.dll Sample " + dir + "/x.png"), 1);
    EXPECT_EQ(run(bin() + "/UDIALOG.DLL Sample " + dir + "/no/such/dir/x.png"), 1);
}

}  // namespace
