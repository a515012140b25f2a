// SPDX-License-Identifier: MIT
// Eclipses in words, on the process's clock.

#include "almanac/eclipse_texts.h"

#include "almanac/sky_format.h"
#include "basics/fixed_text.h"
#include "dates/local_day.h"

#include <ctime>

namespace {

// Sits between the start and end times of each contact span.
constexpr char EN_DASH[] = "\u2013";

// Name and slug both build from this one pair, so they always agree on the wording.
struct Words
{
    std::string kind; // "Total"
    std::string body; // "lunar"
};

// A lunar eclipse is told apart by get_if; anything else is read as a solar eclipse. Total, and
// any kind value not listed in a switch, falls through to the return after that switch.
Words WordsOf(const SkyEclipse &eclipse)
{
    if (const auto *lunar = std::get_if<LunarEclipse>(&eclipse)) {
        switch (lunar->kind) {
        case LunarEclipseKind::Penumbral:
            return {"Penumbral", "lunar"};
        case LunarEclipseKind::Partial:
            return {"Partial", "lunar"};
        case LunarEclipseKind::Total:
            break;
        }
        return {"Total", "lunar"};
    }
    switch (std::get<SolarEclipse>(eclipse).kind) {
    case SolarEclipseKind::Partial:
        return {"Partial", "solar"};
    case SolarEclipseKind::Annular:
        return {"Annular", "solar"};
    case SolarEclipseKind::Hybrid:
        return {"Hybrid", "solar"};
    case SolarEclipseKind::Total:
        break;
    }
    return {"Total", "solar"};
}

// Only the ASCII capitals change, so "Total" becomes "total" and other bytes stay as they are.
std::string Lower(std::string text)
{
    for (char &c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// Builds text such as "partial 11:50–15:17". Either time is empty when the process's clock has no
// reading for it.
std::string Span(const char *name, SkySeconds begin, SkySeconds end)
{
    return std::string(name) + ' ' + LocalMinuteText(begin) + EN_DASH + LocalMinuteText(end);
}

// ", not seen from Berlin" after a lunar eclipse's other words, when there is a place.
std::string SeenClause(const SkyEclipse &eclipse, const std::optional<NamedPlace> &place)
{
    // Solar eclipses never get a seen clause, because only the Moon's rise and set are worked out
    // here.
    const auto *lunar = std::get_if<LunarEclipse>(&eclipse);
    const std::string seen = lunar != nullptr ? LunarEclipseSeenText(*lunar, place) : std::string();
    // The leading comma is added only to a non-empty clause, so callers can append the result
    // unconditionally.
    return seen.empty() ? seen : ", " + seen;
}

} // namespace

std::string EclipseName(const SkyEclipse &eclipse)
{
    const Words words = WordsOf(eclipse);
    // For example, {"Annular", "solar"} gives "Annular solar eclipse".
    return words.kind + ' ' + words.body + " eclipse";
}

std::string EclipseSlug(const SkyEclipse &eclipse)
{
    const Words words = WordsOf(eclipse);
    // The kind is lowercased and joined by hyphens: {"Total", "lunar"} gives
    // "total-lunar-eclipse".
    return Lower(words.kind) + '-' + words.body + "-eclipse";
}

std::optional<MoonRiseSet> MoonDuringEclipse(const LunarEclipse &eclipse, const GeoPlace &place)
{
    return MoonRiseSetBetween(eclipse.penumbralBegin, eclipse.penumbralEnd, place);
}

bool MoonUpDuring(const MoonRiseSet &moon, SkySeconds at)
{
    // The span is hours long: within it the Moon rises or sets at most once
    // each, and the state at `at` is the start's turned by each before it.
    bool up = moon.upAtStart;
    // Example: the Moon is up at P1, sets at 02:00 and is asked about at 03:00. The set flips it
    // once, so the result is down. If it also rose by 03:00, the second flip makes it up again.
    if (moon.rise && *moon.rise <= at)
        up = !up;
    if (moon.set && *moon.set <= at)
        up = !up;
    return up;
}

std::string SeenFromText(const MoonRiseSet &moon, const std::string &placeName)
{
    const std::string from = " from " + placeName;
    const std::string risen = moon.rise ? " from moonrise at " + LocalMinuteText(*moon.rise) : std::string();
    const std::string set = moon.set ? " until moonset at " + LocalMinuteText(*moon.set) : std::string();
    // Up at P1 and setting during the eclipse reads "seen from X until moonset at …". It gains "
    // and from moonrise at …" when the Moon also rises inside the span.
    if (moon.upAtStart && moon.set)
        return "seen" + from + set + (moon.rise ? " and" + risen : std::string());
    // Down at P1 and rising gives "seen from X from moonrise at …". The moonset part is added only
    // when the set comes after that rise.
    if (!moon.upAtStart && moon.rise)
        return "seen" + from + risen + (moon.set && *moon.set > *moon.rise ? set : std::string());
    // With no rise or set in the span, the Moon's state at P1 holds for the whole eclipse.
    return (moon.upAtStart ? "seen" : "not seen") + from;
}

std::string LunarEclipseSeenText(const LunarEclipse &eclipse, const std::optional<NamedPlace> &place)
{
    // Without a place no search is made. `place->name` is read only when a MoonRiseSet exists,
    // which requires a place.
    const std::optional<MoonRiseSet> moon = place ? MoonDuringEclipse(eclipse, place->place) : std::nullopt;
    return moon ? SeenFromText(*moon, place->name) : std::string();
}

std::string LunarContactsText(const LunarEclipse &eclipse, bool penumbral)
{
    std::string text;
    // The penumbral span leads when it is asked for, or when there is no partial phase, as in a
    // penumbral-only eclipse.
    if (penumbral || !eclipse.partialBegin)
        text = Span("penumbral", eclipse.penumbralBegin, eclipse.penumbralEnd);
    if (eclipse.partialBegin && eclipse.partialEnd)
        text += (text.empty() ? "" : ", ") + Span("partial", *eclipse.partialBegin, *eclipse.partialEnd);
    if (eclipse.totalBegin && eclipse.totalEnd)
        text += ", " + Span("total", *eclipse.totalBegin, *eclipse.totalEnd);
    return text;
}

std::string EclipseMagnitudesText(const SkyEclipse &eclipse)
{
    // Each magnitude is printed with MAGNITUDE_DECIMALS digits after the point.
    if (const auto *lunar = std::get_if<LunarEclipse>(&eclipse))
        return "umbral magnitude " + FormatFixed(lunar->umbralMagnitude, MAGNITUDE_DECIMALS) +
               ", penumbral magnitude " + FormatFixed(lunar->penumbralMagnitude, MAGNITUDE_DECIMALS);
    return "magnitude " + FormatFixed(std::get<SolarEclipse>(eclipse).magnitude, MAGNITUDE_DECIMALS);
}

std::string EclipseSummaryText(const SkyEclipse &eclipse, const std::optional<NamedPlace> &place)
{
    // A lunar eclipse adds its contacts but without the penumbral span, unless the eclipse is only
    // penumbral.
    std::string text = EclipseName(eclipse) + ", " + EclipseMagnitudesText(eclipse);
    if (const auto *lunar = std::get_if<LunarEclipse>(&eclipse))
        text += ", " + LunarContactsText(*lunar, false);
    return text + SeenClause(eclipse, place);
}

std::string EclipseTooltipLine(const SkyEclipse &eclipse, const std::chrono::year_month_day &shownDay,
                               int dateFormat, const std::optional<NamedPlace> &place)
{
    // The day is taken from the greatest instant's whole second, with the same rounding
    // SkyClockText uses. The day shown and the day counted therefore agree. Example: greatest on 3
    // March 2026 and shown day 26 February gives "in 5 days".
    const SkySeconds greatest = GreatestInstant(eclipse);
    const std::string when = SkyClockText(greatest, dateFormat);
    const std::optional<std::chrono::year_month_day> day = LocalDay(static_cast<std::time_t>(WholeSeconds(greatest)));
    // Gives an empty line when the clock text is empty (no local time or no zone abbreviation) or
    // the local day is unknown.
    if (when.empty() || !day)
        return {};
    return EclipseName(eclipse) + ": " + when + ", " +
           DaysText((std::chrono::sys_days{*day} - std::chrono::sys_days{shownDay}).count()) +
           SeenClause(eclipse, place);
}
