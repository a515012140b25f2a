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
    const SkyPlace first = SunVsop87PlaceAtJde(jdes[0], nutations[0]);
    const SkyPlace last = count == 1 ? first : SunVsop87PlaceAtJde(jdes[count - 1], nutations[count - 1]);
    // The longitude's gain the short way round, across 0° too.
    const double gain = std::remainder(last.longitude - first.longitude, FULL_TURN);
    const double span = jdes[count - 1] - jdes[0];
    for (std::size_t i = 0; i < count; ++i) {
        const double share = span > 0.0 ? (jdes[i] - jdes[0]) / span : 0.0;
        const double obliquity = nutations[i].trueObliquity * RADIANS_PER_DEGREE;
        const double sinObliquity = std::sin(obliquity);
        const double cosObliquity = std::cos(obliquity);
        const double sunDistance = first.distance + share * (last.distance - first.distance);
        const MoonEcliptic moon = MoonEclipticAtJde(jdes[i]);
        places[i] = {EquatorialVector(first.longitude + share * gain,
                                      first.latitude + share * (last.latitude - first.latitude), sunDistance,
                                      sinObliquity, cosObliquity),
                     EquatorialVector(moon.longitude + nutations[i].longitude, moon.latitude, moon.distance,
                                      sinObliquity, cosObliquity),
                     sunDistance, moon.distance};
    }
    return true;
}
