// SPDX-License-Identifier: MIT
// The mean month's coming phases and the sky's nearest events beside them.

#include "almanac/coming_phases.h"

#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "basics/phase_names.h"
#include "dates/date_formats.h"
#include "dates/local_day.h"

// Keeps the order NextPrincipalPhases gives. Each phase's wait is the difference of serial days,
// so a shown day of serial 46000 and a phase on 46008 give inDays 8. The real event is looked up
// only for phase days that convert to a calendar day.
std::vector<ComingPhase> ComingPhases(const OleDate &date)
{
    std::vector<ComingPhase> coming;
    const std::vector<PhaseDay> phases = NextPrincipalPhases(date);
    if (phases.empty())
        return coming;
    long long shownDay = 0;
    date.SerialDay(shownDay); // succeeds: there are phases
    for (const PhaseDay &phase : phases) {
        long long phaseDay = 0;
        phase.day.SerialDay(phaseDay);
        // The sky slot starts empty. A phase whose day lies outside the sky's days still gets an
        // entry, just without a real event.
        ComingPhase entry{phase, phaseDay - shownDay, std::nullopt};
        SkyPhase sky;
        const std::optional<std::chrono::year_month_day> day = CalendarDay(phase.day);
        if (day && NearestSkyPhaseToLocalDay(phase.index, *day, sky))
            entry.sky = sky;
        coming.push_back(entry);
    }
    return coming;
}

std::vector<std::string> NextPhaseLines(const OleDate &date, int dateFormat)
{
    return NextPhaseLines(ComingPhases(date), dateFormat);
}

std::vector<std::string> NextPhaseLines(const std::vector<ComingPhase> &coming, int dateFormat)
{
    std::vector<std::string> lines;
    const std::string pattern = DateFormatPattern(dateFormat, false);
    for (const ComingPhase &phase : coming) {
        // Only exactly one day takes the singular; a phase on the shown day reads "in 0 days".
        std::string line = PhaseName(phase.day.index) + ": " + phase.day.day.Format(pattern) + ", in " +
                           std::to_string(phase.inDays) + (phase.inDays == 1 ? " day" : " days");
        if (phase.sky) {
            const std::string sky = SkyClockText(phase.sky->seconds, dateFormat);
            // SkyClockText is empty when the instant has no local time or the zone has no
            // abbreviation. The whole "(sky: …)" clause is then dropped rather than left blank.
            if (!sky.empty())
                line += " (sky: " + sky + ")";
        }
        lines.push_back(line);
    }
    return lines;
}
