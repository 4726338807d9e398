/*
 * Tests the resource compiler end to end: each test compiles a script with rc::CompileScript,
 * parses the output with platform::ParseResourceDirectory and compares single resources, looked up
 * by type and name, against byte vectors built in the test. The SampleScript fixture compiles
 * testdata/sample.rc again before every test and keeps both the parsed directory and the list of
 * files the compile read. The error and preprocessor tests instead write small scripts into a
 * private temporary folder from freshDir, assert that the folder exists, and remove it at the end.
 * Numbers in the expected bytes are laid out low byte first.
 */
#include "rc_compiler.h"

#include "kernel/dialog_template.h"
#include "kernel/resource_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using platform::ResourceId;

// Reads the whole file in binary mode, so bitmap and icon bytes reach the comparison unchanged.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return {text.begin(), text.end()};
}

std::vector<uint8_t> bytes(const platform::ResourceDirectory& dir, const ResourceId& type, const ResourceId& name)
{
    // A missing resource yields an empty vector, so a wrong type or name shows up as a failed
    // comparison rather than a crash.
    const platform::ResourceEntry* e = dir.Find(type, name);
    if (!e)
        return {};
    return {dir.Data(*e), dir.Data(*e) + e->size};
}

std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

// A fresh folder of its own, so that parallel runs never share one.
std::filesystem::path freshDir()
{
    // mkdtemp replaces the XXXXXX in place, so on success pattern itself holds the new folder's
    // name; on failure the empty path is returned and callers assert against it.
    std::string pattern = (std::filesystem::temp_directory_path() / "rc-test-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

class SampleScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        rc::Result result;
        // An ASSERT in SetUp stops the test before its body runs, and the compiler's message is
        // printed with the failure; the options are left at their defaults.
        ASSERT_TRUE(rc::CompileScript(std::string(RC_TEST_DATA) + "/sample.rc", {}, &result))
            << result.error;
        deps = result.dependencies;
        ASSERT_TRUE(platform::ParseResourceDirectory(result.directory, &dir));
    }
    platform::ResourceDirectory dir;
    std::vector<std::string> deps;
};

