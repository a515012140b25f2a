// SPDX-License-Identifier: MIT
// Moonrise and moonset against a reference made with an independent
// ephemeris (PyEphem), on days of 23 and 25 hours, at the poles and the date
// line, at the range's ends, and what is refused.

#include "ephemeris/moon_rise.h"
#include "ephemeris/moon_position.h"
#include "moon_fixture.h"
#include "sky_fixture.h"
#include "time_zone_scope.h"
#include "almanac/sky_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

namespace {

using namespace std::chrono;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const GeoPlace BERLIN{52.52, 13.40};

std::string DayText(const year_month_day &day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Seconds since 1970 of a local midnight in the process's zone.
SkySeconds LocalMidnightOf(const year_month_day &day)
{
    std::tm fields{};
    fields.tm_year = static_cast<int>(day.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
    fields.tm_isdst = -1;
    return static_cast<SkySeconds>(std::mktime(&fields));
}

// One kind of event against its reference: both there and close, or both
// absent; an event within two minutes of either midnight may fall on either
// side of it.
void ExpectEvent(const char *kind, const std::optional<SkySeconds> &ours, const std::optional<SkySeconds> &reference,
                 SkySeconds start, SkySeconds end, double tolerance, Errors &errors)
{
    constexpr SkySeconds MIDNIGHT_MARGIN = 120.0;
    const auto nearMidnight = [&](SkySeconds t) {
        return std::fabs(t - start) < MIDNIGHT_MARGIN || std::fabs(t - end) < MIDNIGHT_MARGIN;
    };
    if (ours && reference) {
        const double error = std::fabs(*ours - *reference);
        errors.Add(error);
        EXPECT_LE(error, tolerance) << kind;
    } else if (ours) {
        EXPECT_TRUE(nearMidnight(*ours)) << kind << " at " << *ours << ", the reference has none";
    } else if (reference) {
        EXPECT_TRUE(nearMidnight(*reference)) << "no " << kind << ", the reference has " << *reference;
    }
}

TEST(MoonRiseSetOnLocalDay, AgreesWithTheReferenceEphemeris)
{
    constexpr double TOLERANCE_SECONDS = 60.0;
    constexpr double HIGH_TOLERANCE_SECONDS = 180.0;
    constexpr double HIGH_LATITUDE = 60.0;
    Errors low{"rise and set below 60 degrees", "s"};
    Errors high{"rise and set at 60-70 degrees", "s"};
    int none = 0;
    const std::vector<RiseReference> reference = ReadRiseReference(MOON_RISE_FIXTURE);
    ASSERT_GE(reference.size(), 300u);
    for (const RiseReference &row : reference) {
        SCOPED_TRACE(testing::Message() << row.zone << " " << DayText(row.day));
        const TimeZoneScope zone(row.zone.c_str());
        const std::optional<MoonRiseSet> ours = MoonRiseSetOnLocalDay(row.day, row.place);
        ASSERT_TRUE(ours);
        const bool isHigh = std::fabs(row.place.latitude) >= HIGH_LATITUDE;
        const double tolerance = isHigh ? HIGH_TOLERANCE_SECONDS : TOLERANCE_SECONDS;
        const SkySeconds start = LocalMidnightOf(row.day);
        const SkySeconds end = LocalMidnightOf(sys_days{row.day} + days{1});
        ExpectEvent("rise", ours->rise, row.rise, start, end, tolerance, isHigh ? high : low);
        ExpectEvent("set", ours->set, row.set, start, end, tolerance, isHigh ? high : low);
        for (const std::optional<SkySeconds> &event : {ours->rise, ours->set})
            if (event) {
                EXPECT_GE(*event, start);
                EXPECT_LT(*event, end);
            }
        none += !row.rise + !row.set;
    }
    // The reference must hold days without an event for the test to mean anything.
    EXPECT_GT(none, 10);
    for (const Errors *errors : {&low, &high})
        errors->Print();
}

// At 61 to 62 degrees the Moon's limb clears the horizon for seven and a half
// minutes, or dips under it for as long, between two readings of the
// ten-minute grid: both crossings are found, at the reference's instants.
TEST(MoonRiseSetOnLocalDay, AMoonGrazingTheHorizonBetweenTwoReadings)
{
    constexpr double TOLERANCE_SECONDS = 60.0;
    const std::vector<RiseReference> reference = ReadRiseReference(MOON_GRAZE_FIXTURE);
    ASSERT_EQ(reference.size(), 6u);
    Errors errors{"grazing rise and set", "s"};
    for (const RiseReference &row : reference) {
        SCOPED_TRACE(testing::Message() << row.place.latitude << " " << DayText(row.day));
        ASSERT_TRUE(row.rise && row.set);
        const TimeZoneScope zone(row.zone.c_str());
        const std::optional<MoonRiseSet> ours = MoonRiseSetOnLocalDay(row.day, row.place);
        ASSERT_TRUE(ours);
        ASSERT_TRUE(ours->rise && ours->set);
        errors.Add(std::fabs(*ours->rise - *row.rise));
        errors.Add(std::fabs(*ours->set - *row.set));
        EXPECT_NEAR(*ours->rise, *row.rise, TOLERANCE_SECONDS);
        EXPECT_NEAR(*ours->set, *row.set, TOLERANCE_SECONDS);
    }
    errors.Print();
}

// The days the clocks change are searched over their 23 or 25 hours: an
// event found lies between the day's two midnights, and the next day starts
// where this one ends.
TEST(MoonRiseSetOnLocalDay, DaysThatLoseOrGainAnHour)
{
    struct Row
    {
        const char *zone;
        year_month_day day;
        double hours;
    };
    const Row rows[] = {
        {"Europe/Berlin", 2026y / March / 29, 23.0},
        {"Europe/Berlin", 2026y / October / 25, 25.0},
        {"America/New_York", 2026y / March / 8, 23.0},
        {"Australia/Sydney", 2026y / April / 5, 25.0},
    };
    for (const Row &row : rows) {
        const TimeZoneScope zone(row.zone);
        const SkySeconds start = LocalMidnightOf(row.day);
        const SkySeconds end = LocalMidnightOf(sys_days{row.day} + days{1});
        ASSERT_EQ(end - start, row.hours * 3600.0) << row.zone;
        // Every 2 hours of longitude: the Moon's events move through the whole day.
        int events = 0;
        for (double longitude = -180.0; longitude < 180.0; longitude += 30.0) {
            const std::optional<MoonRiseSet> found = MoonRiseSetOnLocalDay(row.day, GeoPlace{40.0, longitude});
            ASSERT_TRUE(found) << row.zone << " " << longitude;
            for (const std::optional<SkySeconds> &event : {found->rise, found->set})
                if (event) {
                    ++events;
                    EXPECT_GE(*event, start);
                    EXPECT_LT(*event, end);
                }
        }
        EXPECT_GT(events, 15) << row.zone;
    }
}

// At a pole the Moon is up for half a month and down for the other half:
// over 60 days two or three rises and as many sets, never both on one day
// unless it grazes the horizon, and both poles alike.
TEST(MoonRiseSetOnLocalDay, AtThePoles)
{
    const TimeZoneScope utc("UTC");
    for (const double latitude : {90.0, -90.0}) {
        int rises = 0;
        int sets = 0;
        int quiet = 0;
        for (sys_days day = sys_days{2026y / January / 1}; day < sys_days{2026y / March / 2}; day += days{1}) {
            const std::optional<MoonRiseSet> found =
                MoonRiseSetOnLocalDay(year_month_day{day}, GeoPlace{latitude, 0.0});
            ASSERT_TRUE(found);
            rises += found->rise.has_value();
            sets += found->set.has_value();
            quiet += !found->rise && !found->set;
        }
        EXPECT_GE(rises, 2) << latitude;
        EXPECT_LE(rises, 3) << latitude;
        EXPECT_GE(sets, 2) << latitude;
        EXPECT_LE(sets, 3) << latitude;
        EXPECT_GE(quiet, 54) << latitude;
    }
}

TEST(MoonRiseSetOnLocalDay, BothMeridiansOfTheDateLine)
{
    const TimeZoneScope fiji("Pacific/Fiji");
    for (sys_days day = sys_days{2026y / June / 1}; day < sys_days{2026y / June / 8}; day += days{1}) {
        const std::optional<MoonRiseSet> east = MoonRiseSetOnLocalDay(year_month_day{day}, GeoPlace{-18.0, 180.0});
        const std::optional<MoonRiseSet> west = MoonRiseSetOnLocalDay(year_month_day{day}, GeoPlace{-18.0, -180.0});
        ASSERT_TRUE(east && west);
        ASSERT_EQ(east->rise.has_value(), west->rise.has_value());
        ASSERT_EQ(east->set.has_value(), west->set.has_value());
        if (east->rise) {
            EXPECT_NEAR(*east->rise, *west->rise, 1.0);
        }
        if (east->set) {
            EXPECT_NEAR(*east->set, *west->set, 1.0);
        }
    }
}

TEST(MoonRiseSetOnLocalDay, RefusedOrGiven)
{
    struct Row
    {
        const char *name;
        const char *zone;
        year_month_day day;
        GeoPlace place;
        bool given;
    };
    const Row rows[] = {
        {"an ordinary day", "UTC", 2026y / December / 23, BERLIN, true},
        {"the first day, UTC", "UTC", 1900y / January / 1, BERLIN, true},
        {"the first day, UTC+14", "Pacific/Kiritimati", 1900y / January / 1, GeoPlace{1.87, -157.4}, true},
        {"the last day, UTC", "UTC", 2200y / December / 31, BERLIN, true},
        {"the last day, UTC-11", "Pacific/Pago_Pago", 2200y / December / 31, GeoPlace{-14.3, -170.7}, true},
        {"the North Pole", "UTC", 2026y / December / 23, GeoPlace{90.0, 0.0}, true},
        {"the South Pole", "UTC", 2026y / December / 23, GeoPlace{-90.0, 0.0}, true},
        {"longitude 180", "UTC", 2026y / December / 23, GeoPlace{0.0, 180.0}, true},
        {"longitude -180", "UTC", 2026y / December / 23, GeoPlace{0.0, -180.0}, true},
        {"the day before the first", "UTC", 1899y / December / 31, BERLIN, false},
        {"the day after the last", "UTC", 2201y / January / 1, BERLIN, false},
        {"30 February", "UTC", 2026y / February / 30, BERLIN, false},
        {"latitude 90.5", "UTC", 2026y / December / 23, GeoPlace{90.5, 0.0}, false},
        {"longitude 180.5", "UTC", 2026y / December / 23, GeoPlace{0.0, 180.5}, false},
        {"NaN latitude", "UTC", 2026y / December / 23, GeoPlace{NaN, 0.0}, false},
        {"NaN longitude", "UTC", 2026y / December / 23, GeoPlace{0.0, NaN}, false},
    };
    for (const Row &row : rows) {
        const TimeZoneScope zone(row.zone);
        EXPECT_EQ(MoonRiseSetOnLocalDay(row.day, row.place).has_value(), row.given) << row.name;
    }
}

// Over the whole range, one day in 97 at Berlin: the Moon rises or sets on
// every day at this latitude, a rise and a set lie at least some hours
// apart, and two rises on following days are a day and up to two hours
// apart (shortest when the Moon climbs north fastest, the harvest moon's
// effect).
TEST(MoonRiseSetOnLocalDay, WholeRange)
{
    const TimeZoneScope utc("UTC");
    int count = 0;
    const sys_days last{2200y / December / 31};
    for (sys_days day = sys_days{1900y / January / 1}; day <= last; day += days{97}, ++count) {
        const std::optional<MoonRiseSet> found = MoonRiseSetOnLocalDay(year_month_day{day}, BERLIN);
        ASSERT_TRUE(found) << DayText(year_month_day{day});
        EXPECT_TRUE(found->rise || found->set) << DayText(year_month_day{day});
        if (found->rise && found->set) {
            EXPECT_GT(std::fabs(*found->rise - *found->set), 3 * 3600.0) << DayText(year_month_day{day});
        }
        const std::optional<MoonRiseSet> next = MoonRiseSetOnLocalDay(year_month_day{day + days{1}}, BERLIN);
        ASSERT_TRUE(next);
        if (found->rise && next->rise) {
            const double apart = *next->rise - *found->rise;
            EXPECT_GT(apart, 24.0 * 3600.0) << DayText(year_month_day{day});
            EXPECT_LT(apart, 26.0 * 3600.0) << DayText(year_month_day{day});
        }
    }
    EXPECT_GT(count, 1100);
}

} // namespace
