// SPDX-License-Identifier: MIT
// The day's track, a cubic through four full places, against the full
// computation at instants between its nodes over the whole range, and its
// altitude against the one sky_horizon works out from the full place.

#include "ephemeris/moon_track.h"
#include "ephemeris/sky_horizon.h"
#include "moon_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
constexpr double ARCSECONDS = 3600.0;
constexpr double HOUR = 3600.0;
// Every so many days across 1900 to 2200, so that the loop meets every
// phase, every declination and every distance of the Moon many times.
constexpr double STRIDE_DAYS = 7.0;
// Local days of 23, 24 and 25 hours, taken in turn.
constexpr std::array<double, 3> DAY_HOURS{23.0, 24.0, 25.0};
// Instants within the day, none of them a node.
constexpr std::array<double, 7> READ_AT{0.05, 0.2, 0.3, 0.45, 0.55, 0.8, 0.97};

// The angle between two directions given by right ascension and
// declination, in arcseconds.
double SeparationArcseconds(double ra1, double dec1, double ra2, double dec2)
{
    const double a = ra1 * RADIANS_PER_DEGREE;
    const double b = ra2 * RADIANS_PER_DEGREE;
    const double d1 = dec1 * RADIANS_PER_DEGREE;
    const double d2 = dec2 * RADIANS_PER_DEGREE;
    const double x = std::cos(d1) * std::cos(a) - std::cos(d2) * std::cos(b);
    const double y = std::cos(d1) * std::sin(a) - std::cos(d2) * std::sin(b);
    const double z = std::sin(d1) - std::sin(d2);
    return 2.0 * std::asin(std::sqrt(x * x + y * y + z * z) / 2.0) / RADIANS_PER_DEGREE * ARCSECONDS;
}

TEST(MoonTrack, KeepsToTheFullComputationOverTheWholeRange)
{
    constexpr double MOST_ARCSECONDS = 1.5;
    constexpr double MOST_KM = 0.5;
    Errors place{"track against full place", "arcsec"};
    Errors distance{"track against full distance", "km"};
    int days = 0;
    for (SkySeconds from = SKY_FIRST_SECOND; from + 2.0 * 86400.0 < SKY_LAST_SECOND;
         from += STRIDE_DAYS * 86400.0, ++days) {
        const SkySeconds to = from + DAY_HOURS[static_cast<std::size_t>(days) % DAY_HOURS.size()] * HOUR;
        MoonTrack track;
        ASSERT_TRUE(track.Build(from, to)) << from;
        for (const double share : READ_AT) {
            const SkySeconds t = from + share * (to - from);
            const std::optional<double> jde = JulianEphemerisDayOf(t);
            ASSERT_TRUE(jde);
            const SkyPlace full = MoonPlaceAtJde(*jde, NutationAtJde(*jde));
            const MoonTrack::Reading reading = track.ReadingAt(t);
            const SkyPlace &drawn = reading.moon;
            // The sidereal time drawn on a straight line with the
            // interpolated equation of the equinoxes: within a millisecond.
            const double sidereal = ApparentSiderealDegrees(t, NutationAtJde(*jde));
            EXPECT_NEAR(std::remainder(reading.siderealTime - sidereal, 360.0), 0.0, 1e-5) << "at " << t;
            const double off = SeparationArcseconds(full.rightAscension, full.declination, drawn.rightAscension,
                                                    drawn.declination);
            place.Add(off);
            distance.Add(std::fabs(full.distance - drawn.distance));
            EXPECT_LE(off, MOST_ARCSECONDS) << "at " << t;
            EXPECT_LE(std::fabs(full.distance - drawn.distance), MOST_KM) << "at " << t;
        }
    }
    place.Print();
    distance.Print();
    EXPECT_GT(days, 15000);
}

TEST(MoonTrack, HeightIsTheTopocentricAltitudeOfTheFullPlace)
{
    // 1.8″: the track's own error, under an arcsecond, with room.
    constexpr double MOST_DEGREES = 5e-4;
    constexpr double HORIZON_REFRACTION = 34.0 / 60.0;
    const std::array<GeoPlace, 7> places{GeoPlace{52.52, 13.40},  GeoPlace{0.0, 0.0},     GeoPlace{-33.87, 151.21},
                                         GeoPlace{69.65, 18.96},  GeoPlace{-16.5, 180.0}, GeoPlace{89.9, -45.0},
                                         GeoPlace{-89.9, 120.0}};
    Errors errors{"track height against full altitude", "deg"};
    int days = 0;
    for (SkySeconds from = SKY_FIRST_SECOND; from + 2.0 * 86400.0 < SKY_LAST_SECOND;
         from += 10.0 * STRIDE_DAYS * 86400.0, ++days) {
        const SkySeconds to = from + 24.0 * HOUR;
        MoonTrack track;
        ASSERT_TRUE(track.Build(from, to));
        for (const GeoPlace &where : places) {
            const MoonTrack::Observer observer(where);
            for (const double share : READ_AT) {
                const SkySeconds t = from + share * (to - from);
                const std::optional<double> jde = JulianEphemerisDayOf(t);
                ASSERT_TRUE(jde);
                const SkyPlace full = MoonPlaceAtJde(*jde, NutationAtJde(*jde));
                const double expected = TopocentricAltitude(full, ApparentSiderealDegrees(t, NutationAtJde(*jde)), where) +
                                        MoonSemidiameter(full.distance) + HORIZON_REFRACTION;
                const double off = std::fabs(track.HeightAt(t, observer) - expected);
                errors.Add(off);
                EXPECT_LE(off, MOST_DEGREES) << where.latitude << " " << where.longitude << " at " << t;
            }
        }
    }
    errors.Print();
    EXPECT_GT(days, 1500);
}

} // namespace
