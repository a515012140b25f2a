// SPDX-License-Identifier: MIT
// The sky's phase instants: Meeus's worked examples, a reference made with an
// independent ephemeris (PyEphem), the whole range's order and spacing, and
// the range's ends.

#include "basics/phase_index.h"
#include "ephemeris/sky_phases.h"
#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The UT instant of a lunation's phase as the lists give it: its JDE less ΔT,
// within the sky's instants; false, leaving `seconds` alone, otherwise.
bool PhaseInstant(int lunation, int index, SkySeconds &seconds)
{
    const SkySeconds ut = UtSecondsOfJde(SkyPhaseJde(lunation, index));
    if (!IsSkySecond(ut))
        return false;
    seconds = ut;
    return true;
}

constexpr int PRINCIPAL[] = {NEW_MOON, FIRST_QUARTER, FULL_MOON, LAST_QUARTER};

TEST(SkyPhaseJde, MeeusWorkedExamples)
{
    struct Row
    {
        const char *name;
        int lunation;
        int index;
        double jde; // as the book prints it, to five decimals
    };
    const Row rows[] = {
        {"new moon of 1977 February (49.a)", -283, NEW_MOON, 2443192.65118},
        {"last quarter of 2044 January (49.b)", 544, LAST_QUARTER, 2467636.49186},
    };
    constexpr double PRINTED = 0.000005;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(SkyPhaseJde(row.lunation, row.index), row.jde, PRINTED);
    }
}

TEST(SkyPhaseJde, OnlyThePrincipalPhasesHaveOne)
{
    for (const int index : {-1, 1, 6, 8, 13, 20, 22, 27, 28})
        EXPECT_TRUE(std::isnan(SkyPhaseJde(0, index))) << index;
}

// Every reference event within its era's tolerance; the errors per era are
// printed, for the record.
TEST(SkyPhaseJde, AgreesWithTheReferenceEphemeris)
{
    struct Era
    {
        const char *name;
        SkySeconds end; // first second after the era
        double tolerance;
        double worst = 0.0;
        double sum = 0.0;
        int count = 0;
    };
    Era eras[] = {
        {"1900-2100", UtSeconds(2101, 1, 1), 60.0},
        {"2101-2200", UtSeconds(2201, 1, 1), 120.0},
    };
    const std::vector<SkyPhase> reference = ReadSkyFixture(SKY_PHASES_FIXTURE);
    ASSERT_GE(reference.size(), 400u);
    for (const SkyPhase &event : reference) {
        Era *era = std::find_if(std::begin(eras), std::end(eras), [&](const Era &e) { return event.seconds < e.end; });
        ASSERT_NE(era, std::end(eras));
        SkyPhase ours;
        ASSERT_TRUE(NearestSkyPhase(event.index, event.seconds, ours)) << event.seconds;
        const double error = std::fabs(ours.seconds - event.seconds);
        EXPECT_LE(error, era->tolerance) << "kind " << event.index << " at " << event.seconds;
        era->worst = std::max(era->worst, error);
        era->sum += error;
        ++era->count;
    }
    for (const Era &era : eras) {
        ASSERT_GT(era.count, 0) << era.name;
        std::printf("%s: %d events, mean %.1f s, max %.1f s from the reference\n", era.name, era.count,
                    era.sum / era.count, era.worst);
    }
}

TEST(SkyPhasesBetween, TheWholeRangeComesFourALunationKindsInTurn)
{
    const std::vector<SkyPhase> phases = SkyPhasesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    // About 12.37 lunations a year for the 301 years and the margins.
    ASSERT_GT(phases.size(), 4u * 3720);
    constexpr double SHORTEST_MONTH = 29.1 * SECONDS_PER_DAY;
    constexpr double LONGEST_MONTH = 30.0 * SECONDS_PER_DAY;
    for (std::size_t i = 1; i < phases.size(); ++i) {
        const SkyPhase &previous = phases[i - 1];
        const SkyPhase &phase = phases[i];
        ASSERT_LT(previous.seconds, phase.seconds) << i;
        ASSERT_EQ(phase.index, (previous.index + FIRST_QUARTER) % PHASE_COUNT) << i;
        // A new moon opens the next lunation; the other three share their new moon's.
        ASSERT_EQ(phase.lunation, previous.lunation + (phase.index == NEW_MOON ? 1 : 0)) << i;
        if (i >= PRINCIPAL_PHASE_COUNT) {
            const double month = phase.seconds - phases[i - PRINCIPAL_PHASE_COUNT].seconds;
            ASSERT_GE(month, SHORTEST_MONTH) << i;
            ASSERT_LE(month, LONGEST_MONTH) << i;
        }
    }
    EXPECT_GE(phases.front().seconds, SKY_FIRST_SECOND);
    EXPECT_LE(phases.back().seconds, SKY_LAST_SECOND);
    // The first and last events lie within a quarter month of the ends.
    EXPECT_LT(phases.front().seconds - SKY_FIRST_SECOND, 8 * SECONDS_PER_DAY);
    EXPECT_LT(SKY_LAST_SECOND - phases.back().seconds, 8 * SECONDS_PER_DAY);
}

