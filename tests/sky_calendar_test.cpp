// SPDX-License-Identifier: MIT
// The sky's phases on local days: a year against the reference ephemeris,
// days that together make the year, events near midnight in different zones,
// the nearest event to a day, the coming phases, and the range's ends.

#include "mean_month/moon.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "moon_fixture.h"
#include "sky_fixture.h"
#include "time_zone_scope.h"
#include "almanac/coming_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono;

// Each instant compared with the reference below passes within one minute either side, whether it
// falls in 1900, 2027 or 2200.
constexpr double TOLERANCE = 60.0; // seconds, the accuracy promised up to 2100

// "2027-03-01", as ISO 8601 and IsoLocalText write a day.
std::string DayText(const year_month_day &day)
{
    // Four year digits, two dashes, two month and two day digits and the terminator need eleven
    // bytes; a longer year is cut short by snprintf, not written past the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// The rows hold both ends of 1900 to 2200 and the days just beyond them, and days that do not
// exist: 29 February of the common year 2027 against the leap year 2028, month 13, 31 April and
// day 0.
TEST(IsSkyDay, From1900To2200)
{
    struct Row
    {
        year_month_day day;
        bool sky;
    };
    const Row rows[] = {
        {1900y / 1 / 1, true},   {2200y / 12 / 31, true}, {2027y / 2 / 28, true}, {2028y / 2 / 29, true},
        {1899y / 12 / 31, false}, {2201y / 1 / 1, false}, {2027y / 2 / 29, false}, {2027y / 13 / 1, false},
        {2027y / 4 / 31, false}, {2027y / 1 / 0, false},
    };
    // DayText formats the fields as they stand, so even a day that does not exist, such as
    // 2027-13-01, names its failing row.
    for (const Row &row : rows)
        EXPECT_EQ(IsSkyDay(row.day), row.sky) << DayText(row.day);
}

TEST(SkyPhasesOnLocalDays, AYearAgreesWithTheReference)
{
    // With the local zone set to UTC the local days are UT days, so the reference's UT instants
    // can be taken as they are.
    const TimeZoneScope utc("UTC");
    std::vector<SkyPhase> reference;
    // The year is the half-open span from the first second of 2027 up to, not including, the first
    // second of 2028.
    for (const SkyPhase &event : ReadSkyFixture(SKY_PHASES_FIXTURE))
        if (event.seconds >= UtSeconds(2027, 1, 1) && event.seconds < UtSeconds(2028, 1, 1))
            reference.push_back(event);
    ASSERT_EQ(reference.size(), 49u); // 12 lunations and one more new moon
    std::vector<SkyPhase> phases;
    ASSERT_TRUE(SkyPhasesOnLocalDays(2027y / 1 / 1, 2027y / 12 / 31, phases));
    // Equal sizes first, so that phases[i] and reference[i] pair up in time order and the loop
    // never reads past either vector.
    ASSERT_EQ(phases.size(), reference.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(phases[i].index, reference[i].index) << i;
        EXPECT_NEAR(phases[i].seconds, reference[i].seconds, TOLERANCE) << i;
    }
}

TEST(SkyPhasesOnLocalDays, TheDaysOfAYearTogetherMakeTheYear)
{
    // Summer time begins and ends in these zones, or the offset has minutes:
    // no event may fall between two days or onto two.
    for (const char *zone : {"America/New_York", "Europe/Berlin", "Asia/Kathmandu", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        const TimeZoneScope scope(zone);
        std::vector<SkyPhase> year;
        ASSERT_TRUE(SkyPhasesOnLocalDays(2027y / 1 / 1, 2027y / 12 / 31, year));
        std::vector<SkyPhase> daily;
        // Every day of 2027, 31 December included, each asked for as a span of its own; sys_days
        // converts to the year_month_day the calls and DayText take.
        for (sys_days day = sys_days{2027y / 1 / 1}; day <= sys_days{2027y / 12 / 31}; day += days{1}) {
            std::vector<SkyPhase> one;
            ASSERT_TRUE(SkyPhasesOnLocalDays(day, day, one));
            // The printed time names the day it was listed under.
            for (const SkyPhase &phase : one)
                EXPECT_EQ(IsoLocalText(phase.seconds).substr(0, 10), DayText(day));
            daily.insert(daily.end(), one.begin(), one.end());
        }
        // Equal counts and equal instants in order show that no event was lost at a day's edge or
        // listed under two days.
        ASSERT_EQ(daily.size(), year.size());
        for (std::size_t i = 0; i < daily.size(); ++i)
            EXPECT_EQ(daily[i].seconds, year[i].seconds) << i;
    }
}

TEST(SkyPhasesOnLocalDays, AnEventNearMidnightBelongsToEachZonesOwnDay)
{
    // The last quarter of July 2016: 22:59:40 UT by the reference.
    struct Row
    {
        const char *zone;
        year_month_day day;
    };
    const Row rows[] = {
        {"UTC", 2016y / 7 / 26},
        {"Europe/London", 2016y / 7 / 26}, // 23:59 in summer time
        {"Europe/Berlin", 2016y / 7 / 27},
        {"America/Los_Angeles", 2016y / 7 / 26},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zone);
        const TimeZoneScope zone(row.zone);
        // The day before, the day itself and the day after; only the middle one may list the
        // event. At 22:59:40 UT it is 00:59:40 on the 27th in Berlin's summer time and 15:59:40 on
        // the 26th in Los Angeles.
        for (const sys_days day : {sys_days{row.day} - days{1}, sys_days{row.day}, sys_days{row.day} + days{1}}) {
            std::vector<SkyPhase> phases;
            ASSERT_TRUE(SkyPhasesOnLocalDays(day, day, phases));
            // The last quarter is the only principal phase near that day, so it is taken as listed
            // only when it stands first.
            const bool listed = !phases.empty() && phases.front().index == LAST_QUARTER;
            EXPECT_EQ(listed, day == sys_days{row.day}) << DayText(day);
            if (listed) {
                // Whatever the zone, the listed instant is the UT one.
                EXPECT_NEAR(phases.front().seconds, UtSeconds(2016, 7, 26, 22, 59, 40), TOLERANCE);
            }
        }
    }
}

TEST(SkyPhasesOnLocalDays, SpansItRefuses)
{
    struct Row
    {
        const char *name;
        year_month_day first, last;
    };
    const Row rows[] = {
        {"reversed", 2027y / 3 / 2, 2027y / 3 / 1},
        {"starts before 1900", 1899y / 12 / 31, 1900y / 1 / 31},
        {"ends after 2200", 2200y / 12 / 1, 2201y / 1 / 1},
        {"no such first day", 2027y / 2 / 29, 2027y / 3 / 31},
        {"no such last day", 2027y / 1 / 1, 2027y / 4 / 31},
        {"no such month", 2027y / 1 / 1, 2027y / 13 / 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The vector is filled beforehand, so the check after the call shows that a refused span
        // also empties what it is given.
        std::vector<SkyPhase> phases = {{FULL_MOON, 0.0}}; // left over from an earlier call
        EXPECT_FALSE(SkyPhasesOnLocalDays(row.first, row.last, phases));
        EXPECT_TRUE(phases.empty());
    }
}

TEST(SkyPhasesOnLocalDays, TheFirstAndLastDaysOfTheRange)
{
    struct Row
    {
        const char *name;
        const char *zone;
        year_month_day day;
        int index;             // the one event of that local day
        SkySeconds reference;  // PyEphem's instant
    };
    // In Tokyo the first new moon falls at 22:51:59 on 1 January 1900, still the first day; in New
    // York the last quarter of 29 December 2200 falls at 07:10:17 local time.
    const Row rows[] = {
        {"the first day, in UT", "UTC", 1900y / 1 / 1, NEW_MOON, UtSeconds(1900, 1, 1, 13, 51, 59)},
        {"the first day, far east", "Asia/Tokyo", 1900y / 1 / 1, NEW_MOON, UtSeconds(1900, 1, 1, 13, 51, 59)},
        {"the last quarter of the last month", "America/New_York", 2200y / 12 / 29, LAST_QUARTER,
         UtSeconds(2200, 12, 29, 12, 10, 17)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TimeZoneScope zone(row.zone);
        std::vector<SkyPhase> phases;
        ASSERT_TRUE(SkyPhasesOnLocalDays(row.day, row.day, phases));
        ASSERT_EQ(phases.size(), 1u);
        EXPECT_EQ(phases.front().index, row.index);
        EXPECT_NEAR(phases.front().seconds, row.reference, TOLERANCE);
    }
    // A day with no event is a span like any other.
    std::vector<SkyPhase> none;
    // True means the span was taken, not that anything was found: 31 December 2200 holds no event.
    EXPECT_TRUE(SkyPhasesOnLocalDays(2200y / 12 / 31, 2200y / 12 / 31, none));
    EXPECT_TRUE(none.empty());
}

TEST(NearestSkyPhaseToLocalDay, TheNearestOfTheKindOrNothing)
{
    struct Row
    {
        const char *name;
        const char *zone;
        int index;
        year_month_day day;
        bool found;
        SkySeconds reference; // PyEphem's instant
    };
    // The Berlin rows show both directions: 23 December finds the full moon of 02:28 CET on the
    // 24th, and 31 December finds the last quarter of 19:59 CET on the 30th. In Tokyo the last day
    // finds the full moon of 21 December, as no later one lies inside the range.
    const Row rows[] = {
        {"the day before the event", "Europe/Berlin", FULL_MOON, 2026y / 12 / 23, true,
         UtSeconds(2026, 12, 24, 1, 28, 9)},
        {"the day after", "Europe/Berlin", LAST_QUARTER, 2026y / 12 / 31, true, UtSeconds(2026, 12, 30, 18, 59, 26)},
        // Halfway between the full moons of November and December falls on
        // 9 December at 08:11 UT: that day's noon is nearer the next, its
        // midnight and the day before's noon nearer the last.
        {"the first noon past halfway", "Europe/Berlin", FULL_MOON, 2026y / 12 / 9, true,
         UtSeconds(2026, 12, 24, 1, 28, 9)},
        {"the last noon before halfway", "Europe/Berlin", FULL_MOON, 2026y / 12 / 8, true,
         UtSeconds(2026, 11, 24, 14, 53, 26)},
        {"the first day", "UTC", NEW_MOON, 1900y / 1 / 1, true, UtSeconds(1900, 1, 1, 13, 51, 59)},
        {"the last day", "Asia/Tokyo", FULL_MOON, 2200y / 12 / 31, true, UtSeconds(2200, 12, 21, 10, 31, 1)},
        {"after the last day", "Asia/Tokyo", FULL_MOON, 2201y / 1 / 1, false, 0.0},
        {"before the first day", "UTC", NEW_MOON, 1899y / 12 / 31, false, 0.0},
        {"no such day", "UTC", NEW_MOON, 2027y / 2 / 29, false, 0.0},
        {"no principal phase", "UTC", FULL_MOON + 1, 2026y / 12 / 23, false, 0.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TimeZoneScope zone(row.zone);
        // Index -1 is no phase, so a found result must overwrite it.
        SkyPhase phase{-1, 0.0};
        EXPECT_EQ(NearestSkyPhaseToLocalDay(row.index, row.day, phase), row.found);
        if (row.found) {
            EXPECT_EQ(phase.index, row.index);
            EXPECT_NEAR(phase.seconds, row.reference, TOLERANCE);
        }
    }
}

TEST(ComingPhases, ThePicturesDaysWithTheSkyBesideThem)
{
    // In Berlin the picture's days need not be the sky's: the first quarter of 05:42 UT is 06:42
    // CET on 17 December, yet the picture puts it on the 16th. inDays counts the picture's days
    // from the given date: 1, 8, 16 and 23 from 15 December.
    const TimeZoneScope zone("Europe/Berlin");
    struct Expected
    {
        int index;
        year_month_day day;
        long long inDays;
        bool sky;
        SkySeconds reference; // PyEphem's instant when there is a sky part
    };
    struct Row
    {
        const char *name;
        OleDate date;
        std::vector<Expected> phases;
    };
    // After 2200 the entries keep their days but lose the sky part; near the end of the calendar
    // only two phases remain before the range ends, and a date without calendar fields gives none.
    const Row rows[] = {
        {"December 2026", OleDate::FromFields(2026, 12, 15, 12, 0, 0),
         {{FIRST_QUARTER, 2026y / 12 / 16, 1, true, UtSeconds(2026, 12, 17, 5, 42, 36)},
          {FULL_MOON, 2026y / 12 / 23, 8, true, UtSeconds(2026, 12, 24, 1, 28, 9)},
          {LAST_QUARTER, 2026y / 12 / 31, 16, true, UtSeconds(2026, 12, 30, 18, 59, 26)},
          {NEW_MOON, 2027y / 1 / 7, 23, true, UtSeconds(2027, 1, 7, 20, 24, 19)}}},
        {"the end of the sky's years", OleDate::FromFields(2200, 12, 20, 0, 0, 0),
         {{FULL_MOON, 2200y / 12 / 21, 1, true, UtSeconds(2200, 12, 21, 10, 31, 1)},
          {LAST_QUARTER, 2200y / 12 / 28, 8, true, UtSeconds(2200, 12, 29, 12, 10, 17)},
          {NEW_MOON, 2201y / 1 / 5, 16, false, 0.0},
          {FIRST_QUARTER, 2201y / 1 / 12, 23, false, 0.0}}},
        {"near the end of the calendar", OleDate::FromFields(9999, 12, 20, 0, 0, 0),
         {{LAST_QUARTER, 9999y / 12 / 23, 3, false, 0.0}, {NEW_MOON, 9999y / 12 / 30, 10, false, 0.0}}},
        {"a date without calendar fields", OleDate{0.0, OleDateStatus::Invalid}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<ComingPhase> coming = ComingPhases(row.date);
        // The counts are asserted first so that row.phases[i] exists for each entry read.
        ASSERT_EQ(coming.size(), row.phases.size());
        for (std::size_t i = 0; i < coming.size(); ++i) {
            const Expected &expected = row.phases[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(coming[i].day.index, expected.index);
            EXPECT_EQ(coming[i].day.day.GetYear(), static_cast<int>(expected.day.year()));
            EXPECT_EQ(coming[i].day.day.GetMonth(), static_cast<int>(static_cast<unsigned>(expected.day.month())));
            EXPECT_EQ(coming[i].day.day.GetDay(), static_cast<int>(static_cast<unsigned>(expected.day.day())));
            EXPECT_EQ(coming[i].inDays, expected.inDays);
            // Asserted, not expected, so that sky is dereferenced below only when it holds a
            // value.
            ASSERT_EQ(coming[i].sky.has_value(), expected.sky);
            if (expected.sky) {
                EXPECT_EQ(coming[i].sky->index, expected.index);
                EXPECT_NEAR(coming[i].sky->seconds, expected.reference, TOLERANCE);
            }
        }
    }
}

// The reference names each instant in UTC: the principal phase whose
// instant falls on the UT day, else the quarter of the month.
TEST(MoonSkyOnLocalDay, PhaseNamesAgreeWithTheReference)
{
    const TimeZoneScope utc("UTC");
    const std::map<std::string, int> NAMED = {
        {"new", NEW_MOON},           {"first", FIRST_QUARTER},         {"full", FULL_MOON},
        {"last", LAST_QUARTER},      {"waxing-crescent", WAXING_CRESCENT}, {"waxing-gibbous", WAXING_GIBBOUS},
        {"waning-gibbous", WANING_GIBBOUS}, {"waning-crescent", WANING_CRESCENT}};
    // A phase within this of a midnight may fall on either day.
    constexpr SkySeconds MIDNIGHT_MARGIN = 120.0;
    int principal = 0;
    for (const SkyReference &row : ReadSkyReference(MOON_SKY_FIXTURE)) {
        const auto named = NAMED.find(row.name);
        // Every name in the reference file must be one of the eight, or the run stops there.
        ASSERT_NE(named, NAMED.end()) << row.name;
        const std::optional<MoonSky> sky = MoonSkyOnLocalDay(row.at, std::nullopt);
        ASSERT_TRUE(sky);
        // fmod gives the seconds past UT midnight, so dayStart is the midnight opening the
        // instant's day; with the zone at UTC that is also the local midnight.
        const SkySeconds dayStart = row.at - std::fmod(row.at, SECONDS_PER_DAY);
        SkyPhase nearest;
        // When either name is a principal phase, the nearest such phase is found (ours first) and
        // checked against both midnights of the day; one within 120 s may land on either day, so
        // that row is passed over. Two quarter-of-the-month names never skip a row.
        const bool nearMidnight =
            IsPrincipal(named->second) || IsPrincipal(sky->namedIndex)
                ? NearestSkyPhase(IsPrincipal(sky->namedIndex) ? sky->namedIndex : named->second, row.at, nearest) &&
                      (std::fabs(nearest.seconds - dayStart) < MIDNIGHT_MARGIN ||
                       std::fabs(nearest.seconds - dayStart - SECONDS_PER_DAY) < MIDNIGHT_MARGIN)
                : false;
        if (nearMidnight)
            continue;
        EXPECT_EQ(sky->namedIndex, named->second) << row.at << " " << row.name;
        principal += IsPrincipal(named->second);
    }
    // More than 20 principal rows must have been compared, so that skipping rows near midnight
    // cannot leave the principal names untested.
    EXPECT_GT(principal, 20);
}

// The full moon of 24 December 2026 01:28 UT names the local day that holds
// it: the 23rd in Los Angeles, the 24th in Berlin and Tokyo.
TEST(MoonSkyOnLocalDay, PrincipalNameOnTheLocalDay)
{
    struct Row
    {
        const char *zone;
        SkySeconds at;
        int named;
    };
    // The full moon is at 01:28 UT on the 24th: 17:28 on the 23rd in Los Angeles, 02:28 on the
    // 24th in Berlin and 10:28 on the 24th in Tokyo. So 20 UT on the 23rd is still that day in Los
    // Angeles, full, but the 23rd in Berlin, waxing; 16 UT is already the 24th in Tokyo. In UTC
    // one second before midnight is the 23rd.
    const Row rows[] = {
        {"America/Los_Angeles", UtSeconds(2026, 12, 23, 20), FULL_MOON},
        {"America/Los_Angeles", UtSeconds(2026, 12, 24, 20), WANING_GIBBOUS},
        {"Europe/Berlin", UtSeconds(2026, 12, 23, 20), WAXING_GIBBOUS},
        {"Europe/Berlin", UtSeconds(2026, 12, 24, 20), FULL_MOON},
        {"Asia/Tokyo", UtSeconds(2026, 12, 23, 14), WAXING_GIBBOUS},
        {"Asia/Tokyo", UtSeconds(2026, 12, 23, 16), FULL_MOON},
        {"UTC", UtSeconds(2026, 12, 24, 0, 0, 0), FULL_MOON},
        {"UTC", UtSeconds(2026, 12, 23, 23, 59, 59), WAXING_GIBBOUS},
    };
    for (const Row &row : rows) {
        const TimeZoneScope zone(row.zone);
        const std::optional<MoonSky> sky = MoonSkyOnLocalDay(row.at, std::nullopt);
        ASSERT_TRUE(sky) << row.zone;
        EXPECT_EQ(sky->namedIndex, row.named) << row.zone << " " << row.at;
    }
}

} // namespace
