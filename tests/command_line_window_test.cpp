// SPDX-License-Identifier: MIT
// The command or the window: which arguments open which, the window's refusal
// of a display it cannot open, and the libraries each program maps.

#include "cli/command_line_choice.h"
#include "command_line_fixture.h"

#include <gtest/gtest.h>

namespace {

// Each row gives the arguments after the program name and whether IsCommandLineRun should claim
// them. The window keeps only an empty list and rows made of Qt's own one-dash options (-platform,
// -style, -display with -geometry, -reverse). Every long option, every other one-dash option, a
// lone "-", an empty string and a plain word go to the command line, even where the command line
// will then refuse them.
TEST(CommandLineChoice, OurOptionsOrTwoDashesRunTheCommandLineQtsOwnOpenTheWindow)
{
    struct Row
    {
        std::vector<const char *> arguments;
        bool commandLine;
    };
    const Row rows[] = {
        {{}, false},
        {{"-platform", "offscreen"}, false},
        {{"-style", "fusion"}, false},
        {{"-display", ":0", "-geometry", "+10+10"}, false},
        {{"-reverse"}, false},
        {{"--print"}, true},
        {{"-platform", "offscreen", "--next"}, true},
        {{"--date=2026-12-15"}, true},
        {{"-print"}, true},
        {{"-v"}, true},
        {{"-h"}, true},
        {{"-?"}, true},
        {{"--frobnicate"}, true},
        // Refused as unknown: Qt's options take one dash.
        {{"--platform", "xcb"}, true},
        // "--" alone leaves the window to open; anything else the command line refuses.
        {{"--"}, false},
        {{"--", "--print"}, true},
        {{"--print", "--"}, true},
        {{"-"}, true},
        {{""}, true},
        {{"today"}, true},
    };
    for (const Row &row : rows) {
        // argv[0] is a program name, as main would receive it, so argc is never below 1. The
        // const_cast is there because the rows hold string literals while the function takes a
        // main-style char** argv.
        std::vector<char *> argv = {const_cast<char *>("selenar")};
        std::string trace;
        for (const char *argument : row.arguments) {
            argv.push_back(const_cast<char *>(argument));
            // trace joins the row's arguments with spaces so a failing row names itself in the
            // output; the empty row traces as an empty string.
            trace += std::string(argument) + ' ';
        }
        // argc counts the program name too, so the empty row passes 1 and the "--date=2026-12-15"
        // row passes 2.
        EXPECT_EQ(IsCommandLineRun(static_cast<int>(argv.size()), argv.data()), row.commandLine) << trace;
    }
}

// The command line must finish normally even when every display variable points at something that
// cannot be opened.
TEST_F(CommandLine, NeverConnectsToADisplay)
{
    // A display that does not exist: building a GUI application against it would fail.
    m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
    m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("selenar-test-no-such-display"));
    // Forcing xcb makes any GUI start aim at the missing X display :987 rather than choose another
    // platform.
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const ProcessResult result =
        Run({QStringLiteral("--print"), QStringLiteral("--next"), QStringLiteral("--date"), QStringLiteral("2015-03-10")});
    // Asserting first stops the row before the exit checks if the run hung or crashed; stderr is
    // printed to show why.
    ASSERT_TRUE(result.finished) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    // Seven lines is the output for this fixed date; a display failure would instead show as a
    // non-zero status and text on stderr.
    EXPECT_EQ(Lines(result.out).size(), 7);
}

TEST_F(CommandLine, WithoutOptionsTheWindowOpens)
{
    // With no display the window cannot open, and says so: the command line
    // did not take over.
    const QStringList withoutOptions[] = {{}, {"--"}, {"-style", "fusion"}};
    for (const QStringList &arguments : withoutOptions) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessResult result = Run(arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        // Empty stdout shows that no command output was produced before the refusal.
        EXPECT_EQ(result.out, QString());
        EXPECT_EQ(result.err, QStringLiteral("selenar: no display to open the Moon Phase window on (DISPLAY is not set)\n"));
    }
}

