// SPDX-License-Identifier: MIT
// --sky, --mean and --place, and --json's "sky" object, run as the selenar
// command with TZ and a settings folder of its own. Expected figures come
// from the PyEphem references in tests/data, written out here by hand or
// formatted with strftime.

#include "command_line_fixture.h"
#include "moon_fixture.h"
#include "time_zone_scope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace {

// 1900-01-20T00:00:00Z of tests/data/moon_sky.txt: 84.6064 % lit, waning
// gibbous, the previous new moon 1900-01-01T13:51:59Z (18.4222 days before).
const QStringList SKY_LINES_1900 = {"History: 20 Jan, Saturday", "18.42 day, Waning Gibbous", "84.6% illuminated"};
// Given to --date without a zone: every test that uses it sets TZ to UTC, so it reads as the
// reference's UT instant.
const QString DATE_1900 = QStringLiteral("1900-01-20T00:00:00");

// Each test gets a fresh temporary settings folder from the base fixture, so a file written in one
// test never reaches another.
class CommandLineSky : public CommandLine
{
protected:
    // The environment is handed to each Run, so a new zone takes effect from the next run on, and
    // it replaces any TZ set before, RunInBerlin's included.
    void SetZone(const char *zone) { m_environment.insert(QStringLiteral("TZ"), QString::fromLatin1(zone)); }

    // The choices file sits in the same Selenar folder as info.dat, under XDG_CONFIG_HOME.
    std::string ChoicesPath() const { return m_config.filePath(QStringLiteral("Selenar/selenar.conf")).toStdString(); }

    // The old file is removed first because mkfifo and symlink fail on a path that already exists;
    // mkpath's result is not checked, unlike in WriteSettings.
    void WriteChoices(const std::function<void(const std::string &)> &make) const
    {
        QDir(m_config.path()).mkpath(QStringLiteral("Selenar"));
        QFile::remove(QString::fromStdString(ChoicesPath()));
        make(ChoicesPath());
    }

    static std::function<void(const std::string &)> Text(const std::string &text)
    {
        // The temporary stream is flushed and closed at the end of the statement, before any run.
        // Binary mode keeps "\r\n" exactly as written.
        return [text](const std::string &path) { std::ofstream(path, std::ios::binary) << text; };
    }

    // A function that returns a value cannot use ASSERT macros, so failures are EXPECTs. On a
    // parse failure object() is empty, and the keys looked up later read as missing and fail
    // there.
    QJsonObject Json(const QStringList &arguments)
    {
        const ProcessResult result = Run(arguments);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.err, QString());
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return document.object();
    }
};

// The reference's local minute with the offset, by strftime in the zone.
QString IsoMinute(const char *zone, std::optional<double> at)
{
    // No event gives an empty string, which is what toString gives for the JSON null the program
    // writes then.
    if (!at)
        return {};
    const TimeZoneScope scope(zone);
    // Rounds to the nearest minute: 11:20:36 UT is 680.6 minutes into the day, plus 0.5 is 681.1,
    // floored to 681, which is 11:21:00.
    const std::time_t t = static_cast<std::time_t>(std::floor(*at / 60.0 + 0.5) * 60.0);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &local);
    // tm_gmtoff counts seconds east of UTC; its absolute value is split into hours and minutes and
    // the sign printed apart. Tokyo's 32400 gives "+09:00".
    const long offset = std::labs(local.tm_gmtoff);
    char zoneText[48];
    std::snprintf(zoneText, sizeof zoneText, "%c%02ld:%02ld", local.tm_gmtoff < 0 ? '-' : '+', offset / 3600,
                  offset / 60 % 60);
    return QString::fromLatin1(text) + QString::fromLatin1(zoneText);
}

