// SPDX-License-Identifier: MIT
// What the eclipses' searches read instead of a whole Sun and Moon each time:
// the cubic through four Chebyshev nodes, and the Sun carried along its path
// from halfway across some hours.

#include "ephemeris/astro_units.h"
#include "ephemeris/chebyshev_fit.h"
#include "ephemeris/eclipse_places.h"
#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr double HALF_WIDTH = 5.0 * SECONDS_PER_HOUR;

// Two fields at once, each its own cubic, read back exactly anywhere in the
// window and a little beyond, fields summed apart.
TEST(ChebyshevFit, HoldsAnyCubicExactly)
{
    const SkySeconds centre = UtSeconds(2026, 3, 3, 11, 30);
    const auto first = [centre](SkySeconds t) {
        const double x = (t - centre) / SECONDS_PER_HOUR;
        return 0.25 - 1.5 * x + 0.125 * x * x - 0.01 * x * x * x;
    };
    const auto second = [centre](SkySeconds t) {
        const double x = (t - centre) / SECONDS_PER_HOUR - 2.0;
        return 3.0 * x * x * x + 7.0;
    };
    ChebyshevFit<2> fit(centre, HALF_WIDTH);
    const auto nodes = fit.Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(nodes[i - 1], nodes[i]);
        }
        EXPECT_LT(std::fabs(nodes[i] - centre), HALF_WIDTH);
        fit.Set(i, {first(nodes[i]), second(nodes[i])});
    }
    for (SkySeconds t = centre - 1.2 * HALF_WIDTH; t <= centre + 1.2 * HALF_WIDTH; t += 600.0) {
        SCOPED_TRACE(testing::Message() << (t - centre) << " s from the centre");
        const auto reading = fit.At(t);
        // Exact but for the rounding of the nodes and the sums.
        EXPECT_NEAR(reading[0], first(t), 1e-9 * (1.0 + std::fabs(first(t))));
        EXPECT_NEAR(reading[1], second(t), 1e-9 * (1.0 + std::fabs(second(t))));
    }
}

// A sinusoid as quick as the Moon's motion about the shadow (half a degree
// an hour) keeps within the bound f⁗ h⁴ / 192 of Chebyshev's nodes, and
// comes near it: the nodes are where they should be.
TEST(ChebyshevFit, KeepsWithinTheBoundOfItsNodes)
{
    const double rate = 0.5 * RADIANS_PER_DEGREE / SECONDS_PER_HOUR;
    // A cosine about the centre: its fourth derivative is greatest there,
    // where the nodes' product is greatest too.
    const auto f = [rate](SkySeconds t) { return std::cos(rate * t); };
    ChebyshevFit<1> fit(0.0, HALF_WIDTH);
    const auto nodes = fit.Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        fit.Set(i, {f(nodes[i])});
    const double bound = std::pow(rate * HALF_WIDTH, 4) / 192.0;
    double worst = 0.0;
    for (SkySeconds t = -HALF_WIDTH; t <= HALF_WIDTH; t += 60.0)
        worst = std::max(worst, std::fabs(fit.At(t)[0] - f(t)));
    EXPECT_LE(worst, bound);
    EXPECT_GT(worst, 0.5 * bound);
}

// The angle between two vectors, in arcseconds.
double ArcsecondsBetween(const SkyVector &a, const SkyVector &b)
{
    return std::atan2(Length(Cross(a, b)), Dot(a, b)) / RADIANS_PER_DEGREE / DEGREES_PER_ARCSECOND;
}

// Across ten hours every 37 days over the sky's years, the Sun carried from
// halfway stays within 0.06″ and 30 km (under a millionth of its distance)
// of VSOP87's own place, and the Moon is the very place SunAndMoonAt gives.
TEST(SunAndMoonAtEach, CarriesTheSunAlongVsop87sPath)
{
    double worstAngle = 0.0;
    double worstKm = 0.0;
    for (SkySeconds centre = SKY_FIRST_SECOND + HALF_WIDTH; centre + HALF_WIDTH <= SKY_LAST_SECOND;
         centre += 37.0 * SECONDS_PER_DAY) {
        SCOPED_TRACE(testing::Message() << "window about " << centre << " s");
        const std::array<SkySeconds, 4> instants{centre - HALF_WIDTH, centre - 1000.0, centre + 7000.0,
                                                 centre + HALF_WIDTH};
        std::array<SunAndMoon, 4> places{};
        ASSERT_TRUE(SunAndMoonAtEach(instants, places));
        for (std::size_t i = 0; i < instants.size(); ++i) {
            const std::optional<SunAndMoon> alone = SunAndMoonAt(instants[i]);
            ASSERT_TRUE(alone.has_value());
            worstAngle = std::max(worstAngle, ArcsecondsBetween(places[i].sun, alone->sun));
            worstKm = std::max(worstKm, std::fabs(places[i].sunDistance - alone->sunDistance));
            EXPECT_EQ(places[i].moonDistance, alone->moonDistance);
            EXPECT_LT(ArcsecondsBetween(places[i].moon, alone->moon), 1e-6);
        }
    }
    std::printf("the Sun carried from halfway: worst %.4f″, %.4f km\n", worstAngle, worstKm);
    EXPECT_LT(worstAngle, 0.06);
    EXPECT_LT(worstKm, 30.0);
}

TEST(SunAndMoonAtEach, RefusesWhatLiesOutsideTheSky)
{
    std::array<SunAndMoon, 2> places{};
    const std::array<SkySeconds, 2> before{SKY_FIRST_SECOND - 1.0, SKY_FIRST_SECOND + HALF_WIDTH};
    EXPECT_FALSE(SunAndMoonAtEach(before, places));
    const std::array<SkySeconds, 2> after{SKY_LAST_SECOND - HALF_WIDTH, SKY_LAST_SECOND + 1.0};
    EXPECT_FALSE(SunAndMoonAtEach(after, places));
    const std::array<SkySeconds, 2> within{SKY_LAST_SECOND - HALF_WIDTH, SKY_LAST_SECOND};
    EXPECT_TRUE(SunAndMoonAtEach(within, places));
    // As many places as instants.
    std::array<SunAndMoon, 1> one{};
    EXPECT_FALSE(SunAndMoonAtEach(within, one));
    EXPECT_FALSE(SunAndMoonAtEach(std::span<const SkySeconds>{}, std::span<SunAndMoon>{}));
}

} // namespace