// Whether Qt's Wayland platform plugin is installed here, as its file names show.
bool WaylandPluginInstalled()
{
    // Qt loads platform plugins from the platforms folder under its plugins path.
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    // Any file whose name matches counts as installed; only names are read and nothing is loaded.
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

TEST_F(CommandLine, ADisplayThatCannotBeOpenedIsOneLineAndStatusOne)
{
    struct Row
    {
        const char *name;
        const char *display;
        const char *waylandDisplay;
        QString line;
    };
    // Expected when the Wayland plugin exists but nothing answers on that socket name.
    const QString noCompositor = QStringLiteral("selenar: cannot open display selenar-test-no-wayland\n");
    // When DISPLAY and WAYLAND_DISPLAY are both set, the expected line names the X display :98,
    // not the Wayland name. The Wayland-only message depends on whether the plugin is installed on
    // this machine.
    const Row rows[] = {
        {"no X server on that display", ":99", nullptr, QStringLiteral("selenar: cannot open display :99\n")},
        {"no X server under XWayland", ":98", "selenar-test-no-wayland", QStringLiteral("selenar: cannot open display :98\n")},
        {"Wayland alone", nullptr, "selenar-test-no-wayland",
         WaylandPluginInstalled() ? noCompositor
                                  : QStringLiteral("selenar: cannot open display selenar-test-no-wayland: Qt's wayland "
                                                   "platform is not installed (package qt6-wayland)\n")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row works on its own copy, so variables inserted for one row do not reach the next.
        QProcessEnvironment environment = m_environment;
        // A null field leaves that variable as the fixture has it.
        if (row.display != nullptr)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(row.display));
        if (row.waylandDisplay != nullptr)
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(row.waylandDisplay));
        // No arguments, so the program takes the window path.
        const ProcessResult result = RunProcess(QStringLiteral(SELENAR_PROGRAM), {}, environment);
        ASSERT_TRUE(result.finished) << result.err.toStdString();
        EXPECT_EQ(result.exitCode, 1);
        // The whole of stderr is compared: exactly one line, ending in a newline.
        EXPECT_EQ(result.err, row.line);
    }
}

TEST_F(CommandLine, TheCommandAloneSaysWhatItCannotRun)
{
    // QTemporaryDir deletes the folder and the copy when it goes out of scope.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("selenar"));
    // The copy sits alone in a new folder, so nothing else the program looks for in its own folder
    // is there. The expected message begins with that folder's path.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SELENAR_PROGRAM), copy));
    // Both the command-line path (--print) and the window path (no arguments) must fail with one
    // line and status 1.
    for (const QStringList &arguments : {QStringList{QStringLiteral("--print")}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessResult result = RunProcess(copy, arguments, m_environment);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        const QStringList lines = Lines(result.err);
        ASSERT_EQ(lines.size(), 1) << result.err.toStdString();
        EXPECT_TRUE(lines.constFirst().startsWith(QStringLiteral("selenar: cannot run ") + folder.path()))
            << result.err.toStdString();
        // The tail is the system's text for a missing file.
        EXPECT_TRUE(lines.constFirst().endsWith(QStringLiteral(": No such file or directory")));
    }
}

TEST_F(CommandLine, MapsNoQtGuiOrWidgetsLibrary)
{
    // The row with "--date nonsense" expects status 2; every other row expects 0.
    const std::vector<std::string> commandLines[] = {
        {"--print"}, {"--next"}, {"--print", "--next", "--date", "2015-03-10"}, {"--version"}, {"--help"},
        {"--date", "nonsense"},
    };
    for (const std::vector<std::string> &arguments : commandLines) {
        SCOPED_TRACE(arguments.front());
        // run.stopped tells whether the maps could be read; run.error explains why they could not.
        const MapsAtExit run = RunToExitAndReadMaps(SELENAR_PROGRAM, arguments, ToStd(m_environment));
        ASSERT_TRUE(run.stopped) << run.error;
        // Only the last element is tested, so "nonsense" must stay the final argument of its row.
        EXPECT_EQ(run.exitStatus, arguments.back() == "nonsense" ? 2 : 0);
        // The lunar and settings code runs there, so the maps are those of the command line.
        EXPECT_NE(run.maps.find("selenar-cli"), std::string::npos) << run.maps;
        // Neither library name may appear anywhere in the maps text.
        for (const char *library : {"libQt6Gui", "libQt6Widgets"})
            EXPECT_EQ(run.maps.find(library), std::string::npos) << library << " is mapped:\n" << run.maps;
    }
}

TEST_F(CommandLine, TheMapsOfTheWindowShowItsLibraries)
{
    // The check above sees what it looks for: the window maps both.
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The offscreen platform needs no display. The exit variable makes the window end by itself
    // after drawing once, so the run stops with status 0.
    m_environment.insert(QStringLiteral("SELENAR_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    const MapsAtExit run = RunToExitAndReadMaps(SELENAR_PROGRAM, {}, ToStd(m_environment));
    ASSERT_TRUE(run.stopped) << run.error;
    EXPECT_EQ(run.exitStatus, 0);
    // Both names must appear here, or the absence seen in the test above would prove nothing.
    for (const char *library : {"libQt6Gui", "libQt6Widgets"})
        EXPECT_NE(run.maps.find(library), std::string::npos) << library << " is not mapped:\n" << run.maps;
}

} // namespace
