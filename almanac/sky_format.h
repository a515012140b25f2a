// SPDX-License-Identifier: MIT
// An instant of the sky written for people and for other programs, in the
// process's time zone (TZ) where it is local.
#pragma once

#include "dates/local_clock.h"
#include "ephemeris/sky_phases.h"

#include <cstdint>
#include <string>

// The instant rounded to the nearest whole second (halves upward), the one
// rounding every second-exact output shares.
std::int64_t WholeSeconds(SkySeconds seconds);

// ISO 8601 local time to the second with the offset from UTC:
// "2027-01-07T21:24:19+01:00"; an offset with seconds, as some zones had
// before the 1970s, is written in full ("+05:21:10"). Empty when the instant
// has no local time.
std::string IsoLocalText(SkySeconds seconds);

// The same to the nearest minute on a clock (the process's unless given),
// as moonrise and moonset are given: "2026-12-23T15:40+01:00". The minute
// keeps the instant's day: 23:59:40 is "23:59", not the next day's "00:00".
// Empty when the instant has no reading on the clock.
std::string IsoLocalMinuteText(SkySeconds seconds, const LocalClock &clock = LocalClock());

// The time to the nearest minute on a clock, 24-hour: "15:40", its day kept
// as above. Empty when the instant has no reading on the clock.
std::string LocalMinuteText(SkySeconds seconds, const LocalClock &clock = LocalClock());

// The clock's zone abbreviation at the instant's minute ("JST", "+0530");
// empty when it has none.
std::string ZoneAbbreviation(SkySeconds seconds, const LocalClock &clock);

// The local date in the given date format, the local time to the nearest
// minute (24-hour, on the day of the instant's whole second, the day the
// coming phases are counted to) and the zone's abbreviation from the time
// zone database:
// "24-Dec-2026 02:28 CET", "17-Dec-2026 14:12 +0530". Empty when the instant
// has no local time.
std::string SkyClockText(SkySeconds seconds, int dateFormat);

// How far off a coming event's local day is: "today", "in 1 day", "in 5 days".
std::string DaysText(long long days);
