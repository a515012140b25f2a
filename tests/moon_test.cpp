// SPDX-License-Identifier: MIT
// Moon age and phase index: worked values of one lunation and properties over 1900..9999.

#include "mean_month/moon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Tests the mean-month Moon: MoonAge gives an age in [0, SYNODIC_MONTH) that is 0 at
// ReferenceNewMoon and moves in whole hours; FloorMod keeps a remainder in [0, b) for any finite
// input; PhaseIndex gives each calendar day one of 28 slots; NextPrincipalPhases lists the next
// days of indexes 0, 7, 14 and 21. FieldBasedPhaseIndex restates the day rule through calendar
// fields and serves as the reference PhaseIndex is compared with. The PhaseIndexRange fixture
// builds the index of every day from 1900 to 9999 once, and its tests check properties across that
// table. At builds dates at noon unless a time is given.
OleDate At(int y, int m, int d, int h = 12, int mi = 0, int s = 0)
{
    return OleDate::FromFields(y, m, d, h, mi, s);
}

// The phase index exactly as the rule is written: through the calendar fields
// of the day, its last second built from them, a day before that, and the
// slots searched from the first. PhaseIndex must give the same for every day.
int FieldBasedPhaseIndex(const OleDate &date)
{
    OleDateFields day;
    // Dates without calendar fields, such as invalid or null ones, get -1, as PhaseIndex is
    // expected to give them.
    if (!date.ToFields(day))
        return -1;
    // The time of day is replaced by 23:59:59, so any moment of one day gives the same result. The
    // day spans the ages from the previous day's last second to its own.
    const OleDate end = OleDate::FromFields(day.year, day.month, day.day, 23, 59, 59);
    OleDate start = end;
    start.SubtractDays(1.0);
    const double a0 = MoonAge(start);
    const double a1 = MoonAge(end);
    // The age only falls when it wraps past a whole cycle, so a day that contains the wrap is the
    // new-moon day, index 0.
    if (a0 > a1)
        return 0;
    // Both ends lie in the first slot and there is no wrap, so the day gets 1: index 0 is kept for
    // the day of the wrap.
    if (a0 < PHASE_STEP && a1 < PHASE_STEP)
        return 1;
    // Slot i begins at age i * PHASE_STEP. For 10 March 2015 the ages run from 19.461 to 20.461,
    // and slot 19 begins at 20.039, inside that span, so the day gets 19.
    for (int i = 1; i <= 27; ++i) {
        const double f = i * PHASE_STEP;
        if (a0 < f && f < a1)
            return i;
        // The whole day lies inside slot i without touching a boundary. A principal slot (7, 14,
        // 21) is then moved on to i + 1, so that a principal index names only the day its boundary
        // falls in.
        if (f < a0 && a1 < f + PHASE_STEP)
            return i == 7 || i == 14 || i == 21 ? i + 1 : i;
    }
    return -1;
}

// The reference is 13 January 2002 13:29, checked to the bit against the date code. PHASE_STEP *
// 28 must equal SYNODIC_MONTH exactly, so the 28 slots tile one cycle with no gap or overlap.
TEST(MoonConstants, ReferenceAndStep)
{
    EXPECT_EQ(ReferenceNewMoon().status, OleDateStatus::Valid);
    EXPECT_DOUBLE_EQ(ReferenceNewMoon().value, 37269.56180555555);
    // To the bit what the date code makes of its fields.
    EXPECT_EQ(ReferenceNewMoon().value, OleDate::FromFields(2002, 1, 13, 13, 29, 0).value);
    EXPECT_EQ(PHASE_STEP, 1.0546638928571428);
    EXPECT_EQ(PHASE_STEP * 28, SYNODIC_MONTH);
}

TEST(FloorMod, StaysInRangeForBothSigns)
{
    struct Row
    {
        double a, b, result;
    };
    // This is floor modulo, unlike std::fmod: -1 mod 3 gives 2, since floor(-1 / 3) = -1 and -1 -
    // 3 * (-1) = 2. Minus one hour of a day wraps to just below a whole cycle.
    const Row rows[] = {
        {10.0, 3.0, 1.0},
        {-1.0, 3.0, 2.0},
        {-3.0, 3.0, 0.0},
        {0.0, SYNODIC_MONTH, 0.0},
        {-0.041666666666666664, SYNODIC_MONTH, SYNODIC_MONTH - 0.041666666666666664},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.a);
        EXPECT_DOUBLE_EQ(FloorMod(row.a, row.b), row.result);
    }
}

