// SPDX-License-Identifier: MIT
// Moon age and the daily phase slot, from one mean synodic month.

#include "mean_month/moon.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Four principal phases always fall within one lunation (29 or 30 days); the
// bound only guards the search against a date that has no index at all.
constexpr int PRINCIPAL_SEARCH_DAYS = 2 * 30;

static_assert(FIRST_QUARTER - NEW_MOON == FULL_MOON - FIRST_QUARTER &&
                  LAST_QUARTER - FULL_MOON == FIRST_QUARTER && PHASE_COUNT - LAST_QUARTER == FIRST_QUARTER,
              "the principal phases are a quarter of the slots apart");

// Multiplying by it finds an age's slot to within one, which the search allows for.
constexpr double SLOTS_PER_DAY_OF_AGE = 1.0 / PHASE_STEP;

constexpr long long SECONDS_PER_HOUR = 3600;
constexpr double HOURS_PER_DAY = 24.0;
constexpr long long LAST_SECOND_OF_DAY = SECONDS_PER_DAY - 1;

// The reference new moon in wall-clock seconds since the start of day 0.
constexpr long long REFERENCE_SECOND =
    (std::chrono::sys_days{std::chrono::year{REFERENCE_NEW_MOON_FIELDS[0]} /
                           std::chrono::month{static_cast<unsigned>(REFERENCE_NEW_MOON_FIELDS[1])} /
                           std::chrono::day{static_cast<unsigned>(REFERENCE_NEW_MOON_FIELDS[2])}} -
     OLE_EPOCH)
            .count() * SECONDS_PER_DAY +
    REFERENCE_NEW_MOON_FIELDS[3] * SECONDS_PER_HOUR + REFERENCE_NEW_MOON_FIELDS[4] * 60 +
    REFERENCE_NEW_MOON_FIELDS[5];

// MoonAge of a moment given in whole seconds since the start of day 0, without
// building its date. For a span of whole seconds the half-second margin of
// DaysBetween makes its whole hours those of the exact span, truncated toward
// zero as integer division does; the age is then the same double.
double AgeAtSecond(long long second)
{
    const long long hours = (second - REFERENCE_SECOND) / SECONDS_PER_HOUR;
    return FloorMod(static_cast<double>(hours) / HOURS_PER_DAY, SYNODIC_MONTH);
}

static_assert(27 * PHASE_STEP + PHASE_STEP == SYNODIC_MONTH,
              "the last slot must end exactly where the age wraps");

// The same value FromFields gives for REFERENCE_NEW_MOON_FIELDS (a test holds
// them equal), made at compile time: a value made on first use needs a guard,
// and with it three more symbols the command line binds at every start.
constexpr OleDate REFERENCE_NEW_MOON{static_cast<double>(REFERENCE_SECOND / SECONDS_PER_DAY) +
                                         static_cast<double>(REFERENCE_SECOND % SECONDS_PER_DAY) / SECONDS_PER_DAY,
                                     OleDateStatus::Valid};

} // namespace

const OleDate &ReferenceNewMoon()
{
    return REFERENCE_NEW_MOON;
}

double FloorMod(double a, double b)
{
    // Every date's quotient fits in 32 bits: there the result is the plain
    // a - b * floor(a / b) the ages of the worked examples come from, bit for bit.
    const double q = a / b;
    if (q > std::numeric_limits<std::int32_t>::min() && q < std::numeric_limits<std::int32_t>::max()) {
        auto n = static_cast<std::int32_t>(q); // toward zero
        if (n > q)
            --n;
        const double result = a - b * n;
        if (result >= 0.0 && result < b)
            return result;
    }
    // Near a multiple of b, for a tiny negative a, or past 2^53 where the
    // quotient is no longer exact, the rounded q puts n off by one or more.
    // fmod is exact, so only the step into [0, b) can round, and only up to b.
    const double exact = std::fmod(a, b);
    if (exact >= 0.0)
        return exact;
    const double lifted = exact + b;
    return lifted < b ? lifted : std::nextafter(b, 0.0);
}

double MoonAge(const OleDate &date)
{
    return FloorMod(DaysBetween(ReferenceNewMoon(), date), SYNODIC_MONTH);
}

double IlluminatedPercent(const OleDate &date)
{
    double x = MoonAge(date) / SYNODIC_MONTH;
    if (x > 0.5)
        x = 1 - x;
    return 100 * (2 * x);
}

MoonFigures PictureFigures(const OleDate &date)
{
    return {MoonAge(date), IlluminatedPercent(date), PhaseIndex(date)};
}

int PhaseIndex(const OleDate &date)
{
    long long serial = 0;
    if (!date.SerialDay(serial))
        return -1;

    // The day's last second and the previous day's last second, 24 hours apart:
    // a day is always exactly 86400 seconds in wall-clock time.
    const long long end = serial * SECONDS_PER_DAY + LAST_SECOND_OF_DAY;
    const double a0 = AgeAtSecond(end - SECONDS_PER_DAY);
    const double a1 = AgeAtSecond(end);
    if (a0 > a1)
        return NEW_MOON; // the age wrapped during the day
    if (a0 < PHASE_STEP && a1 < PHASE_STEP)
        return 1;
    // A day spans one hour short of PHASE_STEP, so only the slot that holds a0
    // and the next can match; slots wholly below a0 match neither test. Start
    // one lower still, so that rounding in the division cannot skip a match.
    const int first = std::max(1, static_cast<int>(a0 * SLOTS_PER_DAY_OF_AGE) - 1);
    for (int i = first; i < PHASE_COUNT; ++i) {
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
        if (f > a1)
            break; // every later boundary lies beyond the day too
    }
    return -1;
}

std::vector<PhaseDay> NextPrincipalPhases(const OleDate &date)
{
    std::vector<PhaseDay> phases;
    long long serial = 0;
    if (!date.SerialDay(serial))
        return phases;
    // Midnight of a serial day is the serial itself, also before 1900.
    OleDate day{static_cast<double>(serial), OleDateStatus::Valid};
    int index = PhaseIndex(day);
    int searched = 0;
    while (searched < PRINCIPAL_SEARCH_DAYS && phases.size() < COMING_PHASE_COUNT) {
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
        if (!day.SerialDay(serial))
            break; // past 31 December 9999
        index = PhaseIndex(day);
        if (IsPrincipal(index))
            phases.push_back({day, index});
    }
    return phases;
}
