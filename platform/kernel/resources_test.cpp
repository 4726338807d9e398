/*
 * Exercises the resource calls against KRSRC.DLL, a module built with known resources, found
 * through the UMBRIX_BIN_DIR environment variable. The fixture copies that module onto a fresh
 * temporary drive and loads it, so FindResource, SizeofResource, LoadResource, LoadString and the
 * dialog template parser each run against a loaded instance. The plain TESTs instead read
 * directories straight from module files or raw bytes, then damage those files and bytes to check
 * that ReadResourceDirectory and ParseResourceDirectory refuse them or keep every entry inside the
 * bytes.
 */
#include "kernel/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <fstream>
#include <sstream>

#include "kernel/dialog_template.h"
#include "kernel/host_os.h"
#include "kernel/resource_directory.h"
#include "kernel/testing/temp_drive.h"
#include "windows.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDrive;

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return {text.begin(), text.end()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the file is complete before any later read.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string binDir()
{
    const char* bin = std::getenv("UMBRIX_BIN_DIR");
    return bin ? bin : "";
}

// Each test gets its own drive and its own load, and TearDown frees the module, so HRSRCs and
// cached directories from one test never meet another's.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        ASSERT_FALSE(binDir().empty()) << "UMBRIX_BIN_DIR names build/bin";
        fs::copy_file(binDir() + "/KRSRC.DLL", drive.host("PLUGINS/KRSRC.DLL"));
        module = LoadLibrary("C:\\PLUGINS\\KRSRC.DLL");
        // A LoadLibrary handle below 32 is an error code, not a module.
        ASSERT_GE(module, 32);
    }
    void TearDown() override { FreeLibrary(module); }

    // The "<not loaded>" text differs from every expected byte string, so a failed load shows up
    // as a mismatch. GlobalFree answers 0 on success, so FreeResource answers FALSE when the block
    // is freed, and the test expects 0.
    std::string bytesOf(HRSRC resource)
    {
        HGLOBAL block = LoadResource(module, resource);
        if (!block)
            return "<not loaded>";
        const char* p = static_cast<const char*>(LockResource(block));
        std::string out(p, GlobalSize(block));
        UnlockResource(block);
        EXPECT_EQ(FreeResource(block), 0);
        return out;
    }

    TempDrive drive;
    HINSTANCE module = 0;
};

TEST_F(ResourcesTest, FindByNumberNameAndHashForm)
{
    // The explicit length 26 is needed because the bytes hold nulls, and a plain literal would
    // stop at the first one: 2 + "Vorlane" + 1 + 6 + 4 + 2 + four spaces = 26.
    const std::string pimi("\3\0Vorlane\0\4\0\0\0\0\0\20\0\0\0\xFA\3    ", 26);
    struct Case {
        LPCSTR name;
        LPCSTR type;
        std::string bytes;
    };
    // The cases cover a number, the "#1" form with a lower-case type, a string name in either
    // case, and "#10", which names the same type as RT_RCDATA.
    const Case cases[] = {
        {MAKEINTRESOURCE(1), "PIMI", pimi},
        {"#1", "pimi", pimi},
        {MAKEINTRESOURCE(1), "_8bfm", std::string("\3\0Umbrix...\0", 12)},
        {"kxctl3ddate", RT_RCDATA, std::string("8-16-93 16:22:00\0", 17)},
        {"KXCTL3DDATE", "#10", std::string("8-16-93 16:22:00\0", 17)},
    };
    for (const Case& c : cases) {
        HRSRC found = FindResource(module, c.name, c.type);
        ASSERT_NE(found, 0);
        EXPECT_EQ(SizeofResource(module, found), c.bytes.size());
        EXPECT_EQ(bytesOf(found), c.bytes);
        // FindResource scans the existing records for the same instance and entry before adding
        // one, so repeating the lookup must give back the first handle.
        EXPECT_EQ(FindResource(module, c.name, c.type), found) << "one HRSRC per resource";
    }
    // A name that is a prefix of a real one must not match.
    EXPECT_EQ(FindResource(module, "KXCtl3dDat", RT_RCDATA), 0);
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(2), "PIMI"), 0);
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(1), RT_RCDATA), 0);
    EXPECT_EQ(FindResource(0, "#1", "PIMI"), 0);
    HRSRC date = FindResource(module, "KXCtl3dDate", RT_RCDATA);
    // recordOf accepts an HRSRC only for the instance it was found in, so another instance gets
    // size 0.
    EXPECT_EQ(SizeofResource(static_cast<HINSTANCE>(module + 1), date), 0u);
    EXPECT_EQ(LoadResource(module, 0), 0);
}

