// SPDX-License-Identifier: MIT
// Programs started with an empty argument vector, which execve allows: not
// even their own name, and so no arguments at all. Each entry point the five
// programs share is called with argc 0, and each built program is run so.

#include "cli/command_line.h"
#include "cli/command_line_choice.h"
#include "raw_process.h"
#include "window/display_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class EmptyArgv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/selenar-empty-argv-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_config = pattern;
        // The command line reads the stored date format; from a folder of its own.
        ASSERT_EQ(setenv("XDG_CONFIG_HOME", m_config.c_str(), 1), 0);
    }

    void TearDown() override { rmdir(m_config.c_str()); }

    std::string m_config;
};

TEST_F(EmptyArgv, TheCommandLineRunsAsWithoutArguments)
{
    char *argv[] = {nullptr};
    // Without arguments the command line writes the picture's lines for now.
    EXPECT_EQ(RunCommandLine(0, argv), 0);
    EXPECT_FALSE(IsCommandLineRun(0, argv));
    EXPECT_EQ(NeededFeedWriter(0, argv), FeedWriter::None);
}

TEST_F(EmptyArgv, TheWindowGetsAProgramNameForQt)
{
    char *argv[] = {nullptr};
    const SessionEnvironment session = ReadSessionEnvironment(0, argv);
    struct Row
    {
        const char *name;
        std::string display;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"the gadget chooses the platform", ":5", {"selenar", "-platform", "xcb"}},
        {"the user's choice stands", "", {"selenar"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SessionEnvironment withDisplay = session;
        withDisplay.display = row.display;
        withDisplay.qpaPlatform = row.display.empty() ? "offscreen" : "";
        EXPECT_EQ(WindowArguments(0, argv, withDisplay), row.expected);
    }
}

TEST_F(EmptyArgv, EveryProgramRunsAsWithoutArguments)
{
    // No display: the window's programs say so, the command line's answer.
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + m_config, "PATH=/usr/bin:/bin",
                                                  "TZ=UTC", "LANG=C.UTF-8"};
    const std::string noDisplay = "selenar: no display to open the Moon Phase window on (DISPLAY is not set)\n";
    struct Row
    {
        const char *program;
        int status;
        std::string err;
    };
    const Row rows[] = {
        {COMMAND_LINE_PROGRAM, 0, ""},
        {FEED_PROGRAM, 0, ""},
        {CALENDAR_PROGRAM, 0, ""},
        {WINDOW_PROGRAM, 1, noDisplay},
        {SELENAR_PROGRAM, 1, noDisplay},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.program);
        // Not even its own name: execve with an argument vector of nothing.
        const ByteResult run = RunWithArgv(row.program, {}, environment);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
    }
}

} // namespace
