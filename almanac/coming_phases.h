// SPDX-License-Identifier: MIT
// The coming phases by the mean month's rule, with the sky's real event of
// each kind beside them, as the tooltip and --next give them.
#pragma once

#include "dates/ole_date.h"
#include "ephemeris/sky_phases.h"
#include "mean_month/moon.h"

#include <optional>
#include <string>
#include <vector>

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

// One line per upcoming principal phase after the date's calendar day by the
// picture's rule, the day in the given date format, and beside it the real
// event of the same kind nearest to that day, in local time, for days the sky
// is given for (up to 31 December 2200):
// "Full Moon: 23-Dec-2026, in 8 days (sky: 24-Dec-2026 02:28 CET)".
std::vector<std::string> NextPhaseLines(const OleDate &date, int dateFormat);
// The same lines for coming phases already worked out (ComingPhases).
std::vector<std::string> NextPhaseLines(const std::vector<ComingPhase> &coming, int dateFormat);
