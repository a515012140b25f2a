// SPDX-License-Identifier: MIT
// --phases, --ics and --json run as commands: the program's whole output read
// back (the calendar file by libical's parser, the object by Qt's), every
// value they refuse, a full standard output and a clock outside the calendar.

#include "almanac/supermoon.h"
#include "cli/phase_listing.h"
#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "process_runner.h"
#include "raw_process.h"
#include "status_feed/status_feed.h"
#include "time_zone_scope.h"
#include "basics/phase_names.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QJsonParseError>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// The child's TZ and each in-process TimeZoneScope use this one zone, so expected text computed
// here matches the program's local days and offsets.
constexpr char ZONE[] = "Europe/Berlin";
// 10000-01-01 00:00:00 UTC, past the calendar's last day, and 1800-01-01, before its first.
constexpr long long AFTER_THE_CALENDAR = 253402300800LL;
// Both clocks reach the program only through SetClock, as the text of SELENAR_TEST_CLOCK.
constexpr long long BEFORE_THE_CALENDAR = -5364662400LL;

// `finished` and `exitCode` keep false and -1 when the process could not start or finish, so
// callers' ASSERT_TRUE(finished) fails. `out` stays raw bytes because listings and calendar files
// are compared byte for byte.
struct Output
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// This is the deleter for Component, so a parsed calendar is freed by icalcomponent_free on every
// return, an early ASSERT included.
struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Each test gets its own temporary configuration folder and a fixed zone, so no user's settings or
// local zone reach the program.
class CommandLineFeeds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder's path is used next; without a valid folder the rest would point the program
        // elsewhere.
        ASSERT_TRUE(m_config.isValid());
        // No display of any kind: none of these outputs needs one.
        m_environment = EnvironmentWithoutDisplay();
        // The program looks for its settings under this folder, which QTemporaryDir removes with
        // the fixture.
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        m_environment.insert(QStringLiteral("TZ"), QString::fromLatin1(ZONE));
    }

    // The program's bytes as written; standard output goes to `outputFile` when one is given.
    Output Run(const QStringList &arguments, const QString &outputFile = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        // When set, stdout goes to the file, and readAllStandardOutput below then returns nothing.
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        process.start(QStringLiteral(SELENAR_PROGRAM), arguments);
        Output output;
        // Qt's default wait is 30 seconds. A hung or unstartable program is killed and reaped, and
        // an Output with finished false is returned.
        if (!process.waitForStarted() || !process.waitForFinished()) {
            process.kill();
            process.waitForFinished();
            return output;
        }
        // A crash is not a normal exit, so it counts as not finished even though the process
        // ended.
        output.finished = process.exitStatus() == QProcess::NormalExit;
        output.exitCode = process.exitCode();
        output.out = process.readAllStandardOutput();
        output.err = QString::fromUtf8(process.readAllStandardError());
        return output;
    }

    // Runs the program with its clock set to the given second.
    void SetClock(long long seconds)
    {
        // The shim replaces time() in the child, so the program's notion of now is the given
        // second.
        m_environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CLOCK_SHIM));
        m_environment.insert(QStringLiteral("SELENAR_TEST_CLOCK"), QString::number(seconds));
        // A sanitizer build wants its runtime first; the shim may come before it.
        QString sanitizer = m_environment.value(QStringLiteral("ASAN_OPTIONS"));
        // An existing value is kept and the option appended after ':', e.g. "detect_leaks=0"
        // becomes "detect_leaks=0:verify_asan_link_order=0".
        if (!sanitizer.isEmpty())
            sanitizer += QLatin1Char(':');
        m_environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral("verify_asan_link_order=0"));
    }

    // What the program must write for a span, computed here in the same zone.
    static std::string ExpectedListing(const year_month_day &first, const year_month_day &last)
    {
        // The zone is set in this process only for the computation, matching the TZ the child runs
        // with.
        const TimeZoneScope zone(ZONE);
        std::vector<SkyPhase> phases;
        // EXPECT rather than ASSERT because the function returns a value; a failure is still
        // recorded.
        EXPECT_TRUE(SkyPhasesOnLocalDays(first, last, phases));
        return PhaseListText(phases);
    }

    QTemporaryDir m_config;
    // The environment stays mutable: SetClock and the Tokyo zone change it for every later Run in
    // the same test.
    QProcessEnvironment m_environment;
};

