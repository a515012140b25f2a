// SPDX-License-Identifier: MIT
// The choice of display platform at start, and which platforms let the window keep its place.

#include "app/display_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(DisplayPlatform, StartsOnXcbOnlyUnderWaylandWithAnXDisplayAndNoChoiceOfTheUser)
{
    struct Row
    {
        const char *name;
        SessionEnvironment session;
        bool xcb;
    };
    const Row rows[] = {
        {"Wayland with XWayland", {"wayland-0", ":0", "", false}, true},
        {"Wayland without an X display", {"wayland-0", "", "", false}, false},
        {"an X11 session", {"", ":0", "", false}, false},
        {"no display at all", {"", "", "", false}, false},
        {"the user chose wayland", {"wayland-0", ":0", "wayland", false}, false},
        {"the user chose xcb", {"wayland-0", ":0", "xcb", false}, false},
        {"the user chose offscreen", {"wayland-0", ":0", "offscreen", false}, false},
        {"the user gave -platform", {"wayland-0", ":0", "", true}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StartOnXcb(row.session), row.xcb);
    }
}

// The process's own environment and arguments, as main hands them over.
class SessionFromProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : NAMES) {
            const char *value = std::getenv(name);
            m_saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(NAMES); ++i) {
            if (m_saved[i])
                setenv(NAMES[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(NAMES[i]);
        }
    }

    static void Set(const char *waylandDisplay, const char *display, const char *platform)
    {
        const char *values[] = {waylandDisplay, display, platform};
        for (std::size_t i = 0; i < std::size(NAMES); ++i) {
            if (values[i] != nullptr)
                setenv(NAMES[i], values[i], 1);
            else
                unsetenv(NAMES[i]);
        }
    }

    static constexpr const char *NAMES[] = {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST_F(SessionFromProcess, IsReadFromTheEnvironmentAndTheArguments)
{
    Set("wayland-1", ":3", nullptr);
    char program[] = "selenar";
    char platform[] = "-platform";
    char xcb[] = "xcb";
    char twoDashes[] = "--platform";
    char *plain[] = {program};
    char *withOption[] = {program, platform, xcb};
    char *withTwoDashes[] = {program, twoDashes, xcb};

    const SessionEnvironment session = ReadSessionEnvironment(1, plain);
    EXPECT_EQ(session.waylandDisplay, "wayland-1");
    EXPECT_EQ(session.display, ":3");
    EXPECT_EQ(session.qpaPlatform, "");
    EXPECT_FALSE(session.platformArgument);
    EXPECT_TRUE(ReadSessionEnvironment(3, withOption).platformArgument);
    EXPECT_TRUE(ReadSessionEnvironment(3, withTwoDashes).platformArgument);
    Set(nullptr, ":3", "offscreen");
    EXPECT_EQ(ReadSessionEnvironment(1, plain).qpaPlatform, "offscreen");
    EXPECT_EQ(ReadSessionEnvironment(1, plain).waylandDisplay, "");
}

TEST_F(SessionFromProcess, ChoosingSetsXcbOnlyWhenTheSessionAsksForIt)
{
    char program[] = "selenar";
    char *argv[] = {program};

    Set("wayland-0", ":0", nullptr);
    ChooseDisplayPlatform(1, argv);
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");

    Set("wayland-0", nullptr, nullptr);
    ChooseDisplayPlatform(1, argv);
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);

    Set("wayland-0", ":0", "wayland");
    ChooseDisplayPlatform(1, argv);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
}

TEST(DisplayPlatform, OnlyWaylandsCompositorPlacesTheWindowItself)
{
    struct Row
    {
        const char *platform;
        bool placesWindows;
    };
    const Row rows[] = {
        {"xcb", true}, {"offscreen", true}, {"minimal", true}, {"vnc", true},
        {"wayland", false}, {"wayland-egl", false}, {"wayland-brcm", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.platform);
        EXPECT_EQ(PlatformPlacesWindows(row.platform), row.placesWindows);
    }
}

} // namespace
