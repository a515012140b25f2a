// SPDX-License-Identifier: MIT
// The built program run as a command: its output and exit status, with no
// display at all, the date format read from a settings file, and one clear
// line for every date or option it cannot use.

#include "app/command_line.h"
#include "lunar/moon_texts.h"
#include "lunar/ole_date.h"
#include "process_runner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

QStringList ToQt(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

QStringList ExpectedPictureLines(const OleDate &date, const OleDate &now)
{
    return ToQt({DayLabelText(date, now), AgeText(date), IlluminationText(date)});
}

// 18 bytes as the window saves them: left, top, date format, northern, full view, version.
QByteArray SettingsBytes(int dateFormat)
{
    QByteArray bytes(18, '\0');
    bytes[8] = static_cast<char>(dateFormat);
    bytes[12] = 1;
    bytes[13] = 1;
    bytes[14] = 0x5F;
    bytes[15] = 0x01;
    return bytes;
}

class CommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        // No display of any kind: the command line must not need one.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            m_environment.remove(QString::fromLatin1(name));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    }

    // The sky part of --next is in local time: the tests that spell it out
    // run the program in this zone.
    void RunInBerlin() { m_environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")); }

    ProcessResult Run(const QStringList &arguments) const
    {
        return RunProcess(QStringLiteral(SELENAR_PROGRAM), arguments, m_environment);
    }

    void WriteSettings(const QByteArray &bytes) const
    {
        ASSERT_TRUE(QDir(m_config.path()).mkpath(QStringLiteral("Selenar")));
        QFile file(m_config.filePath(QStringLiteral("Selenar/info.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Runs the program and expects its lines to be those computed for the
    // moment just before or just after it ran: the clock may tick between.
    void ExpectLinesOfNow(const QStringList &arguments, const std::function<QStringList(const OleDate &)> &linesAt)
    {
        const QStringList before = linesAt(OleDate::Now());
        const ProcessResult result = Run(arguments);
        const QStringList after = linesAt(OleDate::Now());
        ASSERT_TRUE(result.finished) << result.err.toStdString();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, QString());
        const QStringList lines = Lines(result.out);
        EXPECT_TRUE(lines == before || lines == after)
            << result.out.toStdString() << "expected\n" << before.join(QLatin1Char('\n')).toStdString();
    }

    QTemporaryDir m_config;
    QProcessEnvironment m_environment;
};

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
    };
    for (const Row &row : rows) {
        std::vector<char *> argv = {const_cast<char *>("selenar")};
        std::string trace;
        for (const char *argument : row.arguments) {
            argv.push_back(const_cast<char *>(argument));
            trace += std::string(argument) + ' ';
        }
        EXPECT_EQ(IsCommandLineRun(static_cast<int>(argv.size()), argv.data()), row.commandLine) << trace;
    }
}

TEST_F(CommandLine, VersionAndHelp)
{
    for (const char *option : {"--version", "-v", "-version"}) {
        SCOPED_TRACE(option);
        const ProcessResult result = Run({QString::fromLatin1(option)});
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, QStringLiteral("Selenar 3.51\n"));
        EXPECT_EQ(result.err, QString());
    }
    const ProcessResult help = Run({QStringLiteral("--help")});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, QString());
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: selenar [options]\n"))) << help.out.toStdString();
    for (const char *option : {"--print", "--next", "--date <YYYY-MM-DD[THH:MM:SS]>", "--version", "--help"})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;
}

