// SPDX-License-Identifier: MIT
// The sky view's texts, built on the figures of moon_sky and the phase
// instants, in the process's time zone.

#include "almanac/sky_texts.h"

#include "almanac/coming_phases.h"
#include "almanac/eclipse_texts.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "almanac/supermoon.h"
#include "basics/fixed_text.h"
#include "basics/phase_index.h"
#include "basics/phase_names.h"
#include "dates/local_day.h"

#include <algorithm>
#include <ctime>

namespace {

// More than a month of phases after the instant, so that four always come
// (the longest gap between two principal phases is under nine days).
constexpr double COMING_SPAN_DAYS = 40.0;

} // namespace

// The date's local instant from LocalInstant, in sky seconds. None when the date has no local
// instant.
std::optional<SkySeconds> PictureInstant(const OleDate &date)
{
    const std::optional<std::time_t> seconds = LocalInstant(date);
    if (!seconds)
        return std::nullopt;
    return static_cast<SkySeconds>(*seconds);
}

// True only for a calendar day from SKY_FIRST_DAY to SKY_LAST_DAY.
bool IsSkyViewDate(const OleDate &date)
{
    const std::optional<std::chrono::year_month_day> day = CalendarDay(date);
    return day && IsSkyDay(*day);
}

// Both checks must pass before the real Moon is asked for. MoonSkyOnLocalDay then names the phase
// that falls on that local day.
std::optional<MoonSky> SkyViewFigures(const OleDate &date, const std::optional<GeoPlace> &place)
{
    if (!IsSkyViewDate(date))
        return std::nullopt;
    const std::optional<SkySeconds> at = PictureInstant(date);
    if (!at)
        return std::nullopt;
    return MoonSkyOnLocalDay(*at, place);
}

// The age is given to AGE_DECIMALS, followed by the phase name chosen for the day.
std::string SkyAgeText(const MoonSky &sky)
{
    return FormatFixed(sky.ageDays, AGE_DECIMALS) + " day, " + PhaseName(sky.namedIndex);
}

std::string SkyIlluminationText(const MoonSky &sky)
{
    return FormatFixed(sky.illuminated, ILLUMINATION_DECIMALS) + "% illuminated";
}

// Dates the sky view cannot show fall back to the mean month's picture lines. No place is passed,
// since these lines never use one.
std::array<std::string, PICTURE_LINE_COUNT> SkyPictureLines(const OleDate &date, const OleDate &now)
{
    const std::optional<MoonSky> sky = SkyViewFigures(date, std::nullopt);
    if (!sky)
        return PictureLines(date, now);
    return SkyPictureLines(date, now, *sky);
}

std::array<std::string, PICTURE_LINE_COUNT> SkyPictureLines(const OleDate &date, const OleDate &now, const MoonSky &sky)
{
    return {DayLabelText(date, now), SkyAgeText(sky), SkyIlluminationText(sky)};
}

// Returns nothing for a day outside the sky's range or one with no local instant. inDays counts
// local calendar days: shown on 15 December with the phase's local day on 23 December gives 8.
std::vector<SkyComingPhase> SkyComingPhases(const OleDate &date)
{
    std::vector<SkyComingPhase> coming;
    const std::optional<std::chrono::year_month_day> shown = CalendarDay(date);
    const std::optional<SkySeconds> at = PictureInstant(date);
    if (!shown || !IsSkyDay(*shown) || !at)
        return coming;
    for (const SkyPhase &phase : SkyPhasesBetween(*at, *at + COMING_SPAN_DAYS * SECONDS_PER_DAY)) {
        // Skips any phase at or before the picture's instant, so a phase at the start of the
        // search window is never listed as coming.
        if (phase.seconds <= *at)
            continue;
        const auto day = LocalDay(static_cast<std::time_t>(WholeSeconds(phase.seconds)));
        // The list ends at the first phase without a local day; later phases are not listed
        // either.
        if (!day)
            break;
        coming.push_back({phase, *day, (std::chrono::sys_days{*day} - std::chrono::sys_days{*shown}).count()});
        // Stops once COMING_PHASE_COUNT phases are collected, even though the 40-day search may
        // hold more.
        if (coming.size() == COMING_PHASE_COUNT)
            break;
    }
    return coming;
}

std::vector<std::string> SkyNextPhaseLines(const OleDate &date, int dateFormat)
{
    return SkyNextPhaseLines(SkyComingPhases(date), dateFormat);
}

