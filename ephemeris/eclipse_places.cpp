// SPDX-License-Identifier: MIT
// The places of ch. 47 and VSOP87 turned into vectors.

#include "ephemeris/eclipse_places.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/moon_position.h"
#include "ephemeris/sun_vsop87.h"

#include <cmath>

namespace {

SkyVector VectorOf(const SkyPlace &place)
{
    const double alpha = place.rightAscension * RADIANS_PER_DEGREE;
    const double delta = place.declination * RADIANS_PER_DEGREE;
    const double r = place.distance;
    return {r * std::cos(delta) * std::cos(alpha), r * std::cos(delta) * std::sin(alpha), r * std::sin(delta)};
}

} // namespace

double Length(const SkyVector &a)
{
    return std::sqrt(Dot(a, a));
}

std::optional<SunAndMoon> SunAndMoonAt(SkySeconds ut)
{
    const std::optional<double> jde = JulianEphemerisDayOf(ut);
    if (!jde)
        return std::nullopt;
    const Nutation nutation = NutationAtJde(*jde);
    const SkyPlace sun = SunVsop87PlaceAtJde(*jde, nutation);
    const SkyPlace moon = MoonPlaceAtJde(*jde, nutation);
    return SunAndMoon{VectorOf(sun), VectorOf(moon), sun.distance, moon.distance};
}
