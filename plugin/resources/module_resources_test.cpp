/*
 * Loads the built filter module from a fresh drive C: and checks the resources it carries:
 * string-table texts, registration records, the embedded server and its date. A last test checks
 * that the final FreeLibrary really unloads the host-side library. Each test copies UMBRIX.8BF
 * from UMBRIX_BIN_DIR, and TearDown frees it unless the test already did.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/testing/temp_drive.h"
#include "windows.h"

namespace {

class ModuleResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.ok());
        const char *bin = std::getenv("UMBRIX_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        binDir = bin;
        std::filesystem::copy_file(binDir + "/UMBRIX.8BF", drive.host("PLUGINS/UMBRIX.8BF"));
        module = LoadLibrary("C:\\PLUGINS\\UMBRIX.8BF");
        // As in 16-bit Windows, LoadLibrary answers below 32 on failure.
        ASSERT_GE(module, 32);
    }
    void TearDown() override
    {
        if (module >= 32)
            FreeLibrary(module);
    }
    // The resource's bytes, SizeofResource long, or "<missing>" when it is not found.
    std::string resource(const char *name, const char *type)
    {
        HRSRC found = FindResource(module, name, type);
        if (!found)
            return "<missing>";
        HGLOBAL loaded = LoadResource(module, found);
        const char *bytes = static_cast<const char *>(LockResource(loaded));
        std::string copy(bytes, SizeofResource(module, found));
        UnlockResource(loaded);
        FreeResource(loaded);
        return copy;
    }

    platform::testing::TempDrive drive;
    std::string binDir;
    HINSTANCE module = 0;
};

TEST_F(ModuleResources, MessagesHaveTheirExactTexts)
{
    struct {
        UINT id;
        const char *text;
    } cases[] = {
        {17000, "Image is too large."},
        {17001, "No selection."},
        {17002, "Insufficient memory."},
        {17003, "Fauve Matisse is not supported."},
        {17004, "Remove the selection and re-run Umbrix"},
        {17005, "Missing DORERE.EXE from the plug-ins directory."},
        {17006, "Please make your mask into a trasparency mask and re-run."},
        {65531, "Insufficient memory"},
        {65532, "Disk full when copying \"%s\""},
        {65533, "Internal error (%d)"},
        {65535, "Cannot open \"%s\""},
    };
    char text[256];
    for (const auto &c : cases) {
        ASSERT_GT(LoadString(module, c.id, text, sizeof text), 0) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
    // No string 65534 exists, so code -2 has no message of its own and ReportInstallError maps it
    // to -3.
    EXPECT_EQ(LoadString(module, 65534, text, sizeof text), 0);
}

TEST_F(ModuleResources, RegistrationRecordsHaveTheirExactBytes)
{
    // Adjacent literals keep each embedded zero and escape separate; sizeof - 1 drops only the
    // final terminator, so every listed byte is expected.
    const char pimi[] = "\x03\x00" "Vorlane\0"
                        "\x04\x00" "\x00\x00" "\x00\x00" "\x10\x00" "\x00\x00" "\xFA\x03"
                        "    ";
    EXPECT_EQ(resource(MAKEINTRESOURCE(1), "PIMI"), std::string(pimi, sizeof pimi - 1));
    const char menu[] = "\x03\x00" "Umbrix...\0";
    EXPECT_EQ(resource(MAKEINTRESOURCE(1), "_8bfm"), std::string(menu, sizeof menu - 1));
}

TEST_F(ModuleResources, CarriesTheBuiltServerAndItsDate)
{
    std::ifstream in(binDir + "/DORERE.EXE", std::ios::binary);
    std::stringstream server;
    server << in.rdbuf();
    std::string embedded = resource("DORere", RT_RCDATA);
    /* The loaded block may be rounded up; the file's bytes come first. */
    ASSERT_GE(embedded.size(), server.str().size());
    EXPECT_EQ(embedded.substr(0, server.str().size()), server.str());
    // Lookup ignores case: "DORERE" finds the same resource as "DORere".
    EXPECT_EQ(resource("DORERE", RT_RCDATA), embedded);
    std::string date = resource("DORereDate", RT_RCDATA);
    // Only the text and its zero byte are compared, since the loaded block may be longer.
    EXPECT_EQ(date.substr(0, 17), std::string("6-18-94 12:00:00\0", 17));
}

TEST_F(ModuleResources, ModuleIsReallyUnloadedByItsLastFree)
{
    /* Without this the filter server would have nothing to prevent. */
    std::string hostPath = drive.host("PLUGINS/UMBRIX.8BF");
    FreeLibrary(module);
    // Zeroed so TearDown does not free the module a second time.
    module = 0;
    // RTLD_NOLOAD answers a handle only if the library is still loaded, without loading it;
    // dlclose drops the reference that handle added.
    void *library = ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library)
        ::dlclose(library);
    EXPECT_EQ(library, nullptr);
}

}  // namespace