// The view comes from --sky or --mean when given, else from the file's sky line, else the mean
// month. A file that cannot be used leaves exit status 0 and the mean lines, with one line on
// standard error.
TEST_F(CommandLineSky, TheViewFromTheOptionsElseTheFile)
{
    SetZone("UTC");
    // The mean month's lines are computed in process. If they equalled the sky's lines, no case
    // could tell the two views apart.
    const QStringList mean = ExpectedPictureLines(OleDate::FromFields(1900, 1, 20, 0, 0, 0), OleDate::Now());
    ASSERT_NE(mean, SKY_LINES_1900);
    // With no writer, opening a FIFO for reading blocks; the case expects the run to finish and
    // call it not a regular file.
    const auto fifo = [](const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const auto devNull = [](const std::string &path) { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); };
    struct Case
    {
        const char *name;
        QStringList options;
        std::function<void(const std::string &)> file; // null: no file
        // True expects the sky's lines, false the mean month's.
        bool sky;
        const char *problem; // a part of the one line on standard error; null: none
    };
    const Case cases[] = {
        {"no file", {}, nullptr, false, nullptr},
        {"--sky", {"--sky"}, nullptr, true, nullptr},
        {"--mean", {"--mean"}, nullptr, false, nullptr},
        {"sky=1", {}, Text("sky=1\n"), true, nullptr},
        {"sky=0", {}, Text("# mine\nsky=0\n"), false, nullptr},
        {"sky=1 with Windows line ends", {}, Text("# mine\r\nsky=1\r\n"), true, nullptr},
        {"--mean over sky=1", {"--mean"}, Text("sky=1\n"), false, nullptr},
        {"--sky over sky=0", {"--sky"}, Text("sky=0\n"), true, nullptr},
        {"an empty file", {}, Text(""), false, nullptr},
        {"binary bytes", {}, Text(std::string("\x01\xff\x00sky\xfe=\n", 8)), false, nullptr},
        {"sky=banana", {}, Text("\nsky=banana\n"), false, ":2: sky is \"banana\""},
        {"a FIFO", {}, fifo, false, "not a regular file"},
        {"a link to /dev/null", {}, devNull, false, "not a regular file"},
        {"a megabyte", {}, Text(std::string(1 << 20, '#')), false, "longer than 64 KiB"},
        // The kernel's file of a process's memory reads as a regular file
        // whose first page is never mapped: a real read error.
        {"a read error", {}, [](const std::string &path) { ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0); },
         false, "Input/output error"},
        // The options decide: the file is not read at all.
        {"--sky over a FIFO", {"--sky"}, fifo, true, nullptr},
    };
    // Each case removes the previous case's file, so a case with no maker runs with no file at
    // all.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(ChoicesPath()));
        if (c.file)
            WriteChoices(c.file);
        // The case's options come after --print and the date, so --sky and --mean are read last.
        const ProcessResult result = Run(QStringList{"--print", "--date", DATE_1900} + c.options);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0);
        const QStringList lines = Lines(result.out);
        EXPECT_EQ(lines, c.sky ? SKY_LINES_1900 : mean);
        if (c.problem == nullptr) {
            EXPECT_EQ(result.err, QString());
        } else {
            // Exactly one line, beginning "selenar: ", naming the file's path and the problem.
            ASSERT_EQ(Lines(result.err).size(), 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.startsWith(QStringLiteral("selenar: ")));
            EXPECT_TRUE(result.err.contains(QString::fromStdString(ChoicesPath()))) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.problem))) << result.err.toStdString();
        }
    }
}

// With no option and no file, --print shows the mean month's lines. The day label depends on the
// current time, so the helper accepts the lines of just before or just after the run.
TEST_F(CommandLineSky, PrintWithoutSkyOrFileIsThePictures)
{
    SetZone("Europe/Berlin");
    const OleDate shown = OleDate::FromFields(2026, 12, 23, 12, 0, 0);
    ExpectLinesOfNow({"--print", "--date", "2026-12-23T12:00:00"},
                     [&](const OleDate &now) { return ExpectedPictureLines(shown, now); });
}

