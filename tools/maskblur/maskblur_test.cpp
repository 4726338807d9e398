// Runs build/bin/maskblur as a user would, without a shell, on files in a
// temporary folder.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "blur.h"
#include "pixel_grid.h"

// Declared so that posix_spawn can hand the child this test's own environment, which carries
// UMBRIX_BIN_DIR through to maskblur.
extern char **environ;

namespace {

namespace fs = std::filesystem;

// One run of the tool: its exit status (-1 when it could not be spawned or did not exit normally)
// and everything it wrote on stderr.
struct Outcome {
    int exitCode;
    std::string err;
};

// Each test gets a fresh directory under the system temporary path, removed with all its contents
// afterwards, so runs never see each other's files.
class MaskBlur : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer of the
        // string; on success pattern holds the directory it created.
        std::string pattern = (fs::temp_directory_path() / "maskblur-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(std::vector<std::string> args)
    {
        const char *bin = getenv("UMBRIX_BIN_DIR");
        // With UMBRIX_BIN_DIR unset the prefix is empty and the program becomes "/maskblur".
        std::string program = std::string(bin ? bin : "") + "/maskblur";
        args.insert(args.begin(), program);
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string errPath = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Stderr goes into a file in the test directory, truncated on each run, so err holds only
        // this run's output.
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid;
        // If the spawn fails there is no wait, and status keeps this -1.
        int status = -1;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(errPath);
        std::stringstream text;
        text << in.rdbuf();
        // The capture file is removed, so only the tool's own files stay in the directory for the
        // checks that list it.
        fs::remove(errPath);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    // Writes the bytes verbatim as a file in the test directory and answers its full path.
    std::string put(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

// The samples alternate between 0 and 255 by i * 37 mod 256 (i = 3 gives 111, so 0; i = 4 gives
// 148, so 255): hard edges that any blur must change. A given header replaces the default one,
// with the same samples after it.
std::string pgm(int width, int height, const std::string &header = "")
{
    std::string bytes = header.empty() ? "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n"
                                       : header;
    for (int i = 0; i < width * height; i++)
        bytes += (char)(i * 37 % 256 < 128 ? 0 : 255);
    return bytes;
}

// The whole file as bytes; empty when it cannot be opened.
std::string slurp(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The callback the blurs are given, answering 1 at every call, as maskblur's own does.
int16_t keepGoing(void)
{
    return 1;
}

TEST_F(MaskBlur, BlursLikeTheFilterAndCopiesAtZero)
{
    const int W = 61, H = 47;
    // The header's comments test the reader's comment skipping; the samples equal those of plain,
    // so plain serves as the reference input.
    std::string in = put("in.pgm", pgm(W, H, "P5 # a comment\n# and a whole comment line\n61 47\n255\n"));
    std::string plain = pgm(W, H);
    // 0 is the plain copy, 3 and 25 use the small-radius blur and 26 and 100 the large-radius one,
    // on both sides of the switch at 25.
    for (int setting : {0, 3, 25, 26, 100}) {
        std::string out = (dir / "out.pgm").string();
        Outcome r = run({std::to_string(setting), in, out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");

        PixelGrid *grid = nullptr;
        ASSERT_EQ(MakeGrid(W, H, 1, &grid), 0);
        // Offset of the samples in plain, its header's length: "P5\n61 47\n255\n" is 13 bytes.
        const size_t start = plain.size() - W * H;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                grid->rows[y][x] = (uint8_t)plain[start + y * W + x];
        // The radius in 16.16 fixed point: setting 3 gives 4 * 65536 = 262144, four pixels.
        Fixed16 radius = (setting + 1) * 65536;
        if (setting > 0) {
            ASSERT_EQ(setting <= 25 ? SmallBlur(grid, radius, keepGoing) : LargeBlur(grid, radius, keepGoing), 0);
        }
        std::string want = "P5\n61 47\n255\n";
        for (int y = 0; y < H; y++)
            want.append((const char *)grid->rows[y], W);
        FreeGrid(grid);
        EXPECT_EQ(slurp(out), want) << "setting " << setting;
        if (setting == 0) {
            // At setting 0 the samples pass through untouched; 13 skips the written header.
            EXPECT_EQ(slurp(out).substr(13), plain.substr(start));
        }
    }
}

TEST_F(MaskBlur, RefusesWithOneLineAndWritesNothing)
{
    std::string good = put("good.pgm", pgm(8, 8));
    fs::create_directory(dir / "sub");
    struct Bad {
        std::vector<std::string> args;
    };
    // Wrong argument counts; settings out of range or not plain decimal; inputs missing, ASCII,
    // 16-bit, cut short, too wide (32768), zero-sided or empty; outputs into a missing folder or
    // onto a directory.
    const Bad bad[] = {
        {{}},
        {{"3", good}},
        {{"101", good, "out.pgm"}},
        {{"-1", good, "out.pgm"}},
        {{"3x", good, "out.pgm"}},
        {{"", good, "out.pgm"}},
        {{"3", (dir / "missing.pgm").string(), "out.pgm"}},
        {{"3", put("ascii.pgm", "P2\n2 2\n255\n0 0 0 0\n"), "out.pgm"}},
        {{"3", put("deep.pgm", "P5\n2 2\n65535\n12345678"), "out.pgm"}},
        {{"3", put("short.pgm", "P5\n4 4\n255\nabc"), "out.pgm"}},
        {{"3", put("wide.pgm", "P5\n32768 1\n255\n"), "out.pgm"}},
        {{"3", put("empty.pgm", "P5\n0 5\n255\n"), "out.pgm"}},
        {{"3", put("nothing.pgm", ""), "out.pgm"}},
        {{"3", good, (dir / "no" / "such" / "dir.pgm").string()}},
        {{"3", good, (dir / "sub").string()}},
    };
    for (const Bad &b : bad) {
        std::vector<std::string> args = b.args;
        // The placeholder "out.pgm" becomes a path inside the test directory, so the later
        // existence check looks at the right file.
        if (args.size() == 3 && args[2] == "out.pgm")
            args[2] = (dir / "out.pgm").string();
        Outcome r = run(args);
        std::string shown = args.empty() ? "(none)" : args[0] + " " + (args.size() > 1 ? args[1] : "");
        EXPECT_EQ(r.exitCode, 2) << shown;
        // Exactly one line, counted by its newlines.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.pgm")) << shown;
    }
    /* no temporary file left behind either */
    for (const auto &entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    // A failed write onto a directory must leave that directory in place.
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

} // namespace
