// SPDX-License-Identifier: MIT
// The place the time zone stands for: the principal place the time zone
// database gives each zone, so that the sky view and moonrise need nothing set.
#pragma once

#include "ephemeris/geo_place.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place with the name the gadget shows for it: a city ("New York") or its
// coordinates ("69.65° N, 18.96° E").
struct NamedPlace
{
    std::string name;
    GeoPlace place;
    // The zone of the database whose city this is ("Asia/Tokyo"); empty for
    // a place typed as numbers.
    std::string zone;
};

// One line of zone.tab: the zone and its principal place.
struct ZoneEntry
{
    std::string zone;
    GeoPlace place;
};

// The folder of the time zone database as the C library finds it: TZDIR
// when it is set and not empty, a relative one read from the working
// directory, else /usr/share/zoneinfo.
std::string ZoneInfoFolder();

// A zone's name as the database spells it: relative, with no "." or ".."
// that could lead out of the folder.
bool IsZoneName(std::string_view name);

// The coordinates zone.tab writes, ±DDMM±DDDMM or ±DDMMSS±DDDMMSS; none for
// anything else or a place outside ±90°, ±180°.
std::optional<GeoPlace> ParseZoneCoordinates(std::string_view text);

// The zones of a table's text, zone.tab's lines of country, coordinates,
// zone and comments split at tabs, in its order; comments ('#'), lines that
// cannot be read and zones that are no names of the folder left out.
std::vector<ZoneEntry> ParseZoneTable(std::string_view text);

// The place the table's text gives the zone, from the first line of the zone
// ParseZoneTable reads, searched in the text rather than reading every line:
// a status bar asks --json for one zone every few seconds.
std::optional<GeoPlace> ZoneTablePlace(std::string_view text, std::string_view zone);

// The zones of zone.tab in the folder, else of zone1970.tab, as
// ParseZoneTable reads them; empty when neither file can be read.
std::vector<ZoneEntry> ReadZoneTable(const std::string &folder);

// The city of a zone: its last part with '_' as a space ("America/New_York"
// gives "New York").
std::string ZoneCityName(std::string_view zone);

// The zone the process's clock runs in, by the C library's own order: TZ when
// it is set, else the file `localtime`. A zone file is named by its path or
// the link it is (the part after ".../zoneinfo/"), else, for the system's
// file, by the first line of `timezoneFile`, else as the zone of the folder's
// table that is the same file or a copy of it. TZ is a zone name of the
// folder, with or without a leading ':', or a path to a zone file; a path to
// `localtime` (TZ=:/etc/localtime) is the system's zone. None when TZ is a
// rule string, empty or a path to no file (the C library then runs in UTC),
// or nothing names a zone.
std::optional<std::string> LocalZoneName(const std::string &folder, const char *tz, const std::string &localtime,
                                         const std::string &timezoneFile);

// The principal place of a zone of the folder, named after the zone's city.
// A zone that is a link to another (US/Eastern to America/New_York), by a
// symbolic link or as the same file, is that one. None for a zone the table
// does not place (UTC, Etc/GMT+3) or a folder without a table.
std::optional<NamedPlace> ZonePlace(const std::string &zone, const std::string &folder);

// The place of the process's time zone, from TZ, /etc/localtime and
// /etc/timezone.
std::optional<NamedPlace> TimeZonePlace();