// Far from any date the quotient a / b is rounded, and n = floor(q) can miss
// the true quotient by more than one: the promise of [0, b) must still hold.
TEST(FloorMod, StaysInRangeForEveryFiniteInput)
{
    struct Row
    {
        const char *name;
        double a, b;
    };
    const double tiny = std::numeric_limits<double>::denorm_min();
    const Row rows[] = {
        {"2^55 days, as MoonAge saw them", 36028797018963968.0, SYNODIC_MONTH},
        {"just above 2^55", 36028797018964008.0, SYNODIC_MONTH},
        {"a negative span near 2^56", -71183470731820136.0, SYNODIC_MONTH},
        {"2^58 and a bit", 2.818447938290593e+17, SYNODIC_MONTH},
        {"the largest double", std::numeric_limits<double>::max(), SYNODIC_MONTH},
        {"the most negative double", -std::numeric_limits<double>::max(), SYNODIC_MONTH},
        {"the smallest negative", -tiny, SYNODIC_MONTH},
        {"a tiny negative", -1e-300, SYNODIC_MONTH},
        {"the smallest positive", tiny, SYNODIC_MONTH},
        {"just below a whole cycle", std::nextafter(SYNODIC_MONTH, 0.0), SYNODIC_MONTH},
        {"just below minus a whole cycle", std::nextafter(-SYNODIC_MONTH, 0.0), SYNODIC_MONTH},
        {"the int32 edge of the quotient", 2147483648.0 * SYNODIC_MONTH, SYNODIC_MONTH},
        {"a divisor of one tenth", 1e17, 0.1},
        {"a tiny divisor", -1.0, 1e-300},
    };
    // Only the range is asserted, because for these inputs the exact remainder is not cheaply
    // known.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const double result = FloorMod(row.a, row.b);
        EXPECT_GE(result, 0.0);
        EXPECT_LT(result, row.b);
    }

    // Both signs, every binary order of magnitude, a few mantissas each.
    for (const double b : {SYNODIC_MONTH, 3.0, 0.1}) {
        // Exponents start at min_exponent - 53, so the subnormal values down to denorm_min are
        // covered. At the top, ldexp can overflow to infinity, and the loop skips those values.
        for (int exponent = std::numeric_limits<double>::min_exponent - 53;
             exponent < std::numeric_limits<double>::max_exponent; ++exponent) {
            for (const double mantissa : {1.0, 1.1, 1.3709, 1.5, 1.999999}) {
                for (const double sign : {1.0, -1.0}) {
                    const double a = sign * std::ldexp(mantissa, exponent);
                    if (!std::isfinite(a))
                        continue;
                    const double result = FloorMod(a, b);
                    ASSERT_TRUE(result >= 0.0 && result < b) << a << " mod " << b << " gave " << result;
                }
            }
        }
    }
}

// With a divisor of 3 every multiple of a power of two is an exact integer:
// the remainder is known from integer arithmetic, however far the quotient
// had to be rounded.
TEST(FloorMod, HugeWholeNumbersGiveTheirIntegerRemainder)
{
    for (int exponent = 31; exponent < 60; ++exponent) {
        for (const long long factor : {1LL, 3LL, 5LL, 7LL, -1LL, -5LL}) {
            // The number is rounded down to a multiple of 8 and then 1 is added, so it is odd.
            // Example: exponent 31, factor 1 gives 2147483649, whose remainder mod 3 is 0.
            const long long whole = factor * (1LL << exponent) / 8 * 8 + (factor < 0 ? -1 : 1);
            const double a = static_cast<double>(whole);
            // Above 2^53 the odd number may not be representable, so the expected remainder comes
            // from the integer the double actually holds.
            const auto exact = static_cast<long long>(a); // the double's own integer
            // Adding 3 and taking % again turns C++'s truncated remainder into a floor one: -7 % 3
            // is -1, which becomes 2.
            const long long expected = ((exact % 3) + 3) % 3;
            EXPECT_EQ(FloorMod(a, 3.0), static_cast<double>(expected)) << whole;
        }
    }
}