TEST_F(ResourcesTest, EmbedsAModuleBuiltBeforeIt)
{
    HRSRC counter = FindResource(module, "counter", RT_RCDATA);
    ASSERT_NE(counter, 0);
    std::vector<uint8_t> built = fileBytes(binDir() + "/KCOUNT.DLL");
    std::string loaded = bytesOf(counter);
    EXPECT_EQ(std::vector<uint8_t>(loaded.begin(), loaded.end()), built);
}

// While SetAllocationFailure(1) is in force, LoadResource must answer 0. The same HRSRC then loads
// all 17 bytes, which shows the failed load left the record intact.
TEST_F(ResourcesTest, LoadResourceFailsCleanlyWithoutMemory)
{
    HRSRC date = FindResource(module, "KXCtl3dDate", RT_RCDATA);
    SetAllocationFailure(1);
    EXPECT_EQ(LoadResource(module, date), 0);
    SetAllocationFailure(0);
    EXPECT_EQ(bytesOf(date).size(), 17u);
}

TEST_F(ResourcesTest, LoadStringCountsTruncatesAndTerminates)
{
    struct Case {
        UINT id;
        int size;
        int length;
        const char* text;
    };
    // For 17000, (17000 >> 4) + 1 = block 1063 and 17000 & 15 = slot 8. With size 19, min(19, 18)
    // = 18 characters are copied, and the terminator goes into buffer[18]. Id 17001 is a length-0
    // gap, 15 is the last slot of block 1, and 16 is slot 0 of block 2.
    const Case cases[] = {
        {17000, 120, 19, "Image is too large."}, {17000, 20, 19, "Image is too large."},
        {17000, 19, 18, "Image is too large"},  {17000, 1, 0, ""},
        {17002, 48, 18, "Third in its block"},  {17001, 48, 0, ""},
        {20000, 48, 9, "&About..."},            {15, 48, 17, "Last of block one"},
        {16, 48, 0, ""},                        {65535, 48, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.size);
        char buffer[128];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(module, c.id, buffer, c.size), c.length);
        EXPECT_STREQ(buffer, c.text);
        // Filling with 'x' first shows that at most size bytes were written, indices 0 to size -
        // 1.
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
    char untouched = 'x';
    // Size 0 returns before buffer[0] is cleared, so the single byte stays 'x'.
    EXPECT_EQ(LoadString(module, 17000, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(LoadString(0, 17000, &untouched, 1), 0);
}

TEST_F(ResourcesTest, DialogTemplateReadsBackAndRefusesEveryTruncation)
{
    std::vector<uint8_t> raw;
    ASSERT_TRUE(LoadModuleResource(module, RT_DIALOG, "alert", &raw));
    DialogTemplate d;
    ASSERT_TRUE(ParseDialogTemplate(raw.data(), raw.size(), &d));
    EXPECT_EQ(d.caption, "Alert!");
    EXPECT_EQ(d.faceName, "MS Sans Serif");
    ASSERT_EQ(d.items.size(), 4u);
    EXPECT_EQ(d.items[2].className, "MyButt");
    EXPECT_EQ(d.items[2].text, "Alert");
    EXPECT_EQ(d.items[3].predefined, DialogClass::Static);
    EXPECT_EQ(d.items[3].style, 0x58000007u);
    // Every strict prefix of the template must be refused, from 0 bytes up to one short.
    for (size_t cut = 0; cut < raw.size(); ++cut)
        EXPECT_FALSE(ParseDialogTemplate(raw.data(), cut, &d)) << cut;

    // An unknown class byte, a count beyond the items.
    std::vector<uint8_t> badClass = raw;
    // With "Alert!" (6) and "MS Sans Serif" (13), this is 13 + 1 + 1 + 7 + 2 + 14 + 14 = 52. The
    // assert on the next line checks that the position really holds the first item's class byte
    // before it is changed.
    size_t firstClass = 13 + 1 + 1 + d.caption.size() + 1 + 2 + d.faceName.size() + 1 + 14;
    ASSERT_EQ(badClass[firstClass], 0x80);  // DEFPUSHBUTTON's class byte
    badClass[firstClass] = 0x86;
    EXPECT_FALSE(ParseDialogTemplate(badClass.data(), badClass.size(), &d));
    std::vector<uint8_t> moreItems = raw;
    // The template holds four items, and byte 4 is raised to 5.
    moreItems[4] = 5;
    EXPECT_FALSE(ParseDialogTemplate(moreItems.data(), moreItems.size(), &d));
}

// The host reads a plug-in's registration without loading it.
TEST(ResourceFiles, ReadFromTheModuleFileAlone)
{
    ResourceDirectory directory;
    ASSERT_TRUE(ReadResourceDirectory(binDir() + "/KRSRC.DLL", &directory));
    const ResourceEntry* menu = directory.Find(ResourceId::Name("_8BFM"), ResourceId::Number(1));
    ASSERT_NE(menu, nullptr);
    // Skipping two bytes passes the "\3\0" that opens the _8BFM data, leaving the null-terminated
    // text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(directory.Data(*menu)) + 2), "Umbrix...");
    EXPECT_FALSE(ReadResourceDirectory(binDir() + "/KCOUNT.DLL", &directory)) << "has no resources";
    // A refused read leaves the directory empty, even though it had been filled by the call
    // before.
    EXPECT_TRUE(directory.Entries().empty());
    EXPECT_FALSE(ReadResourceDirectory(binDir() + "/no such file", &directory));
}

// Damage to the module file refuses its resources as a whole.
TEST(ResourceFiles, DamagedModuleFilesAreRefused)
{
    const std::vector<uint8_t> good = fileBytes(binDir() + "/KRSRC.DLL");
    size_t offset, size;
    ASSERT_TRUE(FindElfSection(good, kResourceSectionName, &offset, &size));
    // Reads a little-endian 64-bit field of the ELF file. At 0x28 in an ELF64 header this is
    // e_shoff, the section header table's offset.
    auto get64 = [&](size_t at) {
        uint64_t v = 0;
        std::memcpy(&v, &good[at], 8);
        return v;
    };
    const uint64_t shoff = get64(0x28);
    std::string dir = (fs::temp_directory_path() / "umbrix-elf-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);

    struct Damage {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // Byte 0x2F is the high byte of e_shoff, and 1 and 5 are the second magic byte and the
    // data-encoding byte. offset + 12 is the directory's own size field.
    const Damage damages[] = {
        {"cut before the section headers", [&](std::vector<uint8_t>& f) { f.resize(shoff + 10); }},
        {"cut inside the resources", [&](std::vector<uint8_t>& f) { f.resize(offset + size / 2); }},
        {"section headers beyond the end", [&](std::vector<uint8_t>& f) { f[0x2F] = 0x7F; }},
        {"not ELF", [&](std::vector<uint8_t>& f) { f[1] = 'X'; }},
        {"big-endian", [&](std::vector<uint8_t>& f) { f[5] = 2; }},
        {"directory magic", [&](std::vector<uint8_t>& f) { f[offset] = 'X'; }},
        {"directory size", [&](std::vector<uint8_t>& f) { f[offset + 12] ^= 1; }},
        {"section size", [&](std::vector<uint8_t>& f) {
             // Walks 64-byte ELF64 section headers, where sh_offset is at 24 and sh_size at 32, to
             // find the resource section by its offset.
             for (size_t s = shoff; s + 64 <= f.size(); s += 64) {
                 uint64_t o;
                 std::memcpy(&o, &f[s + 24], 8);
                 if (o == offset) {
                     // 2^64 - 9 makes offset + size wrap around, so a bounds check that only adds
                     // would pass.
                     uint64_t huge = ~uint64_t{0} - 8;
                     std::memcpy(&f[s + 32], &huge, 8);
                 }
             }
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> damaged = good;
        d.apply(damaged);
        writeBytes(dir + "/damaged.dll", damaged);
        ResourceDirectory directory;
        EXPECT_FALSE(ReadResourceDirectory(dir + "/damaged.dll", &directory));
    }
    fs::remove_all(dir);
}

// Each file of the corpus is broken in the way its name says.
TEST(ResourceFiles, MalformedDirectoryCorpusIsRefused)
{
    ResourceDirectory directory;
    // The good file must parse first, so the refusals below come from the damage and not from a
    // parser that refuses everything. "pimi" and "ONE" match without regard to case.
    ASSERT_TRUE(ParseResourceDirectory(fileBytes(std::string(KERNEL_TEST_DATA) + "/good_directory.bin"), &directory));
    const ResourceEntry* one = directory.Find(ResourceId::Name("pimi"), ResourceId::Name("ONE"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(directory.Data(*one)), one->size), "DATA");

    int count = 0;
    for (const auto& file : fs::directory_iterator(std::string(KERNEL_TEST_DATA) + "/malformed_directories")) {
        SCOPED_TRACE(file.path().filename().string());
        EXPECT_FALSE(ParseResourceDirectory(fileBytes(file.path().string()), &directory));
        EXPECT_TRUE(directory.Entries().empty());
        ++count;
    }
    // The count guards against a missing or empty corpus folder turning the loop into a silent
    // pass.
    EXPECT_GE(count, 15);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Random damage to a sound directory and a sound template: each is refused
// or, when accepted, every entry and string lies inside the bytes. Seed
// fixed for replay.
TEST(ResourceFiles, RandomDamageIsRefusedOrStaysInside)
{
    std::vector<uint8_t> good;
    {
        ResourceDirectory directory;
        ASSERT_TRUE(ReadResourceDirectory(binDir() + "/KRSRC.DLL", &directory));
        std::vector<uint8_t> module = fileBytes(binDir() + "/KRSRC.DLL");
        size_t offset, size;
        ASSERT_TRUE(FindElfSection(module, kResourceSectionName, &offset, &size));
        // Only the section's bytes are kept, so offsets in the damaged copies are directory
        // offsets.
        good.assign(module.begin() + static_cast<long>(offset), module.begin() + static_cast<long>(offset + size));
    }
    std::mt19937 random(4242);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = good;
        // Mostly the header and tables, where the counts and offsets are.
        for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i) {
            // Half the writes land in the first 160 bytes, which hold the 16-byte header and the
            // start of the tables. The min on the next line clamps positions past a shorter
            // directory.
            size_t at = random() % 2 ? random() % 160 : random() % damaged.size();
            damaged[std::min(at, damaged.size() - 1)] = static_cast<uint8_t>(random());
        }
        ResourceDirectory directory;
        if (!ParseResourceDirectory(damaged, &directory))
            continue;
        ++accepted;
        for (const ResourceEntry& e : directory.Entries()) {
            // Widening to 64 bits keeps offset + size from wrapping before the comparison.
            ASSERT_LE(uint64_t{e.offset} + e.size, damaged.size());
            if (e.type.isNumber && e.type.number == 5) {
                DialogTemplate d;
                // The result is ignored: any answer is allowed as long as the parser reads only
                // inside e.size bytes.
                ParseDialogTemplate(directory.Data(e), e.size, &d);
            }
        }
    }
    EXPECT_GT(accepted, 0) << "damage to data bytes alone is not a fault";

    std::vector<uint8_t> alert;
    ResourceDirectory directory;
    ASSERT_TRUE(ParseResourceDirectory(good, &directory));
    // Name("Alert") finds the resource stored as "alert", since string names compare without case.
    const ResourceEntry* e = directory.Find(ResourceId::Number(5), ResourceId::Name("Alert"));
    ASSERT_NE(e, nullptr);
    alert.assign(directory.Data(*e), directory.Data(*e) + e->size);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = alert;
        for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        DialogTemplate d;
        if (!ParseDialogTemplate(damaged.data(), damaged.size(), &d))
            continue;
        for (const DialogItem& item : d.items)
            ASSERT_LE(item.text.size() + item.className.size() + item.extra.size(), damaged.size());
    }
}

}  // namespace
}  // namespace platform