// A refusal leaves stdout empty and writes exactly one line, as split by Lines, that starts with
// "selenar: " and contains `says`. The status is compared as given, 2 for arguments refused and 1
// for output that cannot be written.
void ExpectOneErrorLine(const Output &result, int status, const QString &says)
{
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, status);
    EXPECT_EQ(result.out, QByteArray());
    const QStringList lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 1) << result.err.toStdString();
    EXPECT_TRUE(lines.constFirst().startsWith(QStringLiteral("selenar: "))) << result.err.toStdString();
    EXPECT_TRUE(lines.constFirst().contains(says)) << result.err.toStdString();
}

TEST_F(CommandLineFeeds, PhasesOfAYearOrASpanInTimeOrder)
{
    struct Row
    {
        const char *name;
        QStringList arguments;
        year_month_day first;
        year_month_day last;
        std::optional<qsizetype> lines; // none where the years' own count is not spelled out
    };
    // Both ends of a span are included: 2027-01-22 alone gives its full moon, 2027-01-23 alone
    // gives an empty listing with status 0.
    const Row rows[] = {
        {"a year", {"--phases", "2027"}, 2027y / 1 / 1, 2027y / 12 / 31, 49},
        {"a span", {"--phases", "2027-03-01", "2027-06-30"}, 2027y / 3 / 1, 2027y / 6 / 30, 16},
        {"the value after =", {"--phases=2027-03-01", "2027-06-30"}, 2027y / 3 / 1, 2027y / 6 / 30, 16},
        {"one day with a full moon", {"--phases", "2027-01-22", "2027-01-22"}, 2027y / 1 / 22, 2027y / 1 / 22, 1},
        {"one day without a phase", {"--phases", "2027-01-23", "2027-01-23"}, 2027y / 1 / 23, 2027y / 1 / 23, 0},
        {"the first year", {"--phases", "1900"}, 1900y / 1 / 1, 1900y / 12 / 31, std::nullopt},
        {"the last year", {"--phases", "2200"}, 2200y / 1 / 1, 2200y / 12 / 31, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Output result = Run(row.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, QString());
        // Comparing with text computed here checks every byte of the listing, not only its count
        // of lines.
        const std::string expected = ExpectedListing(row.first, row.last);
        EXPECT_EQ(result.out.toStdString(), expected);
        const QStringList lines = Lines(QString::fromUtf8(result.out));
        if (row.lines)
            EXPECT_EQ(lines.size(), *row.lines);
        else
            EXPECT_GE(lines.size(), 48); // twelve lunations and more
    }
    // The example the documentation gives: the first new moon of 2027 in Berlin.
    const QStringList year = Lines(QString::fromUtf8(Run({"--phases", "2027"}).out));
    ASSERT_FALSE(year.isEmpty());
    // Only the minute is pinned, so the check does not rest on the phase's exact second; +01:00 is
    // Berlin's winter offset.
    EXPECT_TRUE(year.constFirst().startsWith(QStringLiteral("2027-01-07T21:24:")));
    EXPECT_TRUE(year.constFirst().endsWith(QStringLiteral("+01:00 New Moon")));
}

TEST_F(CommandLineFeeds, SpansAndCombinationsItRefusesGiveOneLineAndStatusTwo)
{
    struct Row
    {
        QStringList arguments;
        const char *says;
    };
    // Refusals name the argument at fault: the first day for 2027-02-30, the second for
    // 2201-01-01. Two years are not a span, since with two values the first must be a day. An
    // argument before --phases is unexpected rather than taken as its value.
    const Row rows[] = {
        {{"--phases", "1899"}, "--phases \"1899\": outside 1 Jan 1900 to 31 Dec 2200"},
        {{"--phases", "2201"}, "outside 1 Jan 1900 to 31 Dec 2200"},
        {{"--phases", "1899-12-31", "1900-01-31"}, "--phases \"1899-12-31\": outside"},
        {{"--phases", "2200-12-01", "2201-01-01"}, "--phases \"2201-01-01\": outside"},
        {{"--phases", "2027-06-30", "2027-03-01"},
         "--phases \"2027-06-30\" \"2027-03-01\": the last day comes before the first"},
        {{"--phases", "2027-02-30", "2027-03-01"}, "--phases \"2027-02-30\": no such day"},
        {{"--phases", "2027-01-01", "2027-13-01"}, "--phases \"2027-13-01\": no such day"},
        {{"--phases", "27"}, "--phases \"27\": expected YYYY, or FIRST LAST as YYYY-MM-DD"},
        {{"--phases", "02027"}, "expected YYYY"},
        {{"--phases", "2027-03-01"}, "expected YYYY"},
        {{"--phases", "2027", "2028"}, "--phases \"2027\": expected"},
        {{"--phases"}, "--phases"},
        {{"--phases", "2027-01-01", "2027-02-01", "2027-03-01"}, "unexpected argument \"2027-03-01\""},
        {{"2027-02-01", "--phases", "2027-01-01"}, "unexpected argument \"2027-02-01\""},
        {{"--ics"}, "--ics needs --phases"},
        {{"--ics", "--print"}, "--ics needs --phases"},
        {{"--phases", "2027", "--json"}, "--phases cannot be used with --json"},
        {{"--phases", "2027", "--print"}, "--phases cannot be used with --print"},
        {{"--phases", "2027", "--next"}, "--phases cannot be used with --next"},
        {{"--phases", "2027", "--date", "2027-01-01"}, "--phases cannot be used with --date"},
        {{"--json", "--print"}, "--json cannot be used with --print"},
        {{"--json", "--next"}, "--json cannot be used with --next"},
        {{"--json", "--date", "2027-02-30"}, "--date \"2027-02-30\": no such day or time"},
        {{"--json", "extra"}, "unexpected argument \"extra\""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        // Every refused combination exits with 2 and one line.
        ExpectOneErrorLine(Run(row.arguments), 2, QString::fromLatin1(row.says));
    }
}

TEST_F(CommandLineFeeds, TheCalendarFileReadsBackWithLibical)
{
    // The run is bracketed by whole seconds so each event's DTSTAMP must fall between them.
    const auto before = static_cast<long long>(std::time(nullptr));
    const Output result = Run({"--phases", "2027", "--ics"});
    const auto after = static_cast<long long>(std::time(nullptr));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    const std::string text = result.out.toStdString();

    // CRLF and lines of at most 75 octets, as calendar programs expect.
    ASSERT_TRUE(text.ends_with("END:VCALENDAR\r\n"));
    // This walks the text CRLF by CRLF; the ends_with check above guarantees the last line has
    // one. Each line's length excludes the CRLF, and no bare LF may hide inside.
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find("\r\n", begin);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - begin, 75u) << text.substr(begin, end - begin);
        EXPECT_EQ(text.substr(begin, end - begin).find('\n'), std::string::npos);
        begin = end + 2;
    }

    const Component calendar(icalparser_parse_string(text.c_str()));
    ASSERT_NE(calendar, nullptr);
    // libical adds an error property for each problem it meets while parsing; none may be present.
    EXPECT_EQ(icalcomponent_count_errors(calendar.get()), 0);
    EXPECT_STREQ(icalproperty_get_version(icalcomponent_get_first_property(calendar.get(), ICAL_VERSION_PROPERTY)),
                 "2.0");
    ASSERT_NE(icalcomponent_get_first_property(calendar.get(), ICAL_PRODID_PROPERTY), nullptr);

    // The phases are computed in Berlin inside a block, so the scope covers only that computation
    // and not the comparisons below.
    std::vector<SkyPhase> phases;
    {
        const TimeZoneScope zone(ZONE);
        ASSERT_TRUE(SkyPhasesOnLocalDays(2027y / 1 / 1, 2027y / 12 / 31, phases));
    }
    // Equal counts, then pairing by position, require the file's events in the same time order as
    // the computed phases.
    ASSERT_EQ(icalcomponent_count_components(calendar.get(), ICAL_VEVENT_COMPONENT), static_cast<int>(phases.size()));
    std::size_t i = 0;
    // The loop stops at whichever runs out first; the check after it shows both ran out together.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event != nullptr && i < phases.size();
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(icalcomponent_get_uid(event)), PhaseUid(phases[i]));
        EXPECT_EQ(std::string(icalcomponent_get_summary(event)),
                  PhaseName(phases[i].index) + (IsSupermoon(phases[i]) ? " (supermoon)" : ""));
        const icaltimetype start = icalcomponent_get_dtstart(event);
        EXPECT_TRUE(icaltime_is_utc(start));
        // DTSTART is in UTC and truncated to the phase's whole second.
        EXPECT_EQ(static_cast<std::int64_t>(icaltime_as_timet(start)), WholeSeconds(phases[i].seconds));
        icalproperty *transp = icalcomponent_get_first_property(event, ICAL_TRANSP_PROPERTY);
        ASSERT_NE(transp, nullptr);
        // A transparent event does not block the user's calendar time.
        EXPECT_EQ(icalproperty_get_transp(transp), ICAL_TRANSP_TRANSPARENT);
        // Stamped with the time the file was made.
        const long long stamp = icaltime_as_timet(icalcomponent_get_dtstamp(event));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
    }
    EXPECT_EQ(i, phases.size());
}