TEST_F(CommandLineSky, NextInTheSkyViewGivesTheSkysPhases)
{
    // tests/data/sky_phases.txt: new 2027-01-07T20:24:19Z, first 2027-01-15T20:34:28Z,
    // full 2027-01-22T12:17:18Z, last 2027-01-29T10:55:24Z; CET is UT + 1.
    SetZone("Europe/Berlin");
    // Noon on New Year's Day in Berlin; the four events follow in the order new, first quarter,
    // full, last quarter.
    const ProcessResult result = Run({"--next", "--sky", "--date", "2027-01-01T12:00:00"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("New Moon: 07-Jan-2027 21:24 CET, in 6 days"));
    // 28 s past the minute in the reference: the method's seconds may carry it over.
    EXPECT_TRUE(lines[1] == QStringLiteral("First Quarter: 15-Jan-2027 21:34 CET, in 14 days") ||
                lines[1] == QStringLiteral("First Quarter: 15-Jan-2027 21:35 CET, in 14 days"))
        << lines[1].toStdString();
    // 357,644 km away by PyEphem: a supermoon.
    EXPECT_EQ(lines[2], QStringLiteral("Full Moon (supermoon): 22-Jan-2027 13:17 CET, in 21 days"));
    // 10:55:24 UT plus one hour is 11:55. The count reads 28 days although only 27 days, 23 h and
    // 55 min pass from noon on the first, the same as counting dates from the 1st to the 29th.
    EXPECT_EQ(lines[3], QStringLiteral("Last Quarter: 29-Jan-2027 11:55 CET, in 28 days"));
}

// The sky view covers 1900-01-01T00:00:00 to 2200-12-31T23:59:59. Asked for by option past that,
// it fails with status 2 and one line; chosen only in the file, it falls back to the mean month
// with status 0.
TEST_F(CommandLineSky, TheRangesEnds)
{
    SetZone("UTC");
    struct Case
    {
        const char *name;
        QStringList arguments;
        int status;
        const char *error; // a part of the line on standard error; null: none
        int lines;
    };
    const Case cases[] = {
        {"the first second", {"--sky", "--date", "1900-01-01T00:00:00"}, 0, nullptr, 3},
        {"the last second", {"--sky", "--date", "2200-12-31T23:59:59"}, 0, nullptr, 3},
        {"the day after", {"--sky", "--date", "2201-01-01"}, 2, "--sky: the sky view follows the real Moon", 0},
        {"--json the day after", {"--json", "--sky", "--date", "2201-01-01"}, 2, "1900 to 2200", 0},
        {"--next the day after", {"--next", "--sky", "--date", "9999-12-31"}, 2, "9999-12-31 lies outside", 0},
        // Chosen in the file, the view shows the mean month and says so.
        {"sky=1 the day after", {"--next", "--date", "2201-01-01"}, 0, nullptr, 5},
    };
    // Written once for all cases: where --sky is given too, the option alone turns the
    // out-of-range date into an error.
    WriteChoices(Text("sky=1\n"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = Run(c.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, c.status);
        EXPECT_EQ(Lines(result.out).size(), c.lines) << result.out.toStdString();
        if (c.error == nullptr) {
            EXPECT_EQ(result.err, QString());
        } else {
            EXPECT_EQ(Lines(result.err).size(), 1);
            EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.error))) << result.err.toStdString();
        }
    }
    // The fifth line of the fallback is the last one, and it names the range.
    const ProcessResult after = Run({"--next", "--date", "2201-01-01"});
    EXPECT_TRUE(Lines(after.out).last().contains(QStringLiteral("from 1900 to 2200")));
}

// Each value fails under --print, --json and --next alike, with status 2, nothing on standard
// output and one line quoting the value. "1e1, 5" would be 10 and 5, inside the range, so it is
// refused for its form alone.
TEST_F(CommandLineSky, PlacesThatCannotBeRead)
{
    SetZone("UTC");
    const char *const values[] = {"91,0", "0,181", "-90.5 0", "0 -180.01", "abc", "52.5", "", "Atlantis",
                                  "52,5; 13,4", "1e1, 5"};
    for (const char *value : values) {
        for (const QStringList &options : {QStringList{"--print"}, QStringList{"--json"}, QStringList{"--next"}}) {
            SCOPED_TRACE(std::string(value) + " " + options[0].toStdString());
            const ProcessResult result = Run(options + QStringList{"--place", QString::fromUtf8(value)});
            ASSERT_TRUE(result.finished);
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.out, QString());
            ASSERT_EQ(Lines(result.err).size(), 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.startsWith(QStringLiteral("selenar: --place \"") + QString::fromUtf8(value) +
                                              QStringLiteral("\": ")))
                << result.err.toStdString();
        }
    }
    // The = form passes the same value, and this message tells why the commas fail.
    const ProcessResult comma = Run({"--print", "--place=52,5; 13,4"});
    EXPECT_TRUE(comma.err.contains(QStringLiteral("comma as the decimal mark"))) << comma.err.toStdString();
    const ProcessResult phases = Run({"--phases", "2027", "--place", "Tokyo"});
    EXPECT_EQ(phases.exitCode, 2);
    // The same rules as in the parser's own tests, seen from the command: the whole line and
    // status 2.
    EXPECT_EQ(phases.err, QStringLiteral("selenar: --phases cannot be used with --place\n"));
    const ProcessResult both = Run({"--print", "--sky", "--mean"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.err, QStringLiteral("selenar: --sky cannot be used with --mean\n"));
}