TEST_F(CommandLine, PrintsThePicturesLinesForAGivenMoment)
{
    const OleDate now = OleDate::Now();
    struct Row
    {
        QStringList arguments;
        QStringList lines;
    };
    const Row rows[] = {
        {{"--print", "--date", "2015-03-10T12:00:00"},
         {"History: 10 Mar, Tuesday", "19.96 day, Waning Gibbous", "64.8% illuminated"}},
        {{"--date=2015-03-10T12:00:00"}, // alone, --date prints
         {"History: 10 Mar, Tuesday", "19.96 day, Waning Gibbous", "64.8% illuminated"}},
        {{"--date", "2002-01-13T16:29:00", "--print"},
         {"History: 13 Jan, Sunday", "0.13 day, New Moon", "0.8% illuminated"}},
        {{"--print", "--date", "2015-03-05T12:00:00"},
         {"History: 05 Mar, Thursday", "14.96 day, Full Moon", "98.7% illuminated"}},
        {{"--print", "--date", "1900-01-01T00:00:00"}, ExpectedPictureLines(OleDate::FromFields(1900, 1, 1, 0, 0, 0), now)},
        {{"--print", "--date", "9999-12-31T23:59:59"},
         ExpectedPictureLines(OleDate::FromFields(9999, 12, 31, 23, 59, 59), now)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessResult result = Run(row.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, QString());
        EXPECT_EQ(Lines(result.out), row.lines);
    }
    // The range's ends, as the first line tells them from today.
    EXPECT_TRUE(rows[4].lines.constFirst().startsWith(QStringLiteral("History: 01 Jan, Monday")));
    EXPECT_TRUE(rows[5].lines.constFirst().startsWith(QStringLiteral("Future: 31 Dec, Friday")));
}

TEST_F(CommandLine, PrintsNowWithoutADate)
{
    ExpectLinesOfNow({QStringLiteral("--print")}, [](const OleDate &now) { return ExpectedPictureLines(now, now); });
}

TEST_F(CommandLine, ADayWithoutATimeTakesTheTimeOfDayOfNow)
{
    ExpectLinesOfNow({QStringLiteral("--print"), QStringLiteral("--date"), QStringLiteral("2026-12-15")},
                     [](const OleDate &now) {
                         OleDateFields clock;
                         now.ToFields(clock);
                         const OleDate day = OleDate::FromFields(2026, 12, 15, clock.hour, clock.minute, clock.second);
                         return ExpectedPictureLines(day, now);
                     });
}

TEST_F(CommandLine, NextPhasesInTheStoredDateFormat)
{
    RunInBerlin();
    const QStringList defaultFormat = {"First Quarter: 16-Dec-2026, in 1 day (sky: 17-Dec-2026 06:43 CET)",
                                       "Full Moon: 23-Dec-2026, in 8 days (sky: 24-Dec-2026 02:28 CET)",
                                       "Last Quarter: 31-Dec-2026, in 16 days (sky: 30-Dec-2026 19:59 CET)",
                                       "New Moon: 07-Jan-2027, in 23 days (sky: 07-Jan-2027 21:24 CET)"};
    struct Row
    {
        const char *name;
        QByteArray settings; // empty: no settings file
        QString date;
        QStringList lines;
    };
    const Row rows[] = {
        {"no settings file", {}, "2026-12-15", defaultFormat},
        {"a time of day changes nothing", {}, "2026-12-15T23:59:59", defaultFormat},
        {"dotted numbers chosen", SettingsBytes(2), "2026-12-15",
         {"First Quarter: 16.12.2026, in 1 day (sky: 17.12.2026 06:43 CET)",
          "Full Moon: 23.12.2026, in 8 days (sky: 24.12.2026 02:28 CET)",
          "Last Quarter: 31.12.2026, in 16 days (sky: 30.12.2026 19:59 CET)",
          "New Moon: 07.01.2027, in 23 days (sky: 07.01.2027 21:24 CET)"}},
        {"slashes chosen", SettingsBytes(0), "2026-12-15",
         {"First Quarter: 16/12/2026, in 1 day (sky: 17/12/2026 06:43 CET)",
          "Full Moon: 23/12/2026, in 8 days (sky: 24/12/2026 02:28 CET)",
          "Last Quarter: 31/12/2026, in 16 days (sky: 30/12/2026 19:59 CET)",
          "New Moon: 07/01/2027, in 23 days (sky: 07/01/2027 21:24 CET)"}},
        {"a format the menu does not offer", SettingsBytes(9), "2026-12-15", defaultFormat},
        {"a settings file cut short", SettingsBytes(2).left(17), "2026-12-15", defaultFormat},
        {"near the end of the range", {}, "9999-12-20",
         {"Last Quarter: 23-Dec-9999, in 3 days", "New Moon: 30-Dec-9999, in 10 days"}},
        {"the last day", {}, "9999-12-31", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(m_config.filePath(QStringLiteral("Selenar/info.dat")));
        if (!row.settings.isEmpty())
            WriteSettings(row.settings);
        const ProcessResult result = Run({QStringLiteral("--next"), QStringLiteral("--date"), row.date});
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, QString());
        EXPECT_EQ(Lines(result.out), row.lines);
    }
}

TEST_F(CommandLine, NextPhasesFromNow)
{
    ExpectLinesOfNow({QStringLiteral("--next")},
                     [](const OleDate &now) { return ToQt(NextPhaseLines(now, DEFAULT_DATE_FORMAT)); });
}

TEST_F(CommandLine, PrintThenNext)
{
    RunInBerlin();
    const ProcessResult result =
        Run({QStringLiteral("--next"), QStringLiteral("--print"), QStringLiteral("--date=2015-03-10T12:00:00")});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Lines(result.out), QStringList({"History: 10 Mar, Tuesday", "19.96 day, Waning Gibbous",
                                              "64.8% illuminated",
                                              "Last Quarter: 12-Mar-2015, in 2 days (sky: 13-Mar-2015 18:48 CET)",
                                              "New Moon: 20-Mar-2015, in 10 days (sky: 20-Mar-2015 10:36 CET)",
                                              "First Quarter: 27-Mar-2015, in 17 days (sky: 27-Mar-2015 08:43 CET)",
                                              "Full Moon: 03-Apr-2015, in 24 days (sky: 04-Apr-2015 14:06 CEST)"}));
}

