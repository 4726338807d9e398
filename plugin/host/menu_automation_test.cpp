#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/menu_automation.h"
#include "host/testing/host_fixture.h"

using hosttest::HostFixture;

namespace {

TEST(MenuText, MatchingRule)
{
    struct {
        const char *pattern, *text;
        int16_t matches;
    } cases[] = {
        {"Umbrix", "&Umbrix...", 1},
        {"Umbrix", "UMBRIX", 1},
        {"Umbrix", "Umbrix...", 1},
        {"Umbrix...", "Umbrix", 0},   /* a pattern ending in '.' is never used up */
        {"Umbrix...", "Umbrix...", 0},
        {"U.m&b", "Umb", 1},          /* '&' and '.' count on neither side */
        {"Remove", "Remove Transparency Mask", 1},
        {"remove transparency mask", "Remove", 0},
        {"", "anything", 1},
        {"", "", 1},
        {"Umbrix&", "Umbrix...", 0},  /* ends in '&': never matches */
        {"Umb", "U&mb", 1},
        {"Filter", "Filters", 1},
        {"Filters", "Filter", 0},
        {"None", "N\xf6ne", 0},      /* only ASCII letters fold */
    };
    for (const auto &c : cases)
        EXPECT_EQ(MenuTextMatches(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

/* A host window with a menu bar:
 *   &Select:  &All (10), &None (11)
 *   &Mask:    Remove Transparency Mask (20, grayed), Remove (21)
 *   Fi&lter:  Last Filter (30), Vorlane > [Other (31), Umbrix... (32)],
 *             (separator), Umbrix... (33, disabled)
 *   &Image:   Vorlane (40, a plain item)
 *   Effects:  Umbrix... (50)
 */
class MenuAutomation : public HostFixture {
protected:
    HWND hostWindow(const char *className)
    {
        HWND w = makeWindow(className);
        HMENU bar = CreateMenu();
        HMENU select = CreatePopupMenu(), mask = CreatePopupMenu(), filter = CreatePopupMenu(),
              vorlane = CreatePopupMenu(), image = CreatePopupMenu(), effects = CreatePopupMenu();
        AppendMenu(select, MF_STRING, 10, "&All");
        AppendMenu(select, MF_STRING, 11, "&None");
        AppendMenu(mask, MF_STRING | MF_GRAYED, 20, "Remove Transparency Mask");
        AppendMenu(mask, MF_STRING, 21, "Remove");
        AppendMenu(vorlane, MF_STRING, 31, "Other");
        AppendMenu(vorlane, MF_STRING, 32, "Umbrix...");
        AppendMenu(filter, MF_STRING, 30, "Last Filter");
        AppendMenu(filter, MF_POPUP, vorlane, "Vorlane");
        AppendMenu(filter, MF_SEPARATOR, 0, nullptr);
        AppendMenu(filter, MF_STRING | MF_DISABLED | MF_GRAYED, 33, "Umbrix...");
        AppendMenu(image, MF_STRING, 40, "Vorlane");
        AppendMenu(effects, MF_STRING, 50, "Umbrix...");
        AppendMenu(bar, MF_POPUP, select, "&Select");
        AppendMenu(bar, MF_POPUP, mask, "&Mask");
        AppendMenu(bar, MF_POPUP, filter, "Fi&lter");
        AppendMenu(bar, MF_POPUP, image, "&Image");
        AppendMenu(bar, MF_POPUP, effects, "Effects");
        SetMenu(w, bar);
        SetFocus(w);
        return w;
    }
    void patch(int host, const char *key, const char *value)
    {
        std::string section = "Quorrel patch " + std::to_string(host);
        WritePrivateProfileString(section.c_str(), key, value, GetSettingsFile());
    }
};

TEST_F(MenuAutomation, PathsFindCommandsLevelByLevel)
{
    HWND w = hostWindow("Photoshop");
    EXPECT_EQ(FindMenuCommand(w, "Select", "", "None"), 11u);
    EXPECT_EQ(FindMenuCommand(w, "Filter", "Vorlane", "Umbrix"), 32u);
    EXPECT_EQ(FindMenuCommand(w, "Mask", "", "Remove"), 20u);  /* the first match decides */
    EXPECT_EQ(FindMenuCommand(w, "Filter", "", "Vorlane"), 0xFFFFu);  /* opens a popup */
    EXPECT_EQ(FindMenuCommand(w, "Image", "Vorlane", "Umbrix"), 0u);  /* a plain item */
    EXPECT_EQ(FindMenuCommand(w, "Edit", "", "Undo"), 0u);
    EXPECT_EQ(FindCommandAnywhere(w, "Umbrix"), 33u);  /* Filter's own item, not inside Vorlane */
    EXPECT_EQ(GetMenuPathState("mask", "", "remove transparency mask") & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuPathState("Edit", "", "Undo"), -1);
}

TEST_F(MenuAutomation, BuiltInPathsPostInOrder)
{
    struct {
        const char *className;
        int16_t drop, rerun;
        std::vector<int> posted;
    } cases[] = {
        {"Photoshop", 1, 1, {11, 32}},
        /* Mask > Remove finds the grayed Remove Transparency Mask first, and
           grayed alone is still posted; Image > Vorlane opens no popup. */
        {"PP4", 1, 0, {20}},
        {"CPPMainWindow", 1, 0, {20}},  /* no Vorlane inside Effects */
        {"MatisseMDIFrame", 0, 0, {}},
    };
    for (const auto &c : cases) {
        ForgetHost();
        HWND w = hostWindow(c.className);
        EXPECT_EQ(DropSelection(), c.drop) << c.className;
        EXPECT_EQ(RerunFilter(0), c.rerun) << c.className;
        EXPECT_EQ(postedCommands(w), c.posted) << c.className;
        DestroyWindow(w);
    }
}

TEST_F(MenuAutomation, NoHostPostsNothing)
{
    HWND w = hostWindow("NotAHost");
    EXPECT_EQ(DropSelection(), 0);
    EXPECT_EQ(RerunFilter(0), 0);
    EXPECT_TRUE(postedCommands(w).empty());
}

TEST_F(MenuAutomation, PatchListsReplaceTheBuiltInPaths)
{
    HWND w = hostWindow("Photoshop");
    patch(0, "Rerun", "305");
    patch(0, "Select", " 65548, abc, 0x20 ,,33, 31");
    EXPECT_EQ(DropSelection(), 1);
    EXPECT_EQ(RerunFilter(0), 1);
    /* 65548 is 12: no such command; abc and 0x20 read as 0 and stand for
       the given text "", which matches Select's first item; 33 is disabled;
       305 is not in the menu. */
    EXPECT_EQ(postedCommands(w), (std::vector<int>{10, 10, 31}));
}

TEST_F(MenuAutomation, PatchedHostUsesItsOwnSection)
{
    HWND w = hostWindow("XyzFrame");
    WritePrivateProfileString("Quorrel patch", "XyzFrame", "4", GetSettingsFile());
    EXPECT_EQ(DropSelection(), 0);  /* no Select key: an empty default list */
    patch(4, "Select", "21");
    patch(4, "Rerun", "30, 0");
    EXPECT_EQ(DropSelection(), 1);
    EXPECT_EQ(RerunFilter(0), 1);
    /* The 0 finds Filter's disabled Umbrix... item: not posted. */
    EXPECT_EQ(postedCommands(w), (std::vector<int>{21, 30}));
}

TEST_F(MenuAutomation, TransparencyMaskTestOnlyInHostThree)
{
    HWND w = hostWindow("CPPMainWindow");
    EXPECT_EQ(HasTransparencyMask(), 0);  /* Remove Transparency Mask grayed */
    EnableMenuItem(GetMenu(w), 20, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_EQ(HasTransparencyMask(), 1);
    DeleteMenu(GetMenu(w), 20, MF_BYCOMMAND);
    EnableMenuItem(GetMenu(w), 21, MF_BYCOMMAND | MF_GRAYED);
    /* "Remove" does not match the longer pattern: no item, so a mask is assumed. */
    EXPECT_EQ(HasTransparencyMask(), 1);

    ForgetHost();
    DestroyWindow(w);
    HWND ps = hostWindow("Photoshop");
    EnableMenuItem(GetMenu(ps), 20, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(HasTransparencyMask(), 1);
}

}  // namespace
