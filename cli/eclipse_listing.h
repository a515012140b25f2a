// SPDX-License-Identifier: MIT
// The sky's eclipses and apsides of a span as --eclipses and --apsides write
// them: lines for people and scripts, and the eclipses as calendar events.
#pragma once

#include "cli/calendar_event.h"
#include "ephemeris/moon_distance.h"
#include "ephemeris/sky_eclipses.h"
#include "places/zone_place.h"

#include <optional>
#include <string>
#include <vector>

// One line per eclipse, in the given order: its greatest instant as --phases
// writes instants, then its summary (EclipseSummaryText), whether a lunar one
// is seen saying for the place when there is one:
// "2026-03-03T12:33:45+01:00 Total lunar eclipse, umbral magnitude 1.151, ...".
std::string EclipseListText(const std::vector<SkyEclipse> &eclipses, const std::optional<NamedPlace> &place);

// The calendar's name for an eclipse: its lunation and body, not its kind or
// instant, which a better method may change
// ("lunation+325-lunar-eclipse@org.example.selenar").
std::string EclipseUid(const SkyEclipse &eclipse);

// The eclipses as calendar events: a lunar one from its first contact with
// the penumbra to its last, a solar one at its greatest instant; summed up by
// the kind's name, described by the greatest instant, the magnitudes, the
// contacts and whether it is seen from the place.
std::vector<CalendarEvent> EclipseCalendarEvents(const std::vector<SkyEclipse> &eclipses,
                                                 const std::optional<NamedPlace> &place);

// One line per apsis: "2026-12-23T21:55:00+01:00 Perigee, 356789 km".
std::string ApsisListText(const std::vector<Apsis> &apsides);
