// SPDX-License-Identifier: MIT
// The Sun and the Moon as the eclipses take them: both apparent geocentric
// places referred to the true equator and equinox of date with one nutation,
// the Sun to an arcsecond (VSOP87), as vectors from the Earth's centre.
#pragma once

#include "ephemeris/sky_time.h"

#include <optional>
#include <span>

struct SkyVector
{
    double x = 0.0, y = 0.0, z = 0.0;
};

inline SkyVector operator-(const SkyVector &a, const SkyVector &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline SkyVector operator*(double k, const SkyVector &a)
{
    return {k * a.x, k * a.y, k * a.z};
}
inline double Dot(const SkyVector &a, const SkyVector &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline SkyVector Cross(const SkyVector &a, const SkyVector &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const SkyVector &a);

// The centres of the Sun and the Moon in km from the Earth's centre, in the
// equatorial frame of date (x to the equinox, z to the north pole), with
// their distances in km.
struct SunAndMoon
{
    SkyVector sun;
    SkyVector moon;
    double sunDistance = 0.0;
    double moonDistance = 0.0;
};

// Both at an instant of UT; none outside SKY_FIRST_SECOND..SKY_LAST_SECOND.
std::optional<SunAndMoon> SunAndMoonAt(SkySeconds ut);

// Both at each of up to eight instants of UT across some hours, the earliest
// first, into `places` (as many): the Moon worked out in full at each, the
// Sun by VSOP87 once, halfway between the first and the last, and carried to
// each along its longitude, latitude and distance at their rates there.
// Five hours either side the Sun's path bends from that by under 0.06″, a
// tenth of a second of the Moon's motion, and the Sun is the costlier half
// of a place. False when an instant lies outside
// SKY_FIRST_SECOND..SKY_LAST_SECOND.
bool SunAndMoonAtEach(std::span<const SkySeconds> instants, std::span<SunAndMoon> places);
