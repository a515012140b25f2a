// SPDX-License-Identifier: MIT
// Lines and calendar events of the eclipses and apsides.

#include "cli/eclipse_listing.h"

#include "almanac/eclipse_texts.h"
#include "almanac/sky_format.h"
#include "cli/phase_listing.h"

#include <cmath>

namespace {

constexpr char SOLAR_NOTE[] = "The eclipse on the Earth as a whole; where it is seen is not worked out.";

// The text as a sentence of its own.
std::string Sentence(std::string text)
{
    // Only an ASCII lowercase first letter is raised. The leading space and the final period let
    // the result be appended straight after an earlier sentence.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return ' ' + text + '.';
}

// A solar eclipse ends with the fixed note. A lunar one adds its contacts and, when
// LunarEclipseSeenText has anything to say for the place, a sentence on whether it is seen.
std::string Description(const SkyEclipse &eclipse, const std::optional<NamedPlace> &place)
{
    std::string text = "Greatest eclipse " + IsoLocalText(GreatestInstant(eclipse)) + ", " +
                       EclipseMagnitudesText(eclipse) + ".";
    const auto *lunar = std::get_if<LunarEclipse>(&eclipse);
    if (lunar == nullptr)
        return text + ' ' + SOLAR_NOTE;
    text += Sentence(LunarContactsText(*lunar, true));
    const std::string seen = LunarEclipseSeenText(*lunar, place);
    return seen.empty() ? text : text + Sentence(seen);
}

} // namespace

std::string EclipseListText(const std::vector<SkyEclipse> &eclipses, const std::optional<NamedPlace> &place)
{
    std::string text;
    for (const SkyEclipse &eclipse : eclipses)
        text += IsoLocalText(GreatestInstant(eclipse)) + ' ' + EclipseSummaryText(eclipse, place) + '\n';
    return text;
}

std::string EclipseUid(const SkyEclipse &eclipse)
{
    if (const auto *lunar = std::get_if<LunarEclipse>(&eclipse))
        return LunationUid(lunar->lunation, "lunar-eclipse");
    // Only the slug tells a lunar eclipse from a solar one of the same lunation, so the two keep
    // distinct uids.
    return LunationUid(std::get<SolarEclipse>(eclipse).lunation, "solar-eclipse");
}

std::vector<CalendarEvent> EclipseCalendarEvents(const std::vector<SkyEclipse> &eclipses,
                                                 const std::optional<NamedPlace> &place)
{
    std::vector<CalendarEvent> events;
    events.reserve(eclipses.size());
    for (const SkyEclipse &eclipse : eclipses) {
        // Every event starts at the greatest instant with no end; a lunar one is then widened to
        // span its first and last penumbral contacts.
        CalendarEvent event{EclipseUid(eclipse), EclipseName(eclipse), WholeSeconds(GreatestInstant(eclipse)),
                            std::nullopt, Description(eclipse, place)};
        if (const auto *lunar = std::get_if<LunarEclipse>(&eclipse)) {
            event.start = WholeSeconds(lunar->penumbralBegin);
            event.end = WholeSeconds(lunar->penumbralEnd);
        }
        events.push_back(std::move(event));
    }
    return events;
}

std::string ApsisListText(const std::vector<Apsis> &apsides)
{
    std::string text;
    // The distance is rounded to the nearest kilometre: 356789.5 km is written as 356790.
    for (const Apsis &apsis : apsides)
        text += IsoLocalText(apsis.seconds) + (apsis.kind == ApsisKind::Perigee ? " Perigee, " : " Apogee, ") +
                std::to_string(std::llround(apsis.distanceKm)) + " km\n";
    return text;
}
