// SPDX-License-Identifier: MIT
// The sky's phases of a span as --phases writes them: lines for people and
// scripts, or events for a calendar file.
#pragma once

#include "cli/calendar_event.h"
#include "ephemeris/sky_phases.h"

#include <string>
#include <vector>

// One line per phase, in the given order: its local instant to the second
// with the offset from UTC, and its name as the picture writes it:
// "2027-01-07T21:24:19+01:00 New Moon\n".
std::string PhaseListText(const std::vector<SkyPhase> &phases);

// The calendar's name for a phase: its lunation and kind and the program's
// desktop id ("lunation+325-full-moon@org.example.selenar"). It does not
// depend on the computed instant, so a better method or another version of
// the program names the same phase the same way, and importing a file again
// updates its events instead of doubling them.
std::string PhaseUid(const SkyPhase &phase);
// The same for any event of a lunation, named by a slug: "full-moon",
// "lunar-eclipse".
std::string LunationUid(int lunation, const std::string &event);

// The phases as calendar events, in the given order: each named by PhaseUid,
// summed up by its name ("Full Moon (supermoon)" for a supermoon), starting
// at its instant rounded to the second.
std::vector<CalendarEvent> PhaseCalendarEvents(const std::vector<SkyPhase> &phases);
