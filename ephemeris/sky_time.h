// SPDX-License-Identifier: MIT
// The sky's instants: seconds of Universal Time, the years they are given
// for, and the Julian Days of UT and of Dynamical Time the formulas take.
#pragma once

#include "basics/time_units.h"

#include <chrono>
#include <optional>

// An instant is a count of seconds since 1970-01-01 00:00:00 UT as time_t
// counts them (86400 to a day, no leap seconds), kept as a double: the method
// is good to tens of seconds, and the fraction lets every output round once.
using SkySeconds = double;

// The calendar years whose sky the gadget gives.
inline constexpr int SKY_FIRST_YEAR = 1900;
inline constexpr int SKY_LAST_YEAR = 2200;
// Instants are given from 1 January of the first year to the end of the last
// (UT), widened by a margin of more than half a month, so that the event of
// each kind nearest to any moment of those years is given, and every local
// day of them in any time zone has all its events.
inline constexpr int SKY_MARGIN_DAYS = 16;
inline constexpr SkySeconds SKY_FIRST_SECOND =
    static_cast<double>((std::chrono::sys_days{std::chrono::year{SKY_FIRST_YEAR} / 1 / 1} -
                         std::chrono::days{SKY_MARGIN_DAYS})
                            .time_since_epoch()
                            .count()) * SECONDS_PER_DAY;
inline constexpr SkySeconds SKY_LAST_SECOND =
    static_cast<double>((std::chrono::sys_days{std::chrono::year{SKY_LAST_YEAR + 1} / 1 / 1} +
                         std::chrono::days{SKY_MARGIN_DAYS})
                            .time_since_epoch()
                            .count()) * SECONDS_PER_DAY;

// True for an instant from SKY_FIRST_SECOND to SKY_LAST_SECOND; false for NaN.
constexpr bool IsSkySecond(SkySeconds seconds)
{
    return seconds >= SKY_FIRST_SECOND && seconds <= SKY_LAST_SECOND;
}

// Narrows a span of instants to the part within SKY_FIRST_SECOND to
// SKY_LAST_SECOND; false, leaving it, for a reversed span, one with NaN or one
// wholly outside.
constexpr bool ClipToSky(SkySeconds &from, SkySeconds &to)
{
    if (!(from <= to) || to < SKY_FIRST_SECOND || from > SKY_LAST_SECOND)
        return false;
    from = from < SKY_FIRST_SECOND ? SKY_FIRST_SECOND : from;
    to = to > SKY_LAST_SECOND ? SKY_LAST_SECOND : to;
    return true;
}

// An instant as a Julian Day of Universal Time.
double JulianDayOf(SkySeconds ut);
// The same as a Julian Ephemeris Day (Dynamical Time), ΔT taken at the
// instant's year; none outside SKY_FIRST_SECOND..SKY_LAST_SECOND or for NaN.
std::optional<double> JulianEphemerisDayOf(SkySeconds ut);
// The instant of UT of a Julian Ephemeris Day, ΔT taken at its year, with no
// range check; NaN where ΔT has no value (far outside the sky's years).
SkySeconds UtSecondsOfJde(double jde);
