// SPDX-License-Identifier: MIT
// The observer's side of the sky: the formulas of Meeus chapters 13, 14, 16
// and 40, and the reference ellipsoid of ch. 11.

#include "ephemeris/sky_horizon.h"

#include "ephemeris/astro_units.h"

#include <cmath>

namespace {

// Converts arcminutes to degrees for Refraction's result.
constexpr double ARCMINUTES = 1.0 / 60.0;
// Sæmundsson's refraction (16.4) in arcminutes; below this altitude the
// body is far out of sight and no refraction is added.
constexpr double REFRACTION_SCALE = 1.02;
constexpr double REFRACTION_BEND = 10.3;
constexpr double REFRACTION_OFFSET = 5.11;
constexpr double LOWEST_REFRACTED_ALTITUDE = -2.0;

} // namespace

double HourAngle(double siderealTime, const GeoPlace &place, double rightAscension)
{
    // Longitude is added, so east counts as positive: 100 + 20 − 130 = −10, which becomes 350.
    return NormalizedDegrees(siderealTime + place.longitude - rightAscension);
}

double GeometricAltitude(double hourAngle, double declination, const GeoPlace &place)
{
    const double phi = place.latitude * RADIANS_PER_DEGREE;
    const double delta = declination * RADIANS_PER_DEGREE;
    const double sine =
        std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle * RADIANS_PER_DEGREE);
    // The sine goes through UnitClamped before asin, which takes only -1..1.
    return std::asin(UnitClamped(sine)) / RADIANS_PER_DEGREE;
}

ObserverRadii ObserverRadiiAt(double latitude)
{
    // This is the reduced latitude u on the ellipsoid. At the equator, u = 0 gives ρ sin φ′ = 0
    // and ρ cos φ′ = 1.
    const double u = std::atan(EARTH_AXIS_RATIO * std::tan(latitude * RADIANS_PER_DEGREE));
    return {EARTH_AXIS_RATIO * std::sin(u), std::cos(u)};
}

double MoonSemidiameter(double distanceKm)
{
    // At 384400 km: 0.272481 × 6378.14 / 384400 ≈ 0.00452, which is about 0.259°.
    return std::asin(MOON_RADIUS_RATIO * EARTH_RADIUS_KM / distanceKm) / RADIANS_PER_DEGREE;
}

double TopocentricAltitude(const SkyPlace &body, double siderealTime, const GeoPlace &place)
{
    const auto [rhoSin, rhoCos] = ObserverRadiiAt(place.latitude);
    // sin π, the horizontal parallax, needs the body's distance in km.
    const double sinPi = EARTH_RADIUS_KM / body.distance;
    const double h = HourAngle(siderealTime, place, body.rightAscension) * RADIANS_PER_DEGREE;
    const double delta = body.declination * RADIANS_PER_DEGREE;
    // 40.2 and 40.3: the shift in right ascension, then the declination.
    const double dAlpha = std::atan2(-rhoCos * sinPi * std::sin(h), std::cos(delta) - rhoCos * sinPi * std::cos(h));
    const double deltaPrime = std::atan2((std::sin(delta) - rhoSin * sinPi) * std::cos(dAlpha),
                                         std::cos(delta) - rhoCos * sinPi * std::cos(h));
    // The topocentric hour angle H − Δα and the declination δ′ go through the same altitude
    // formula.
    return GeometricAltitude((h - dAlpha) / RADIANS_PER_DEGREE, deltaPrime / RADIANS_PER_DEGREE, place);
}

double Refraction(double airlessAltitude)
{
    // The check is written as a negation so that NaN also returns 0. It also keeps h + 5.11 well
    // above zero.
    if (!(airlessAltitude > LOWEST_REFRACTED_ALTITUDE))
        return 0.0;
    const double bent = airlessAltitude + REFRACTION_BEND / (airlessAltitude + REFRACTION_OFFSET);
    // At h = 0: 10.3 / 5.11 ≈ 2.016°, tan ≈ 0.0352, and 1.02 / 0.0352 ≈ 29.0′, which is about
    // 0.483°.
    return REFRACTION_SCALE / std::tan(bent * RADIANS_PER_DEGREE) * ARCMINUTES;
}

double ParallacticAngle(double hourAngle, double declination, const GeoPlace &place)
{
    const double h = hourAngle * RADIANS_PER_DEGREE;
    const double phi = place.latitude * RADIANS_PER_DEGREE;
    const double delta = declination * RADIANS_PER_DEGREE;
    // The sign follows sin H: q is positive west of the meridian (H between 0 and 180°) and
    // negative east of it.
    return std::atan2(std::sin(h), std::tan(phi) * std::cos(delta) - std::sin(delta) * std::cos(h)) / RADIANS_PER_DEGREE;
}
