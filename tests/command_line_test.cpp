// SPDX-License-Identifier: MIT
// The built program run as a command: its output and exit status, with no
// display at all, the date format read from a settings file, one clear line
// for every date, option or output it cannot use.

#include "command_line_fixture.h"
#include "almanac/coming_phases.h"

#include <gtest/gtest.h>

namespace {

// All three spellings of the version option print the same single line on standard output, nothing
// on standard error, and exit 0.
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
    // Only the start of the help text is fixed. The rest is checked for the options it must list,
    // so its wording can change without breaking the test.
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: selenar [options]\n"))) << help.out.toStdString();
    for (const char *option : {"--print", "--next", "--date <YYYY-MM-DD[THH:MM:SS]>", "-v, --version", "-h, --help",
                               "-platform NAME"})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;
    // Qt's own options belong to Qt's documentation: no --help-all that would promise them.
    EXPECT_FALSE(help.out.contains(QStringLiteral("help-all")));
    // Every short or single-dash help spelling must print exactly the same text as --help.
    for (const char *option : {"-h", "-?", "-help"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(Run({QString::fromLatin1(option)}).out, help.out);
    }
}

// The program is started through a symbolic link whose name and folder both contain spaces. The
// usage line must still name the command as selenar, not as the link's name "my selenar".
TEST_F(CommandLine, TheUsageLineNamesTheCommandWhereverItLies)
{
    // A folder with a space in its name once split the usage line.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/selenar with space-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("my selenar"));
    // If the link cannot be made, there is nothing to run, so the test stops here.
    ASSERT_TRUE(QFile::link(QStringLiteral(SELENAR_PROGRAM), link));
    // RunProcess starts the link's path rather than the program itself, with the same environment
    // that Run would use.
    const ProcessResult help = RunProcess(link, {QStringLiteral("--help")}, m_environment);
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(Lines(help.out).value(0), QStringLiteral("Usage: selenar [options]"));
}

TEST_F(CommandLine, PrintsThePicturesLinesForAGivenMoment)
{
    // now is read once, before the rows. The expected lines for the range ends say History or
    // Future relative to today, so they are built from this moment.
    const OleDate now = OleDate::Now();
    struct Row
    {
        QStringList arguments;
        QStringList lines;
    };
    // The option order does not matter, and --date given alone prints just as --print does. Both
    // range ends, 1900-01-01T00:00:00 and 9999-12-31T23:59:59, are accepted.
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
    // The lines depend on the moment the program reads its clock, so the expectation is a function
    // of now rather than fixed text.
    ExpectLinesOfNow({QStringLiteral("--print")}, [](const OleDate &now) { return ExpectedPictureLines(now, now); });
}

// A day given without a time keeps the hour, minute and second of now. The lambda copies those
// fields onto 2026-12-15 to build the expected moment.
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
    // The expected lines show CET, so the phase times are rendered in that zone.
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
    // A format index the menu does not offer, or a settings file cut to 17 bytes, falls back to
    // the default format rather than failing. Near 9999-12-31, only the phases up to that day are
    // listed, without the sky part. The last day itself prints no lines and still exits 0.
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
        // The settings file is removed before each row, so a file written for one row never
        // reaches the next. An empty settings value then means no file at all.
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

// Every unusable input must exit with status 2, print nothing on standard output, and write
// exactly one standard error line starting "selenar: ". Here --date accepts 1900 to 9999, wider
// than the phase span's range. A year of twenty digits is still reported as outside that range,
// while a year padded with zeros is unreadable. After "--", a following "--next" is an unexpected
// argument, not an option. "--frobnicate=secret" quotes only the option's name, never its value.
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
        {{"--print", "--date", "10000-01-01"}, "--date \"10000-01-01\": outside 1 Jan 1900 to 31 Dec 9999"},
        {{"--print", "--date", "99999999999999999999-01-01"}, "outside 1 Jan 1900 to 31 Dec 9999"},
        {{"--print", "--date", "0001-01-01"}, "outside"},
        // A year padded with zeros is no way of writing a year.
        {{"--print", "--date", "02020-01-01"}, "--date \"02020-01-01\": expected YYYY-MM-DD[THH:MM:SS]"},
        {{"--print", "--date", "05000-01-01"}, "expected"},
        {{"--print", "--date", "00000000000002020-01-01"}, "expected"},
        {{"--print", "--date", "202-01-01"}, "expected"},
        {{"--print", "--date", "2026-1-5"}, "expected YYYY-MM-DD[THH:MM:SS]"},
        {{"--print", "--date", "15.12.2026"}, "expected"},
        {{"--print", "--date", "2026-12-15T12:00"}, "expected"},
        {{"--print", "--date", "2026-12-15 12:00:00"}, "expected"},
        {{"--print", "--date", "+2026-12-15"}, "expected"},
        {{"--print", "--date", "tomorrow"}, "expected"},
        {{"--print", "--date", ""}, "expected"},
        {{"--print", "--date"}, "\"--date\" needs a value, YYYY-MM-DD[THH:MM:SS]"},
        {{"--print", "-date"}, "\"-date\" needs a value"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--frobnicate=secret"}, "unknown option \"--frobnicate\""},
        {{"--print", "-x"}, "unknown option \"-x\""},
        {{"--help-all"}, "unknown option \"--help-all\""},
        {{"--platform", "xcb"}, "unknown option \"--platform\""},
        {{"--print=yes"}, "\"--print\" takes no value"},
        {{"--print", "today"}, "unexpected argument \"today\""},
        {{"--print", "--", "--next"}, "unexpected argument \"--next\""},
        {{"--print", ""}, "unexpected argument \"\""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessResult result = Run(row.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, QString());
        const QStringList lines = Lines(result.err);
        // More than one line would mean some unusable input produced several complaints.
        ASSERT_EQ(lines.size(), 1) << result.err.toStdString();
        EXPECT_TRUE(lines.constFirst().startsWith(QStringLiteral("selenar: "))) << result.err.toStdString();
        EXPECT_TRUE(lines.constFirst().contains(QString::fromLatin1(row.says))) << result.err.toStdString();
    }
}