std::vector<std::string> SkyNextPhaseLines(const std::vector<SkyComingPhase> &coming, int dateFormat)
{
    std::vector<std::string> lines;
    for (const SkyComingPhase &phase : coming)
        lines.push_back(SkyPhaseName(phase.phase) + ": " + SkyClockText(phase.phase.seconds, dateFormat) + ", " +
                        DaysText(phase.inDays));
    return lines;
}

std::vector<std::string> SkyEclipseLines(const std::vector<SkyComingPhase> &coming, int dateFormat,
                                         const std::optional<NamedPlace> &place)
{
    std::vector<std::string> lines;
    for (const SkyComingPhase &phase : coming) {
        // Phases with no eclipse at their lunation and kind produce no line.
        const std::optional<SkyEclipse> eclipse = EclipseAtPhase(phase.phase.lunation, phase.phase.index);
        if (!eclipse)
            continue;
        // The eclipse's own day, which may be the phase's neighbour.
        const std::chrono::year_month_day shown{std::chrono::sys_days{phase.day} - std::chrono::days{phase.inDays}};
        // Subtracting inDays from the phase's day gives back the shown day, so the count runs from
        // the shown day to the eclipse's own day. Example: a phase day of 3 March and inDays 5
        // give 26 February.
        const std::string line = EclipseTooltipLine(*eclipse, shown, dateFormat, place);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SkyEclipseLines(const OleDate &date, int dateFormat, const std::optional<NamedPlace> &place)
{
    return SkyEclipseLines(SkyComingPhases(date), dateFormat, place);
}

std::string SkyOutsideRangeLine()
{
    return "The sky view follows the real Moon from 1900 to 2200; this day shows the mean month.";
}

// Takes the same two checks SkyComingPhases makes. When either fails, the mean month's lines come
// back followed by the note that the real Moon is not followed here.
std::vector<std::string> SkyTooltipPhaseLines(const OleDate &date, int dateFormat)
{
    if (IsSkyViewDate(date) && PictureInstant(date))
        return SkyNextPhaseLines(date, dateFormat);
    std::vector<std::string> lines = NextPhaseLines(date, dateFormat);
    lines.push_back(SkyOutsideRangeLine());
    return lines;
}

// Needs both a place and a calendar day. The clock is the place's own, so the day's bounds follow
// that place's zone.
std::optional<ShownDayRise> ShownDayRiseSet(const OleDate &date, const std::optional<NamedPlace> &place)
{
    const std::optional<std::chrono::year_month_day> day = CalendarDay(date);
    if (!place || !day)
        return std::nullopt;
    PlaceClock clock = ClockOfPlace(*place);
    const std::optional<MoonRiseSet> events = MoonRiseSetOnLocalDay(*day, place->place, clock.clock);
    if (!events)
        return std::nullopt;
    // The clock travels with the events so that MoonRiseLine reads the times on the same clock
    // that bounded the day.
    return ShownDayRise{*events, std::move(clock)};
}

std::string MoonRiseLine(const OleDate &date, const std::optional<NamedPlace> &place)
{
    const std::optional<ShownDayRise> rise = ShownDayRiseSet(date, place);
    if (!rise)
        return {};
    return MoonRiseLine(*rise, place->name);
}

// A missing event, or a time with no reading on the clock, reads as "No moonrise" or "no moonset".
// For example: "Moonrise 15:40, no moonset (Berlin, CET)".
std::string MoonRiseLine(const ShownDayRise &rise, const std::string &placeName)
{
    const MoonRiseSet &events = rise.events;
    const LocalClock &clock = rise.clock.clock;
    const std::string risen = events.rise ? LocalMinuteText(*events.rise, clock) : std::string();
    const std::string set = events.set ? LocalMinuteText(*events.set, clock) : std::string();
    std::string line = risen.empty() ? "No moonrise" : "Moonrise " + risen;
    line += set.empty() ? ", no moonset" : ", moonset " + set;
    std::string zone;
    // The zone abbreviation is shown only when the place's clock is in another zone.
    if (rise.clock.otherZone) {
        // The zone as it is at the day's first event, or at its start without one.
        const std::optional<SkySeconds> first = events.rise ? events.rise : events.set;
        // With neither a rise nor a set on the day, no abbreviation is looked up and the
        // parentheses hold only the place name.
        zone = first ? ZoneAbbreviation(*first, clock) : std::string();
    }
    return line + " (" + placeName + (zone.empty() ? "" : ", " + zone) + ")";
}
