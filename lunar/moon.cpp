// SPDX-License-Identifier: MIT
// Moon age and the daily phase slot, from one mean synodic month.

#include "lunar/moon.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Four principal phases always fall within one lunation (29 or 30 days); the
// bound only guards the search against a date that has no index at all.
constexpr int PRINCIPAL_SEARCH_DAYS = 2 * 30;

bool IsPrincipal(int index)
{
    return index == NEW_MOON || index == FIRST_QUARTER || index == FULL_MOON || index == LAST_QUARTER;
}
static_assert(FIRST_QUARTER - NEW_MOON == FULL_MOON - FIRST_QUARTER &&
                  LAST_QUARTER - FULL_MOON == FIRST_QUARTER && PHASE_COUNT - LAST_QUARTER == FIRST_QUARTER,
              "the principal phases are a quarter of the slots apart");

static_assert(27 * PHASE_STEP + PHASE_STEP == SYNODIC_MONTH,
              "the last slot must end exactly where the age wraps");

} // namespace

const OleDate &ReferenceNewMoon()
{
    static const OleDate reference = OleDate::FromFields(
        REFERENCE_NEW_MOON_FIELDS[0], REFERENCE_NEW_MOON_FIELDS[1], REFERENCE_NEW_MOON_FIELDS[2],
        REFERENCE_NEW_MOON_FIELDS[3], REFERENCE_NEW_MOON_FIELDS[4], REFERENCE_NEW_MOON_FIELDS[5]);
    return reference;
}

double FloorMod(double a, double b)
{
    const double q = a / b;
    double n;
    if (q > std::numeric_limits<std::int32_t>::min() && q < std::numeric_limits<std::int32_t>::max()) {
        auto whole = static_cast<std::int32_t>(q); // toward zero
        if (whole > q)
            --whole;
        n = whole;
    } else {
        n = std::floor(q); // far beyond any date; keeps the result in [0, b)
    }
    return a - b * n;
}

double MoonAge(const OleDate &date)
{
    return FloorMod(DaysBetween(ReferenceNewMoon(), date), SYNODIC_MONTH);
}

int PhaseIndex(const OleDate &date)
{
    OleDateFields day;
    if (!date.ToFields(day))
        return -1;

    // The day's last second and the previous day's last second, 24 hours apart:
    // a day is always exactly 1.0 in wall-clock values.
    const OleDate end = OleDate::FromFields(day.year, day.month, day.day, 23, 59, 59);
    OleDate start = end;
    start.SubtractDays(1.0);

    const double a0 = MoonAge(start);
    const double a1 = MoonAge(end);
    if (a0 > a1)
        return 0; // the age wrapped during the day: new moon
    if (a0 < PHASE_STEP && a1 < PHASE_STEP)
        return 1;
    for (int i = 1; i < PHASE_COUNT; ++i) {
        const double f = i * PHASE_STEP;
        if (a0 < f && f < a1)
            return i;
        if (f < a0 && a1 < f + PHASE_STEP) {
            // A second day in a principal slot gets the next index, so that
            // each principal phase names exactly one day.
            if (i == FIRST_QUARTER || i == FULL_MOON || i == LAST_QUARTER)
                return i + 1;
            return i;
        }
    }
    return -1;
}

std::vector<PhaseDay> NextPrincipalPhases(const OleDate &date)
{
    std::vector<PhaseDay> phases;
    OleDateFields shown;
    if (!date.ToFields(shown))
        return phases;
    OleDate day = OleDate::FromFields(shown.year, shown.month, shown.day, 0, 0, 0);
    int index = PhaseIndex(day);
    int searched = 0;
    while (searched < PRINCIPAL_SEARCH_DAYS && phases.size() < PRINCIPAL_PHASE_COUNT) {
        // A day passes at most one slot boundary, so the index grows by at
        // most one a day: the next principal index cannot come sooner than
        // the count of slots up to it. Days skipped that way need no look.
        int skip = 1;
        if (index >= 0) {
            const int target = (index / FIRST_QUARTER + 1) * FIRST_QUARTER;
            skip = target - index;
        }
        day.AddDays(skip);
        searched += skip;
        OleDateFields next;
        if (!day.ToFields(next))
            break; // past 31 December 9999
        index = PhaseIndex(day);
        if (IsPrincipal(index))
            phases.push_back({day, index});
    }
    return phases;
}