TEST_F(CommandLine, ErrorsQuoteTheUsersTextShortAndEscaped)
{
    struct Row
    {
        const char *name;
        QByteArray date;
        QByteArray line; // all of standard error
    };
    // forty is the longest text quoted whole. One more character and it is cut.
    const QByteArray forty(40, '7');
    const Row rows[] = {
        {"a line break", "2026-12-15\nx", "selenar: --date \"2026-12-15\\nx\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"a terminal's escape sequence", "\x1b]0;owned\x07\x1b[2J",
         "selenar: --date \"\\x1b]0;owned\\x07\\x1b[2J\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"tab, carriage return and delete", "\t\r\x7f", "selenar: --date \"\\t\\r\\x7f\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"a C1 control and a line separator", "\xc2\x9b" "2J\xe2\x80\xa8",
         "selenar: --date \"\\u009b2J\\u2028\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"bytes that are not UTF-8", "\xff\xc3(\xed\xa0\x80",
         "selenar: --date \"\\xff\\xc3(\\xed\\xa0\\x80\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"quotes and backslashes", "\"a\\b\"", "selenar: --date \"\\\"a\\\\b\\\"\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"letters of other scripts count as one", "Mond\xc3\xa4\xe6\x9c\x88", "selenar: --date \"Mond\xc3\xa4\xe6\x9c\x88\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"forty characters are kept whole", forty, "selenar: --date \"" + forty + "\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"forty-one are cut", forty + "8", "selenar: --date \"" + forty + "\xe2\x80\xa6\": expected YYYY-MM-DD[THH:MM:SS]\n"},
        {"a hundred thousand are cut", QByteArray(100000, '\n'),
         "selenar: --date \"" + QByteArray("\\n").repeated(40) + "\xe2\x80\xa6\": expected YYYY-MM-DD[THH:MM:SS]\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // RunWithBytes passes the argument as raw bytes, so text that is not UTF-8 reaches the
        // program unchanged. The expected value is the whole of standard error, not just a piece
        // of it.
        const ByteResult result = RunWithBytes(SELENAR_PROGRAM, {"--date", row.date.toStdString()}, ToStd(m_environment));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, row.line.toStdString());
    }
}

TEST_F(CommandLine, AFullOrClosedStandardOutputIsSaidOnStandardError)
{
    struct Row
    {
        const char *redirection;
        const char *reason;
    };
    // /dev/full fails every write with "No space left on device". ">&-" closes standard output, so
    // each write fails with "Bad file descriptor".
    const Row rows[] = {
        {">/dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},
    };
    for (const Row &row : rows) {
        for (const char *option : {"--print", "--next", "--version", "--help"}) {
            SCOPED_TRACE(std::string(option) + ' ' + row.redirection);
            // The shell runs the program through exec with the program's path as $0. The shell is
            // replaced, so the status seen here is the program's own.
            const ProcessResult result = RunProcess(
                QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" %1 %2").arg(option, row.redirection),
                 QStringLiteral(SELENAR_PROGRAM)},
                m_environment);
            ASSERT_TRUE(result.finished);
            // A failed write to standard output exits with 1, unlike the 2 used for unusable
            // arguments, and gives the system's reason in one line on standard error.
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err,
                      QStringLiteral("selenar: cannot write to standard output: %1\n").arg(QString::fromLatin1(row.reason)));
        }
    }
}

} // namespace
