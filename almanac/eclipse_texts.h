// SPDX-License-Identifier: MIT
// Eclipses in words: their names, the Moon at a place while the Earth's
// shadow crosses it, the line --eclipses writes and the tooltip's line.
#pragma once

#include "ephemeris/moon_rise.h"
#include "ephemeris/sky_eclipses.h"
#include "places/zone_place.h"

#include <optional>
#include <string>

// Magnitudes as the catalogues print them.
inline constexpr int MAGNITUDE_DECIMALS = 3;

// "Total lunar eclipse", "Annular solar eclipse".
std::string EclipseName(const SkyEclipse &eclipse);
// The same as a slug for scripts: "total-lunar-eclipse".
std::string EclipseSlug(const SkyEclipse &eclipse);

// The Moon at a place from the eclipse's first contact with the penumbra to
// its last (P1 to P4): up at P1 or not, and its first rise and set between.
// None where the place is refused.
std::optional<MoonRiseSet> MoonDuringEclipse(const LunarEclipse &eclipse, const GeoPlace &place);

// Whether the Moon is up at an instant within the span of MoonDuringEclipse.
bool MoonUpDuring(const MoonRiseSet &moon, SkySeconds at);

// Whether, and how long, the eclipse is seen from the named place, times on
// the process's clock: "seen from Berlin", "not seen from Berlin", "seen from
// Berlin until moonset at 06:58", "seen from Berlin from moonrise at 17:41".
std::string SeenFromText(const MoonRiseSet &moon, const std::string &placeName);

// SeenFromText for a lunar eclipse at a named place; empty without a place
// or where the place is refused.
std::string LunarEclipseSeenText(const LunarEclipse &eclipse, const std::optional<NamedPlace> &place);

// The contacts as spans of local minutes: "partial 11:50–15:17, total
// 12:04–13:03", with the penumbral span first when `penumbral` is asked or
// the eclipse is only penumbral.
std::string LunarContactsText(const LunarEclipse &eclipse, bool penumbral);

// The magnitudes: "umbral magnitude 1.151, penumbral magnitude 2.184" for a
// lunar eclipse, "magnitude 1.039" for a solar one.
std::string EclipseMagnitudesText(const SkyEclipse &eclipse);

// What --eclipses writes after the instant: "Total lunar eclipse, umbral
// magnitude 1.151, penumbral magnitude 2.184, partial 11:50–15:17, total
// 12:04–13:03, not seen from Berlin"; the last part for a lunar eclipse with
// a place only.
std::string EclipseSummaryText(const SkyEclipse &eclipse, const std::optional<NamedPlace> &place);

// The tooltip's line, the local day counted from the shown day `shownDay`:
// "Total lunar eclipse: 03-Mar-2026 12:33 CET, in 5 days, not seen from
// Berlin". Empty when the instant has no local time.
std::string EclipseTooltipLine(const SkyEclipse &eclipse, const std::chrono::year_month_day &shownDay,
                               int dateFormat, const std::optional<NamedPlace> &place);
