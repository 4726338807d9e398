/*
 * Tests how GetHostKind, GetHostWindow and IsHost identify the host from window class names, both
 * the built-in ones and those added under the "Quorrel patch" section of the settings file. The
 * focus chain is searched from the focused window outward, and the nearest match wins. With no
 * match there, the first top-level window that EnumWindows gives with a known class is taken. A
 * failed lookup is tried again on each query, but a found host is kept. ForgetHost clears it
 * between cases so that each case detects afresh.
 */
#include <gtest/gtest.h>

#include "host/host_detection.h"
#include "host/testing/host_fixture.h"

using hosttest::HostFixture;

namespace {

using HostDetection = HostFixture;

TEST_F(HostDetection, EachTableClassFromTheFocusChain)
{
    struct {
        const char *className;
        HostKind kind;
    } cases[] = {
        {"Photoshop", 0}, {"PHOTOSHOP", 0}, {"photoshop", 0}, {"PP4", 2},
        {"MatisseMDIFrame", 1}, {"CPPMainWindow", 3}, {"cppmainwindow", 3},
    };
    for (const auto &c : cases) {
        ForgetHost();
        HWND host = makeWindow(c.className);
        HWND child = makeWindow("HostChild", host);
        SetFocus(child);
        EXPECT_EQ(GetHostKind(), c.kind) << c.className;
        EXPECT_EQ(GetHostWindow(), host) << c.className;
        // IsHost answers 1 for the kind just detected.
        EXPECT_EQ(IsHost(c.kind), 1);
        DestroyWindow(host);
        /* Class names are one per spelling-insensitive name: unregister so
           that the next spelling is the one GetClassName reads. */
        UnregisterClass(c.className, 0);
    }
}

TEST_F(HostDetection, UnknownClassIsNoHostAndEveryQueryLooksAgain)
{
    HWND other = makeWindow("Photoshop2");
    SetFocus(other);
    EXPECT_EQ(GetHostKind(), -1);
    EXPECT_EQ(GetHostWindow(), 0);
    // With no host found, every number from 0 to 4 answers 0.
    for (int kind = 0; kind < 5; kind++)
        EXPECT_EQ(IsHost(kind), 0);
    /* Not cached: a host window that appears later is found. */
    HWND host = makeWindow("PP4");
    // The new window is top-level and unfocused, so it can only be found by enumeration.
    EXPECT_EQ(IsHost(hostPP4), 1);
    EXPECT_EQ(GetHostWindow(), host);
}

TEST_F(HostDetection, NearestWindowOfTheFocusChainWins)
{
    HWND outer = makeWindow("Photoshop");
    HWND inner = makeWindow("PP4", outer);
    HWND leaf = makeWindow("Leaf", inner);
    SetFocus(leaf);
    EXPECT_EQ(GetHostKind(), hostPP4);
    EXPECT_EQ(GetHostWindow(), inner);
}

/* The first top-level window of a table class in the system's own order. */
HWND firstFound;
BOOL CALLBACK firstTableWindow(HWND window, LPARAM)
{
    // Null outputs make this a class test only.
    if (MatchHostClass(window, nullptr, nullptr)) {
        firstFound = window;
        return 0;
    }
    return 1;
}

TEST_F(HostDetection, OutsideTheFocusChainTheFirstEnumeratedWindowWins)
{
    makeWindow("PP4");
    makeWindow("Photoshop");
    makeWindow("CPPMainWindow");
    HWND focus = makeWindow("Unrelated");
    SetFocus(focus);
    firstFound = 0;
    EnumWindows(firstTableWindow, 0);
    HWND expected = firstFound;
    // A zero here would match the no-host answers and pass for nothing.
    ASSERT_NE(expected, 0);
    HostKind kind = -1;
    MatchHostClass(expected, &kind, nullptr);
    EXPECT_EQ(GetHostKind(), kind);
    EXPECT_EQ(GetHostWindow(), expected);
}

TEST_F(HostDetection, PatchSectionGivesNumbersFromFourUp)
{
    HWND top = makeWindow("XyzFrame");
    HWND child = makeWindow("XyzChild", top);
    SetFocus(child);
    WritePrivateProfileString("Quorrel patch", "XyzFrame", "3", GetSettingsFile());
    // The numbers 0 to 3 belong to the table, so a patch value of 3 is ignored and no host is
    // found.
    EXPECT_EQ(GetHostKind(), -1);  /* a built-in number is not given away */
    WritePrivateProfileString("Quorrel patch", "XyzFrame", "abc", GetSettingsFile());
    EXPECT_EQ(GetHostKind(), -1);
    // The key in lower case still matches, because profile keys ignore case; 7 is above 3 and is
    // accepted.
    WritePrivateProfileString("Quorrel patch", "xyzframe", "7", GetSettingsFile());
    EXPECT_EQ(GetHostKind(), 7);
    EXPECT_EQ(GetHostWindow(), top);
    EXPECT_EQ(IsHost(7), 1);
}

TEST_F(HostDetection, CacheOutlivesTheHostsWindows)
{
    HWND host = makeWindow("CPPMainWindow");
    SetFocus(host);
    ASSERT_EQ(GetHostKind(), hostCPP);
    DestroyWindow(host);
    HWND other = makeWindow("Photoshop");
    SetFocus(other);
    // The cached CPPMainWindow result stays, even though its window is gone and a Photoshop window
    // has focus.
    EXPECT_EQ(GetHostKind(), hostCPP);
    EXPECT_EQ(GetHostWindow(), host);
    EXPECT_EQ(IsHost(hostPhotoshop), 0);
}

}  // namespace
