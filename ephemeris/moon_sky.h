// SPDX-License-Identifier: MIT
// The real Moon's figures at an instant, and at a place: what the sky view
// writes and draws.
#pragma once

#include "basics/phase_index.h"
#include "ephemeris/geo_place.h"
#include "ephemeris/moon_position.h"
#include "ephemeris/sky_phases.h"

#include <optional>

// The illuminated fraction of the disc, 0..1, seen from the Earth's centre
// (48.1 with the phase angle of 48.2 and 48.3).
double IlluminatedFraction(const SkyPlace &moon, const SkyPlace &sun);

// The position angle χ of the bright limb's midpoint in degrees [0, 360),
// from celestial north through east (48.5).
double BrightLimbAngle(const SkyPlace &moon, const SkyPlace &sun);

struct MoonSky
{
    // Days since the real previous new moon.
    double ageDays = 0.0;
    // The geocentric illuminated fraction in percent.
    double illuminated = 0.0;
    // The Moon's apparent ecliptic longitude less the Sun's, [0, 360).
    double elongation = 0.0;
    // The picture index 0..27 nearest the elongation.
    int phaseIndex = -1;
    // The index whose name (PhaseName) the sky view gives: here
    // WAXING_CRESCENT .. WANING_CRESCENT by the elongation's quarter; on a
    // local day that holds a principal phase's real instant, the almanac
    // names that phase instead (it alone knows the day's edges).
    int namedIndex = -1;
    // χ, from celestial north.
    double positionAngle = 0.0;
    // The bright limb's direction in degrees [0, 360), counter-clockwise:
    // χ − q from the place's zenith with a place, χ from celestial north
    // without one.
    double brightLimb = 0.0;
    // P, the position angle of the Moon's axis from celestial north (ch. 53).
    double axisAngle = 0.0;
    // How far to turn the Moon's face (its north up) counter-clockwise, in
    // degrees [0, 360): P − q from the place's zenith with a place, P from
    // celestial north without one.
    double faceTurn = 0.0;
    // The distance between the centres of the Earth and the Moon, in km.
    double distanceKm = 0.0;
    // The Moon's apparent altitude at the place, refraction included; none
    // without a place.
    std::optional<double> altitude;
};

// The figures at an instant of UT, at a place when one is given. None
// outside SKY_FIRST_SECOND..SKY_LAST_SECOND, for NaN, or for a place that
// IsGeoPlace refuses.
std::optional<MoonSky> MoonSkyAt(SkySeconds at, const std::optional<GeoPlace> &place);
