// SPDX-License-Identifier: MIT
// Local days to UT and back through the C library's time zone database.

#include "almanac/sky_calendar.h"

#include "almanac/sky_format.h"
#include "dates/local_day.h"

#include <ctime>

using namespace std::chrono;

bool IsSkyDay(const year_month_day &day)
{
    return day.ok() && day >= SKY_FIRST_DAY && day <= SKY_LAST_DAY;
}

namespace {

constexpr int NOON = 12;
// No zone is more than a day from UT, so local days widened by two days
// either side hold every instant that can fall on them.
constexpr days ZONE_ALLOWANCE{2};

SkySeconds StartOf(const sys_days &day)
{
    return static_cast<double>(day.time_since_epoch().count()) * SECONDS_PER_DAY;
}

// The events of a search whose instants, rounded to the second, fall on the
// local days first..last: the day an event belongs to is the day of its
// printed second, so that a listing never shows a time outside the span it
// was asked for.
template <class Event, class Search, class Instant>
bool EventsOnLocalDays(const year_month_day &first, const year_month_day &last, Search search, Instant instantOf,
                       std::vector<Event> &events)
{
    events.clear();
    if (!IsSkyDay(first) || !IsSkyDay(last) || last < first)
        return false;
    const SkySeconds from = StartOf(sys_days{first} - ZONE_ALLOWANCE);
    const SkySeconds to = StartOf(sys_days{last} + days{1} + ZONE_ALLOWANCE);
    for (const Event &event : search(from, to)) {
        const std::optional<year_month_day> day = LocalDay(static_cast<std::time_t>(WholeSeconds(instantOf(event))));
        if (day && *day >= first && *day <= last)
            events.push_back(event);
    }
    return true;
}

} // namespace

bool SkyPhasesOnLocalDays(const year_month_day &first, const year_month_day &last, std::vector<SkyPhase> &phases)
{
    return EventsOnLocalDays(first, last, SkyPhasesBetween, [](const SkyPhase &phase) { return phase.seconds; },
                             phases);
}

bool EclipsesOnLocalDays(const year_month_day &first, const year_month_day &last, std::vector<SkyEclipse> &eclipses)
{
    return EventsOnLocalDays(first, last, EclipsesBetween, GreatestInstant, eclipses);
}

bool ApsidesOnLocalDays(const year_month_day &first, const year_month_day &last, std::vector<Apsis> &apsides)
{
    return EventsOnLocalDays(first, last, ApsidesBetween, [](const Apsis &apsis) { return apsis.seconds; },
                             apsides);
}

bool NearestSkyPhaseToLocalDay(int index, const year_month_day &day, SkyPhase &phase)
{
    if (!IsSkyDay(day))
        return false;
    const std::optional<std::time_t> noon = LocalInstant(day, NOON, 0, 0);
    return noon && NearestSkyPhase(index, static_cast<SkySeconds>(*noon), phase);
}

std::optional<MoonSky> MoonSkyOnLocalDay(SkySeconds at, const std::optional<GeoPlace> &place)
{
    std::optional<MoonSky> sky = MoonSkyAt(at, place);
    if (!sky)
        return sky;
    const std::optional<year_month_day> day = LocalDay(static_cast<std::time_t>(WholeSeconds(at)));
    std::vector<SkyPhase> phases;
    if (day && SkyPhasesOnLocalDays(*day, *day, phases) && !phases.empty())
        sky->namedIndex = phases.front().index;
    return sky;
}

std::optional<MoonRiseSet> MoonRiseSetOnLocalDay(const year_month_day &day, const GeoPlace &place,
                                                 const LocalClock &clock)
{
    if (!IsSkyDay(day))
        return std::nullopt;
    const std::optional<std::int64_t> start = clock.DayStart(day);
    const std::optional<std::int64_t> end = clock.DayStart(year_month_day{sys_days{day} + days{1}});
    if (!start || !end)
        return std::nullopt;
    return MoonRiseSetBetween(static_cast<SkySeconds>(*start), static_cast<SkySeconds>(*end), place);
}