TEST_F(CommandLineFeeds, ASecondRunNamesTheSameEventsTheSame)
{
    // The lambda returns the UIDs in file order, or nothing when the output does not parse, which
    // the size checks then reject.
    const auto uids = [this](const QStringList &arguments) {
        std::vector<std::string> found;
        const Output result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0);
        const Component calendar(icalparser_parse_string(result.out.constData()));
        if (calendar == nullptr)
            return found;
        for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
             event != nullptr; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
            found.emplace_back(icalcomponent_get_uid(event));
        return found;
    };
    const std::vector<std::string> first = uids({"--phases", "2027", "--ics"});
    // 49 is the same count as the "a year" row's listing.
    ASSERT_EQ(first.size(), 49u);
    // A set as large as the list means no UID repeats within the file.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
    EXPECT_EQ(uids({"--ics", "--phases", "2027"}), first);
    // Another zone, another span: the phases both hold are named alike.
    m_environment.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    const std::vector<std::string> spring = uids({"--phases", "2027-03-01", "2027-05-31", "--ics"});
    ASSERT_GE(spring.size(), 12u);
    for (const std::string &uid : spring)
        EXPECT_NE(std::find(first.begin(), first.end(), uid), first.end()) << uid;
}

TEST_F(CommandLineFeeds, TheJsonObjectOfADay)
{
    const QStringList arguments = {"--json", "--date", "2015-03-10T12:00:00"};
    const OleDate shown = OleDate::FromFields(2015, 3, 10, 12, 0, 0);
    // The line also depends on the current moment, so it is computed before and after the run and
    // either is accepted, in case the moment crosses a boundary meanwhile.
    std::string expected[2];
    {
        const TimeZoneScope zone(ZONE);
        expected[0] = StatusFeedLine(shown, OleDate::Now(), DEFAULT_DATE_FORMAT);
    }
    const Output result = Run(arguments);
    {
        const TimeZoneScope zone(ZONE);
        expected[1] = StatusFeedLine(shown, OleDate::Now(), DEFAULT_DATE_FORMAT);
    }
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    EXPECT_TRUE(result.out.toStdString() == expected[0] || result.out.toStdString() == expected[1])
        << result.out.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonObject object = document.object();
    // For that noon the object says Waning Gibbous at 65 percent and lists four coming phases. The
    // first is on 13 March at 18:4x Berlin winter time.
    EXPECT_EQ(object[QStringLiteral("text")].toString(), QStringLiteral("Waning Gibbous"));
    EXPECT_EQ(object[QStringLiteral("percentage")].toInt(), 65);
    EXPECT_EQ(object[QStringLiteral("next")].toArray().size(), 4);
    const QString sky = object[QStringLiteral("next")].toArray()[0].toObject()[QStringLiteral("sky")].toString();
    EXPECT_TRUE(sky.startsWith(QStringLiteral("2015-03-13T18:4")) && sky.endsWith(QStringLiteral("+01:00")))
        << sky.toStdString();
}

