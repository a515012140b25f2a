// SPDX-License-Identifier: MIT
// The places of ch. 47 and VSOP87 turned into vectors.

#include "ephemeris/eclipse_places.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/moon_position.h"
#include "ephemeris/sun_vsop87.h"

#include <array>
#include <cmath>

namespace {

// A place's ecliptic longitude and latitude (degrees) and distance as a
// vector of the equatorial frame: the ecliptic's vector turned about the
// equinox's direction by the obliquity, the same as right ascension and
// declination would give for fewer sines and no arctangent.
SkyVector EquatorialVector(double longitude, double latitude, double distance, double sinObliquity,
                           double cosObliquity)
{
    const double lambda = longitude * RADIANS_PER_DEGREE;
    const double beta = latitude * RADIANS_PER_DEGREE;
    const double across = distance * std::cos(beta);
    const double x = across * std::cos(lambda);
    const double y = across * std::sin(lambda);
    const double z = distance * std::sin(beta);
    return {x, y * cosObliquity - z * sinObliquity, y * sinObliquity + z * cosObliquity};
}

} // namespace

double Length(const SkyVector &a)
{
    return std::sqrt(Dot(a, a));
}

std::optional<SunAndMoon> SunAndMoonAt(SkySeconds ut)
{
    SunAndMoon places;
    if (!SunAndMoonAtEach(std::span(&ut, 1), std::span(&places, 1)))
        return std::nullopt;
    return places;
}

bool SunAndMoonAtEach(std::span<const SkySeconds> instants, std::span<SunAndMoon> places)
{
    constexpr std::size_t MOST = 8;
    const std::size_t count = instants.size();
    if (count == 0 || count > MOST || places.size() != count)
        return false;
    std::array<double, MOST> jdes{};
    std::array<Nutation, MOST> nutations{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<double> jde = JulianEphemerisDayOf(instants[i]);
        if (!jde)
            return false;
        jdes[i] = *jde;
        nutations[i] = NutationAtJde(*jde);
    }
    // The Sun once, halfway, with the nutation in longitude of each instant
    // in place of that of the first.
    const double middle = (jdes[0] + jdes[count - 1]) / 2.0;
    const SunMotion sun = SunVsop87MotionAtJde(middle, nutations[0]);
    const double geometricLongitude = sun.place.longitude - nutations[0].longitude;
    for (std::size_t i = 0; i < count; ++i) {
        const double days = jdes[i] - middle;
        const double obliquity = nutations[i].trueObliquity * RADIANS_PER_DEGREE;
        const double sinObliquity = std::sin(obliquity);
        const double cosObliquity = std::cos(obliquity);
        const double sunDistance = sun.place.distance + days * sun.kmPerDay;
        const MoonEcliptic moon = MoonEclipticAtJde(jdes[i]);
        places[i] = {EquatorialVector(geometricLongitude + nutations[i].longitude + days * sun.longitudePerDay,
                                      sun.place.latitude + days * sun.latitudePerDay, sunDistance, sinObliquity,
                                      cosObliquity),
                     EquatorialVector(moon.longitude + nutations[i].longitude, moon.latitude, moon.distance,
                                      sinObliquity, cosObliquity),
                     sunDistance, moon.distance};
    }
    return true;
}
