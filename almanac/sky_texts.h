// SPDX-License-Identifier: MIT
// The sky view's texts: the picture's lines, the tooltip's coming phases and
// moonrise line, as the window shows them and the command line writes them.
#pragma once

#include "dates/ole_date.h"
#include "ephemeris/moon_rise.h"
#include "ephemeris/moon_sky.h"
#include "mean_month/moon_texts.h"
#include "places/place_clock.h"
#include "places/zone_place.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The picture's instant: the shown day with the time of day it carries, on
// the local clock (TZ), in UT; none when the C library cannot place it.
std::optional<SkySeconds> PictureInstant(const OleDate &date);

// True when the sky view can follow the real Moon on the date: its local day
// lies from 1 January 1900 to 31 December 2200. Outside, the view shows the
// mean month's picture and texts.
bool IsSkyViewDate(const OleDate &date);

// The real Moon at the picture's instant, at the place when one is given;
// none outside the sky view's days.
std::optional<MoonSky> SkyViewFigures(const OleDate &date, const std::optional<GeoPlace> &place);

// "12.34 day, Waxing Gibbous": the days since the real previous new moon and
// the name of MoonSky::namedIndex.
std::string SkyAgeText(const MoonSky &sky);
// "99.3% illuminated": the real lit share.
std::string SkyIlluminationText(const MoonSky &sky);

// The picture's three lines in the sky view: line 1 as always, then the two
// above; outside the sky view's days, the mean month's (PictureLines).
std::array<std::string, PICTURE_LINE_COUNT> SkyPictureLines(const OleDate &date, const OleDate &now);
// The same for the Moon already worked out for the date (its lines do not
// depend on the place).
std::array<std::string, PICTURE_LINE_COUNT> SkyPictureLines(const OleDate &date, const OleDate &now, const MoonSky &sky);

// A principal phase of the sky after the picture's instant: the real event,
// the local day of its instant (rounded to the second) and the local days
// from the shown day to that one.
struct SkyComingPhase
{
    SkyPhase phase;
    std::chrono::year_month_day day;
    long long inDays = 0;
};

// The next COMING_PHASE_COUNT phases after the picture's instant, in time
// order; fewer near the end of 2200, none outside the sky view's days.
std::vector<SkyComingPhase> SkyComingPhases(const OleDate &date);

// One line per coming phase: "Full Moon: 24-Dec-2026 02:28 CET, in 1 day"
// (the local day and minute of the real instant in the date format; "today"
// for a phase later on the shown day; "Full Moon (supermoon)" for one).
std::vector<std::string> SkyNextPhaseLines(const OleDate &date, int dateFormat);
// The same lines for coming phases already worked out (SkyComingPhases).
std::vector<std::string> SkyNextPhaseLines(const std::vector<SkyComingPhase> &coming, int dateFormat);

// The line of each eclipse at one of the coming phases, in their order
// (EclipseTooltipLine), a lunar one seen or not from the place.
std::vector<std::string> SkyEclipseLines(const std::vector<SkyComingPhase> &coming, int dateFormat,
                                         const std::optional<NamedPlace> &place);
std::vector<std::string> SkyEclipseLines(const OleDate &date, int dateFormat, const std::optional<NamedPlace> &place);

// The tooltip's line for a day outside the sky view's days.
std::string SkyOutsideRangeLine();

// The tooltip's lines after the picture's in the sky view: the coming
// phases, or outside its days the mean month's (NextPhaseLines) and
// SkyOutsideRangeLine.
std::vector<std::string> SkyTooltipPhaseLines(const OleDate &date, int dateFormat);

// Moonrise and moonset on the shown day at a place, on the place's clock
// (ClockOfPlace): the day of that clock with the shown day's date.
struct ShownDayRise
{
    MoonRiseSet events;
    PlaceClock clock;
};
// None without a place or outside the sky's days.
std::optional<ShownDayRise> ShownDayRiseSet(const OleDate &date, const std::optional<NamedPlace> &place);

// "Moonrise 15:40, moonset 08:12 (Berlin)", "No moonrise, moonset 08:12
// (69.65° N, 18.96° E)", "Moonrise 03:31, moonset 16:00 (Tokyo, JST)": the
// minutes of the shown day's first rise and first set on the place's clock,
// whose zone is named when it is not the process's; in either view. Empty
// without a place or outside the sky's days.
std::string MoonRiseLine(const OleDate &date, const std::optional<NamedPlace> &place);
std::string MoonRiseLine(const ShownDayRise &rise, const std::string &placeName);