TEST(MoonAge, StaysWithinOneCycleForAnyValue)
{
    // These are huge spans where the quotient by the month gets rounded, together with every
    // binary magnitude of both signs. Only value is set on the date.
    std::vector<double> values = {std::ldexp(1.0, 55), std::ldexp(1.0, 55) + 8, -71183470731782864.0,
                                  2.746375370392279e+17, 67476410677053800.0, 1e300, -1e300};
    for (int exponent = 0; exponent < 1024; ++exponent) {
        values.push_back(std::ldexp(1.2345, exponent));
        values.push_back(-std::ldexp(1.6789, exponent));
    }
    for (const double value : values) {
        OleDate date;
        date.value = value;
        const double age = MoonAge(date);
        EXPECT_TRUE(age >= 0.0 && age < SYNODIC_MONTH) << value << " gave " << age;
    }
}

// Near the reference the age goes 0 → 0 → SYNODIC_MONTH - 1/24 (29.48892), because it steps in
// whole hours. The March 2015 rows show that midnight, noon and the last second sit at the same
// point past a step, so their ages are exactly 0.5 and 1.0 apart.
TEST(MoonAge, WorkedValues)
{
    struct Row
    {
        const char *name;
        OleDate date;
        double age;
    };
    const Row rows[] = {
        {"at the reference", At(2002, 1, 13, 13, 29, 0), 0.0},
        {"29 minutes before the reference", At(2002, 1, 13, 13, 0, 0), 0.0},
        {"an hour before the reference", At(2002, 1, 13, 12, 29, 0), 29.48892233333333},
        {"three hours after the reference", At(2002, 1, 13, 16, 29, 0), 0.125},
        {"10 March 2015 noon", At(2015, 3, 10, 12, 0, 0), 19.961248666667416},
        {"10 March 2015 midnight", At(2015, 3, 10, 0, 0, 0), 19.461248666667416},
        {"10 March 2015 last second", At(2015, 3, 10, 23, 59, 59), 20.461248666667416},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(MoonAge(row.date), row.age, 1e-9);
    }
}

// 14:28:59 still has the 13:29 age, and one second later the age jumps by a full hour.
TEST(MoonAge, MovesInWholeHoursAt29MinutesPast)
{
    EXPECT_EQ(MoonAge(At(2015, 3, 10, 14, 28, 59)), MoonAge(At(2015, 3, 10, 13, 29, 0)));
    EXPECT_NEAR(MoonAge(At(2015, 3, 10, 14, 29, 0)) - MoonAge(At(2015, 3, 10, 14, 28, 59)), 1.0 / 24, 1e-9);
}

// One lunation read off the days. The 20th is new moon (0) and the 21st is 1. The 17th and 18th
// both get 26, because a non-principal slot may last two days.
TEST(PhaseIndex, TheLunationOfMarch2015)
{
    struct Row
    {
        int day;
        int index;
    };
    const Row rows[] = {
        {1, 10}, {4, 13}, {5, 14}, {6, 15}, {10, 19}, {12, 21}, {13, 22},
        {17, 26}, {18, 26}, {19, 27}, {20, 0}, {21, 1}, {27, 7}, {28, 8},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.day);
        EXPECT_EQ(PhaseIndex(At(2015, 3, row.day)), row.index);
    }
}

TEST(PhaseIndex, FirstOfTheMonthStartsAtTheLastSecondOfThePreviousMonth)
{
    // 1 March 2015 runs from an age of 10.46 (28 February 23:59:59) to 11.46.
    EXPECT_NEAR(MoonAge(At(2015, 2, 28, 23, 59, 59)), 10.461249, 1e-6);
    // At 00:00 the day still counts from 28 February 23:59:59. Slot 10 begins at 10.547, inside
    // 10.46..11.46, so the index is 10.
    EXPECT_EQ(PhaseIndex(At(2015, 3, 1, 0, 0, 0)), 10);
    // 1 January looks back to 31 December of the year before.
    EXPECT_EQ(PhaseIndex(At(2000, 1, 1)), PhaseIndex(At(2000, 1, 1, 23, 59, 59)));
}

