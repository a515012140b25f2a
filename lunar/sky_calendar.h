// SPDX-License-Identifier: MIT
// The sky's phases on local calendar days, in the process's time zone (TZ),
// and the coming phases the picture's rule names with the sky's beside them.
#pragma once

#include "lunar/moon.h"
#include "lunar/ole_date.h"
#include "lunar/sky_phases.h"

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

// The phase of the kind `index` nearest to local noon of a day; false for a
// day outside the sky's days or an index that is not a principal phase.
bool NearestSkyPhaseToLocalDay(int index, const std::chrono::year_month_day &day, SkyPhase &phase);

// A principal phase coming after the shown day by the picture's rule: its day,
// the whole days until it, and the real event of the same kind nearest to that
// day, none for a day outside the sky's days.
struct ComingPhase
{
    PhaseDay day;
    long long inDays = 0;
    std::optional<SkyPhase> sky;
};

// The phases NextPrincipalPhases names for the date, in its order.
std::vector<ComingPhase> ComingPhases(const OleDate &date);