TEST_F(CommandLineSky, APlacesLineRepeatsItsTextShortAndHarmless)
{
    SetZone("UTC");
    // Two copies of 40 characters, each of at most six ("\u009b"), and the
    // words: far below the thousands typed.
    constexpr qsizetype LONGEST_LINE = 600;
    const std::string many(5000, 'x');
    struct Case
    {
        const char *name;
        std::string place;
    };
    // The C1 string is split in two literals because "\x9b2J" would read 2 as a further hex digit
    // of the escape. The long numbers past the pole or the date line must still be refused and cut
    // short.
    const Case cases[] = {
        {"escape sequences", "\033[2J\033[31mX,1"},
        {"a C1 control", "\xc2\x9b" "2JX,1"},
        {"a line break", "X\n,1"},
        {"5,000 letters for the latitude", many + ",1"},
        {"5,000 letters for the longitude", "1, " + many},
        {"5,000 digits", std::string(5000, '1') + ",1"},
        {"a long latitude past the pole", "91." + std::string(5000, '0') + ",0"},
        {"a long longitude past the date line", "0,181." + std::string(5000, '0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = Run({"--json", "--place", QString::fromStdString(c.place)});
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 2);
        ASSERT_TRUE(result.err.endsWith(QLatin1Char('\n'))) << result.err.toStdString();
        // chopped(1) drops only the final newline, so a newline copied from "X\n,1" would still be
        // found inside the line.
        const QString line = result.err.chopped(1);
        EXPECT_LE(line.size(), LONGEST_LINE);
        const auto control = std::find_if(line.begin(), line.end(), [](QChar ch) {
            return ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F);
        });
        // find_if returns end when no character is a C0 control, DEL or a C1 control, so the
        // distance then equals the size; otherwise it is the index of the first one.
        EXPECT_EQ(control - line.begin(), line.size()) << line.toStdString();
    }
}

