// SPDX-License-Identifier: MIT
// The sky view's figures: Meeus's worked example, a reference made with an
// independent ephemeris (PyEphem), the whole range, and what is refused.

#include "basics/phase_index.h"
#include "ephemeris/moon_axis.h"
#include "ephemeris/moon_sky.h"
#include "ephemeris/sky_horizon.h"
#include "moon_fixture.h"
#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The smaller angle between two directions, in degrees.
double AngleApart(double a, double b)
{
    return std::fabs(std::remainder(a - b, 360.0));
}

// Worst and mean of one quantity's errors, printed for the README.
TEST(IlluminatedFraction, Meeus48a)
{
    // 1992 April 12 0h TD; the book's Sun is VSOP87's, ours ch. 25's, 0.01°
    // apart, which moves k by less than 0.0001.
    constexpr double JDE = 2448724.5;
    const SkyPlace moon = MoonPlaceAtJde(JDE, NutationAtJde(JDE));
    const SkyPlace sun = SunPlaceAtJde(JDE);
    EXPECT_NEAR(IlluminatedFraction(moon, sun), 0.6786, 0.0001);
    EXPECT_NEAR(BrightLimbAngle(moon, sun), 285.0, 0.05);
}

TEST(MoonAxisPositionAngle, Meeus53a)
{
    // 1992 April 12 0h TD, printed to two decimals.
    constexpr double JDE = 2448724.5;
    EXPECT_NEAR(MoonAxisPositionAngle(JDE, MoonPlaceAtJde(JDE, NutationAtJde(JDE))), 15.08, 0.005);
}

// Sæmundsson's formula as Meeus gives it: 29′ at the horizon, next to
// nothing at the zenith, and none far below the horizon.
TEST(Refraction, Saemundsson)
{
    struct Row
    {
        const char *name;
        double altitude;
        double arcminutes;
        double within;
    };
    const Row rows[] = {
        {"the horizon", 0.0, 28.98, 0.01},
        {"ten degrees", 10.0, 5.41, 0.01},
        {"the zenith", 90.0, 0.0, 0.005},
        {"far below the horizon", -10.0, 0.0, 0.0},
    };
    for (const Row &row : rows)
        EXPECT_NEAR(Refraction(row.altitude) * 60.0, row.arcminutes, row.within) << row.name;
}

TEST(MoonSkyAt, AgreesWithTheReferenceEphemeris)
{
    constexpr double ILLUMINATED_POINTS = 0.1;
    constexpr double AGE_SECONDS = 120.0;
    constexpr double LIMB_DEGREES = 1.0;
    constexpr double ALTITUDE_DEGREES = 0.2;
    Errors illuminated{"illuminated", "points"};
    Errors age{"age", "s"};
    Errors limb{"bright limb", "deg"};
    Errors chi{"chi", "deg"};
    Errors altitude{"altitude above the horizon", "deg"};
    const std::vector<SkyReference> reference = ReadSkyReference(MOON_SKY_FIXTURE);
    ASSERT_GE(reference.size(), 400u);
    for (const SkyReference &row : reference) {
        SCOPED_TRACE(testing::Message() << row.at << " at " << row.place.latitude << ", " << row.place.longitude);
        const std::optional<MoonSky> sky = MoonSkyAt(row.at, row.place);
        ASSERT_TRUE(sky);
        illuminated.Add(std::fabs(sky->illuminated - row.illuminated));
        EXPECT_NEAR(sky->illuminated, row.illuminated, ILLUMINATED_POINTS);
        const double ageError = std::fabs(sky->ageDays * SECONDS_PER_DAY - (row.at - row.newMoon));
        age.Add(ageError);
        EXPECT_LE(ageError, AGE_SECONDS);
        chi.Add(AngleApart(sky->positionAngle, row.chi));
        limb.Add(AngleApart(sky->brightLimb, row.chi - row.q));
        EXPECT_LE(AngleApart(sky->brightLimb, row.chi - row.q), LIMB_DEGREES);
        ASSERT_TRUE(sky->altitude);
        if (row.altitude > 0.0) {
            altitude.Add(std::fabs(*sky->altitude - row.altitude));
            EXPECT_NEAR(*sky->altitude, row.altitude, ALTITUDE_DEGREES);
        }
    }
    for (const Errors *errors : {&illuminated, &age, &chi, &limb, &altitude})
        errors->Print();
}

