// SPDX-License-Identifier: MIT
// The Moon's perigees and apogees against a reference made with an
// independent ephemeris (PyEphem) in sample years across 1900-2200, their
// alternation and spacing over the whole range, its ends, and the spans
// refused.

#include "ephemeris/moon_distance.h"
#include "ephemeris/moon_position.h"
#include "eclipse_fixture.h"
#include "moon_fixture.h"
#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double INSTANT_TOLERANCE = 25.0 * SECONDS_PER_MINUTE;
// Ch. 47's distance series stops at terms of about a km, and comes up to some
// 7.2 km from PyEphem's fuller theory at a few apsides of the sample years.
constexpr double DISTANCE_TOLERANCE_KM = 7.5;

TEST(ApsidesBetween, AgreeWithTheReferenceInTheSampleYears)
{
    const std::vector<ApsisReference> reference = ReadApsisReference(MOON_APSIDES_FIXTURE);
    ASSERT_GE(reference.size(), 250u);
    Errors instants{"apsis instant", "s"};
    Errors distances{"apsis distance", "km"};
    for (const ApsisReference &row : reference) {
        SCOPED_TRACE(testing::Message() << "apsis of " << row.apsis.seconds << " s");
        // Ours within a week either side: the one of the same kind, alone.
        const std::vector<Apsis> near =
            ApsidesBetween(row.apsis.seconds - 7 * SECONDS_PER_DAY, row.apsis.seconds + 7 * SECONDS_PER_DAY);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].kind, row.apsis.kind);
        const double instant = std::fabs(near[0].seconds - row.apsis.seconds);
        const double distance = std::fabs(near[0].distanceKm - row.apsis.distanceKm);
        instants.Add(instant);
        distances.Add(distance);
        EXPECT_LE(instant, INSTANT_TOLERANCE);
        EXPECT_LE(distance, DISTANCE_TOLERANCE_KM);
    }
    instants.Print();
    distances.Print();
}

// Over the whole range the kinds take turns, half an anomalistic month apart
// give or take the Sun's pull, each distance within the Moon's known bounds.
TEST(ApsidesBetween, TakeTurnsOverTheWholeRange)
{
    const std::vector<Apsis> all = ApsidesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    // 301 years and the margins: some 13.26 anomalistic months a year.
    ASSERT_GT(all.size(), 2u * 3990);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Apsis &a = all[i];
        SCOPED_TRACE(testing::Message() << "apsis of " << a.seconds << " s");
        if (a.kind == ApsisKind::Perigee) {
            EXPECT_GT(a.distanceKm, 356300.0);
            EXPECT_LT(a.distanceKm, 370500.0);
        } else {
            EXPECT_GT(a.distanceKm, 404000.0);
            EXPECT_LT(a.distanceKm, 406800.0);
        }
        if (i == 0)
            continue;
        ASSERT_NE(a.kind, all[i - 1].kind);
        const double gap = (a.seconds - all[i - 1].seconds) / SECONDS_PER_DAY;
        EXPECT_GT(gap, 9.5);
        EXPECT_LT(gap, 18.5);
    }
    // The range's ends: the first and last within a month of them.
    EXPECT_LT(all.front().seconds - SKY_FIRST_SECOND, 28.0 * SECONDS_PER_DAY);
    EXPECT_LT(SKY_LAST_SECOND - all.back().seconds, 28.0 * SECONDS_PER_DAY);
}

// The distance alone is the whole place's distance, and its rates are the
// ones its readings show: the slope and the bend of readings an hour either
// side, every 10 days over the sky's years.
TEST(MoonDistanceMotion, IsTheWholePlacesDistanceWithItsRates)
{
    constexpr double HOUR = 1.0 / 24.0;
    const double first = JulianDayOf(SKY_FIRST_SECOND);
    const double last = JulianDayOf(SKY_LAST_SECOND);
    for (double jde = first; jde <= last; jde += 10.0) {
        SCOPED_TRACE(testing::Message() << "JDE " << jde);
        const MoonDistanceMotion motion = MoonDistanceMotionAtJde(jde);
        EXPECT_NEAR(motion.km, MoonEclipticAtJde(jde).distance, 1e-6);
        EXPECT_EQ(MoonDistanceKmAtJde(jde), motion.km);
        const double before = MoonDistanceKmAtJde(jde - HOUR);
        const double after = MoonDistanceKmAtJde(jde + HOUR);
        // The differences err by the third and fourth derivatives times an
        // hour squared over six and over twelve: under 0.5 km a day and
        // 2 km a day².
        EXPECT_NEAR(motion.kmPerDay, (after - before) / (2.0 * HOUR), 0.5);
        EXPECT_NEAR(motion.kmPerDaySquared, (after - 2.0 * motion.km + before) / (HOUR * HOUR), 2.0);
    }
}

TEST(ApsidesBetween, RangeEndsAndRefusals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first days of 1900 and the last of 2200 have theirs.
    EXPECT_EQ(ApsidesBetween(UtSeconds(1900, 1, 1), UtSeconds(1900, 1, 20)).size(), 2u);
    EXPECT_EQ(ApsidesBetween(UtSeconds(2200, 12, 10), UtSeconds(2201, 1, 1) - 1.0).size(), 2u);
    EXPECT_TRUE(ApsidesBetween(UtSeconds(2026, 5, 1), UtSeconds(2026, 4, 1)).empty());
    EXPECT_TRUE(ApsidesBetween(nan, UtSeconds(2026, 4, 1)).empty());
    EXPECT_TRUE(ApsidesBetween(UtSeconds(1800, 1, 1), UtSeconds(1899, 1, 1)).empty());
    EXPECT_TRUE(ApsidesBetween(UtSeconds(2202, 1, 1), UtSeconds(2300, 1, 1)).empty());
}

} // namespace
