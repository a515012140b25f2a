// SPDX-License-Identifier: MIT
// Lunar eclipses: at each full moon, whether the Moon enters the Earth's
// penumbra, and then its greatest instant, kind, magnitudes and contacts.
#pragma once

#include "ephemeris/sky_time.h"

#include <optional>
#include <vector>

enum class LunarEclipseKind
{
    Penumbral,
    Partial,
    Total,
};

// The instants are UT. The magnitudes are the share of the Moon's diameter
// within the shadow at the greatest instant, as NASA's Five Millennium Canon
// of Lunar Eclipses gives them (Danjon's shadows, see lunar_eclipse.cpp).
struct LunarEclipse
{
    int lunation = 0; // of its full moon, as Meeus numbers lunations
    LunarEclipseKind kind = LunarEclipseKind::Penumbral;
    SkySeconds greatest = 0.0;     // the Moon's centre nearest the shadow's axis
    double penumbralMagnitude = 0.0;
    double umbralMagnitude = 0.0; // negative for a penumbral eclipse
    SkySeconds penumbralBegin = 0.0; // P1: the Moon's limb touches the penumbra
    SkySeconds penumbralEnd = 0.0;   // P4: it leaves it
    std::optional<SkySeconds> partialBegin; // U1: it touches the umbra
    std::optional<SkySeconds> partialEnd;   // U4: it leaves it
    std::optional<SkySeconds> totalBegin;   // U2: it is wholly within the umbra
    std::optional<SkySeconds> totalEnd;     // U3: it begins to leave it
};

// The eclipse at a lunation's full moon, none when the Moon misses the
// penumbra or the eclipse's contacts fall outside SKY_FIRST_SECOND..
// SKY_LAST_SECOND.
std::optional<LunarEclipse> LunarEclipseOfLunation(int lunation);

// Every lunar eclipse whose greatest instant lies from `from` to `to`, both
// included, in time order; none for a reversed span or NaN.
std::vector<LunarEclipse> LunarEclipsesBetween(SkySeconds from, SkySeconds to);
