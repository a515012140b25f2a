// SPDX-License-Identifier: MIT
// A place as a person types it, in the Place dialog, on the command line
// (--place) and in selenar.conf: a city of the time zone database or a
// latitude and longitude in decimal degrees.
#pragma once

#include "places/zone_place.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a typed place reads as: the place with its name, or why it cannot be
// read, one line without an end ("latitude 91 is outside -90 to 90") that
// does not repeat the whole text, which the caller shows beside it. A part
// of the text it repeats is quoted by QuotedArgument: short, and nothing in
// it a terminal obeys.
struct PlaceReading
{
    std::optional<NamedPlace> place;
    std::string error;
};

// "LAT, LON" or "LAT LON" in decimal degrees with a point, north and east
// positive ("52.52, 13.40", "-33.87 151.21"), named by CoordinatesText; or a
// city of the table, case, Latin accents, spaces around it and '_' against
// ' ' ignored ("new york", "são paulo"), named as the table spells it ("New
// York", "Sao Paulo"). Numbers it cannot read are refused with what is wrong
// (a comma as the decimal mark, a ';' where the comma belongs, a comma too
// many), never guessed at.
PlaceReading ReadPlaceText(std::string_view text, const std::vector<ZoneEntry> &table);
// The same against the table of ZoneInfoFolder(), read only when the text is
// no pair of numbers.
PlaceReading ReadPlaceText(std::string_view text);

// True when ReadPlaceText gives a place: what WriteChoices takes as a place
// line that may be replaced.
bool IsReadablePlace(std::string_view text);

// The decimals of the coordinates' names.
inline constexpr int COORDINATE_DECIMALS = 2;

// "69.65° N, 18.96° E": the place's name when it was typed as numbers.
std::string CoordinatesText(const GeoPlace &place);

// The city of every zone of the table, sorted and each once: what the Place
// dialog completes from.
std::vector<std::string> CityNames(const std::vector<ZoneEntry> &table);
std::vector<std::string> CityNames();