TEST_F(CommandLineFeeds, TheJsonObjectOfNow)
{
    // Today's date is taken in the program's zone, not the machine's.
    const auto today = [] {
        const TimeZoneScope zone(ZONE);
        return QString::fromStdString(OleDate::Now().Format("%Y-%m-%d"));
    };
    const QString before = today();
    const Output result = Run({"--json"});
    const QString after = today();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    // Output that does not parse gives an empty object, whose empty date then fails the check
    // below.
    const QJsonObject object = QJsonDocument::fromJson(result.out).object();
    // Around midnight the clock may pass into the next day during the run.
    const QString date = object[QStringLiteral("date")].toString();
    EXPECT_TRUE(date == before || date == after) << date.toStdString();
    EXPECT_TRUE(object[QStringLiteral("tooltip")].toString().startsWith(QStringLiteral("Today: ")));
}

// Each writer has to notice that writes to /dev/full fail and report it with status 1. The exact
// line ends in the system's text for ENOSPC.
TEST_F(CommandLineFeeds, AFullStandardOutputIsAFailure)
{
    for (const QStringList &arguments :
         {QStringList{"--phases", "2027"}, QStringList{"--phases", "2027", "--ics"}, QStringList{"--json"}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Output result = Run(arguments, QStringLiteral("/dev/full"));
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, QStringLiteral("selenar: cannot write to standard output: No space left on device\n"));
    }
}