// Short spans ask for no more than the phases near them: over the whole range
// a second around each phase finds that phase alone, and a day's span, slid a
// day at a time, finds exactly the whole listing's phases inside it.
TEST(SkyPhasesBetween, ShortSpansFindWhatTheWholeListingHolds)
{
    const std::vector<SkyPhase> all = SkyPhasesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    for (const SkyPhase &phase : all) {
        const std::vector<SkyPhase> around = SkyPhasesBetween(phase.seconds - 1.0, phase.seconds + 1.0);
        ASSERT_EQ(around.size(), 1u) << phase.seconds;
        ASSERT_EQ(around[0].lunation, phase.lunation) << phase.seconds;
        ASSERT_EQ(around[0].index, phase.index) << phase.seconds;
    }
    std::size_t next = 0;
    for (SkySeconds from = SKY_FIRST_SECOND; from <= SKY_LAST_SECOND; from += SECONDS_PER_DAY) {
        const SkySeconds to = from + SECONDS_PER_DAY - 1.0;
        while (next < all.size() && all[next].seconds < from)
            ++next;
        std::size_t inside = next;
        const std::vector<SkyPhase> found = SkyPhasesBetween(from, to);
        for (const SkyPhase &phase : found) {
            ASSERT_LT(inside, all.size()) << from;
            ASSERT_EQ(phase.seconds, all[inside].seconds) << from;
            ++inside;
        }
        ASSERT_TRUE(inside == all.size() || all[inside].seconds > to) << from;
    }
}

TEST(SkyPhaseJde, EachLunationHoldsItsFourPhasesInOrder)
{
    // Lunation 0's new moon fell on 6 January 2000; the range's lunations lie
    // about 1237 before it to about 2480 after.
    int given = 0;
    for (int lunation = -1300; lunation <= 2550; ++lunation) {
        SkySeconds previous = -std::numeric_limits<double>::infinity();
        for (const int index : PRINCIPAL) {
            SkySeconds seconds = 0.0;
            if (!PhaseInstant(lunation, index, seconds))
                continue;
            ++given;
            EXPECT_GT(seconds, previous) << lunation << ' ' << index;
            EXPECT_GE(seconds, SKY_FIRST_SECOND);
            EXPECT_LE(seconds, SKY_LAST_SECOND);
            previous = seconds;
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(given), SkyPhasesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND).size());
}

// The lunation a phase carries is the one its instant was computed from, in
// the list and as the nearest phase alike: Meeus's examples, and the nearest
// of each listed event to its own instant over the whole range.
TEST(SkyPhase, CarriesItsLunation)
{
    struct Row
    {
        const char *name;
        int lunation;
        int index;
    };
    const Row rows[] = {
        {"new moon of 1977 February (49.a)", -283, NEW_MOON},
        {"last quarter of 2044 January (49.b)", 544, LAST_QUARTER},
        {"new moon of 1 January 1900", -1237, NEW_MOON},
        {"full moon of lunation 0", 0, FULL_MOON},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SkySeconds seconds = 0.0;
        ASSERT_TRUE(PhaseInstant(row.lunation, row.index, seconds));
        const std::vector<SkyPhase> listed = SkyPhasesBetween(seconds, seconds);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].lunation, row.lunation);
        EXPECT_EQ(listed[0].index, row.index);
        // A week either side still finds the same event.
        for (const double offset : {-7.0, 0.0, 7.0}) {
            SkyPhase nearest;
            ASSERT_TRUE(NearestSkyPhase(row.index, seconds + offset * SECONDS_PER_DAY, nearest)) << offset;
            EXPECT_EQ(nearest.lunation, row.lunation) << offset;
        }
    }
    for (const SkyPhase &phase : SkyPhasesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND)) {
        SkyPhase nearest;
        ASSERT_TRUE(NearestSkyPhase(phase.index, phase.seconds, nearest)) << phase.seconds;
        ASSERT_EQ(nearest.lunation, phase.lunation) << phase.seconds;
    }
}

