// SPDX-License-Identifier: MIT
// Lunar and solar eclipses taken together: a span's eclipses in time order,
// the eclipse at a principal phase and the first one after an instant.
#pragma once

#include "ephemeris/lunar_eclipse.h"
#include "ephemeris/solar_eclipse.h"

#include <optional>
#include <variant>
#include <vector>

using SkyEclipse = std::variant<LunarEclipse, SolarEclipse>;

// The instant (UT) of the eclipse's greatest phase.
SkySeconds GreatestInstant(const SkyEclipse &eclipse);

// The eclipse at a lunation's principal phase: a lunar one at its full moon,
// a solar one at its new moon; none at a quarter or when there is none.
std::optional<SkyEclipse> EclipseAtPhase(int lunation, int index);

// Every eclipse of either kind whose greatest instant lies from `from` to
// `to`, both included, in time order; none for a reversed span or NaN.
std::vector<SkyEclipse> EclipsesBetween(SkySeconds from, SkySeconds to);

// The first eclipse of either kind whose greatest instant lies after `from`
// and not after `to`; none when there is none.
std::optional<SkyEclipse> FirstEclipseAfter(SkySeconds from, SkySeconds to);