TEST(NextPrincipalPhases, WorkedCases)
{
    struct Phase
    {
        int year, month, day, index;
    };
    struct Row
    {
        const char *name;
        OleDate date;
        std::vector<Phase> phases;
    };
    // Phases are found strictly after the given day, and the time of day does not change them.
    // Near the end of 9999 fewer remain. A date with no calendar fields gets none.
    const Row rows[] = {
        {"mid-December 2026", At(2026, 12, 15),
         {{2026, 12, 16, FIRST_QUARTER}, {2026, 12, 23, FULL_MOON}, {2026, 12, 31, LAST_QUARTER}, {2027, 1, 7, NEW_MOON}}},
        {"the time of day does not count", At(2026, 12, 15, 23, 59, 59),
         {{2026, 12, 16, FIRST_QUARTER}, {2026, 12, 23, FULL_MOON}, {2026, 12, 31, LAST_QUARTER}, {2027, 1, 7, NEW_MOON}}},
        {"the March 2015 lunation", At(2015, 3, 1),
         {{2015, 3, 5, FULL_MOON}, {2015, 3, 12, LAST_QUARTER}, {2015, 3, 20, NEW_MOON}, {2015, 3, 27, FIRST_QUARTER}}},
        {"a new-moon day is not its own next phase", At(2015, 3, 20),
         {{2015, 3, 27, FIRST_QUARTER}, {2015, 4, 3, FULL_MOON}, {2015, 4, 11, LAST_QUARTER}, {2015, 4, 18, NEW_MOON}}},
        {"the first day of the range", At(1900, 1, 1),
         {{1900, 1, 8, FIRST_QUARTER}, {1900, 1, 15, FULL_MOON}, {1900, 1, 23, LAST_QUARTER}, {1900, 1, 30, NEW_MOON}}},
        {"all four still in the range", At(9999, 12, 1),
         {{9999, 12, 8, FIRST_QUARTER}, {9999, 12, 16, FULL_MOON}, {9999, 12, 23, LAST_QUARTER}, {9999, 12, 30, NEW_MOON}}},
        {"two left before the range ends", At(9999, 12, 20), {{9999, 12, 23, LAST_QUARTER}, {9999, 12, 30, NEW_MOON}}},
        {"the last day of the range", At(9999, 12, 31), {}},
        {"a date without calendar fields", OleDate{37269.5, OleDateStatus::Invalid}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<PhaseDay> phases = NextPrincipalPhases(row.date);
        // The sizes are asserted first, so the loop below never indexes past row.phases.
        ASSERT_EQ(phases.size(), row.phases.size());
        for (std::size_t k = 0; k < phases.size(); ++k) {
            const Phase &want = row.phases[k];
            // Each phase day is expected at 00:00 of its day, compared as a serial value.
            EXPECT_EQ(phases[k].day.value, At(want.year, want.month, want.day, 0, 0, 0).value) << k;
            EXPECT_EQ(phases[k].index, want.index) << k;
        }
    }
}

TEST(PhaseIndex, InvalidDatesHaveNoIndex)
{
    EXPECT_EQ(PhaseIndex(OleDate{37269.5, OleDateStatus::Invalid}), -1);
    EXPECT_EQ(PhaseIndex(OleDate{0.0, OleDateStatus::Null}), -1);
}

// The index per calendar day over the picker's whole range, computed once.
class PhaseIndexRange : public ::testing::Test
{
protected:
    // Runs once for the suite. Days come from std::chrono's calendar, independent of OleDate, and
    // each index is taken at noon. clear() keeps a repeated run from appending a second copy.
    static void SetUpTestSuite()
    {
        using namespace std::chrono;
        s_days.clear();
        const sys_days first = sys_days{year{1900} / January / 1};
        const sys_days last = sys_days{year{9999} / December / 31};
        for (sys_days d = first; d <= last; d += days{1}) {
            const year_month_day ymd{d};
            s_days.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                              static_cast<int>(static_cast<unsigned>(ymd.day())), 0});
        }
        for (Day &day : s_days)
            day.index = PhaseIndex(At(day.year, day.month, day.day, 12, 0, 0));
    }

    struct Day
    {
        int year, month, day, index;
    };
    static std::vector<Day> s_days;
};
// The static table is defined out of class so that its storage exists.
std::vector<PhaseIndexRange::Day> PhaseIndexRange::s_days;

