// SPDX-License-Identifier: MIT
// The Moon's and the Sun's places, nutation and sidereal time against Meeus's
// worked examples, and the range's ends.

#include "ephemeris/angle_multiples.h"
#include "ephemeris/astro_units.h"
#include "ephemeris/moon_position.h"
#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double ARCSECOND = 1.0 / 3600.0;
// 1992 April 12 0h TD (47.a, 48.a) and 1992 October 13 0h TD (25.a).
constexpr double JDE_47A = 2448724.5;
constexpr double JDE_25A = 2448908.5;
// 1987 April 10 0h TD (22.a).
constexpr double JDE_22A = 2446895.5;

TEST(MoonEclipticAtJde, Meeus47a)
{
    const MoonEcliptic moon = MoonEclipticAtJde(JDE_47A);
    // As printed: six decimals of a degree, one of a km.
    EXPECT_NEAR(moon.longitude, 133.162655, 0.0000005);
    EXPECT_NEAR(moon.latitude, -3.229126, 0.0000005);
    EXPECT_NEAR(moon.distance, 368409.7, 0.05);
}

TEST(MoonPlaceAtJde, Meeus47aApparent)
{
    // The book's nutation is the full series; ours the few terms of ch. 22,
    // good to half an arcsecond.
    const SkyPlace moon = MoonPlaceAtJde(JDE_47A, NutationAtJde(JDE_47A));
    constexpr double SHORT_NUTATION = 0.5 * ARCSECOND;
    EXPECT_NEAR(moon.longitude, 133.167265, SHORT_NUTATION);
    EXPECT_NEAR(moon.rightAscension, 134.688470, SHORT_NUTATION);
    EXPECT_NEAR(moon.declination, 13.768368, SHORT_NUTATION);
    EXPECT_NEAR(moon.distance, 368409.7, 0.05);
}

TEST(NutationAtJde, Meeus22a)
{
    const Nutation nutation = NutationAtJde(JDE_22A);
    EXPECT_NEAR(nutation.longitude, -3.788 * ARCSECOND, 0.5 * ARCSECOND);
    EXPECT_NEAR(nutation.obliquity, 9.443 * ARCSECOND, 0.1 * ARCSECOND);
    EXPECT_NEAR(nutation.trueObliquity, 23.0 + 26.0 / 60.0 + 36.850 * ARCSECOND, 0.1 * ARCSECOND);
}

TEST(SunPlaceAtJde, Meeus25a)
{
    const SkyPlace sun = SunPlaceAtJde(JDE_25A);
    constexpr double PRINTED = 0.000005;
    // The book carries its intermediate figures rounded to five decimals.
    EXPECT_NEAR(sun.longitude, 199.90895, 2 * PRINTED);
    EXPECT_NEAR(sun.rightAscension, 198.38083, PRINTED);
    EXPECT_NEAR(sun.declination, -7.78507, PRINTED);
    EXPECT_NEAR(sun.distance / 149597870.7, 0.99766, 0.000005);
    EXPECT_DOUBLE_EQ(sun.latitude, 0.0);
}

TEST(SiderealTime, Meeus12aAnd12b)
{
    struct Row
    {
        const char *name;
        SkySeconds ut;
        double mean;     // degrees
        double apparent; // degrees; NaN where the book gives none
    };
    const Row rows[] = {
        {"1987 April 10 0h UT (12.a)", UtSeconds(1987, 4, 10), 197.693195, 197.692229},
        {"1987 April 10 19:21 UT (12.b)", UtSeconds(1987, 4, 10, 19, 21), 128.7378734,
         std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(MeanSiderealDegrees(row.ut), row.mean, 0.000001);
        if (!std::isnan(row.apparent)) {
            const std::optional<SkyPositions> sky = SkyPositionsAt(row.ut);
            ASSERT_TRUE(sky);
            // The short nutation again: a tenth of a second of time is 1.5″.
            EXPECT_NEAR(sky->siderealTime, row.apparent, 1.5 * ARCSECOND);
        }
    }
}

TEST(SkyPositionsAt, OnlyWithinTheSkysRange)
{
    struct Row
    {
        const char *name;
        SkySeconds ut;
        bool given;
    };
    const Row rows[] = {
        {"the first second", SKY_FIRST_SECOND, true},
        {"the last second", SKY_LAST_SECOND, true},
        {"1 January 1900", UtSeconds(1900, 1, 1), true},
        {"31 December 2200", UtSeconds(2200, 12, 31, 23, 59, 59), true},
        {"a second before the first", SKY_FIRST_SECOND - 1.0, false},
        {"a second after the last", SKY_LAST_SECOND + 1.0, false},
        {"1800", UtSeconds(1800, 6, 1), false},
        {"2300", UtSeconds(2300, 6, 1), false},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"infinity", std::numeric_limits<double>::infinity(), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SkyPositionsAt(row.ut).has_value(), row.given);
        EXPECT_EQ(JulianEphemerisDayOf(row.ut).has_value(), row.given);
    }
}

