// SPDX-License-Identifier: MIT
// Moonrise and moonset within a span of instants at a place.
#pragma once

#include "ephemeris/geo_place.h"
#include "ephemeris/sky_time.h"

#include <optional>

// The first instant (UT) in the span at which the Moon's upper limb comes up
// over the horizon, and the first at which it goes down, each none when the
// span has no such crossing. The horizon is the apparent one: the upper limb's
// airless topocentric altitude against −34′ of standard refraction.
struct MoonRiseSet
{
    std::optional<SkySeconds> rise;
    std::optional<SkySeconds> set;
    // Whether the upper limb is over that horizon at the span's start: with
    // the first rise and set it tells when within the span the Moon is up.
    bool upAtStart = false;
};

// The span runs from `start` to before `end`, meant to be a local day (the
// caller knows its midnights: a day of 23 or 25 hours is searched as it is).
// None for a span outside SKY_FIRST_SECOND..SKY_LAST_SECOND, an empty or
// reversed one, or a place that IsGeoPlace refuses.
std::optional<MoonRiseSet> MoonRiseSetBetween(SkySeconds start, SkySeconds end, const GeoPlace &place);

// Whether the Moon's upper limb is over that same horizon at an instant:
// what moonrise and moonset turn on. None outside the sky's instants or for
// a place that IsGeoPlace refuses.
std::optional<bool> MoonUpAt(SkySeconds at, const GeoPlace &place);