TEST_F(CommandLine, DatesAndOptionsItCannotUseGiveOneLineAndStatusTwo)
{
    struct Row
    {
        QStringList arguments;
        const char *says; // a piece of the one line on standard error
    };
    const Row rows[] = {
        {{"--print", "--date", "2026-13-01"}, "--date \"2026-13-01\": no such day or time"},
        {{"--print", "--date", "2015-02-29"}, "no such day or time"},
        {{"--print", "--date", "2026-12-15T24:00:00"}, "no such day or time"},
        {{"--print", "--date", "2026-12-15T12:60:00"}, "no such day or time"},
        {{"--next", "--date", "1899-12-31"}, "outside 1 Jan 1900 to 31 Dec 9999"},
        {{"--print", "--date", "1899-12-31T23:59:59"}, "outside 1 Jan 1900 to 31 Dec 9999"},
        {{"--print", "--date", "10000-01-01"}, "outside 1 Jan 1900 to 31 Dec 9999"},
        {{"--print", "--date", "0001-01-01"}, "outside"},
        {{"--print", "--date", "2026-1-5"}, "expected YYYY-MM-DD[THH:MM:SS]"},
        {{"--print", "--date", "15.12.2026"}, "expected"},
        {{"--print", "--date", "2026-12-15T12:00"}, "expected"},
        {{"--print", "--date", "2026-12-15 12:00:00"}, "expected"},
        {{"--print", "--date", "+2026-12-15"}, "expected"},
        {{"--print", "--date", "tomorrow"}, "expected"},
        {{"--print", "--date", ""}, "expected"},
        {{"--print", "--date"}, "Missing value after '--date'"},
        {{"--frobnicate"}, "Unknown option 'frobnicate'"},
        {{"--print", "today"}, "unexpected argument \"today\""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessResult result = Run(row.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, QString());
        const QStringList lines = Lines(result.err);
        ASSERT_EQ(lines.size(), 1) << result.err.toStdString();
        EXPECT_TRUE(lines.constFirst().startsWith(QStringLiteral("selenar: "))) << result.err.toStdString();
        EXPECT_TRUE(lines.constFirst().contains(QString::fromLatin1(row.says))) << result.err.toStdString();
    }
}

TEST_F(CommandLine, NeverConnectsToADisplay)
{
    // A display that does not exist: building a GUI application against it would fail.
    m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
    m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("selenar-test-no-such-display"));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const ProcessResult result =
        Run({QStringLiteral("--print"), QStringLiteral("--next"), QStringLiteral("--date"), QStringLiteral("2015-03-10")});
    ASSERT_TRUE(result.finished) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    EXPECT_EQ(Lines(result.out).size(), 7);
}

TEST_F(CommandLine, WithoutOptionsTheWindowOpens)
{
    // With no display the window cannot open, and says so: the command line
    // did not take over.
    const ProcessResult result = Run({});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, QString());
    EXPECT_TRUE(result.err.contains(QStringLiteral("no display"))) << result.err.toStdString();
}

} // namespace