TEST_F(SampleScript, InlineDataIsWordsLongsAndUnterminatedStrings)
{
    std::vector<uint8_t> pimi = {3, 0};
    // The length is given because the literal holds an embedded NUL that a plain C-string
    // constructor would cut off; the 8 bytes end in the one NUL the script wrote itself.
    for (uint8_t b : text(std::string("Vorlane\0", 8)))
        pimi.push_back(b);
    for (uint8_t b : std::vector<uint8_t>{4, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0xFA, 0x03, ' ', ' ', ' ', ' '})
        pimi.push_back(b);
    EXPECT_EQ(bytes(dir, ResourceId::Name("PIMI"), ResourceId::Number(1)), pimi);
    EXPECT_EQ(bytes(dir, ResourceId::Name("_8bfm"), ResourceId::Number(1)),
              text(std::string("\3\0Umbrix...\0", 12)));
    // The two 0xFF bytes are followed by one long stored low byte first, 0x12345678 becoming 78 56
    // 34 12.
    EXPECT_EQ(bytes(dir, ResourceId::Number(300), ResourceId::Number(7)),
              (std::vector<uint8_t>{0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(bytes(dir, ResourceId::Number(10), ResourceId::Name("dorereDATE")),
              text(std::string("6-18-94 12:00:00\0", 17)));
}

TEST_F(SampleScript, FilesAreTakenAsPublished)
{
    std::string data = RC_TEST_DATA;
    std::vector<uint8_t> bmp = fileBytes(data + "/tiny.bmp");
    // The first 14 bytes of the .bmp file, its file header, are dropped, and the resource holds
    // the rest.
    EXPECT_EQ(bytes(dir, ResourceId::Number(2), ResourceId::Number(100)),
              std::vector<uint8_t>(bmp.begin() + 14, bmp.end()));
    std::vector<uint8_t> ico = fileBytes(data + "/tiny.ico");
    // 22 bytes are dropped from the .ico file, a 6-byte directory header plus one 16-byte entry,
    // which leaves the image data of a single-image icon.
    EXPECT_EQ(bytes(dir, ResourceId::Number(3), ResourceId::Name("THUMB")),
              std::vector<uint8_t>(ico.begin() + 22, ico.end()));
    EXPECT_EQ(bytes(dir, ResourceId::Number(10), ResourceId::Name("DORere")), fileBytes(data + "/blob.bin"));
    EXPECT_EQ(bytes(dir, ResourceId::Number(300), ResourceId::Name("quoted name")),
              fileBytes(data + "/blob.bin"));
    // The build reruns rc when any of these change.
    for (const char* name : {"sample.rc", "sample.h", "tiny.bmp", "tiny.ico", "blob.bin"}) {
        bool found = false;
        // Only file names are compared, since the dependency list may hold full or relative paths.
        for (const std::string& d : deps)
            found = found || std::filesystem::path(d).filename() == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(SampleScript, StringTableBlocksHoldSixteenCountedStrings)
{
    // 17000 = 16 * 1062 + 8: block 1063, slot 8.
    std::vector<uint8_t> block = bytes(dir, ResourceId::Number(6), ResourceId::Number(1063));
    // Slots 0 to 7 of block 1063 are empty, so each is a zero count byte; slot 8 gets count 19 and
    // its text, slot 9 count 13 and its text, and slots 10 to 15 are six more zeros: 8 + 20 + 14 +
    // 6 = 48 bytes.
    std::vector<uint8_t> expected(8, 0);
    expected.push_back(19);
    for (uint8_t b : text("Image is too large."))
        expected.push_back(b);
    expected.push_back(13);
    for (uint8_t b : text("No selection."))
        expected.push_back(b);
    expected.resize(expected.size() + 6, 0);
    EXPECT_EQ(block, expected);
    // Block 4096 covers ids 65520 to 65535, the top of the 16-bit range: 15 empty slots, then
    // count byte 16 at offset 15 and the 16 characters of the string, with no terminator.
    std::vector<uint8_t> last = bytes(dir, ResourceId::Number(6), ResourceId::Number(4096));
    ASSERT_EQ(last.size(), 15u + 1 + 16);
    EXPECT_EQ(std::string(last.begin() + 16, last.end()), "Cannot open \"%s\"");
}

TEST_F(SampleScript, DialogWithoutFontIsByteExact)
{
    std::vector<uint8_t> expected = {0x00, 0x00, 0x88, 0x80, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0xFF, 7, 0};
    // The caption ends with its own NUL, and a second NUL closes the block, since this dialog sets
    // no font.
    for (uint8_t b : text(std::string("MyDialog\0\0", 10)))
        expected.push_back(b);
    EXPECT_EQ(bytes(dir, ResourceId::Number(5), ResourceId::Name("plain")), expected);
}

TEST_F(SampleScript, DialogControlsTakeTheirDefaultStyles)
{
    std::vector<uint8_t> raw = bytes(dir, ResourceId::Number(5), ResourceId::Name("SETUP"));
    platform::DialogTemplate d;
    // The template is parsed instead of compared as bytes, so each field's failure is reported on
    // its own.
    ASSERT_TRUE(platform::ParseDialogTemplate(raw.data(), raw.size(), &d));
    EXPECT_EQ(d.style, 0x80C800C0u);
    EXPECT_EQ(d.x, 40);
    EXPECT_EQ(d.y, 15);
    EXPECT_EQ(d.cx, 248);
    EXPECT_EQ(d.cy, 239);
    EXPECT_EQ(d.caption, "Umbrix...");
    EXPECT_TRUE(d.hasFont);
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.faceName, "MS Sans Serif");
    EXPECT_FALSE(d.hasMenu);
    EXPECT_EQ(d.className, "");

    struct Expect {
        uint16_t id;
        uint32_t style;
        const char* cls;
        const char* text;
        int16_t x, y, cx, cy;
    };
    const Expect expect[] = {
        {0xFFFF, 0x50020000, "Static", "X Offset (pixels)", 6, 54, 98, 8},
        {200, 0x50000000, "Slider", "-100,100", 2, 62, 113, 20},
        {300, 0x50810080, "Edit", "", 116, 65, 21, 12},
        {1000, 0x50210103, "ComboBox", "", 7, 176, 102, 45},
        {400, 0x50020009, "Button", "Foreground", 149, 66, 55, 12},
        {0xFFFF, 0x50020002, "Static", "Note:", 3, 197, 22, 8},
        {103, 0x50020001, "Static", "Delete \"%s\"?", 54, 27, 107, 22},
        {2, 0x50010000, "Button", "Cancel", 126, 21, 36, 14},
        {1, 0x50010001, "Button", "OK", 126, 3, 36, 14},
        {401, 0x50010004, "Button", "Radio", 1, 2, 3, 4},
        {402, 0x50010002, "Button", "Check", 1, 2, 3, 4},
        {403, 0x50010003, "Button", "Auto", 1, 2, 3, 4},
        {404, 0x50000007, "Button", "Group", 1, 2, 3, 4},
        {9, 0x50000003, "Static", "Thumb", 5, 6, 0, 0},
        {100, 0x5800000B, "Button", "", 1, 2, 246, 47},
    };
    // Items are compared in order; SCOPED_TRACE adds the index to every failure inside the loop.
    ASSERT_EQ(d.items.size(), std::size(expect));
    for (size_t i = 0; i < std::size(expect); ++i) {
        SCOPED_TRACE(i);
        const platform::DialogItem& item = d.items[i];
        EXPECT_EQ(item.id, expect[i].id);
        EXPECT_EQ(item.style, expect[i].style);
        EXPECT_EQ(item.className, expect[i].cls);
        EXPECT_EQ(item.text, expect[i].text);
        EXPECT_EQ(item.x, expect[i].x);
        EXPECT_EQ(item.y, expect[i].y);
        EXPECT_EQ(item.cx, expect[i].cx);
        EXPECT_EQ(item.cy, expect[i].cy);
        // No item may carry creation data.
        EXPECT_TRUE(item.extra.empty());
    }
    // A control whose class is given by name, such as Slider, keeps predefined at None, while item
    // 14 is recorded as the predefined Button class.
    EXPECT_EQ(d.items[1].predefined, platform::DialogClass::None);
    EXPECT_EQ(d.items[14].predefined, platform::DialogClass::Button);
}

// A malformed script fails with the place of its fault.
TEST(RcErrors, NameFileAndLine)
{
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    // The duplicate-resource case shows that A and a name the same resource, and that the error
    // points at the second definition.
    const Case cases[] = {
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  SLIDER \"x\", 1, 0, 0, 1, 1\nEND\n", 3, "unknown control statement SLIDER"},
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 1, 1\n", 3, "expected a control statement or END"},
        {"STRINGTABLE\nBEGIN\n  1, \"open\nEND\n", 3, "unterminated string"},
        {"1 DIALOG 0, 0, 1, 1\nSTYLE WS_CHILD | WS_NOSUCH\nBEGIN\nEND\n", 2, "unknown name WS_NOSUCH"},
        {"A RCDATA { 1 }\n\na RCDATA { 2 }\n", 3, "duplicate resource"},
        {"A RCDATA \"missing.bin\"\n", 1, "cannot find file missing.bin"},
        {"A RCDATA { 70000 }\n", 1, "does not fit 16 bits"},
        {"#define F(x) x\n", 1, "function-like macros are not supported"},
        {"/* open\n\n", 1, "unterminated comment"},
        {"#ifdef X\n1 RCDATA { 1 }\n", 2, "missing #endif"},
        {"STRINGTABLE { 1, 2 }\n", 1, "expected a quoted string"},
        {"STRINGTABLE {\n 1 \"a\"\n 1 \"b\"\n}\n", 3, "duplicate string id 1"},
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  PUSHBUTTON \"x\", 1, 0, 0, 1, 1, 0, 5\nEND\n", 3, "too many arguments"},
        {"1 MENU { }\n", 1, "MENU resources are not supported"},
        {"1 BITMAP \"blob.bin\"\n", 1, "is not a bitmap file"},
        {"1 ICON \"tiny.bmp\"\n", 1, "is not an icon file"},
        {"1 DIALOG 0, 0, 1 1\n", 1, "expected ',' before height"},
        {"#include \"nowhere.h\"\n", 1, "cannot find include file nowhere.h"},
    };
    std::filesystem::path dir = freshDir();
    ASSERT_FALSE(dir.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Every case reuses the one path; the truncating open replaces the previous script.
        std::string path = (dir / "bad.rc").string();
        std::ofstream(path, std::ios::trunc) << c.script;
        rc::Options options;
        // The test data folder is an include dir so that blob.bin and tiny.bmp are found by the
        // cases that check their contents.
        options.includeDirs.push_back(RC_TEST_DATA);
        rc::Result result;
        EXPECT_FALSE(rc::CompileScript(path, options, &result));
        // The error must begin with path:line: and contain the expected message anywhere after it.
        std::string prefix = path + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(result.error.substr(0, prefix.size()), prefix) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
    std::filesystem::remove_all(dir);
}

TEST(RcPreprocessor, ConditionsDefinesAndCommandLine)
{
    std::filesystem::path dir = freshDir();
    ASSERT_FALSE(dir.empty());
    std::string path = (dir / "pp.rc").string();
    std::ofstream(path, std::ios::trunc) << "#define TWO (1 + 1)\n"
                                            "#if defined(FROM_CMAKE) && TWO == 2\n"
                                            "#define PICK FROM_CMAKE\n"
                                            "#elif 1\n"
                                            "#define PICK 99\n"
                                            "#endif\n"
                                            "#ifndef TWO\n"
                                            "#error never\n"
                                            "#else\n"
                                            "1 RCDATA { PICK, TWO * 3, ~0 & 0xF0 }\n"
                                            "#endif\n"
                                            "2 RCDATA BUILT_FILE\n";
    rc::Options options;
    // FROM_CMAKE is defined and TWO == 2 holds, so PICK becomes 0x4142 and the #elif branch is
    // skipped.
    options.defines.emplace_back("FROM_CMAKE", "0x4142");
    // A build product's path, as CMake hands it over.
    options.defines.emplace_back("BUILT_FILE", "\"" RC_TEST_DATA "/blob.bin\"");
    rc::Result result;
    ASSERT_TRUE(rc::CompileScript(path, options, &result)) << result.error;
    platform::ResourceDirectory d;
    ASSERT_TRUE(platform::ParseResourceDirectory(result.directory, &d));
    // PICK gives 42 41; TWO * 3 gives 6 only because TWO expands with its parentheses, (1 + 1) *
    // 3, not 1 + 1 * 3 = 4; ~0 & 0xF0 gives F0 00.
    EXPECT_EQ(bytes(d, ResourceId::Number(10), ResourceId::Number(1)),
              (std::vector<uint8_t>{0x42, 0x41, 6, 0, 0xF0, 0}));
    // BUILT_FILE expands to a quoted path, so resource 2 holds the contents of blob.bin.
    EXPECT_EQ(bytes(d, ResourceId::Number(10), ResourceId::Number(2)),
              (std::vector<uint8_t>{1, 2, 3, 0, 255}));
    std::filesystem::remove_all(dir);
}

}  // namespace
