// SPDX-License-Identifier: MIT
// Moonrise and moonset on a local calendar day at a place.
#pragma once

#include "lunar/geo_place.h"
#include "lunar/sky_phases.h"

#include <chrono>
#include <optional>

// The first instant (UT) on the day at which the Moon's upper limb comes up
// over the horizon, and the first at which it goes down, each none when the
// day has no such crossing. The horizon is the apparent one: the upper limb's
// airless topocentric altitude against −34′ of standard refraction.
struct MoonRiseSet
{
    std::optional<SkySeconds> rise;
    std::optional<SkySeconds> set;
};

// The day runs from its local midnight to the next in the process's time
// zone (TZ), so that days of 23 or 25 hours are searched as they are. None
// for a day that does not exist or lies outside SKY_FIRST_DAY..SKY_LAST_DAY,
// a place that IsGeoPlace refuses, or a day the C library cannot place.
std::optional<MoonRiseSet> MoonRiseSetOnLocalDay(const std::chrono::year_month_day &day, const GeoPlace &place);
