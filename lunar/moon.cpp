// SPDX-License-Identifier: MIT
// Moon age and the daily phase slot, from one mean synodic month.

#include "lunar/moon.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The slots that mark a principal phase; a second day in the same slot gets
// the next index, so that each principal phase names exactly one day.
constexpr int FIRST_QUARTER = 7;
constexpr int FULL_MOON = 14;
constexpr int LAST_QUARTER = 21;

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
            if (i == FIRST_QUARTER || i == FULL_MOON || i == LAST_QUARTER)
                return i + 1;
            return i;
        }
    }
    return -1;
}
