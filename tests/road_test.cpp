// The road of one shadow as --verbose shows it, the filter server's part in
// it, and the hosts that reach the filter through their own menus.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "apply_fixture.h"

namespace umbrix {
namespace {

namespace fs = std::filesystem;

// The lines of `text`, in order, each found after the one before; answers
// the first that is missing, or "" when all are there.
std::string missingInOrder(const std::string &text, const std::vector<std::string> &lines)
{
    size_t at = 0;
    for (const auto &line : lines) {
        size_t found = text.find(line, at);
        if (found == std::string::npos)
            return line;
        at = found + line.size();
    }
    return "";
}

TEST_F(Apply, VerboseShowsTheWholeRoadOfOneShadow)
{
    ProgramRun run = apply({write("in.png", randomImage(ImageMode::RGB, 3)), "-o", file("out.png"), "--rect",
                            "6,8,30,38", "--params", "4, 4, 2, 50, 2", "--verbose"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(missingInOrder(run.err, {
                  "menu command 200: Filter > Last Filter",
                  "module VRL_UMBX loaded from C:\\PLUGINS\\UMBRIX.8BF",
                  "Umbrix...: prepare -> 0",
                  "Umbrix...: start",
                  "module DORERE loaded from C:\\PLUGINS\\DORERE.EXE",
                  "Umbrix...: finish -> 0",
                  "task 2 started: DORERE C:\\PLUGINS\\UMBRIX.8BF",
                  "host releases C:\\PLUGINS\\UMBRIX.8BF (FreeLibrary)",
                  "menu command 100: Select > None",
                  "menu command 1000: Filter > Vorlane > Umbrix...",
                  "Umbrix...: parameters -> 0",
                  "Umbrix...: prepare -> 0",
                  "Umbrix...: continue -> 0",
                  "Umbrix...: finish -> 0",
                  "host releases C:\\PLUGINS\\UMBRIX.8BF (FreeLibrary)",
                  "module VRL_UMBX unloaded",
                  "task 2 ended: DORERE",
                  "module DORERE unloaded",
                  "wrote ",
              }),
              "")
        << run.err;
    // Between the runs the server holds the module: the host's first release
    // unloads nothing, and the module is loaded only once.
    size_t firstRelease = run.err.find("host releases");
    size_t secondRun = run.err.find("Umbrix...: parameters");
    EXPECT_EQ(run.err.substr(firstRelease, secondRun - firstRelease).find("unloaded"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("VRL_UMBX loaded"), run.err.rfind("VRL_UMBX loaded")) << run.err;
}

// Without --params the filter runs from its own menu item, with its
// parameters call, in both runs; "Last Filter" is not used.
TEST_F(Apply, WithoutParamsTheFilterRunsFromItsOwnItem)
{
    ProgramRun run = apply({write("in.png", randomImage(ImageMode::Grey, 3)), "-o", file("out.png"), "--rect",
                            "6,8,30,38", "--verbose"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(missingInOrder(run.err, {
                  "menu command 1000: Filter > Vorlane > Umbrix...",
                  "Umbrix...: parameters -> 0",
                  "Umbrix...: prepare -> 0",
                  "menu command 100: Select > None",
                  "menu command 1000: Filter > Vorlane > Umbrix...",
                  "Umbrix...: parameters -> 0",
                  "Umbrix...: finish -> 0",
                  "module VRL_UMBX unloaded",
              }),
              "")
        << run.err;
    EXPECT_EQ(run.err.find("Last Filter"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(file("out.png")));
}

// A server that starts but holds nothing leaves the module to the host: it
// is unloaded at the host's release, and the second run finds it reloaded
// and idle, a first run again without a selection.
TEST_F(Apply, WithoutTheServerTheSecondRunFindsTheModuleReloadedAndIdle)
{
    fs::create_directories(root + "/PLUGINS");
    fs::copy_file(binDir() + "/IDLESRV.EXE", root + "/PLUGINS/DORERE.EXE");
    ProgramRun run = apply({write("in.png", randomImage(ImageMode::RGB, 3)), "-o", file("out.png"), "--rect",
                            "6,8,30,38", "--params", "4, 4, 2, 50, 2", "--verbose"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(missingInOrder(run.err, {
                  "module IDLESRV loaded from C:\\PLUGINS\\DORERE.EXE",
                  "host releases C:\\PLUGINS\\UMBRIX.8BF (FreeLibrary)",
                  "module VRL_UMBX unloaded",
                  "menu command 1000: Filter > Vorlane > Umbrix...",
                  "module VRL_UMBX loaded from C:\\PLUGINS\\UMBRIX.8BF",
                  "Umbrix...: parameters",
                  "umbrix: No selection.",
                  "Umbrix...: parameters -> 1",
              }),
              "")
        << run.err;
    EXPECT_FALSE(fs::exists(file("out.png")));
}

time_t localTime(int year, int month, int day, int hour)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_isdst = -1;
    return std::mktime(&when);
}

TEST_F(Apply, WritesTheServerWithItsDateAndUsesAnExistingOneAsFound)
{
    std::string in = write("in.png", randomImage(ImageMode::Grey, 4));
    std::vector<std::string> args{in, "-o", file("out.png"), "--rect", "2,2,9,9", "--params", "1, 1, 0, 50, 2"};
    ASSERT_EQ(apply(args).status, 0);
    std::string server = root + "/PLUGINS/DORERE.EXE";
    struct stat written;
    ASSERT_EQ(stat(server.c_str(), &written), 0);
    EXPECT_EQ(written.st_mtime, localTime(1994, 6, 18, 12));
    EXPECT_EQ(readWholeFile(server), readWholeFile(binDir() + "/DORERE.EXE"));

    // A server of another date is kept as it is.
    struct utimbuf other{localTime(2001, 2, 3, 4), localTime(2001, 2, 3, 4)};
    ASSERT_EQ(utime(server.c_str(), &other), 0);
    ASSERT_EQ(apply(args).status, 0);
    struct stat kept;
    ASSERT_EQ(stat(server.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mtime, localTime(2001, 2, 3, 4));
}

// The other hosts drop the selection and run the filter again through their
// own menus: pp4 and cpp by their built-in paths, and a host the settings
// file names in its "Quorrel patch" section by the command numbers of its
// [Quorrel patch N] section.
TEST_F(Apply, OtherHostsCompleteBothRunsThroughTheirOwnMenus)
{
    Image image = randomImage(ImageMode::RGB, 5);
    std::string in = write("in.png", image), mask = write("mask.png", softMask());
    writeSettingsFile("[Quorrel patch]\nXyzFrame=4\n[Quorrel patch 4]\nSelect=100\nRerun=1000\n");
    struct Host {
        const char *kind, *drop, *rerun;
    } hosts[] = {
        {"pp4", "Mask > Remove", "Image > Vorlane > Umbrix..."},
        {"cpp", "Mask > Remove Transparency Mask", "Effects > Vorlane > Umbrix..."},
        {"XyzFrame", "Select > None", "Filter > Vorlane > Umbrix..."},
    };
    std::vector<uint8_t> reference;
    for (const Host &host : hosts) {
        ProgramRun run = apply({in, "-o", file("out.png"), "--mask", mask, "--params", "3, 2, 4, 70, 2", "--host",
                                host.kind, "--verbose"});
        ASSERT_EQ(run.status, 0) << host.kind << "\n" << run.err;
        EXPECT_NE(run.err.find(std::string("menu command 100: ") + host.drop), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("menu command 1000: ") + host.rerun), std::string::npos) << run.err;
        Image got = result();
        EXPECT_NE(got.pixels, image.pixels) << host.kind;
        if (reference.empty())
            reference = got.pixels;
        EXPECT_EQ(got.pixels, reference) << host.kind;
    }
}

struct Refusal {
    const char *name;
    std::vector<std::string> options;
    const char *message;
};

// Each refusal reaches the user as the filter's own message, exit 1, and
// nothing is written.
TEST_F(Apply, RefusalsShowTheFiltersMessageAndWriteNothing)
{
    std::string in = write("in.png", randomImage(ImageMode::RGB, 6));
    Image wide = makeImage(32001, 2, ImageMode::Grey);
    std::string wideIn = write("wide.png", wide);
    // 10700 pixels of three planes: a row the first run takes, the second
    // (a byte per plane) does not.
    std::string wideRgbIn = write("wide_rgb.png", makeImage(10700, 2, ImageMode::RGB));
    const Refusal refusals[] = {
        {"no selection", {in}, "No selection."},
        {"no selection, last filter", {in, "--params", "1, 1, 0, 50, 2"}, "No selection."},
        {"row too long", {wideIn, "--rect", "0,0,1,32001"}, "Image is too large."},
        {"row too long for the second run",
         {wideRgbIn, "--rect", "0,0,1,10700", "--params", "1, 1, 0, 50, 2"},
         "Image is too large."},
        {"matisse", {in, "--rect", "2,2,9,9", "--host", "matisse"}, "Fauve Matisse is not supported."},
        {"matisse, last filter",
         {in, "--rect", "2,2,9,9", "--host", "matisse", "--params", "1, 1, 0, 50, 2"},
         "Fauve Matisse is not supported."},
        {"cpp without a transparency mask",
         {in, "--rect", "2,2,9,9", "--host", "cpp"},
         "Please make your mask into a trasparency mask and re-run."},
    };
    for (const Refusal &refusal : refusals) {
        std::vector<std::string> args = refusal.options;
        args.insert(args.end(), {"-o", file("out.png")});
        ProgramRun run = apply(args);
        EXPECT_EQ(run.status, 1) << refusal.name << "\n" << run.err;
        EXPECT_EQ(run.err, std::string("umbrix: ") + refusal.message + "\n") << refusal.name;
        EXPECT_FALSE(fs::exists(file("out.png"))) << refusal.name;
    }

    // The server file cannot be written where a folder of its name stands
    // (on a fresh drive: the runs above have written the server).
    root = folder + "/drive_c2";
    fs::create_directories(root + "/PLUGINS/DORERE.EXE");
    ProgramRun run = apply({in, "--rect", "2,2,9,9", "--params", "1, 1, 0, 50, 2", "-o", file("out.png")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("umbrix: Missing DORERE.EXE from the plug-ins directory.\n"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(file("out.png")));
}

// Bad input gets one line, exit 2, and nothing is written.
TEST_F(Apply, BadInputGetsOneLineAndExitTwo)
{
    std::string in = write("in.png", randomImage(ImageMode::RGB, 6));
    Image small = makeImage(5, 5, ImageMode::Grey);
    small.pixels[0] = 255;
    std::string smallMask = write("small.png", small);
    std::string testdata = UMBRIX_APP_TESTDATA;
    const std::vector<std::string> cases[] = {
        {file("missing.png")},
        {testdata + "/bad_images/corrupt_deflate_data.png"},
        {testdata + "/bad_images/rgba.png"},
        {in, "--mask", smallMask},
        {in, "--rect", "9,2,3,8"},
        {in, "--rect", "1,2,3"},
        {in, "--rect", "2,2,9,9", "--params", "1, 2, 3"},
        {in, "--rect", "2,2,9,9", "--params", "1, 2, 3, 0, 2"},
    };
    for (const auto &options : cases) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-o", file("out.png")});
        ProgramRun run = apply(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args.back() << "\n" << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::exists(file("out.png")));
    }
}

}  // namespace
}  // namespace umbrix