TEST_F(PhaseIndexRange, EveryDayHasAnIndexIndependentOfTheTimeOfDay)
{
    long failures = 0;
    for (const Day &day : s_days) {
        const int early = PhaseIndex(At(day.year, day.month, day.day, 0, 0, 0));
        const int late = PhaseIndex(At(day.year, day.month, day.day, 23, 59, 59));
        // The index must lie in 0..27 and match at 00:00, noon and 23:59:59.
        const bool ok = day.index >= 0 && day.index <= 27 && early == day.index && late == day.index;
        // Only the first five failures are reported, but every failure is counted.
        if (!ok && ++failures <= 5)
            ADD_FAILURE() << day.year << '-' << day.month << '-' << day.day << ": " << early << ' '
                          << day.index << ' ' << late;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(PhaseIndexRange, SameAsTheFieldBasedRuleAtEveryTimeOfDay)
{
    long failures = 0;
    for (const Day &day : s_days) {
        const int expected = FieldBasedPhaseIndex(At(day.year, day.month, day.day, 12, 0, 0));
        const int early = PhaseIndex(At(day.year, day.month, day.day, 0, 0, 0));
        const int late = PhaseIndex(At(day.year, day.month, day.day, 23, 59, 59));
        if ((day.index != expected || early != expected || late != expected) && ++failures <= 5)
            ADD_FAILURE() << day.year << '-' << day.month << '-' << day.day << ": " << expected << " expected, "
                          << early << ' ' << day.index << ' ' << late;
    }
    EXPECT_EQ(failures, 0);
}

TEST(PhaseIndex, SameAsTheFieldBasedRuleBefore1900)
{
    // Outside the picker's range, where values are negative before 30 December 1899.
    long failures = 0;
    long days = 0;
    OleDate day = At(100, 1, 1, 12, 0, 0);
    // The loop goes day by day from year 100 to the end of 1899, comparing through ContinuousDays
    // rather than the raw values.
    for (const OleDate last = At(1899, 12, 31, 12, 0, 0); ContinuousDays(day.value) <= ContinuousDays(last.value);
         day.AddDays(1.0), ++days) {
        const int expected = FieldBasedPhaseIndex(day);
        if (PhaseIndex(day) != expected && ++failures <= 5)
            ADD_FAILURE() << day.Format("%Y-%m-%d") << ": " << PhaseIndex(day) << ", " << expected << " expected";
    }
    EXPECT_EQ(failures, 0);
    // The count confirms the loop covered all 657436 days of the span and did not stop early.
    EXPECT_EQ(days, 657436);
}

TEST(PhaseIndex, RoundsTheTimeOfDayToTheSecondLikeTheCalendarFields)
{
    // Half a second before midnight belongs to the next day, as ToFields has it.
    const OleDate lastMoment{At(2015, 3, 19, 0, 0, 0).value + (86400.0 - 0.4) / 86400.0, OleDateStatus::Valid};
    // ToFields rounds to the second, so 0.4 s before midnight of the 19th already reads as the
    // 20th. That day is new moon in the March 2015 lunation, so the index is 0.
    EXPECT_EQ(lastMoment.GetDay(), 20);
    EXPECT_EQ(PhaseIndex(lastMoment), 0);
    EXPECT_EQ(PhaseIndex(OleDate{2958465.999995, OleDateStatus::Valid}), -1); // rounds past 31 December 9999
    EXPECT_EQ(PhaseIndex(OleDate{2958465.5, OleDateStatus::Valid}), FieldBasedPhaseIndex(At(9999, 12, 31)));
}

TEST_F(PhaseIndexRange, EachPrincipalPhaseNamesExactlyOneDayPerLunation)
{
    // A lunation runs from one new-moon day (index 0) to the day before the next.
    std::size_t start = 0;
    // The table is skipped up to its first new-moon day, so every counted lunation is whole.
    while (s_days[start].index != 0)
        ++start;
    long lunations = 0;
    long failures = 0;
    for (std::size_t i = start; i < s_days.size();) {
        std::size_t end = i + 1;
        while (end < s_days.size() && s_days[end].index != 0)
            ++end;
        if (end == s_days.size())
            break; // the last lunation is cut off by the range
        // Indexes are known to lie in 0..27 from the range test, so they index this array
        // directly.
        int counts[28] = {};
        for (std::size_t k = i; k < end; ++k)
            ++counts[s_days[k].index];
        // Each principal index appears exactly once, and a lunation lasts 29 or 30 days, since
        // PHASE_STEP * 28 is 29.53.
        const bool ok = counts[0] == 1 && counts[7] == 1 && counts[14] == 1 && counts[21] == 1 &&
                        (end - i == 29 || end - i == 30);
        if (!ok && ++failures <= 5)
            ADD_FAILURE() << "lunation from " << s_days[i].year << '-' << s_days[i].month << '-'
                          << s_days[i].day << " has " << counts[0] << '/' << counts[7] << '/'
                          << counts[14] << '/' << counts[21] << " over " << (end - i) << " days";
        ++lunations;
        i = end;
    }
    EXPECT_EQ(failures, 0);
    // About 8100 years of 365.2425 days over 29.53 gives roughly 100,000 lunations.
    EXPECT_GT(lunations, 100000);
}

TEST_F(PhaseIndexRange, PrincipalPhasesAreNeverRepeatedOnTheNextDay)
{
    long failures = 0;
    for (std::size_t i = 1; i < s_days.size(); ++i) {
        const int previous = s_days[i - 1].index;
        // The i + 1 shift for a day wholly inside slot 7, 14 or 21 is what this test relies on.
        const bool principal = previous == 7 || previous == 14 || previous == 21;
        if (principal && s_days[i].index == previous && ++failures <= 5)
            ADD_FAILURE() << s_days[i].year << '-' << s_days[i].month << '-' << s_days[i].day;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(PhaseIndexRange, IndexesOnlyEverMoveForwardByOneOrStay)
{
    long failures = 0;
    for (std::size_t i = 1; i < s_days.size(); ++i) {
        const int a = s_days[i - 1].index;
        const int b = s_days[i].index;
        // The modulo lets 27 step on to 0 at the new-moon day.
        const bool ok = b == a || b == (a + 1) % 28;
        if (!ok && ++failures <= 5)
            ADD_FAILURE() << s_days[i].year << '-' << s_days[i].month << '-' << s_days[i].day << ": "
                          << a << " -> " << b;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(PhaseIndexRange, NextPrincipalPhasesAreTheNextDaysWithThoseIndexes)
{
    // The expected answer for every shown day, read off the table: the next
    // four days after it whose index is a principal one.
    const auto principal = [](int index) {
        return index == NEW_MOON || index == FIRST_QUARTER || index == FULL_MOON || index == LAST_QUARTER;
    };
    // The table is walked backwards, so this stack already holds the principal days after the
    // current one. Day i is pushed only on the next step, so a principal day is never its own next
    // phase.
    std::vector<std::size_t> upcoming; // positions of principal days after the shown day, nearest last
    for (std::size_t i = s_days.size(); i-- > 0;) {
        if (i + 1 < s_days.size() && principal(s_days[i + 1].index))
            upcoming.push_back(i + 1);
        const Day &shown = s_days[i];
        const OleDate date = At(shown.year, shown.month, shown.day, 12, 0, 0);
        const std::vector<PhaseDay> phases = NextPrincipalPhases(date);

        const std::size_t expected = std::min<std::size_t>(PRINCIPAL_PHASE_COUNT, upcoming.size());
        bool ok = phases.size() == expected;
        for (std::size_t k = 0; ok && k < phases.size(); ++k) {
            const std::size_t at = upcoming[upcoming.size() - 1 - k];
            // date is at noon, so date.value - 0.5 is the shown day's midnight. Adding the
            // distance in table rows gives the serial of the expected day.
            const double serial = date.value - 0.5 + static_cast<double>(at - i);
            ok = phases[k].day.value == serial && phases[k].day.status == OleDateStatus::Valid &&
                 phases[k].index == s_days[at].index && PhaseIndex(phases[k].day) == phases[k].index;
        }
        // Within one lunation, each principal phase comes once.
        ok = ok && (phases.empty() || phases.back().day.value - (date.value - 0.5) <= 30.0);
        for (std::size_t a = 0; ok && a < phases.size(); ++a)
            for (std::size_t b = a + 1; b < phases.size(); ++b)
                ok = ok && phases[a].index != phases[b].index;
        if (!ok) {
            ADD_FAILURE() << shown.year << '-' << shown.month << '-' << shown.day << ": " << phases.size()
                          << " phases, " << expected << " expected";
            // The walk stops at the first wrong day rather than report over millions of days.
            return;
        }
    }
}

TEST_F(PhaseIndexRange, ADayWhollyInsideTheFirstSlotGetsOneNeverZero)
{
    long found = 0;
    for (const Day &day : s_days) {
        // The first of a month is skipped, because day - 1 would not be a valid field.
        if (day.day == 1)
            continue; // keeps the previous day simple to build
        const double a0 = MoonAge(At(day.year, day.month, day.day - 1, 23, 59, 59));
        const double a1 = MoonAge(At(day.year, day.month, day.day, 23, 59, 59));
        // a0 <= a1 excludes the day of the wrap, which belongs to index 0.
        if (!(a0 < PHASE_STEP && a1 < PHASE_STEP && a0 <= a1))
            continue;
        ++found;
        EXPECT_EQ(day.index, 1) << day.year << '-' << day.month << '-' << day.day;
    }
    // This makes sure the case really occurs often enough to have been tested.
    EXPECT_GT(found, 1000);
}

} // namespace