// For each place the object echoes the name and the coordinates, and gives moonrise and moonset as
// a local minute with the place's offset, or null when there is none that day. A city in another
// zone than the user's uses the city's clock.
TEST_F(CommandLineSky, TheJsonSkyObjectAtTheReferencesPlacesAndDays)
{
    struct Case
    {
        const char *name;
        const char *zone;
        QString place;
        const char *day;
        QString shown; // the place's name
        // The zone of the place's clock, the process's (zone) for a place typed as numbers.
        const char *placeZone;
        double latitude;
        double longitude;
        std::optional<double> rise; // UT from tests/data/moon_rise.txt
        std::optional<double> set;
    };
    // timegm reads the fields as UTC, so the references do not depend on the process's zone:
    // ut(2023, 7, 10, 1, 34, 12) is 01:34:12 UT.
    const auto ut = [](int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        return static_cast<double>(timegm(&t));
    };
    // On 2023-07-10 in Sydney the Moon sets but does not rise. From the east and from the west the
    // date line gives the same events under two names, E and W.
    const Case cases[] = {
        {"Sydney, no moonrise", "Australia/Sydney", "-33.87 151.21", "2023-07-10", "33.87\u00B0 S, 151.21\u00B0 E",
         "Australia/Sydney", -33.87, 151.21, std::nullopt, ut(2023, 7, 10, 1, 34, 12)},
        {"Sydney, both", "Australia/Sydney", "-33.87, 151.21", "2023-07-07", "33.87\u00B0 S, 151.21\u00B0 E",
         "Australia/Sydney", -33.87, 151.21, ut(2023, 7, 7, 11, 20, 36), ut(2023, 7, 7, 0, 3, 53)},
        {"the date line from the east", "Pacific/Fiji", "-18, 180", "2026-10-10", "18.00\u00B0 S, 180.00\u00B0 E",
         "Pacific/Fiji", -18.0, 180.0, ut(2026, 10, 9, 16, 54, 4), ut(2026, 10, 10, 5, 32, 8)},
        {"the date line from the west", "Pacific/Fiji", "-18,-180", "2026-10-10", "18.00\u00B0 S, 180.00\u00B0 W",
         "Pacific/Fiji", -18.0, -180.0, ut(2026, 10, 9, 16, 54, 4), ut(2026, 10, 10, 5, 32, 8)},
        // Tokyo's day and clock, with Tokyo's offset, for a user in Berlin.
        {"a city of another zone", "Europe/Berlin", "Tokyo", "1964-10-13", "Tokyo", "Asia/Tokyo", 35.6544, 139.7447,
         ut(1964, 10, 13, 3, 31, 10), ut(1964, 10, 13, 13, 18, 49)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the run, so noon of the case's day is noon in that zone.
        SetZone(c.zone);
        const QJsonObject object =
            Json({"--json", "--date", QString::fromLatin1(c.day) + QStringLiteral("T12:00:00"), "--place", c.place});
        const QJsonObject sky = object[QStringLiteral("sky")].toObject();
        ASSERT_FALSE(sky.isEmpty());
        const QJsonObject place = sky[QStringLiteral("place")].toObject();
        EXPECT_EQ(place[QStringLiteral("name")].toString(), c.shown);
        // Compared exactly: the coordinates come back as typed, -33.87 stays -33.87 with no
        // rounding.
        EXPECT_EQ(place[QStringLiteral("latitude")].toDouble(), c.latitude);
        EXPECT_EQ(place[QStringLiteral("longitude")].toDouble(), c.longitude);
        EXPECT_EQ(sky[QStringLiteral("moonrise")].isNull(), !c.rise);
        EXPECT_EQ(sky[QStringLiteral("moonset")].isNull(), !c.set);
        EXPECT_EQ(sky[QStringLiteral("moonrise")].toString(), IsoMinute(c.placeZone, c.rise));
        EXPECT_EQ(sky[QStringLiteral("moonset")].toString(), IsoMinute(c.placeZone, c.set));
        EXPECT_TRUE(sky[QStringLiteral("altitude_deg")].isDouble());
        // A missing or non-numeric value reads as -1 and fails the next check.
        const double limb = sky[QStringLiteral("bright_limb_deg")].toDouble(-1);
        EXPECT_GE(limb, 0.0);
        EXPECT_LT(limb, 360.0);
    }
}

// At one instant and place both views give the same sky object. With a place the bright limb's
// angle is χ minus q: 55.181 - 18.696 = 36.485, within 0.15.
TEST_F(CommandLineSky, TheJsonSkyObjectAgainstTheReferenceInstant)
{
    // 1900-10-09T09:35:19Z at 52.52 N, 13.40 E of tests/data/moon_sky.txt:
    // 98.8401 % lit, χ 55.181°, q 18.696°, altitude -20.193°, waning gibbous,
    // the previous new moon 1900-09-23T19:56:57Z (15.5650 days before).
    SetZone("UTC");
    for (const char *view : {"--mean", "--sky"}) {
        SCOPED_TRACE(view);
        const QJsonObject object = Json({"--json", view, "--date", "1900-10-09T09:35:19", "--place", "52.52, 13.40"});
        const QJsonObject sky = object[QStringLiteral("sky")].toObject();
        // Exact: 98.8401 rounded to one decimal is 98.8.
        EXPECT_EQ(sky[QStringLiteral("illuminated")].toDouble(), 98.8);
        // The 0.0051 margin is a little over 15.565's half-step of 0.0005 and allows about 7 min
        // of difference in the age.
        EXPECT_NEAR(sky[QStringLiteral("age_days")].toDouble(), 15.565, 0.0051);
        EXPECT_EQ(sky[QStringLiteral("phase")].toString(), QStringLiteral("Waning Gibbous"));
        EXPECT_EQ(sky[QStringLiteral("class")].toString(), QStringLiteral("waning-gibbous"));
        EXPECT_NEAR(sky[QStringLiteral("bright_limb_deg")].toDouble(), 55.181 - 18.696, 0.15);
        EXPECT_NEAR(sky[QStringLiteral("altitude_deg")].toDouble(), -20.193, 0.1);
    }
    // In the sky view the object's own keys follow the real Moon too.
    const QJsonObject sky = Json({"--json", "--sky", "--date", "1900-10-09T09:35:19"});
    EXPECT_EQ(sky[QStringLiteral("text")].toString(), QStringLiteral("Waning Gibbous"));
    EXPECT_EQ(sky[QStringLiteral("illuminated")].toDouble(), 98.8);
    // The whole percentage rounds 98.84 up to 99.
    EXPECT_EQ(sky[QStringLiteral("percentage")].toInt(), 99);
    EXPECT_TRUE(sky[QStringLiteral("tooltip")].toString().contains(QStringLiteral("98.8% illuminated")));
    // Without a place (UTC has none): χ from celestial north, no altitude, no moonrise.
    const QJsonObject noPlace = sky[QStringLiteral("sky")].toObject();
    EXPECT_TRUE(noPlace[QStringLiteral("place")].isNull());
    EXPECT_TRUE(noPlace[QStringLiteral("altitude_deg")].isNull());
    EXPECT_TRUE(noPlace[QStringLiteral("moonrise")].isNull());
    // Without a place the angle is χ alone, 55.181, not χ minus q.
    EXPECT_NEAR(noPlace[QStringLiteral("bright_limb_deg")].toDouble(), 55.181, 0.15);
    // The phase slot nearest the real elongation: 98.8 % lit after full is 15.
    EXPECT_EQ(sky[QStringLiteral("phase_index")].toInt(), 15);
}

TEST_F(CommandLineSky, TheJsonPlaceFromTheFileOrTheTimeZone)
{
    // The place comes from the zone while no file and no --place give one.
    SetZone("Asia/Tokyo");
    // zone.tab: Asia/Tokyo +353916+1394441, 35.6544 N, 139.7447 E.
    QJsonObject place = Json({"--json", "--date", "2026-12-23T12:00:00"})[QStringLiteral("sky")]
                            .toObject()[QStringLiteral("place")]
                            .toObject();
    EXPECT_EQ(place[QStringLiteral("name")].toString(), QStringLiteral("Tokyo"));
    EXPECT_EQ(place[QStringLiteral("latitude")].toDouble(), 35.6544);
    EXPECT_EQ(place[QStringLiteral("longitude")].toDouble(), 139.7447);
    // The name is typed in lower case and shown as "New York", so the lookup ignores case.
    WriteChoices(Text("place=new york\n"));
    place = Json({"--json", "--date", "2026-12-23T12:00:00"})[QStringLiteral("sky")]
                .toObject()[QStringLiteral("place")]
                .toObject();
    EXPECT_EQ(place[QStringLiteral("name")].toString(), QStringLiteral("New York"));
    // Written on Windows, with "\r\n" at the end of each line: the same city.
    WriteChoices(Text("# mine\r\nplace=new york\r\n"));
    place = Json({"--json", "--date", "2026-12-23T12:00:00"})[QStringLiteral("sky")]
                .toObject()[QStringLiteral("place")]
                .toObject();
    EXPECT_EQ(place[QStringLiteral("name")].toString(), QStringLiteral("New York"));
    // --place over the file.
    place = Json({"--json", "--date", "2026-12-23T12:00:00", "--place", "69.65,18.96"})[QStringLiteral("sky")]
                .toObject()[QStringLiteral("place")]
                .toObject();
    EXPECT_EQ(place[QStringLiteral("name")].toString(), QStringLiteral("69.65\u00B0 N, 18.96\u00B0 E"));
    // A place the file cannot give: one line naming it, and the time zone's.
    WriteChoices(Text("sky=0\nplace=91,0\n"));
    const ProcessResult result = Run({"--json", "--date", "2026-12-23T12:00:00"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QStringLiteral("selenar: ") + QString::fromStdString(ChoicesPath()) +
                              QStringLiteral(":2: place \"91,0\": latitude 91 is outside -90 to 90; the time zone's "
                                             "place is used\n"));
    EXPECT_TRUE(result.out.contains(QStringLiteral("\"name\":\"Tokyo\"")));
    // A rule string has no place.
    SetZone("JST-9");
    QFile::remove(QString::fromStdString(ChoicesPath()));
    EXPECT_TRUE(Json({"--json", "--date", "2026-12-23T12:00:00"})[QStringLiteral("sky")]
                    .toObject()[QStringLiteral("place")]
                    .isNull());
}

// Past 2200-12-31 the sky key stays in the object with a null value; the last day of the range
// still gives an object.
TEST_F(CommandLineSky, TheJsonSkyIsNullOutsideTheRange)
{
    SetZone("UTC");
    for (const char *day : {"2201-01-01", "9999-12-31"}) {
        const QJsonObject object = Json({"--json", "--date", QString::fromLatin1(day)});
        // Checked first so that a missing key is reported with its day before the null check.
        ASSERT_TRUE(object.contains(QStringLiteral("sky"))) << day;
        EXPECT_TRUE(object[QStringLiteral("sky")].isNull()) << day;
    }
    EXPECT_TRUE(Json({"--json", "--date", "2200-12-31"})[QStringLiteral("sky")].isObject());
}

} // namespace
