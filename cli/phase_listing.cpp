// SPDX-License-Identifier: MIT
// Lines and calendar events of the sky's phases.

#include "cli/phase_listing.h"

#include "basics/phase_names.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_format.h"
#include "res/app_info.h"

std::string PhaseListText(const std::vector<SkyPhase> &phases)
{
    std::string text;
    for (const SkyPhase &phase : phases)
        text += IsoLocalText(phase.seconds) + ' ' + PhaseName(phase.index) + '\n';
    return text;
}

std::string PhaseUid(const SkyPhase &phase)
{
    // The sign always written, so that lunation -283 never reads as a range.
    const std::string sign = phase.lunation < 0 ? "-" : "+";
    const long long magnitude = phase.lunation < 0 ? -static_cast<long long>(phase.lunation) : phase.lunation;
    return "lunation" + sign + std::to_string(magnitude) + '-' + PhaseSlug(phase.index) + '@' + SELENAR_APP_ID;
}

std::vector<CalendarEvent> PhaseCalendarEvents(const std::vector<SkyPhase> &phases)
{
    std::vector<CalendarEvent> events;
    events.reserve(phases.size());
    for (const SkyPhase &phase : phases)
        events.push_back({PhaseUid(phase), PhaseName(phase.index), WholeSeconds(phase.seconds)});
    return events;
}
