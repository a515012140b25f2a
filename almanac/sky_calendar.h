// SPDX-License-Identifier: MIT
// The sky on local calendar days, in the process's time zone (TZ): the
// phases that fall on them, the phase named on a day; moonrise and moonset
// on the days of any clock.
#pragma once

#include "dates/local_clock.h"
#include "ephemeris/geo_place.h"
#include "ephemeris/moon_distance.h"
#include "ephemeris/moon_rise.h"
#include "ephemeris/moon_sky.h"
#include "ephemeris/sky_eclipses.h"
#include "ephemeris/sky_phases.h"

#include <chrono>
#include <optional>
#include <vector>

// The first and last local days the sky is given for: 1 January 1900 to
// 31 December 2200.
inline constexpr std::chrono::year_month_day SKY_FIRST_DAY{std::chrono::year{SKY_FIRST_YEAR} / 1 / 1};
inline constexpr std::chrono::year_month_day SKY_LAST_DAY{std::chrono::year{SKY_LAST_YEAR} / 12 / 31};

// True for an existing day from SKY_FIRST_DAY to SKY_LAST_DAY.
bool IsSkyDay(const std::chrono::year_month_day &day);

// Every principal phase whose instant, rounded to the second, falls on a local
// day from `first` to `last` (both included), in time order. False, with no
// phases, when either day does not exist or lies outside the sky's days, or
// `last` comes before `first`; a span may hold no phase and still be true.
bool SkyPhasesOnLocalDays(const std::chrono::year_month_day &first, const std::chrono::year_month_day &last,
                          std::vector<SkyPhase> &phases);
// The same for the eclipses of both kinds, by their greatest instants, and
// for the perigees and apogees.
bool EclipsesOnLocalDays(const std::chrono::year_month_day &first, const std::chrono::year_month_day &last,
                         std::vector<SkyEclipse> &eclipses);
bool ApsidesOnLocalDays(const std::chrono::year_month_day &first, const std::chrono::year_month_day &last,
                        std::vector<Apsis> &apsides);

// The phase of the kind `index` nearest to local noon of a day; false for a
// day outside the sky's days or an index that is not a principal phase.
bool NearestSkyPhaseToLocalDay(int index, const std::chrono::year_month_day &day, SkyPhase &phase);

// The real Moon at an instant (MoonSkyAt), its phase named on the instant's
// local day: the principal phase whose real instant falls on that day, else
// the elongation's quarter. None where MoonSkyAt gives none.
std::optional<MoonSky> MoonSkyOnLocalDay(SkySeconds at, const std::optional<GeoPlace> &place);

// Moonrise and moonset on a day of a clock (the process's unless given) at a
// place: the day runs from its start to the next day's, so that days of 23 or
// 25 hours are searched as they are. None for a day that does not exist or
// lies outside SKY_FIRST_DAY..SKY_LAST_DAY, a place that IsGeoPlace refuses,
// or a day the clock cannot place.
std::optional<MoonRiseSet> MoonRiseSetOnLocalDay(const std::chrono::year_month_day &day, const GeoPlace &place,
                                                 const LocalClock &clock = LocalClock());
