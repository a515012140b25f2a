// SPDX-License-Identifier: MIT
// What the panel's icon says of the Moon: its tooltip lines and the phase
// line its menu repeats.
#pragma once

#include "dates/ole_date.h"
#include "ephemeris/moon_sky.h"
#include "places/zone_place.h"

#include <optional>
#include <string>
#include <vector>

// "Waxing Gibbous, 76.5% illuminated": the sky's phase and lit share.
std::string PanelPhaseLine(const MoonSky &sky);

// The tooltip's lines at `now`, seen from the place: the phase line, the next
// principal phase with its local minute and how far off, and the moonrise
// line when there is a place. Outside the sky's years, the line that says so.
std::vector<std::string> PanelTooltipLines(const OleDate &now, const std::optional<NamedPlace> &place,
                                           int dateFormat);
// The same from the sky's figures at `now` and the day's moonrise line (empty
// without a place), worked out once for the icon and its tooltip.
std::vector<std::string> PanelTooltipLines(const OleDate &now, const std::optional<MoonSky> &sky,
                                           const std::string &riseLine, int dateFormat);
