// SPDX-License-Identifier: MIT
// The "sky" object of --json: the real Moon at the shown moment, whichever
// view the rest of the object follows.
#pragma once

#include "almanac/sky_texts.h"
#include "ephemeris/moon_sky.h"
#include "places/zone_place.h"

#include <QJsonValue>

#include <optional>

// The degrees of the bright limb and the altitude, as the lines round.
inline constexpr int ANGLE_DECIMALS = 1;

// age_days, illuminated, phase, class, distance_km (between the centres,
// whole km), bright_limb_deg, altitude_deg (null
// without a place), moonrise and moonset (the shown day's first on the
// place's clock, to the minute with that clock's offset, or null) and place ({name, latitude,
// longitude} or null). Null without figures: outside 1900 to 2200.
QJsonValue SkyObject(const std::optional<MoonSky> &sky, const std::optional<ShownDayRise> &rise,
                     const std::optional<NamedPlace> &place);
