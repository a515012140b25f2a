// SPDX-License-Identifier: MIT
// The real Moon's figures at an instant, and at a place: what the sky view
// writes and draws.
#pragma once

#include "lunar/geo_place.h"
#include "lunar/moon_position.h"
#include "lunar/sky_phases.h"

#include <optional>

// The illuminated fraction of the disc, 0..1, seen from the Earth's centre
// (48.1 with the phase angle of 48.2 and 48.3).
double IlluminatedFraction(const SkyPlace &moon, const SkyPlace &sun);

// The position angle χ of the bright limb's midpoint in degrees [0, 360),
// from celestial north through east (48.5).
double BrightLimbAngle(const SkyPlace &moon, const SkyPlace &sun);

// The instant of the real new moon at or before `at`; none when `at` falls
// outside SKY_FIRST_SECOND..SKY_LAST_SECOND (the new moon itself may lie
// before SKY_FIRST_SECOND).
std::optional<SkySeconds> PreviousNewMoon(SkySeconds at);

// The picture indexes that stand for the four phases between the principal
// ones, when the sky view names a phase by the elongation alone.
inline constexpr int WAXING_CRESCENT = 3;
inline constexpr int WAXING_GIBBOUS = 10;
inline constexpr int WANING_GIBBOUS = 17;
inline constexpr int WANING_CRESCENT = 24;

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
    // The index whose name (PhaseName) the sky view gives: the principal
    // phase whose real instant falls on the instant's local day (the
    // process's time zone), else WAXING_CRESCENT .. WANING_CRESCENT by the
    // elongation.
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
    // The Moon's apparent altitude at the place, refraction included; none
    // without a place.
    std::optional<double> altitude;
};

// The figures at an instant of UT, at a place when one is given. None
// outside SKY_FIRST_SECOND..SKY_LAST_SECOND, for NaN, or for a place that
// IsGeoPlace refuses.
std::optional<MoonSky> MoonSkyAt(SkySeconds at, const std::optional<GeoPlace> &place);
