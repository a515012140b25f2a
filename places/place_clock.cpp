// SPDX-License-Identifier: MIT
// A place's clock, from the same database and folder as the process's.

#include "places/place_clock.h"

#include "files/regular_file.h"

namespace {

// Far more than any zone file of the database.
constexpr std::size_t ZONE_FILE_LIMIT = 1 << 20;

} // namespace

std::optional<LocalClock> ZoneClock(const std::string &zone, const std::string &folder)
{
    if (!IsZoneName(zone))
        return std::nullopt;
    const SmallFile file = ReadSmallFile(folder + '/' + zone, ZONE_FILE_LIMIT);
    if (!file.bytes)
        return std::nullopt;
    const std::string_view text = *file.bytes;
    std::optional<ZoneRules> rules =
        ZoneRules::FromBytes(std::span(reinterpret_cast<const unsigned char *>(text.data()), text.size()));
    if (!rules)
        return std::nullopt;
    return LocalClock(std::move(*rules));
}

PlaceClock ClockOfPlace(const NamedPlace &place)
{
    if (place.zone.empty())
        return {};
    // The process's own zone, through whatever link or copy it is named by.
    const std::optional<NamedPlace> own = TimeZonePlace();
    if (own && own->zone == place.zone)
        return {};
    std::optional<LocalClock> clock = ZoneClock(place.zone, ZoneInfoFolder());
    return {clock ? std::move(*clock) : LocalClock(), true};
}
