// SPDX-License-Identifier: MIT
// Solar eclipses on the Earth as a whole: at each new moon, whether the
// Moon's shadow touches the Earth, and then the kind as the catalogues give
// it, the greatest instant and its magnitude. No local circumstances.
#pragma once

#include "ephemeris/sky_time.h"

#include <optional>
#include <vector>

enum class SolarEclipseKind
{
    Partial,
    Annular,
    Total,
    Hybrid, // total along part of its path and annular along another
};

struct SolarEclipse
{
    int lunation = 0; // of its new moon, as Meeus numbers lunations
    SolarEclipseKind kind = SolarEclipseKind::Partial;
    // The instant (UT) the shadow's axis passes nearest the Earth's centre.
    SkySeconds greatest = 0.0;
    // The axis's least distance from the Earth's centre in equatorial radii,
    // positive when it passes north of it.
    double gamma = 0.0;
    // Where the axis meets the Earth, the Moon's apparent diameter over the
    // Sun's there; else the share of the Sun's diameter covered at the point
    // of the Earth nearest the axis.
    double magnitude = 0.0;
    // Whether the axis meets the Earth (a central eclipse); an annular or a
    // total eclipse that is not central is seen only near the Earth's limb.
    bool central = false;
};

// The eclipse at a lunation's new moon, none when the Moon's shadow misses
// the Earth or the search falls outside SKY_FIRST_SECOND..SKY_LAST_SECOND.
std::optional<SolarEclipse> SolarEclipseOfLunation(int lunation);

// Every solar eclipse whose greatest instant lies from `from` to `to`, both
// included, in time order; none for a reversed span or NaN.
std::vector<SolarEclipse> SolarEclipsesBetween(SkySeconds from, SkySeconds to);
