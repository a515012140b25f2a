// SPDX-License-Identifier: MIT
// What the selenar command hands the window: Qt's own window options and a
// "--" that ends the arguments, nothing else. Anything else is the command
// line's to refuse, in one line with status 2, display or not.

#include "cli/command_line_choice.h"
#include "process_runner.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Builds argv as main would get it: a program name first, then the arguments, then a null pointer
// that is not counted in argc, so {"--"} gives argc 2 with argv[2] null.
bool CommandLineRun(const std::vector<const char *> &arguments)
{
    // The const_cast only fits the literals to the char ** type that main's argv has.
    std::vector<char *> argv = {const_cast<char *>("selenar")};
    for (const char *argument : arguments)
        argv.push_back(const_cast<char *>(argument));
    argv.push_back(nullptr);
    return IsCommandLineRun(static_cast<int>(argv.size()) - 1, argv.data());
}

// A row's commandLine is true where the run belongs to the command line rather than to the window.
TEST(FrontArguments, OnlyQtsWindowOptionsAndAFinalDoubleDashOpenTheWindow)
{
    struct Row
    {
        const char *name;
        std::vector<const char *> arguments;
        bool commandLine;
    };
    // The rows come in pairs that differ in one point, such as "--print" as the value of
    // -qwindowtitle (a window run) against "--print" alone (a command line run), or -style=fusion
    // against -platform=xcb.
    const Row rows[] = {
        {"nothing", {}, false},
        {"a double dash alone", {"--"}, false},
        {"Qt's options with their values", {"-style", "fusion", "-qwindowgeometry", "100x100+0+0", "-reverse"}, false},
        {"an X11 option", {"-display", ":3", "-name", "moon", "-sync"}, false},
        {"a value that looks like an option is Qt's", {"-qwindowtitle", "--print"}, false},
        {"-style=NAME as QApplication reads it", {"-style=fusion"}, false},
        {"-stylesheet=FILE", {"-stylesheet=moon.qss"}, false},
        {"Qt's options then a double dash", {"-reverse", "--"}, false},
        {"a date", {"2024-01-01"}, true},
        {"a word", {"today"}, true},
        {"an unknown one-dash option", {"-x"}, true},
        {"a dash alone", {"-"}, true},
        {"an empty argument", {""}, true},
        {"anything after a double dash", {"--", "--help"}, true},
        {"Qt's option after a double dash", {"--", "-style", "fusion"}, true},
        {"two double dashes", {"--", "--"}, true},
        {"a loose argument after Qt's options", {"-style", "fusion", "today"}, true},
        {"an =value Qt does not read", {"-platform=xcb"}, true},
        {"Qt's option with two dashes", {"--reverse"}, true},
        {"one of ours", {"--print"}, true},
        {"the panel", {"--panel"}, false},
        {"the panel with one dash, as Qt's options", {"-panel"}, false},
        {"the panel with Qt's options", {"-style", "fusion", "--panel", "-reverse"}, false},
        {"the panel with one of ours", {"--panel", "--print"}, true},
        {"the panel with a value", {"--panel=1"}, true},
        {"the panel after a double dash", {"--", "--panel"}, true},
    };
    // SCOPED_TRACE puts the row's name on any failure, since one test covers every row.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CommandLineRun(row.arguments), row.commandLine);
    }
}

// The same argv as CommandLineRun builds, asked instead whether the window shows the panel.
bool PanelRun(std::vector<const char *> arguments)
{
    std::vector<char *> argv = {const_cast<char *>("selenar")};
    for (const char *argument : arguments)
        argv.push_back(const_cast<char *>(argument));
    argv.push_back(nullptr);
    return IsPanelRun(static_cast<int>(argv.size()) - 1, argv.data());
}

TEST(FrontArguments, TheWindowsProgramShowsThePanelForPanelAmongItsOptions)
{
    struct Row
    {
        const char *name;
        std::vector<const char *> arguments;
        bool panel;
    };
    // Here --panel counts only where it stands as an option: not as the value of -qwindowtitle,
    // and not after "--".
    const Row rows[] = {
        {"nothing", {}, false},
        {"Qt's options", {"-style", "fusion", "-reverse"}, false},
        {"the panel", {"--panel"}, true},
        {"the panel with one dash", {"-panel"}, true},
        {"the panel among Qt's options", {"-style", "fusion", "--panel", "--"}, true},
        {"a window title that reads --panel", {"-qwindowtitle", "--panel"}, false},
        {"the panel after a double dash", {"--", "--panel"}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PanelRun(row.arguments), row.panel);
    }
}

// Each test gets its own temporary config folder and an environment without a display, so no
// stored settings and no display server leak in from the machine running the tests.
class FrontRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before any program runs with an unusable config
        // folder.
        ASSERT_TRUE(m_config.isValid());
        m_environment = EnvironmentWithoutDisplay();
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    }

    QTemporaryDir m_config;
    QProcessEnvironment m_environment;
};

TEST_F(FrontRun, LooseArgumentsAreRefusedInOneLineWithStatusTwo)
{
    struct Row
    {
        QStringList arguments;
        QString line;
    };
    // "-x" is refused as an unknown option and loose words as unexpected arguments; after "--" the
    // refusal names the first argument that follows it, even one Qt would read, such as -style.
    const Row rows[] = {
        {{"2024-01-01"}, "selenar: unexpected argument \"2024-01-01\"\n"},
        {{"today"}, "selenar: unexpected argument \"today\"\n"},
        {{"-x"}, "selenar: unknown option \"-x\"\n"},
        {{"--", "--help"}, "selenar: unexpected argument \"--help\"\n"},
        {{"--", "-style", "fusion"}, "selenar: unexpected argument \"-style\"\n"},
    };
    // A display or none: the refusal comes before any window would try it
    // (this display has no server, so a window would say it cannot open it).
    for (const bool withDisplay : {false, true}) {
        // A copy, so the DISPLAY added on the second pass never reaches m_environment.
        QProcessEnvironment environment = m_environment;
        if (withDisplay)
            environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
        for (const Row &row : rows) {
            SCOPED_TRACE((row.arguments.join(QLatin1Char(' ')) + (withDisplay ? " (display)" : "")).toStdString());
            const ProcessResult result = RunProcess(QStringLiteral(SELENAR_PROGRAM), row.arguments, environment);
            // A process that never finished has no exit code or output worth comparing, so the row
            // stops here and its stderr is printed.
            ASSERT_TRUE(result.finished) << result.err.toStdString();
            // Status 2, with nothing on stdout and exactly the one refusal line on stderr.
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.out, QString());
            EXPECT_EQ(result.err, row.line);
        }
    }
}

TEST_F(FrontRun, QtsWindowOptionsReachTheWindow)
{
    // Without a display the window says it cannot open: it was the window that ran.
    const QStringList rows[] = {{}, {"--"}, {"-style", "fusion"}, {"-reverse", "-qwindowtitle", "Moon"}, {"-style=fusion", "--"}};
    for (const QStringList &arguments : rows) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // m_environment has no DISPLAY, so status 1 with the window's no-display message shows
        // these arguments reached the window and not the command line.
        const ProcessResult result = RunProcess(QStringLiteral(SELENAR_PROGRAM), arguments, m_environment);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, QStringLiteral("selenar: no display to open the Moon Phase window on (DISPLAY is not set)\n"));
    }
}

} // namespace