TEST_F(CommandLineFeeds, AClockOutsideTheCalendar)
{
    for (const long long clock : {AFTER_THE_CALENDAR, BEFORE_THE_CALENDAR}) {
        SCOPED_TRACE(clock);
        // SetClock changes the fixture's environment, so the clock stays set for every later Run
        // in this test.
        SetClock(clock);
        // The listing needs no clock.
        const Output listing = Run({"--phases", "2027"});
        EXPECT_EQ(listing.exitCode, 0);
        EXPECT_EQ(listing.out.toStdString(), ExpectedListing(2027y / 1 / 1, 2027y / 12 / 31));
        // A given day needs none either.
        const Output day = Run({"--json", "--date", "2015-03-10"});
        EXPECT_EQ(day.exitCode, 0) << day.err.toStdString();
        EXPECT_TRUE(QJsonDocument::fromJson(day.out).isObject());
    }
    // Without --date a broken clock names no day: each option that shows one
    // refuses, as for a date it cannot use.
    for (const long long clock : {AFTER_THE_CALENDAR, BEFORE_THE_CALENDAR}) {
        SCOPED_TRACE(clock);
        SetClock(clock);
        for (const QStringList &arguments : {QStringList{"--json"}, QStringList{"--print"}, QStringList{"--next"},
                                             QStringList{"--print", "--next"}}) {
            SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
            // The refusal uses status 2, as for a date argument it cannot use.
            ExpectOneErrorLine(Run(arguments), 2, QStringLiteral("the clock reads no day from 1900 to 9999"));
        }
    }
    // Past 9999 the calendar file's stamp cannot be written either.
    SetClock(AFTER_THE_CALENDAR);
    // The arguments are fine here, so status 1 follows from the failed write, not a refusal.
    ExpectOneErrorLine(Run({"--phases", "2027", "--ics"}), 1, QStringLiteral("the clock"));
    // Before 1900 the stamp is still a date a calendar file can carry.
    SetClock(BEFORE_THE_CALENDAR);
    const Output calendar = Run({"--phases", "2027", "--ics"});
    EXPECT_EQ(calendar.exitCode, 0);
    // The stamp is 1800-01-01 in UTC, in the calendar's basic form. The failure message is cut to
    // 400 bytes.
    EXPECT_TRUE(calendar.out.contains("DTSTAMP:18000101T000000Z\r\n")) << calendar.out.left(400).toStdString();
}

// --json runs the program that links Qt Core, --ics the one that links
// libical; the lines of --phases, like --print, load neither. None maps Qt Gui
// or Widgets.
TEST_F(CommandLineFeeds, OnlyTheWritersThatNeedThemLoadQtCoreOrLibical)
{
    struct Row
    {
        std::vector<std::string> arguments;
        const char *program;
        bool qtCore;
        bool libical;
    };
    const Row rows[] = {
        {{"--json"}, "selenar-feed", true, false},
        {{"--date", "2015-03-10", "--json"}, "selenar-feed", true, false},
        {{"--phases", "2027", "--ics"}, "selenar-calendar", false, true},
        {{"--ics", "--phases", "2027-03-01", "2027-06-30"}, "selenar-calendar", false, true},
        {{"--phases", "2027"}, "selenar-cli", false, false},
        {{"--phases", "2027-03-01", "2027-06-30"}, "selenar-cli", false, false},
        {{"--print"}, "selenar-cli", false, false},
    };
    // The child gets the fixture's environment as "NAME=value" strings.
    std::vector<std::string> environment;
    for (const QString &entry : m_environment.toStringList())
        environment.push_back(entry.toStdString());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.front() + ' ' + row.arguments.back());
        // The maps are read when the process exits, so they show every library the run loaded,
        // however late.
        const MapsAtExit run = RunToExitAndReadMaps(SELENAR_PROGRAM, row.arguments, environment);
        ASSERT_TRUE(run.stopped) << run.error;
        EXPECT_EQ(run.exitStatus, 0);
        // A mapped path ending in "/" and the program's name, at a line end, shows which program
        // actually ran for these options.
        EXPECT_NE(run.maps.find(std::string("/") + row.program + '\n'), std::string::npos) << run.maps;
        // Each library is checked both ways: mapped when the row expects it, absent otherwise.
        EXPECT_EQ(run.maps.find("libQt6Core") != std::string::npos, row.qtCore) << run.maps;
        EXPECT_EQ(run.maps.find("libical") != std::string::npos, row.libical) << run.maps;
        for (const char *library : {"libQt6Gui", "libQt6Widgets"})
            EXPECT_EQ(run.maps.find(library), std::string::npos) << library << " is mapped:\n" << run.maps;
    }
}