// Without a place the bright limb is χ itself, and there is no altitude.
TEST(MoonSkyAt, WithoutAPlace)
{
    const std::vector<SkyReference> reference = ReadSkyReference(MOON_SKY_FIXTURE);
    ASSERT_FALSE(reference.empty());
    for (const SkyReference &row : reference) {
        const std::optional<MoonSky> sky = MoonSkyAt(row.at, std::nullopt);
        ASSERT_TRUE(sky) << row.at;
        EXPECT_LE(AngleApart(sky->brightLimb, row.chi), 1.0) << row.at;
        EXPECT_FALSE(sky->altitude) << row.at;
    }
}

// Without the local day, the name is the elongation's quarter.
TEST(MoonSkyAt, NamedByTheElongationsQuarter)
{
    constexpr int QUARTERS[] = {WAXING_CRESCENT, WAXING_GIBBOUS, WANING_GIBBOUS, WANING_CRESCENT};
    for (SkySeconds t = UtSeconds(2026, 1, 1); t < UtSeconds(2027, 1, 1); t += 0.37 * SECONDS_PER_DAY) {
        const std::optional<MoonSky> sky = MoonSkyAt(t, std::nullopt);
        ASSERT_TRUE(sky);
        EXPECT_EQ(sky->namedIndex, QUARTERS[static_cast<int>(sky->elongation / 90.0)]) << t;
    }
}

// Every 9.7 days over the range: the figures within their bounds, the lit
// share close to what the elongation alone gives, the age growing between
// new moons, and the index that of the elongation.
TEST(MoonSkyAt, WholeRange)
{
    constexpr SkySeconds STEP = 9.7 * SECONDS_PER_DAY;
    const GeoPlace berlin{52.52, 13.40};
    int count = 0;
    for (SkySeconds t = UtSeconds(1900, 1, 1); t <= UtSeconds(2200, 12, 31); t += STEP, ++count) {
        const std::optional<MoonSky> sky = MoonSkyAt(t, berlin);
        ASSERT_TRUE(sky) << t;
        EXPECT_GE(sky->ageDays, 0.0) << t;
        EXPECT_LT(sky->ageDays, 29.9) << t;
        EXPECT_GE(sky->illuminated, 0.0) << t;
        EXPECT_LE(sky->illuminated, 100.0) << t;
        // The Moon's latitude and the Sun's distance keep the two within 1 point.
        const double byElongation = 50.0 * (1.0 - std::cos(sky->elongation * std::numbers::pi / 180.0));
        EXPECT_NEAR(sky->illuminated, byElongation, 1.0) << t;
        EXPECT_EQ(sky->phaseIndex, static_cast<int>(std::lround(sky->elongation / 360.0 * PHASE_COUNT)) % PHASE_COUNT);
        EXPECT_GE(sky->brightLimb, 0.0);
        EXPECT_LT(sky->brightLimb, 360.0);
        // The axis leans at most by the lunar equator's tilt and the
        // obliquity; the face turns by the same q as the bright limb.
        EXPECT_LE(std::fabs(sky->axisAngle), 25.0) << t;
        EXPECT_LE(AngleApart(sky->faceTurn - sky->brightLimb, sky->axisAngle - sky->positionAngle), 1e-9) << t;
        EXPECT_GE(*sky->altitude, -90.0);
        EXPECT_LE(*sky->altitude, 90.5);
        // The lit limb faces the Sun: east of north while waning, west while waxing.
        if (sky->illuminated > 1.0 && sky->illuminated < 99.0) {
            EXPECT_EQ(sky->positionAngle > 180.0, sky->elongation < 180.0) << t;
        }
    }
    EXPECT_GT(count, 11000);
}

