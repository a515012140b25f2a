// SPDX-License-Identifier: MIT
// The sky view's texts against the PyEphem references in tests/data: the
// picture's lines, the coming phases of the tooltip, the moonrise line, the
// range's ends and days whose clocks change. Expected texts are written here
// from the reference instants with the C library's own strftime, never from
// the library's formatting.

#include "almanac/supermoon.h"
#include "dates/date_formats.h"
#include "dates/local_day.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_format.h"
#include "almanac/sky_texts.h"
#include "moon_fixture.h"
#include "sky_fixture.h"
#include "time_zone_scope.h"
#include "almanac/coming_phases.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <map>
#include <set>

namespace {

// What the method may be off by: the README's largest errors and a margin.
constexpr double PHASE_SECONDS_OFF = 40.0;
constexpr double RISE_SECONDS_OFF = 5.0;
constexpr double AGE_DAYS_OFF = 0.005 + 60.0 / 86400.0; // the line's rounding and a minute
constexpr double PERCENT_OFF = 0.05 + 0.02;               // the line's rounding and the method

const char *const KIND_NAMES[] = {"New Moon", "First Quarter", "Full Moon", "Last Quarter"};

std::tm LocalTm(double seconds)
{
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// strftime of the local time at the nearest minute.
std::string LocalText(double seconds, const char *pattern)
{
    const std::tm local = LocalTm(std::floor(seconds / 60.0 + 0.5) * 60.0);
    char text[64];
    std::strftime(text, sizeof text, pattern, &local);
    return text;
}

// The same for an event that keeps its day: the minute before midnight when
// the nearest one is the next day's.
std::string EventText(double seconds, const char *pattern)
{
    const std::tm rounded = LocalTm(std::floor(seconds / 60.0 + 0.5) * 60.0);
    const std::tm own = LocalTm(seconds);
    const std::tm local = rounded.tm_mday == own.tm_mday ? rounded : LocalTm(std::floor(seconds / 60.0) * 60.0);
    char text[64];
    std::strftime(text, sizeof text, pattern, &local);
    return text;
}

OleDate LocalDate(double seconds)
{
    const std::tm local = LocalTm(seconds);
    return OleDate::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}

long long DaysFrom(const std::tm &from, const std::tm &to)
{
    using namespace std::chrono;
    const auto day = [](const std::tm &t) {
        return sys_days{year{t.tm_year + 1900} / (t.tm_mon + 1) / t.tm_mday};
    };
    return (day(to) - day(from)).count();
}

double NumberAtStart(const std::string &text)
{
    double value = -1.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(SkyTexts, ThePicturesLinesFollowTheRealMoon)
{
    const TimeZoneScope utc("UTC");
    const std::vector<SkyReference> rows = ReadSkyReference(MOON_SKY_FIXTURE);
    ASSERT_GE(rows.size(), 400u);
    const OleDate now = OleDate::FromFields(2026, 12, 23, 12, 0, 0);
    for (const SkyReference &row : rows) {
        SCOPED_TRACE(LocalText(row.at, "%Y-%m-%dT%H:%M"));
        const OleDate shown = LocalDate(row.at);
        const auto lines = SkyPictureLines(shown, now);
        EXPECT_EQ(lines[0], DayLabelText(shown, now));
        const std::string name = REFERENCE_PHASE_NAMES.at(row.name);
        EXPECT_TRUE(lines[1].ends_with(" day, " + name)) << lines[1];
        EXPECT_NEAR(NumberAtStart(lines[1]), (row.at - row.newMoon) / 86400.0, AGE_DAYS_OFF) << lines[1];
        EXPECT_TRUE(lines[2].ends_with("% illuminated")) << lines[2];
        EXPECT_NEAR(NumberAtStart(lines[2]), row.illuminated, PERCENT_OFF) << lines[2];
        // Two decimals of the age and one of the share, as the mean month's lines write them.
        EXPECT_EQ(lines[1].find('.'), lines[1].find(" day") - 3) << lines[1];
        EXPECT_EQ(lines[2].find('.'), lines[2].find('%') - 2) << lines[2];
    }
}

// Four phases of the reference that follow each other in the sky.
bool InARow(const std::vector<SkyPhase> &phases, std::size_t first)
{
    constexpr double LONGEST_QUARTER_DAYS = 9.0;
    for (std::size_t k = first + 1; k < first + COMING_PHASE_COUNT; ++k) {
        if (phases[k].index != (phases[k - 1].index + 7) % 28 ||
            phases[k].seconds - phases[k - 1].seconds > LONGEST_QUARTER_DAYS * 86400.0)
            return false;
    }
    return true;
}

// The reference's phases in runs of four in a row, each run seen from half a
// day before its first phase in several zones.
TEST(SkyTexts, TheComingPhasesAreTheSkysWithTheirLocalDayAndMinute)
{
    const std::vector<SkyPhase> phases = ReadSkyFixture(SKY_PHASES_FIXTURE);
    ASSERT_GE(phases.size(), 400u);
    ASSERT_EQ(DateFormatPattern(DEFAULT_DATE_FORMAT, false), "%d-%b-%Y");
    int runs = 0;
    for (const char *zone : {"UTC", "Europe/Berlin", "Asia/Tokyo", "America/New_York", "Pacific/Kiritimati"}) {
        const TimeZoneScope scope(zone);
        for (std::size_t i = 0; i + COMING_PHASE_COUNT <= phases.size(); i += COMING_PHASE_COUNT) {
            if (!InARow(phases, i)) {
                i -= COMING_PHASE_COUNT - 1;
                continue;
            }
            const double from = phases[i].seconds - 12 * 3600.0;
            const OleDate shown = LocalDate(from);
            const std::vector<std::string> lines = SkyNextPhaseLines(shown, DEFAULT_DATE_FORMAT);
            SCOPED_TRACE(std::string(zone) + " " + shown.Format("%Y-%m-%d %H:%M:%S"));
            // Half a day before the first phase of 1900 is still 1899 east of Greenwich.
            if (shown.GetYear() < SKY_FIRST_YEAR) {
                EXPECT_TRUE(lines.empty());
                continue;
            }
            ASSERT_EQ(lines.size(), COMING_PHASE_COUNT);
            for (std::size_t k = 0; k < COMING_PHASE_COUNT; ++k) {
                const SkyPhase &phase = phases[i + k];
                // The minute either side of an instant the method may put a little off.
                std::set<std::string> expected;
                for (const double off : {-PHASE_SECONDS_OFF, 0.0, PHASE_SECONDS_OFF}) {
                    const double at = phase.seconds + off;
                    const long long days = DaysFrom(LocalTm(from), LocalTm(std::floor(at + 0.5)));
                    expected.insert(std::string(KIND_NAMES[phase.index / 7]) +
                                    (IsSupermoon(phase) ? " (supermoon)" : "") + ": " +
                                    LocalText(at, "%d-%b-%Y %H:%M %Z") + ", " +
                                    (days == 0   ? std::string("today")
                                     : days == 1 ? std::string("in 1 day")
                                                 : "in " + std::to_string(days) + " days"));
                }
                EXPECT_TRUE(expected.contains(lines[k])) << lines[k] << " vs " << *expected.begin();
            }
            ++runs;
        }
    }
    EXPECT_GE(runs, 500);
}

TEST(SkyTexts, TheFullMoonOfChristmasEve2026)
{
    // The full moon of 24 December 2026 at 01:28 UT, which the picture's
    // mean month puts on the 23rd; 356,738 km away by PyEphem, a supermoon.
    const TimeZoneScope berlin("Europe/Berlin");
    const OleDate shown = OleDate::FromFields(2026, 12, 23, 12, 0, 0);
    const std::vector<std::string> lines = SkyNextPhaseLines(shown, DEFAULT_DATE_FORMAT);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Full Moon (supermoon): 24-Dec-2026 02:28 CET, in 1 day");
    const auto picture = SkyPictureLines(shown, shown);
    EXPECT_EQ(picture[0], "Today: 23 Dec, Wednesday");
    EXPECT_TRUE(picture[1].ends_with("Waxing Gibbous")) << picture[1];
    // A phase later on the shown day is "today".
    const std::vector<std::string> sameDay =
        SkyNextPhaseLines(OleDate::FromFields(2026, 12, 24, 0, 30, 0), DEFAULT_DATE_FORMAT);
    ASSERT_FALSE(sameDay.empty());
    EXPECT_EQ(sameDay[0], "Full Moon (supermoon): 24-Dec-2026 02:28 CET, today");
    EXPECT_TRUE(SkyPictureLines(OleDate::FromFields(2026, 12, 24, 0, 30, 0), shown)[1].ends_with("Full Moon"));
}

TEST(SkyTexts, TheMoonriseLineOfEveryReferenceDay)
{
    // Each reference day twice: a place typed as numbers, told on the
    // process's clock in the reference's zone; and the zone's city seen from
    // a process in another zone, told on the city's clock and day with the
    // zone's name. The reference's day is the zone's.
    const std::vector<RiseReference> rows = ReadRiseReference(MOON_RISE_FIXTURE);
    ASSERT_GE(rows.size(), 300u);
    int withoutOne = 0;
    int named = 0;
    for (const RiseReference &row : rows) {
        const OleDate noon = OleDate::FromFields(static_cast<int>(row.day.year()),
                                                 static_cast<int>(static_cast<unsigned>(row.day.month())),
                                                 static_cast<int>(static_cast<unsigned>(row.day.day())), 12, 0, 0);
        SCOPED_TRACE(row.zone + " " + noon.Format("%Y-%m-%d"));
        std::set<std::string> expected;
        std::string zoneName;
        {
            const TimeZoneScope zone(row.zone.c_str());
            for (const double riseOff : {-RISE_SECONDS_OFF, RISE_SECONDS_OFF}) {
                for (const double setOff : {-RISE_SECONDS_OFF, RISE_SECONDS_OFF}) {
                    const std::string rise =
                        row.rise ? "Moonrise " + EventText(*row.rise + riseOff, "%H:%M") : "No moonrise";
                    const std::string set =
                        row.set ? "moonset " + EventText(*row.set + setOff, "%H:%M") : "no moonset";
                    expected.insert(rise + ", " + set);
                }
            }
            if (row.rise || row.set)
                zoneName = EventText(row.rise ? *row.rise : *row.set, "%Z");
            const std::string line = MoonRiseLine(noon, NamedPlace{"Here", row.place, {}});
            EXPECT_TRUE(expected.contains(line.substr(0, line.rfind(" (Here)")))) << line << " vs " << *expected.begin();
            EXPECT_TRUE(line.ends_with(" (Here)")) << line;
        }
        const char *elsewhere = row.zone == "Asia/Tokyo" ? "Europe/Berlin" : "Asia/Tokyo";
        const TimeZoneScope other(elsewhere);
        const std::string line = MoonRiseLine(noon, NamedPlace{"City", row.place, row.zone});
        const std::string tail = zoneName.empty() ? " (City)" : " (City, " + zoneName + ")";
        EXPECT_TRUE(line.ends_with(tail)) << line << " vs " << tail;
        EXPECT_TRUE(expected.contains(line.substr(0, line.rfind(" (City")))) << line << " vs " << *expected.begin();
        named += !zoneName.empty();
        withoutOne += !row.rise || !row.set;
    }
    EXPECT_GE(withoutOne, 20);
    EXPECT_GT(named, 300);
}

TEST(SkyTexts, TheCityOfTheProcesssOwnZoneIsToldOnItsClockUnnamed)
{
    // Berlin typed by name while the process runs in Berlin, in Tokyo, and
    // with a zone written as a rule that names no city.
    const NamedPlace berlin{"Berlin", {52.52, 13.40}, "Europe/Berlin"};
    const OleDate day = OleDate::FromFields(2026, 12, 23, 12, 0, 0);
    std::string own;
    {
        const TimeZoneScope zone("Europe/Berlin");
        own = MoonRiseLine(day, berlin);
    }
    ASSERT_TRUE(own.starts_with("Moonrise ")) << own;
    ASSERT_TRUE(own.ends_with(" (Berlin)")) << own;
    // The same times from elsewhere, now with the zone named.
    const std::string named = own.substr(0, own.size() - 1) + ", CET)";
    for (const char *zone : {"Asia/Tokyo", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        const TimeZoneScope scope(zone);
        EXPECT_EQ(MoonRiseLine(day, berlin), named) << zone;
    }
}

TEST(SkyTexts, NoMoonriseLineWithoutAPlaceOrOutsideTheRange)
{
    const TimeZoneScope utc("UTC");
    const NamedPlace berlin{"Berlin", {52.5, 13.4}, {}};
    EXPECT_EQ(MoonRiseLine(OleDate::FromFields(2026, 12, 23, 12, 0, 0), std::nullopt), "");
    EXPECT_EQ(MoonRiseLine(OleDate::FromFields(1899, 12, 31, 12, 0, 0), berlin), "");
    EXPECT_EQ(MoonRiseLine(OleDate::FromFields(2201, 1, 1, 0, 0, 0), berlin), "");
    EXPECT_TRUE(MoonRiseLine(OleDate::FromFields(1900, 1, 1, 0, 0, 0), berlin).ends_with("(Berlin)"));
    EXPECT_TRUE(MoonRiseLine(OleDate::FromFields(2200, 12, 31, 23, 59, 59), berlin).ends_with("(Berlin)"));
    // The poles: the Moon circles the sky without crossing the horizon.
    EXPECT_EQ(MoonRiseLine(OleDate::FromFields(2026, 12, 23, 12, 0, 0), NamedPlace{"Pole", {90.0, 0.0}, {}}),
              "No moonrise, no moonset (Pole)");
    EXPECT_EQ(MoonRiseLine(ShownDayRise{}, "69.65\u00B0 N, 18.96\u00B0 E"),
              "No moonrise, no moonset (69.65\u00B0 N, 18.96\u00B0 E)");
}

TEST(SkyTexts, OutsideTheRangeTheMeanMonthAndOneLineSayingSo)
{
    const TimeZoneScope utc("UTC");
    const OleDate now = OleDate::FromFields(2026, 12, 23, 12, 0, 0);
    struct Case
    {
        const char *name;
        OleDate date;
        bool sky;
    };
    const Case cases[] = {
        {"the day before the first", OleDate::FromFields(1899, 12, 31, 23, 59, 59), false},
        {"the first second", OleDate::FromFields(1900, 1, 1, 0, 0, 0), true},
        {"the last second", OleDate::FromFields(2200, 12, 31, 23, 59, 59), true},
        {"the day after the last", OleDate::FromFields(2201, 1, 1, 0, 0, 0), false},
        {"far ahead", OleDate::FromFields(9999, 12, 31, 12, 0, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSkyViewDate(c.date), c.sky);
        EXPECT_EQ(SkyViewFigures(c.date, std::nullopt).has_value(), c.sky);
        const auto lines = SkyPictureLines(c.date, now);
        const std::vector<std::string> tooltip = SkyTooltipPhaseLines(c.date, DEFAULT_DATE_FORMAT);
        if (c.sky) {
            EXPECT_EQ(lines[2], SkyIlluminationText(*SkyViewFigures(c.date, std::nullopt)));
            EXPECT_EQ(tooltip, SkyNextPhaseLines(c.date, DEFAULT_DATE_FORMAT));
            EXPECT_FALSE(tooltip.empty());
        } else {
            EXPECT_EQ(lines, PictureLines(c.date, now));
            std::vector<std::string> mean = NextPhaseLines(c.date, DEFAULT_DATE_FORMAT);
            mean.push_back(SkyOutsideRangeLine());
            EXPECT_EQ(tooltip, mean);
        }
    }
    // The first day: the reference's new moon of 1900-01-01T13:51:59Z is on it.
    EXPECT_TRUE(SkyPictureLines(OleDate::FromFields(1900, 1, 1, 0, 0, 0), now)[1].ends_with("New Moon"));
    // The last: what is left of the phases within the sky's instants.
    EXPECT_LE(SkyComingPhases(OleDate::FromFields(2200, 12, 31, 23, 59, 59)).size(), COMING_PHASE_COUNT);
}

TEST(SkyTexts, ThePicturesInstantOnDaysThatLoseOrGainAnHour)
{
    const TimeZoneScope berlin("Europe/Berlin");
    struct Case
    {
        const char *name;
        OleDate date;
        std::set<std::time_t> instants; // seconds since 1970, worked out from the offsets
    };
    const Case cases[] = {
        {"noon of the short day, CEST", OleDate::FromFields(2026, 3, 29, 12, 0, 0), {1774778400}},
        {"noon of the long day, CET", OleDate::FromFields(2026, 10, 25, 12, 0, 0), {1792926000}},
        // 02:30 is skipped: either offset may be taken.
        {"the skipped half hour", OleDate::FromFields(2026, 3, 29, 2, 30, 0), {1774744200, 1774747800}},
        // 02:30 comes twice: either of the two.
        {"the repeated half hour", OleDate::FromFields(2026, 10, 25, 2, 30, 0), {1792888200, 1792891800}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::time_t> at = LocalInstant(c.date);
        ASSERT_TRUE(at.has_value());
        EXPECT_TRUE(c.instants.contains(*at)) << *at;
    }
    // The last second of 1969 in UT is a real instant, not mktime's error.
    const TimeZoneScope utc("UTC");
    EXPECT_EQ(LocalInstant(OleDate::FromFields(1969, 12, 31, 23, 59, 59)), std::time_t{-1});
}

} // namespace

namespace {

TEST(SkyTexts, MinutesOfMoonriseForPeopleAndPrograms)
{
    struct Case
    {
        const char *zone;
        double seconds; // UT, worked out by hand
        const char *iso;
        const char *clock;
    };
    const Case cases[] = {
        {"Europe/Berlin", 1798036800.0, "2026-12-23T15:40+01:00", "15:40"},      // 14:40:00Z
        {"Europe/Berlin", 1798036829.4, "2026-12-23T15:40+01:00", "15:40"},      // 29.4 s past
        {"Europe/Berlin", 1798036830.0, "2026-12-23T15:41+01:00", "15:41"},      // half a minute rounds up
        {"Asia/Kolkata", 1798036800.0, "2026-12-23T20:10+05:30", "20:10"},
        {"America/New_York", 1798036800.0, "2026-12-23T09:40-05:00", "09:40"},
        {"Pacific/Kiritimati", 1798036800.0, "2026-12-24T04:40+14:00", "04:40"}, // across the date line
        // An event keeps its day: 23:59:30 and 23:59:40 stay at 23:59, while
        // 00:00:29 of the next day is 00:00.
        {"Europe/Berlin", 1798066770.0, "2026-12-23T23:59+01:00", "23:59"},
        {"Europe/Berlin", 1798066780.0, "2026-12-23T23:59+01:00", "23:59"},
        {"Europe/Berlin", 1798066829.0, "2026-12-24T00:00+01:00", "00:00"},
        {"Asia/Kolkata", 1798050580.0, "2026-12-23T23:59+05:30", "23:59"},
    };
    for (const Case &c : cases) {
        const TimeZoneScope zone(c.zone);
        EXPECT_EQ(IsoLocalMinuteText(c.seconds), c.iso) << c.zone << " " << c.seconds;
        EXPECT_EQ(LocalMinuteText(c.seconds), c.clock) << c.zone << " " << c.seconds;
    }
    EXPECT_EQ(IsoLocalMinuteText(std::nan("")), "");
}

} // namespace
