// SPDX-License-Identifier: MIT
// The choice of display platform at start, how it reaches Qt, what the start
// says when the platform fails, and which platforms let the window keep its place.

#include "window/display_platform.h"
#include "window/platform_start.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The sessions the tables below share.
const SessionEnvironment XWAYLAND{"wayland-0", ":0", "", "", ""};
// The rows show the field order: Wayland display, X display, QT_QPA_PLATFORM, the -platform
// argument, then the -display argument.
const SessionEnvironment WAYLAND_ONLY{"wayland-0", "", "", "", ""};
const SessionEnvironment X11{"", ":0", "", "", ""};
const SessionEnvironment NOTHING{"", "", "", "", ""};

// Either kind of user choice, QT_QPA_PLATFORM or -platform, leaves ChosenPlatform empty and counts
// as a display even with no display set. An X display, including one named by -display, wins over
// Wayland. StartOnXcb is true only when a Wayland display is also present.
TEST(DisplayPlatform, TheGadgetNamesThePlatformOnlyWhenTheUserHasNot)
{
    struct Row
    {
        const char *name;
        SessionEnvironment session;
        std::string chosen;
        bool xcbUnderWayland;
        bool hasDisplay;
    };
    const Row rows[] = {
        {"Wayland with XWayland", XWAYLAND, "xcb", true, true},
        {"Wayland without an X display", WAYLAND_ONLY, "wayland", false, true},
        {"an X11 session", X11, "xcb", false, true},
        {"no display at all", NOTHING, "", false, false},
        {"the user chose wayland", {"wayland-0", ":0", "wayland", "", ""}, "", false, true},
        {"the user chose xcb", {"wayland-0", ":0", "xcb", "", ""}, "", false, true},
        {"the user chose offscreen", {"", "", "offscreen", "", ""}, "", false, true},
        {"the user gave -platform", {"wayland-0", ":0", "", "wayland", ""}, "", false, true},
        {"-platform alone opens on it", {"", "", "", "offscreen", ""}, "", false, true},
        {"-display is no choice of platform", {"wayland-0", ":0", "", "", ":1"}, "xcb", true, true},
        {"-display names an X display", {"", "", "", "", ":1"}, "xcb", false, true},
    };
    // SCOPED_TRACE adds the row's name to any failure inside this iteration.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChosenPlatform(row.session), row.chosen);
        EXPECT_EQ(StartOnXcb(row.session), row.xcbUnderWayland);
        EXPECT_EQ(HasDisplay(row.session), row.hasDisplay);
    }
}