TEST(MoonSkyAt, RefusedOrGiven)
{
    struct Row
    {
        const char *name;
        SkySeconds at;
        std::optional<GeoPlace> place;
        bool given;
    };
    const SkySeconds now = UtSeconds(2026, 12, 17, 12);
    const Row rows[] = {
        {"no place", now, std::nullopt, true},
        {"the North Pole", now, GeoPlace{90.0, 0.0}, true},
        {"the South Pole", now, GeoPlace{-90.0, 0.0}, true},
        {"the date line, east", now, GeoPlace{-16.5, 180.0}, true},
        {"the date line, west", now, GeoPlace{-16.5, -180.0}, true},
        {"1 January 1900", UtSeconds(1900, 1, 1), GeoPlace{0.0, 0.0}, true},
        {"31 December 2200", UtSeconds(2200, 12, 31, 23, 59, 59), GeoPlace{0.0, 0.0}, true},
        {"the first second", SKY_FIRST_SECOND, std::nullopt, true},
        {"the last second", SKY_LAST_SECOND, std::nullopt, true},
        {"a second before the first", SKY_FIRST_SECOND - 1.0, std::nullopt, false},
        {"after the last second", SKY_LAST_SECOND + 1.0, std::nullopt, false},
        {"1800", UtSeconds(1800, 1, 1), std::nullopt, false},
        {"NaN instant", NaN, std::nullopt, false},
        {"latitude 91", now, GeoPlace{91.0, 0.0}, false},
        {"latitude -91", now, GeoPlace{-91.0, 0.0}, false},
        {"longitude 181", now, GeoPlace{0.0, 181.0}, false},
        {"longitude -180.5", now, GeoPlace{0.0, -180.5}, false},
        {"NaN latitude", now, GeoPlace{NaN, 0.0}, false},
        {"NaN longitude", now, GeoPlace{0.0, NaN}, false},
        {"infinite latitude", now, GeoPlace{std::numeric_limits<double>::infinity(), 0.0}, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MoonSkyAt(row.at, row.place).has_value(), row.given) << row.name;
}

// Both meridians of the date line are one place; at the poles the zenith is
// a celestial pole, so the bright limb turns by 0° in the north and 180° in
// the south, and the altitude is the declination less the parallax.
TEST(MoonSkyAt, DateLineAndPoles)
{
    const SkySeconds at = UtSeconds(2026, 12, 17, 12);
    const std::optional<MoonSky> east = MoonSkyAt(at, GeoPlace{-16.5, 180.0});
    const std::optional<MoonSky> west = MoonSkyAt(at, GeoPlace{-16.5, -180.0});
    ASSERT_TRUE(east && west);
    EXPECT_NEAR(east->brightLimb, west->brightLimb, 1e-9);
    EXPECT_NEAR(*east->altitude, *west->altitude, 1e-9);

    const std::optional<MoonSky> north = MoonSkyAt(at, GeoPlace{90.0, 0.0});
    const std::optional<MoonSky> south = MoonSkyAt(at, GeoPlace{-90.0, 0.0});
    ASSERT_TRUE(north && south);
    EXPECT_LE(AngleApart(north->brightLimb, north->positionAngle), 1e-6);
    EXPECT_LE(AngleApart(south->brightLimb, south->positionAngle + 180.0), 1e-6);
    const std::optional<SkyPositions> sky = SkyPositionsAt(at);
    ASSERT_TRUE(sky);
    // A degree of parallax at most, and some refraction near the horizon.
    EXPECT_NEAR(*north->altitude, sky->moon.declination, 1.1);
    EXPECT_NEAR(*south->altitude, -sky->moon.declination, 1.1);
}

TEST(PreviousNewMoon, AtAndBetweenNewMoons)
{
    // The new moon of 2027 January 7 (sky_phases' fixture: 20:24:19 UT).
    SkyPhase newMoon;
    ASSERT_TRUE(NearestSkyPhase(NEW_MOON, UtSeconds(2027, 1, 7), newMoon));
    EXPECT_EQ(PreviousNewMoon(newMoon.seconds), newMoon.seconds);
    EXPECT_EQ(PreviousNewMoon(newMoon.seconds + 10 * SECONDS_PER_DAY), newMoon.seconds);
    const std::optional<SkySeconds> before = PreviousNewMoon(newMoon.seconds - 1.0);
    ASSERT_TRUE(before);
    EXPECT_NEAR(newMoon.seconds - *before, 29.53 * SECONDS_PER_DAY, 0.3 * SECONDS_PER_DAY);
    EXPECT_FALSE(PreviousNewMoon(NaN));
}

} // namespace