// Over the whole range, the Moon stays within its orbit's bounds and the
// Sun within the ecliptic's, and JDE runs ahead of UT by ΔT.
TEST(SkyPositionsAt, WholeRangeWithinBounds)
{
    constexpr SkySeconds STEP = 3.7 * SECONDS_PER_DAY;
    int count = 0;
    for (SkySeconds t = SKY_FIRST_SECOND; t <= SKY_LAST_SECOND; t += STEP, ++count) {
        const std::optional<SkyPositions> sky = SkyPositionsAt(t);
        ASSERT_TRUE(sky) << t;
        EXPECT_GT(sky->moon.distance, 356000.0) << t;
        EXPECT_LT(sky->moon.distance, 407000.0) << t;
        EXPECT_LT(std::fabs(sky->moon.latitude), 5.35) << t;
        EXPECT_LT(std::fabs(sky->moon.declination), 28.8) << t;
        EXPECT_LT(std::fabs(sky->sun.declination), 23.46) << t;
        EXPECT_GE(sky->moon.rightAscension, 0.0);
        EXPECT_LT(sky->moon.rightAscension, 360.0);
        EXPECT_GE(sky->siderealTime, 0.0);
        EXPECT_LT(sky->siderealTime, 360.0);
        const double aheadSeconds = (*JulianEphemerisDayOf(t) - JulianDayOf(t)) * SECONDS_PER_DAY;
        EXPECT_GT(aheadSeconds, -5.0) << t;
        EXPECT_LT(aheadSeconds, 600.0) << t;
    }
    EXPECT_GT(count, 29000);
}

// Angles into one turn: the named edges exactly, and a sweep far past the
// Moon's largest arguments against fmod within a billionth of a degree.
TEST(NormalizedDegrees, BringsEveryAngleIntoOneTurn)
{
    struct Row
    {
        const char *name;
        double degrees;
        double expected;
    };
    const Row rows[] = {
        {"zero", 0.0, 0.0},
        {"a whole turn", 360.0, 0.0},
        {"minus a turn and a half", -540.0, 180.0},
        {"a thousand turns and a degree", 360001.0, 1.0},
        {"the tiniest step below zero", -std::numeric_limits<double>::denorm_min(), 0.0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(NormalizedDegrees(row.degrees), row.expected) << row.name;
    EXPECT_TRUE(std::isnan(NormalizedDegrees(std::numeric_limits<double>::quiet_NaN())));
    for (double degrees = -2.0e6; degrees <= 2.0e6; degrees += 997.123456789) {
        const double turn = NormalizedDegrees(degrees);
        ASSERT_GE(turn, 0.0) << degrees;
        ASSERT_LT(turn, 360.0) << degrees;
        const double exact = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
        ASSERT_NEAR(std::remainder(turn - exact, 360.0), 0.0, 1e-9) << degrees;
    }
}

// The terms' sines and cosines by the addition formula against the library's,
// for every multiple the series use and angles round the whole turn.
TEST(Multiples, AgreeWithTheSinesOfTheSums)
{
    constexpr double STEP = 0.7;
    for (double x = -7.0; x <= 7.0; x += STEP) {
        const double a = x, b = 1.3 * x + 0.2, c = -0.7 * x + 1.1, d = 2.9 - x;
        const series::Multiples ma(a), mb(b), mc(c), md(d);
        for (int ka = -series::Multiples::MOST; ka <= series::Multiples::MOST; ++ka) {
            for (int kb = -2; kb <= 2; ++kb) {
                for (int kc = -2; kc <= 2; ++kc) {
                    const int kd = (ka + kb + kc) % 2;
                    const double sum = ka * a + kb * b + kc * c + kd * d;
                    const series::Angle angle = series::Combined(ma, mb, mc, md, ka, kb, kc, kd);
                    ASSERT_NEAR(angle.sin, std::sin(sum), 1e-13) << x << ' ' << ka << kb << kc << kd;
                    ASSERT_NEAR(angle.cos, std::cos(sum), 1e-13) << x << ' ' << ka << kb << kc << kd;
                }
            }
            ASSERT_NEAR(series::SinOfSum(ma, mb, ka, 1), std::sin(ka * a + b), 1e-13) << x << ' ' << ka;
        }
    }
}

} // namespace