// The chosen platform goes in as "-platform <name>" right after argv[0] and ahead of the user's
// own arguments. When nothing is chosen, the arguments are returned unchanged.
TEST(DisplayPlatform, TheChoiceReachesQtThroughTheArgumentsAfterTheProgramsName)
{
    struct Row
    {
        const char *name;
        SessionEnvironment session;
        std::vector<std::string> arguments;
        std::vector<std::string> forQt;
    };
    const Row rows[] = {
        {"XWayland", XWAYLAND, {"selenar"}, {"selenar", "-platform", "xcb"}},
        {"Wayland alone", WAYLAND_ONLY, {"selenar", "-style", "fusion"},
         {"selenar", "-platform", "wayland", "-style", "fusion"}},
        {"the user's -platform is left as it is", {"wayland-0", ":0", "", "offscreen", ""},
         {"selenar", "-platform", "offscreen"}, {"selenar", "-platform", "offscreen"}},
        {"the user's QT_QPA_PLATFORM", {"wayland-0", ":0", "offscreen", "", ""}, {"selenar"}, {"selenar"}},
        {"no display", NOTHING, {"selenar"}, {"selenar"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // These pointers point into row.arguments, which lives for the whole iteration. The
        // const_cast only fits them to the char ** that WindowArguments takes, as main would pass
        // it.
        std::vector<char *> argv;
        for (const std::string &argument : row.arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        EXPECT_EQ(WindowArguments(static_cast<int>(argv.size()), argv.data(), row.session), row.forQt);
    }
}

// An installed plugin gives only the display: -display wins over DISPLAY, and Wayland uses
// WAYLAND_DISPLAY. A missing plugin adds the platform and its package. Only the first name of a
// ';' list counts, options after ':' are dropped, and a display name with control characters is
// quoted with escapes so the text stays on one line.
TEST(DisplayPlatform, AFailedStartSaysInOneLineWhichDisplayOrWhichPackage)
{
    struct Row
    {
        const char *name;
        SessionEnvironment session;
        bool pluginInstalled;
        std::string text;
    };
    const Row rows[] = {
        {"no X server on DISPLAY", {"", ":99", "", "", ""}, true, "cannot open display :99"},
        {"XWayland without its server", XWAYLAND, true, "cannot open display :0"},
        {"Qt's -display names the X display", {"", ":99", "", "", "otherhost:5"}, true,
         "cannot open display otherhost:5"},
        {"QT_QPA_PLATFORM=xcb without DISPLAY", {"", "", "xcb", "", ""}, true, "cannot open a display"},
        {"Wayland without Qt's Wayland plugin", WAYLAND_ONLY, false,
         "cannot open display wayland-0: Qt's wayland platform is not installed (package qt6-wayland)"},
        {"a Wayland variant chosen by the user", {"wayland-1", "", "wayland-egl", "", ""}, false,
         "cannot open display wayland-1: Qt's wayland-egl platform is not installed (package qt6-wayland)"},
        {"Wayland with its plugin but no compositor", WAYLAND_ONLY, true, "cannot open display wayland-0"},
        {"the first of a list of platforms", {"wayland-0", ":0", "wayland;xcb", "", ""}, false,
         "cannot open display wayland-0: Qt's wayland platform is not installed (package qt6-wayland)"},
        {"xcb's plugin missing", X11, false,
         "cannot open display :0: Qt's xcb platform is not installed (package qt6-qpa-plugins)"},
        {"a platform Qt does not have", {"", "", "", "bogus", ""}, false, "Qt has no platform plugin \"bogus\""},
        {"a platform that failed", {"", "", "vnc:size=1x1", "", ""}, true, "Qt's platform \"vnc\" did not start"},
        {"a display name that would break the line", {"", ":9\n9", "", "", ""}, true,
         "cannot open display \":9\\n9\""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PlatformFailureText(row.session, row.pluginInstalled), row.text);
    }
}

// The process's own environment and arguments, as main hands them over.
class SessionFromProcess : public ::testing::Test
{
protected:
    // An unset variable is saved as nullopt, so TearDown can tell it apart from one set to an
    // empty string.
    void SetUp() override
    {
        for (const char *name : NAMES) {
            const char *value = std::getenv(name);
            m_saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    // m_saved[i] matches NAMES[i] because SetUp pushed the values in that order. The process
    // environment is left as it was before the test.
    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(NAMES); ++i) {
            if (m_saved[i])
                setenv(NAMES[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(NAMES[i]);
        }
    }

    // Each argument goes to the variable of the same position in NAMES; nullptr unsets that
    // variable instead of setting it empty.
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

    // This order (Wayland, X, platform) is the order of Set's parameters and of m_saved.
    static constexpr const char *NAMES[] = {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST_F(SessionFromProcess, IsReadFromTheEnvironmentAndQtsOwnOptions)
{
    Set("wayland-1", ":3", nullptr);
    char program[] = "selenar";
    char platform[] = "-platform";
    char xcb[] = "xcb";
    char offscreen[] = "offscreen";
    char display[] = "-display";
    char otherDisplay[] = ":7";
    char twoDashes[] = "--platform";
    char *plain[] = {program};
    // -platform appears twice here, xcb first and offscreen last, with a -display in between.
    char *withOptions[] = {program, platform, xcb, display, otherDisplay, platform, offscreen};
    char *withTwoDashes[] = {program, twoDashes, xcb};
    char *withoutValue[] = {program, platform};

    // With no options, only the environment set above fills the session.
    const SessionEnvironment session = ReadSessionEnvironment(1, plain);
    EXPECT_EQ(session.waylandDisplay, "wayland-1");
    EXPECT_EQ(session.display, ":3");
    EXPECT_EQ(session.qpaPlatform, "");
    EXPECT_EQ(session.platformArgument, "");
    // As Qt does: the last -platform counts.
    EXPECT_EQ(ReadSessionEnvironment(7, withOptions).platformArgument, "offscreen");
    EXPECT_EQ(ReadSessionEnvironment(7, withOptions).displayArgument, ":7");
    // Qt's options take one dash; the command line refuses --platform, and the window never sees it.
    EXPECT_EQ(ReadSessionEnvironment(3, withTwoDashes).platformArgument, "");
    // A -platform with no value after it yields no platform at all.
    EXPECT_EQ(ReadSessionEnvironment(2, withoutValue).platformArgument, "");
    // WAYLAND_DISPLAY is now unset and must read back empty.
    Set(nullptr, ":3", "offscreen");
    EXPECT_EQ(ReadSessionEnvironment(1, plain).qpaPlatform, "offscreen");
    EXPECT_EQ(ReadSessionEnvironment(1, plain).waylandDisplay, "");
}

// The platform reaches Qt only through the arguments, so QT_QPA_PLATFORM stays unset and child
// processes do not inherit xcb.
TEST_F(SessionFromProcess, ChoosingXcbLeavesTheEnvironmentThatChildrenInheritAlone)
{
    Set("wayland-0", ":0", nullptr);
    char program[] = "selenar";
    char *argv[] = {program};
    const SessionEnvironment session = ReadSessionEnvironment(1, argv);
    // ASSERT stops the test here, so the argument check below runs only when xcb was chosen.
    ASSERT_TRUE(StartOnXcb(session));
    EXPECT_EQ(WindowArguments(1, argv, session), (std::vector<std::string>{"selenar", "-platform", "xcb"}));
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
}

// The lookup ignores case ("OFFSCREEN"), and an empty name is never found. The rows expect these
// plugins to be installed where the test runs.
TEST(DisplayPlatform, PluginsAreFoundByTheNamesTheirMetadataGives)
{
    struct Row
    {
        const char *platform;
        bool installed;
    };
    // Qt's own platforms that scripts/install-deps brings, and one that no Qt has.
    const Row rows[] = {
        {"offscreen", true}, {"xcb", true}, {"minimal", true}, {"OFFSCREEN", true},
        {"selenar-no-such-platform", false}, {"", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.platform);
        EXPECT_EQ(PlatformPluginInstalled(row.platform), row.installed);
    }
}

// A plain function pointer is the only handler Qt accepts, so the caught messages are kept in this
// global.
std::vector<std::string> s_passedOn;

void CatchMessage(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    // qWarning without a category logs under Qt's "default" category, which becomes the "default:
    // " prefix.
    s_passedOn.push_back(std::string(context.category != nullptr ? context.category : "") + ": " + text.toStdString());
}

// While the guard lives it holds Qt's messages back. When it is destroyed, it hands them on in
// order, ahead of any later message.
TEST(PlatformStart, AStartThatSucceedsPassesQtsMessagesOnAfterwards)
{
    s_passedOn.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CatchMessage);
    {
        const SessionEnvironment session = X11;
        PlatformStartGuard guard(session);
        qWarning("held while the platform starts");
        EXPECT_TRUE(s_passedOn.empty());
    }
    qWarning("after the start");
    // The previous handler is put back before the check, so a failed expectation reports through
    // the usual handler.
    qInstallMessageHandler(previous);
    EXPECT_EQ(s_passedOn, (std::vector<std::string>{"default: held while the platform starts", "default: after the start"}));
}

// "wayland" and every variant listed with a "wayland-" name give false. Every other platform in
// the rows gives true.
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
