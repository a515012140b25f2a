// SPDX-License-Identifier: MIT
// Lines and calendar events of the sky's phases.

#include "cli/phase_listing.h"

#include "basics/phase_names.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_format.h"
#include "almanac/supermoon.h"
#include "res/app_info.h"

// The lines keep the given order; an empty list gives an empty text.
std::string PhaseListText(const std::vector<SkyPhase> &phases)
{
    std::string text;
    for (const SkyPhase &phase : phases)
        text += IsoLocalText(phase.seconds) + ' ' + PhaseName(phase.index) + '\n';
    return text;
}

std::string LunationUid(int lunation, const std::string &event)
{
    // The sign always written, so that lunation -283 never reads as a range.
    const std::string sign = lunation < 0 ? "-" : "+";
    // The value is negated as long long so that the most negative int still has a magnitude to
    // write: -283 gives "lunation-283-...", and 0 gives "lunation+0-...".
    const long long magnitude = lunation < 0 ? -static_cast<long long>(lunation) : lunation;
    return "lunation" + sign + std::to_string(magnitude) + '-' + event + '@' + SELENAR_APP_ID;
}

std::string PhaseUid(const SkyPhase &phase)
{
    return LunationUid(phase.lunation, PhaseSlug(phase.index));
}

std::vector<CalendarEvent> PhaseCalendarEvents(const std::vector<SkyPhase> &phases)
{
    std::vector<CalendarEvent> events;
    events.reserve(phases.size());
    // Each event has no end and an empty description, and it starts at the phase's instant through
    // WholeSeconds.
    for (const SkyPhase &phase : phases)
        events.push_back({PhaseUid(phase), SkyPhaseName(phase), WholeSeconds(phase.seconds), std::nullopt, {}});
    return events;
}
