// SPDX-License-Identifier: MIT
// The sky view's figures: Meeus ch. 48 for the lit share and the bright
// limb, ch. 14 for the parallactic angle, the phase instants of ch. 49 for
// the age.

#include "ephemeris/moon_sky.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/moon_axis.h"
#include "ephemeris/sky_horizon.h"

#include <cmath>

namespace {

// Elongation is split into four 90° quarters for the name.
constexpr double QUARTER_TURN = 90.0;
constexpr double PERCENT = 100.0;

// The name by the elongation alone: each quarter of the month between two
// principal phases.
int IndexByElongation(double elongation)
{
    constexpr int BY_QUARTER[] = {WAXING_CRESCENT, WAXING_GIBBOUS, WANING_GIBBOUS, WANING_CRESCENT};
    // Truncation goes toward zero: an elongation of 135 gives quarter 1, WAXING_GIBBOUS. The clamp
    // keeps 360 or a slightly negative input inside the table's four entries.
    const int quarter = static_cast<int>(elongation / QUARTER_TURN);
    return BY_QUARTER[quarter < 0 ? 0 : (quarter > 3 ? 3 : quarter)];
}

} // namespace

double IlluminatedFraction(const SkyPlace &moon, const SkyPlace &sun)
{
    const double alpha = moon.rightAscension * RADIANS_PER_DEGREE;
    const double delta = moon.declination * RADIANS_PER_DEGREE;
    const double alpha0 = sun.rightAscension * RADIANS_PER_DEGREE;
    const double delta0 = sun.declination * RADIANS_PER_DEGREE;
    // The geocentric elongation ψ (48.2), then the phase angle i (48.3).
    const double cosPsi =
        std::sin(delta0) * std::sin(delta) + std::cos(delta0) * std::cos(delta) * std::cos(alpha0 - alpha);
    // acos takes only -1..1, so the cosine goes through UnitClamped before it.
    const double psi = std::acos(UnitClamped(cosPsi));
    // The phase angle comes from the Sun's and the Moon's distances, which must share a unit. With
    // sin ψ never negative, atan2 keeps i in 0..180° even when the denominator turns negative.
    const double i = std::atan2(sun.distance * std::sin(psi), moon.distance - sun.distance * std::cos(psi));
    // i = 0 gives 1 (full), i = 90° gives 0.5, and i = 180° gives 0 (new).
    return (1.0 + std::cos(i)) / 2.0;
}

double BrightLimbAngle(const SkyPlace &moon, const SkyPlace &sun)
{
    const double alpha = moon.rightAscension * RADIANS_PER_DEGREE;
    const double delta = moon.declination * RADIANS_PER_DEGREE;
    const double alpha0 = sun.rightAscension * RADIANS_PER_DEGREE;
    const double delta0 = sun.declination * RADIANS_PER_DEGREE;
    const double across = std::cos(delta0) * std::sin(alpha0 - alpha);
    const double up = std::sin(delta0) * std::cos(delta) - std::cos(delta0) * std::sin(delta) * std::cos(alpha0 - alpha);
    // atan2 returns χ in (−180, 180], and the normalizing maps, for example, −90 to 270.
    const double chi = std::atan2(across, up);
    return NormalizedDegrees(chi / RADIANS_PER_DEGREE);
}

std::optional<MoonSky> MoonSkyAt(SkySeconds at, const std::optional<GeoPlace> &place)
{
    // Without a place, only the geocentric figures are made; a place that is given must pass
    // IsGeoPlace.
    if (place && !IsGeoPlace(*place))
        return std::nullopt;
    const std::optional<SkyPositions> sky = SkyPositionsAt(at);
    const std::optional<double> jde = JulianEphemerisDayOf(at);
    const std::optional<SkySeconds> newMoon = PreviousNewMoon(at);
    if (!sky || !jde || !newMoon)
        return std::nullopt;

    MoonSky figures;
    // A new moon 3 days before `at` lies 259200 s back, which gives an ageDays of 3.
    figures.ageDays = (at - *newMoon) / SECONDS_PER_DAY;
    figures.illuminated = PERCENT * IlluminatedFraction(sky->moon, sky->sun);
    figures.elongation = NormalizedDegrees(sky->moon.longitude - sky->sun.longitude);
    // With pictures 0..27, an elongation of 355° gives 27.6, which rounds to 28, and the modulo
    // folds that back to picture 0.
    figures.phaseIndex = static_cast<int>(std::llround(figures.elongation / FULL_TURN * PHASE_COUNT)) % PHASE_COUNT;
    figures.namedIndex = IndexByElongation(figures.elongation);
    figures.positionAngle = BrightLimbAngle(sky->moon, sky->sun);
    // These are the geocentric defaults, replaced below when a place turns them to the zenith's
    // frame.
    figures.brightLimb = figures.positionAngle;
    figures.axisAngle = MoonAxisPositionAngle(*jde, sky->moon);
    figures.distanceKm = sky->moon.distance;
    figures.faceTurn = NormalizedDegrees(figures.axisAngle);
    if (place) {
        const double hourAngle = HourAngle(sky->siderealTime, *place, sky->moon.rightAscension);
        const double q = ParallacticAngle(hourAngle, sky->moon.declination, *place);
        // Subtracting q measures both angles from the zenith's direction instead of from celestial
        // north.
        figures.brightLimb = NormalizedDegrees(figures.positionAngle - q);
        figures.faceTurn = NormalizedDegrees(figures.axisAngle - q);
        const double airless = TopocentricAltitude(sky->moon, sky->siderealTime, *place);
        // Refraction is worked out from the airless altitude and then added to it.
        figures.altitude = airless + Refraction(airless);
    }
    return figures;
}
