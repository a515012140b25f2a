// SPDX-License-Identifier: MIT
// Texts of an instant. Dates go through OleDate::Format so that names stay
// English whatever the locale; the zone comes from the C library's tz
// database, the one `date` uses.

#include "almanac/sky_format.h"

#include "basics/time_units.h"

#include "dates/date_formats.h"
#include "dates/ole_date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {


// A finite instant within reach of time_t's and OleDate's years; keeps the
// conversions below away from overflow.
bool Usable(SkySeconds seconds)
{
    constexpr double LIMIT = 1e13; // some 300,000 years
    return std::isfinite(seconds) && std::fabs(seconds) < LIMIT;
}

// "+01:00", "-03:30", and "+05:21:10" when the offset has seconds.
std::string OffsetText(long offset)
{
    const char sign = offset < 0 ? '-' : '+';
    const long magnitude = std::labs(offset);
    const long hours = magnitude / SECONDS_PER_HOUR;
    const long minutes = magnitude / SECONDS_PER_MINUTE % 60;
    const long seconds = magnitude % SECONDS_PER_MINUTE;
    char text[64];
    if (seconds != 0)
        std::snprintf(text, sizeof text, "%c%02ld:%02ld:%02ld", sign, hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%c%02ld:%02ld", sign, hours, minutes);
    return text;
}

// The clock's reading of the instant rounded to the nearest minute, on the
// day the clock reads at `dayOf`. Rounded on the clock itself: a zone whose
// offset has seconds would otherwise round the wrong minute. An instant keeps
// its day: one in the last half minute before midnight reads 23:59, not the
// next day's 00:00.
std::optional<WallReading> WallMinute(SkySeconds seconds, const LocalClock &clock, std::int64_t dayOf)
{
    const std::optional<WallReading> exact = clock.At(dayOf);
    if (!exact)
        return std::nullopt;
    const double wall = seconds + static_cast<double>(exact->offset);
    const auto minuteStart = [&](double minutes) {
        return static_cast<std::int64_t>(std::floor(minutes)) * SECONDS_PER_MINUTE - exact->offset;
    };
    const std::optional<WallReading> rounded = clock.At(minuteStart(wall / SECONDS_PER_MINUTE + 0.5));
    if (rounded && rounded->day == exact->day)
        return rounded;
    return clock.At(minuteStart(wall / SECONDS_PER_MINUTE));
}

// An event searched for within a day (moonrise, moonset) is on the day it
// happens, to the fraction of a second.
std::optional<WallReading> EventMinute(SkySeconds seconds, const LocalClock &clock)
{
    if (!Usable(seconds))
        return std::nullopt;
    return WallMinute(seconds, clock, static_cast<std::int64_t>(std::floor(seconds)));
}

std::string ClockText(const WallReading &reading)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", reading.hour, reading.minute);
    return text;
}

// The reading as a date value, to the second or to the minute.
OleDate ReadingDate(const WallReading &reading, bool withSeconds)
{
    return OleDate::FromFields(static_cast<int>(reading.day.year()), static_cast<int>(unsigned(reading.day.month())),
                               static_cast<int>(unsigned(reading.day.day())), reading.hour, reading.minute,
                               withSeconds ? reading.second : 0);
}

} // namespace

std::int64_t WholeSeconds(SkySeconds seconds)
{
    return static_cast<std::int64_t>(std::floor(seconds + 0.5));
}

std::string IsoLocalText(SkySeconds seconds)
{
    const std::optional<WallReading> reading =
        Usable(seconds) ? LocalClock().At(WholeSeconds(seconds)) : std::nullopt;
    if (!reading)
        return {};
    const OleDate date = ReadingDate(*reading, true);
    if (date.status != OleDateStatus::Valid)
        return {};
    return date.Format("%Y-%m-%dT%H:%M:%S") + OffsetText(reading->offset);
}

std::string IsoLocalMinuteText(SkySeconds seconds, const LocalClock &clock)
{
    const std::optional<WallReading> reading = EventMinute(seconds, clock);
    if (!reading)
        return {};
    const OleDate date = ReadingDate(*reading, false);
    if (date.status != OleDateStatus::Valid)
        return {};
    return date.Format("%Y-%m-%dT%H:%M") + OffsetText(reading->offset);
}

std::string LocalMinuteText(SkySeconds seconds, const LocalClock &clock)
{
    const std::optional<WallReading> reading = EventMinute(seconds, clock);
    return reading ? ClockText(*reading) : std::string();
}

std::string ZoneAbbreviation(SkySeconds seconds, const LocalClock &clock)
{
    const std::optional<WallReading> reading = EventMinute(seconds, clock);
    return reading ? reading->zone : std::string();
}

std::string SkyClockText(SkySeconds seconds, int dateFormat)
{
    // A phase is on the day of its whole second, as the coming phases count
    // their days.
    const std::optional<WallReading> reading =
        Usable(seconds) ? WallMinute(seconds, LocalClock(), WholeSeconds(seconds)) : std::nullopt;
    if (!reading || reading->zone.empty())
        return {};
    const OleDate date = ReadingDate(*reading, false);
    if (date.status != OleDateStatus::Valid)
        return {};
    return date.Format(DateFormatPattern(dateFormat, false) + " %H:%M") + ' ' + reading->zone;
}

std::string DaysText(long long days)
{
    if (days == 0)
        return "today";
    return "in " + std::to_string(days) + (days == 1 ? " day" : " days");
}
