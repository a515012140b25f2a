// SPDX-License-Identifier: MIT
// The "next_eclipse" object of --json: the first lunar or solar eclipse
// within a year and a day after the shown moment.
#pragma once

#include "ephemeris/sky_time.h"
#include "places/zone_place.h"

#include <QJsonValue>

#include <optional>

// How far ahead the next eclipse is looked for: every year has eclipses, and
// some have their first one late.
inline constexpr double NEXT_ECLIPSE_WITHIN_DAYS = 366.0;

// kind (a slug: "total-lunar-eclipse"), greatest (ISO local time to the
// second with the offset), umbral_magnitude and penumbral_magnitude for a
// lunar eclipse or magnitude for a solar one, and seen: whether the Moon is
// up at the place at the lunar eclipse's greatest instant, null without a
// place or for a solar eclipse, whose local circumstances are not worked
// out. Null when no eclipse's greatest instant falls after `after` within
// NEXT_ECLIPSE_WITHIN_DAYS, or past the sky's years.
QJsonValue NextEclipseObject(SkySeconds after, const std::optional<NamedPlace> &place);
