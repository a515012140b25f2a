// SPDX-License-Identifier: MIT
// Where the Moon and the Sun stand among the stars, seen from the Earth's
// centre: Meeus, "Astronomical Algorithms" (2nd ed.), chapters 47 (the Moon),
// 25 (the Sun, its low-accuracy method), 22 (nutation and the obliquity) and
// 12 (sidereal time).
#pragma once

#include "ephemeris/sky_time.h"

#include <optional>

// The Moon's mean elements of date in degrees [0, 360) (47.1 to 47.5 and
// 47.7): its mean longitude L', mean elongation D, the Sun's mean anomaly M,
// the Moon's M', its argument of latitude F and the longitude of its mean
// ascending node Ω.
struct MoonElements
{
    double meanLongitude = 0.0;
    double elongation = 0.0;
    double sunAnomaly = 0.0;
    double anomaly = 0.0;
    double argumentOfLatitude = 0.0;
    double node = 0.0;
};
MoonElements MoonElementsAtJde(double jde);

// The Moon's geometric ecliptic place, referred to the mean equinox of date
// (47.A and 47.B with the additive terms): longitude λ and latitude β in
// degrees, λ in [0, 360), and the distance Δ between the centres in km.
struct MoonEcliptic
{
    double longitude = 0.0;
    double latitude = 0.0;
    double distance = 0.0;
};
MoonEcliptic MoonEclipticAtJde(double jde);

// The distance between the centres in km by 47.A's distance terms alone (the
// very sum MoonEclipticAtJde takes), with its first and second derivatives
// in time, in km a day and km a day²: what the search for the perigees and
// apogees reads, at about half the cost of the whole place. Each term's
// argument turns at the constant rate of its multiples of D, M, M' and F;
// their polynomials' terms in T² and beyond change those rates by under a
// millionth over the sky's years.
struct MoonDistanceMotion
{
    double km = 0.0;
    double kmPerDay = 0.0;
    double kmPerDaySquared = 0.0;
};
MoonDistanceMotion MoonDistanceMotionAtJde(double jde);

// Nutation in longitude Δψ and in obliquity Δε (the low-precision terms of
// ch. 22) and the true obliquity ε = ε0 + Δε, all in degrees.
struct Nutation
{
    double longitude = 0.0;
    double obliquity = 0.0;
    double trueObliquity = 0.0;
};
Nutation NutationAtJde(double jde);

// A body's apparent geocentric place, referred to the true equator and
// equinox of date: ecliptic longitude and latitude, right ascension and
// declination, in degrees (longitude and right ascension in [0, 360)), and
// its distance in km.
struct SkyPlace
{
    double longitude = 0.0;
    double latitude = 0.0;
    double rightAscension = 0.0;
    double declination = 0.0;
    double distance = 0.0;
};

// A place's right ascension and declination from its ecliptic longitude and
// latitude (13.3, 13.4), for an obliquity in degrees.
void EclipticToEquator(SkyPlace &place, double obliquity);

// The Moon's apparent place with the nutation at that JDE: 47's λ with Δψ,
// turned to the equator by ε.
SkyPlace MoonPlaceAtJde(double jde, const Nutation &nutation);
// The Sun's apparent place by ch. 25's low-accuracy method, about 0.01°.
SkyPlace SunPlaceAtJde(double jde);

// Greenwich mean sidereal time in degrees [0, 360) (12.4) at an instant of UT.
double MeanSiderealDegrees(SkySeconds ut);
// The equation of the equinoxes in degrees, Δψ cos ε: apparent less mean
// sidereal time.
double EquationOfEquinoxes(const Nutation &nutation);
// Greenwich apparent sidereal time in degrees [0, 360), from the instant in
// UT and the nutation at its JDE.
double ApparentSiderealDegrees(SkySeconds ut, const Nutation &nutation);

// Both bodies and the sidereal time at one instant of UT; none outside
// SKY_FIRST_SECOND..SKY_LAST_SECOND or for NaN.
struct SkyPositions
{
    SkyPlace moon;
    SkyPlace sun;
    double siderealTime = 0.0;
};
std::optional<SkyPositions> SkyPositionsAt(SkySeconds ut);
