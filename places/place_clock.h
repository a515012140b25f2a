// SPDX-License-Identifier: MIT
// The clock a place's own events (moonrise, moonset) are told on: a city of
// the time zone database keeps its zone's, so that Tokyo's moonrise is given
// on Tokyo's day and clock even to someone in Berlin.
#pragma once

#include "dates/local_clock.h"
#include "places/zone_place.h"

#include <optional>
#include <string>

// The clock of a zone of the folder, from its file; none for a name that is
// no zone of the folder or a file that is no TZif.
std::optional<LocalClock> ZoneClock(const std::string &zone, const std::string &folder);

struct PlaceClock
{
    LocalClock clock;
    // The place keeps another zone than the process's: its times carry the
    // zone's abbreviation, so that nobody reads them as their own clock's.
    bool otherZone = false;
};

// A city whose zone is not the process's: that zone's clock (the process's
// when its file cannot be read, still marked as another zone's, as its times
// are not the city's). A place typed as numbers or the city of the process's
// own zone: the process's clock.
PlaceClock ClockOfPlace(const NamedPlace &place);
