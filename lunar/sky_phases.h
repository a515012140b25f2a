// SPDX-License-Identifier: MIT
// The real instants of the principal phases, as the sky has them, beside the
// picture's mean month.
#pragma once

#include "lunar/ole_date.h"

#include <chrono>
#include <vector>

// An instant is a count of seconds since 1970-01-01 00:00:00 UT as time_t
// counts them (86400 to a day, no leap seconds), kept as a double: the method
// is good to tens of seconds, and the fraction lets every output round once.
using SkySeconds = double;

// A principal phase of the sky: its picture index (NEW_MOON, FIRST_QUARTER,
// FULL_MOON or LAST_QUARTER), its instant in UT and the lunation it belongs to
// as Meeus numbers them. The lunation and the index name the event whatever
// its computed instant, so that they can stand for it in lasting names.
struct SkyPhase
{
    int index = -1;
    SkySeconds seconds = 0.0;
    int lunation = 0;
};

// The calendar years whose phases the gadget gives.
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

// The Julian Ephemeris Day (Dynamical Time) of a principal phase of a
// lunation, as Meeus numbers lunations (0: the new moon of 6 January 2000),
// before any range check; NaN for an index that is not a principal phase.
// The last couple of years' phases asked for are remembered, per thread.
double SkyPhaseJde(int lunation, int index);

// The UT instant of the phase of a lunation; false, leaving seconds alone,
// for an index that is not a principal phase or an instant outside
// SKY_FIRST_SECOND..SKY_LAST_SECOND.
bool SkyPhaseInstant(int lunation, int index, SkySeconds &seconds);

// Every principal phase with its instant from `from` to `to`, both included,
// in time order; only those within SKY_FIRST_SECOND..SKY_LAST_SECOND, none
// for a reversed span or NaN.
std::vector<SkyPhase> SkyPhasesBetween(SkySeconds from, SkySeconds to);

// The phase of the kind `index` nearest to the instant `at`; false when the
// index is not a principal phase or that nearest phase falls outside
// SKY_FIRST_SECOND..SKY_LAST_SECOND (never the nearest one within it instead).
bool NearestSkyPhase(int index, SkySeconds at, SkyPhase &phase);