// Each program beside selenar lacks the writers of the others: run by hand
// with their options, it says so in one line rather than writing nothing.
TEST_F(CommandLineFeeds, AProgramWithoutTheWriterSaysSo)
{
    struct Row
    {
        const char *program;
        QStringList arguments;
        const char *says;
    };
    // These are run directly, not through selenar, and each names selenar as the program that
    // writes the missing output.
    const Row rows[] = {
        {COMMAND_LINE_PROGRAM, {"--json"}, "selenar: --json is written by selenar"},
        {COMMAND_LINE_PROGRAM, {"--phases", "2027", "--ics"}, "selenar: --ics is written by selenar"},
        {FEED_PROGRAM, {"--phases", "2027", "--ics"}, "selenar: --ics is written by selenar"},
        {CALENDAR_PROGRAM, {"--json"}, "selenar: --json is written by selenar"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.program) + ' ' + row.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessResult result = RunProcess(QString::fromLatin1(row.program), row.arguments, m_environment);
        ASSERT_TRUE(result.finished);
        // Status 1, not the 2 of a refused argument: the option is valid, only this program lacks
        // its writer.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, QString());
        EXPECT_EQ(Lines(result.err).size(), 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.startsWith(QString::fromLatin1(row.says))) << result.err.toStdString();
    }
    // The lines of --phases need no writer: each program writes them.
    for (const char *program : {COMMAND_LINE_PROGRAM, FEED_PROGRAM, CALENDAR_PROGRAM}) {
        // Each program must produce the same bytes as computed here.
        const ProcessResult result = RunProcess(QString::fromLatin1(program), {"--phases", "2027"}, m_environment);
        EXPECT_EQ(result.exitCode, 0) << program;
        EXPECT_EQ(result.out.toStdString(), ExpectedListing(2027y / 1 / 1, 2027y / 12 / 31)) << program;
    }
}

TEST_F(CommandLineFeeds, TheHelpAndTheManPageNameTheOptions)
{
    const Output help = Run({"--help"});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0);
    QFile page(QStringLiteral(SELENAR_MAN_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << SELENAR_MAN_PAGE;
    const QByteArray man = page.readAll();
    // In the page's roff, --phases is written with .BI because it takes arguments, and the others
    // with .B. For "ics" the search is ".TP\n.B \\-\\-ics", and for "phases" it is ".TP\n.BI
    // \\-\\-phases".
    for (const char *option : {"phases", "ics", "json"}) {
        EXPECT_TRUE(help.out.contains(QByteArray("--") + option)) << option;
        // Listed under OPTIONS, each with its own entry.
        EXPECT_TRUE(man.contains(QByteArray(".TP\n.B") + (option[0] == 'p' ? "I" : "") + " \\-\\-" + option))
            << option;
    }
    // The exit statuses say what these options refuse.
    const qsizetype status = man.indexOf(".SH EXIT STATUS");
    // indexOf returns -1 when the page has no such section.
    ASSERT_GE(status, 0);
    // The section runs from its heading to the next ".SH", so an option named elsewhere in the
    // page does not count.
    const QByteArray statuses = man.mid(status, man.indexOf(".SH", status + 1) - status);
    for (const char *option : {"phases", "ics", "json"})
        EXPECT_TRUE(statuses.contains(QByteArray("\\-\\-") + option)) << option;
}

} // namespace