TEST(SkyPhaseJde, NothingOutsideTheRange)
{
    struct Row
    {
        const char *name;
        int lunation;
        int index;
    };
    const Row rows[] = {
        {"a month before the range", -1239, NEW_MOON},
        {"far before", -100000, FULL_MOON},
        {"a month after", 2488, LAST_QUARTER},
        {"far after", 100000, FIRST_QUARTER},
        {"a lunation of the range, a slot that is no principal phase", 0, 3},
        {"the next index past the last quarter", 0, PHASE_COUNT},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SkySeconds seconds = -1.0;
        EXPECT_FALSE(PhaseInstant(row.lunation, row.index, seconds));
        EXPECT_EQ(seconds, -1.0);
    }
    SkySeconds seconds = 0.0;
    EXPECT_TRUE(PhaseInstant(0, NEW_MOON, seconds));
    EXPECT_NEAR(seconds, UtSeconds(2000, 1, 6, 18, 14), 60.0);
}

TEST(SkyPhasesBetween, SpansAreClippedToTheRange)
{
    struct Row
    {
        const char *name;
        SkySeconds from, to;
        bool any;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Row rows[] = {
        {"reversed", UtSeconds(2027, 2, 1), UtSeconds(2027, 1, 1), false},
        {"before the range", UtSeconds(1800, 1, 1), UtSeconds(1899, 12, 1), false},
        {"after the range", UtSeconds(2201, 2, 1), UtSeconds(2300, 1, 1), false},
        {"NaN start", nan, UtSeconds(2027, 1, 1), false},
        {"NaN end", UtSeconds(2027, 1, 1), nan, false},
        {"an instant with no event", UtSeconds(2027, 1, 1), UtSeconds(2027, 1, 1), false},
        {"all time", -inf, inf, true},
        {"a month", UtSeconds(2027, 1, 1), UtSeconds(2027, 2, 1), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<SkyPhase> phases = SkyPhasesBetween(row.from, row.to);
        EXPECT_EQ(!phases.empty(), row.any);
        for (const SkyPhase &phase : phases) {
            EXPECT_GE(phase.seconds, std::max(row.from, SKY_FIRST_SECOND));
            EXPECT_LE(phase.seconds, std::min(row.to, SKY_LAST_SECOND));
        }
    }
    // A span that holds exactly one instant, from end to end.
    SkySeconds full = 0.0;
    ASSERT_TRUE(PhaseInstant(0, FULL_MOON, full));
    const std::vector<SkyPhase> one = SkyPhasesBetween(full, full);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front().index, FULL_MOON);
    EXPECT_EQ(one.front().seconds, full);
}

TEST(NearestSkyPhase, TheNearestOfTheKindOrNothing)
{
    SkySeconds full = 0.0;
    ASSERT_TRUE(PhaseInstant(0, FULL_MOON, full));
    SkySeconds nextFull = 0.0;
    ASSERT_TRUE(PhaseInstant(1, FULL_MOON, nextFull));
    const double halfway = (full + nextFull) / 2;
    struct Row
    {
        const char *name;
        int index;
        SkySeconds at;
        bool found;
        SkySeconds expected;
    };
    const Row rows[] = {
        {"at the instant", FULL_MOON, full, true, full},
        {"a week before", FULL_MOON, full - 7 * SECONDS_PER_DAY, true, full},
        {"just before halfway", FULL_MOON, halfway - 1, true, full},
        {"just after halfway", FULL_MOON, halfway + 1, true, nextFull},
        {"a slot that is no principal phase", 8, full, false, 0.0},
        {"NaN", FULL_MOON, std::numeric_limits<double>::quiet_NaN(), false, 0.0},
        {"far before the range", FULL_MOON, UtSeconds(1500, 1, 1), false, 0.0},
        {"far after the range", FULL_MOON, UtSeconds(2500, 1, 1), false, 0.0},
        {"a huge instant", FULL_MOON, 1e300, false, 0.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SkyPhase phase{-1, -1.0};
        EXPECT_EQ(NearestSkyPhase(row.index, row.at, phase), row.found);
        if (row.found) {
            EXPECT_EQ(phase.index, row.index);
            EXPECT_EQ(phase.seconds, row.expected);
        } else {
            EXPECT_EQ(phase.index, -1);
        }
    }
}

TEST(NearestSkyPhase, AtTheRangeEndsTheNearestOutsideIsRefusedNotReplaced)
{
    // Every kind's nearest event to the ends of the years lies within the
    // margin; a moment further out whose nearest lies beyond it gets nothing,
    // never the nearest one inside.
    for (const int index : PRINCIPAL) {
        SCOPED_TRACE(index);
        SkyPhase phase;
        EXPECT_TRUE(NearestSkyPhase(index, UtSeconds(SKY_FIRST_YEAR, 1, 1), phase));
        EXPECT_TRUE(NearestSkyPhase(index, UtSeconds(SKY_LAST_YEAR + 1, 1, 1), phase));
        EXPECT_FALSE(NearestSkyPhase(index, SKY_FIRST_SECOND - 20 * SECONDS_PER_DAY, phase));
        EXPECT_FALSE(NearestSkyPhase(index, SKY_LAST_SECOND + 20 * SECONDS_PER_DAY, phase));
    }
}

} // namespace
