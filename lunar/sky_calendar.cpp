// SPDX-License-Identifier: MIT
// Local days to UT and back through the C library's time zone database.

#include "lunar/sky_calendar.h"

#include "lunar/local_day.h"
#include "lunar/sky_format.h"

#include <ctime>

namespace {

using namespace std::chrono;

constexpr int NOON = 12;
// No zone is more than a day from UT, so local days widened by two days
// either side hold every instant that can fall on them.
constexpr days ZONE_ALLOWANCE{2};

SkySeconds StartOf(const sys_days &day)
{
    return static_cast<double>(day.time_since_epoch().count()) * SECONDS_PER_DAY;
}

} // namespace

bool IsSkyDay(const year_month_day &day)
{
    return day.ok() && day >= SKY_FIRST_DAY && day <= SKY_LAST_DAY;
}

bool SkyPhasesOnLocalDays(const year_month_day &first, const year_month_day &last, std::vector<SkyPhase> &phases)
{
    phases.clear();
    if (!IsSkyDay(first) || !IsSkyDay(last) || last < first)
        return false;
    const SkySeconds from = StartOf(sys_days{first} - ZONE_ALLOWANCE);
    const SkySeconds to = StartOf(sys_days{last} + days{1} + ZONE_ALLOWANCE);
    // The day an event belongs to is the day of its printed second, so that a
    // listing never shows a time outside the span it was asked for.
    for (const SkyPhase &phase : SkyPhasesBetween(from, to)) {
        const std::optional<year_month_day> day = LocalDay(static_cast<std::time_t>(WholeSeconds(phase.seconds)));
        if (day && *day >= first && *day <= last)
            phases.push_back(phase);
    }
    return true;
}

bool NearestSkyPhaseToLocalDay(int index, const year_month_day &day, SkyPhase &phase)
{
    if (!IsSkyDay(day))
        return false;
    std::tm noon{};
    noon.tm_year = static_cast<int>(day.year()) - 1900;
    noon.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
    noon.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
    noon.tm_hour = NOON;
    noon.tm_isdst = -1; // whatever the zone's rule is that day
    const std::time_t t = std::mktime(&noon);
    if (t == static_cast<std::time_t>(-1))
        return false;
    return NearestSkyPhase(index, static_cast<SkySeconds>(t), phase);
}

std::vector<ComingPhase> ComingPhases(const OleDate &date)
{
    std::vector<ComingPhase> coming;
    const std::vector<PhaseDay> phases = NextPrincipalPhases(date);
    if (phases.empty())
        return coming;
    long long shownDay = 0;
    date.SerialDay(shownDay); // succeeds: there are phases
    for (const PhaseDay &phase : phases) {
        long long phaseDay = 0;
        phase.day.SerialDay(phaseDay);
        ComingPhase entry{phase, phaseDay - shownDay, std::nullopt};
        SkyPhase sky;
        const std::optional<year_month_day> day = CalendarDay(phase.day);
        if (day && NearestSkyPhaseToLocalDay(phase.index, *day, sky))
            entry.sky = sky;
        coming.push_back(entry);
    }
    return coming;
}
