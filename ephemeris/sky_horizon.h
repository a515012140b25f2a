// SPDX-License-Identifier: MIT
// A body's place as an observer on the Earth's surface sees it: hour angle,
// altitude, the shift of parallax, refraction and the parallactic angle.
#pragma once

#include "ephemeris/geo_place.h"
#include "ephemeris/moon_position.h"

// The Earth's equatorial radius and flattening (IAU 1976, as Meeus ch. 11
// uses), and the Moon's radius as a share of the Earth's equatorial one
// (ch. 55).
inline constexpr double EARTH_RADIUS_KM = 6378.14;
inline constexpr double EARTH_AXIS_RATIO = 1.0 - 1.0 / 298.257;
inline constexpr double MOON_RADIUS_RATIO = 0.272481;

// The observer's distance from the equator's plane (ρ sin φ′) and from the
// Earth's axis (ρ cos φ′) in Earth radii, at sea level on the reference
// ellipsoid (11.2), for a geodetic latitude in degrees.
struct ObserverRadii
{
    double rhoSin = 0.0;
    double rhoCos = 0.0;
};
ObserverRadii ObserverRadiiAt(double latitude);

// The local hour angle in degrees [0, 360): the place's sidereal time less
// the right ascension, both in degrees.
double HourAngle(double siderealTime, const GeoPlace &place, double rightAscension);

// The altitude in degrees (13.6) of a body at this hour angle and declination.
double GeometricAltitude(double hourAngle, double declination, const GeoPlace &place);

// The altitude in degrees of a body at the given geocentric place seen from
// the place on the Earth's surface at sea level, without refraction: the
// topocentric hour angle and declination of Meeus ch. 40 on the reference
// ellipsoid, with the horizontal parallax of the body's distance.
double TopocentricAltitude(const SkyPlace &body, double siderealTime, const GeoPlace &place);

// The Moon's geocentric angular semidiameter in degrees at this distance in km.
double MoonSemidiameter(double distanceKm);

// How much the air lifts a body at this airless altitude, in degrees, for
// 1010 hPa and 10 °C (Sæmundsson, Meeus 16.4); 0 well below the horizon,
// where the formula stops meaning anything.
double Refraction(double airlessAltitude);

// The parallactic angle q in degrees (-180, 180] (14.1): how far the
// direction of the zenith at the body stands from celestial north,
// counter-clockwise as the observer sees it.
double ParallacticAngle(double hourAngle, double declination, const GeoPlace &place);
