// SPDX-License-Identifier: MIT
// The Moon's perigees and apogees: the instants its distance from the
// Earth's centre is least and greatest in each anomalistic month, found on
// the lunar theory's own distance (Meeus ch. 47), not on ch. 50's short
// series for the apsides, whose instants err by up to half an hour.
#pragma once

#include "ephemeris/sky_time.h"

#include <vector>

enum class ApsisKind
{
    Perigee,
    Apogee,
};

// One apsis: its instant (UT), which one, and the distance between the
// centres of the Earth and the Moon then, in km.
struct Apsis
{
    SkySeconds seconds = 0.0;
    ApsisKind kind = ApsisKind::Perigee;
    double distanceKm = 0.0;
};

// The Moon's distance between the centres in km at an instant of Dynamical
// Time (a Julian Ephemeris Day).
double MoonDistanceKmAtJde(double jde);

// Every perigee and apogee with its instant from `from` to `to`, both
// included, in time order; only those whose mean instant lies five days or
// more within SKY_FIRST_SECOND..SKY_LAST_SECOND (all of the sky's years and
// most of its margins), none for a reversed span or NaN.
std::vector<Apsis> ApsidesBetween(SkySeconds from, SkySeconds to);
