/*
 * Tests of the command-line parsing functions, mostly through small tables. They cover a full
 * argument list with every option, defaults and help, and one usage error per rule. They also
 * cover the strict reading of shadow settings with their text and byte forms, rectangle errors and
 * the 32767 limit, and host kinds with the default root. Each failure case checks only that the
 * reason contains a given phrase, so the messages may grow without breaking the tests.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace umbrix {
namespace {

// Takes the arguments by value so each test can pass a braced list directly.
bool parse(std::vector<std::string> args, CommandLine &line, std::string &error)
{
    return parseCommandLine(args, line, error);
}

TEST(CommandLine, ReadsEveryOption)
{
    CommandLine line;
    std::string error;
    // Mixes separate and --name=value forms, gives a --params value that begins with '-', and
    // writes CPP in capitals to exercise the case-insensitive host lookup.
    ASSERT_TRUE(parse({"apply", "in.png", "-o", "out.png", "--mask", "m.png", "--params", "-5, 7, 0, 100, 1",
                       "--fore", "#102030", "--back=1,2,3", "--host", "CPP", "--root", "/tmp/c", "--verbose"},
                      line, error))
        << error;
    const ApplyOptions &a = line.apply;
    EXPECT_EQ(line.action, CommandLine::Action::Apply);
    EXPECT_EQ(a.image, "in.png");
    EXPECT_EQ(a.output, "out.png");
    EXPECT_EQ(a.mask, "m.png");
    EXPECT_FALSE(a.rect);
    EXPECT_EQ(a.params, (ShadowParams{-5, 7, 0, 100, 1}));
    EXPECT_EQ(a.fore, (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(a.back, (Rgb{1, 2, 3}));
    EXPECT_EQ(a.hostClass, "CPPMainWindow");
    EXPECT_EQ(a.root, "/tmp/c");
    EXPECT_TRUE(a.verbose);
}

TEST(CommandLine, DefaultsAndHelp)
{
    CommandLine line;
    std::string error;
    // The image comes after the options and the rectangle has spaces around some numbers; every
    // other field keeps its ApplyOptions default.
    ASSERT_TRUE(parse({"apply", "-o", "o.tif", "i.tif", "--rect", "1, 2,3 ,4"}, line, error)) << error;
    EXPECT_EQ(line.apply.image, "i.tif");
    ASSERT_TRUE(line.apply.rect);
    EXPECT_EQ(line.apply.rect->top, 1);
    EXPECT_EQ(line.apply.rect->left, 2);
    EXPECT_EQ(line.apply.rect->bottom, 3);
    EXPECT_EQ(line.apply.rect->right, 4);
    EXPECT_FALSE(line.apply.params);
    EXPECT_EQ(line.apply.fore, (Rgb{0, 0, 0}));
    EXPECT_EQ(line.apply.back, (Rgb{255, 255, 255}));
    EXPECT_EQ(line.apply.hostClass, "Photoshop");
    EXPECT_FALSE(line.apply.root);
    EXPECT_FALSE(line.apply.verbose);

    // Help wins both alone and after an apply command with its image.
    for (auto args : {std::vector<std::string>{"--help"}, {"apply", "x", "-h"}}) {
        ASSERT_TRUE(parse(args, line, error));
        EXPECT_EQ(line.action, CommandLine::Action::Help);
    }
    EXPECT_NE(std::string(usageText()).find("umbrix apply IMAGE -o OUT"), std::string::npos);
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong)
{
    // One case per refusal in parseCommandLine, applyValue, parseRect and the settings parser;
    // each phrase is the part of the message that rule writes.
    struct Case {
        std::vector<std::string> args;
        const char *reason;
    } cases[] = {
        {{}, "no command"},
        {{"shadow", "a.png"}, "unknown command 'shadow'"},
        {{"apply", "-o", "o.png"}, "no image"},
        {{"apply", "a.png"}, "no output"},
        {{"apply", "a.png", "b.png", "-o", "o.png"}, "only one image"},
        {{"apply", "a.png", "-o"}, "-o needs a value"},
        {{"apply", "a.png", "-o", "o.png", "--colour", "1"}, "unknown option '--colour'"},
        {{"apply", "a.png", "-o", "o.png", "-o", "p.png"}, "-o is given twice"},
        {{"apply", "a.png", "-o", "o.png", "--mask", "m.png", "--rect", "0,0,1,1"}, "cannot be given together"},
        {{"apply", "a.png", "-o", "o.png", "--mask="}, "the mask name is empty"},
        {{"apply", "a.png", "-o", "o.png", "--root", ""}, "the root folder name is empty"},
        {{"apply", "a.png", "-o", "o.png", "--fore", "#12"}, "--fore: '#12' is not a colour"},
        {{"apply", "a.png", "-o", "o.png", "--host", ""}, "--host needs"},
        {{"apply", "a.png", "-o", "o.png", "--host", "My Frame"}, "no spaces"},
        {{"apply", "a.png", "-o", "o.png", "--params", "1, 2, 3"}, "five numbers"},
        {{"apply", "a.png", "-o", "o.png", "--rect", "0,0,1"}, "four numbers"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        CommandLine line;
        std::string error;
        EXPECT_FALSE(parse(c.args, line, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(CommandLine, ShadowParamsTextIsReadStrictly)
{
    struct Case {
        const char *text;
        bool ok;
        ShadowParams params;
        const char *reason;
    } cases[] = {
        {"10, 10, 3, 80, 2", true, {10, 10, 3, 80, 2}, ""},
        {"-100,100,0,1,0", true, {-100, 100, 0, 1, 0}, ""},
        {" +5 , -0 , 100 , 100 , 1 ", true, {5, 0, 100, 100, 1}, ""},
        {"10, 10, 3, 80", false, {}, "five numbers"},
        {"10, 10, 3, 80, 2, 1", false, {}, "five numbers"},
        {"101, 0, 0, 1, 0", false, {}, "X offset 101 is out of range (-100 to 100)"},
        {"0, -101, 0, 1, 0", false, {}, "Y offset -101 is out of range"},
        {"0, 0, -1, 1, 0", false, {}, "blur -1 is out of range (0 to 100)"},
        {"0, 0, 0, 0, 0", false, {}, "opacity 0 is out of range (1 to 100)"},
        {"0, 0, 0, 1, 3", false, {}, "colour 3 is out of range (0 to 2)"},
        {"0, 0, 99999999999, 1, 0", false, {}, "blur 1000000 is out of range"},
        {"0, , 0, 1, 0", false, {}, "Y offset in the settings"},
        {"0, 1.5, 0, 1, 0", false, {}, "not a whole number"},
        {"0, 0x1, 0, 1, 0", false, {}, "not a whole number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ShadowParams params;
        std::string error;
        EXPECT_EQ(parseShadowParams(c.text, params, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(params, c.params);
            // A success must leave the error string untouched.
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(CommandLine, ShadowParamsFormatAndBlock)
{
    ShadowParams params{-7, 10, 3, 80, 2};
    EXPECT_EQ(formatShadowParams(params), "-7, 10, 3, 80, 2");
    // The expected block is five little-endian 16-bit values in order: -7 as F9 FF, then 10, 3, 80
    // and 2.
    EXPECT_EQ(parameterBytes(params), (std::array<uint8_t, 10>{0xF9, 0xFF, 10, 0, 3, 0, 80, 0, 2, 0}));
}

TEST(CommandLine, RectangleErrors)
{
    // "-1" fails as a shape error because a minus sign is no digit; 99999999999999 hits the
    // accumulation cap and is reported as beyond 32767.
    struct Case {
        const char *text;
        const char *reason;
    } cases[] = {
        {"-1,0,5,5", "four numbers"},   {"0,0,5", "four numbers"}, {"0,0,5,5,5", "four numbers"},
        {"a,0,5,5", "four numbers"},    {"5,0,5,5", "is empty"},   {"0,6,5,5", "is empty"},
        {"0,0,32768,5", "beyond 32767"}, {"0,0,99999999999999,5", "beyond 32767"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FilterRect rect;
        std::string error;
        EXPECT_FALSE(parseRect(c.text, rect, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    FilterRect rect;
    std::string error;
    // The largest allowed edges still parse.
    ASSERT_TRUE(parseRect("0,0,32767,32767", rect, error));
    EXPECT_EQ(rect.right, 32767);
}

TEST(CommandLine, HostKindsAndDefaultRoot)
{
    // Known kinds match in any case and map to their class; XyzFrame is unknown and comes back as
    // given.
    EXPECT_EQ(hostClassFor("photoshop"), "Photoshop");
    EXPECT_EQ(hostClassFor("PP4"), "PP4");
    EXPECT_EQ(hostClassFor("Matisse"), "MatisseMDIFrame");
    EXPECT_EQ(hostClassFor("XyzFrame"), "XyzFrame");

    EXPECT_EQ(defaultRoot("/data", "/home/u"), "/data/umbrix/drive_c");
    // An empty XDG_DATA_HOME falls back to HOME; with neither set, the answer is empty.
    EXPECT_EQ(defaultRoot("", "/home/u"), "/home/u/.local/share/umbrix/drive_c");
    EXPECT_EQ(defaultRoot(nullptr, nullptr), "");
}

}  // namespace
}  // namespace umbrix
