// SPDX-License-Identifier: MIT
// Any bytes as the time zone database's zone.tab: the whole read keeps only
// zones with a place on the globe and names that stay in the folder, and the
// search for one zone, which --json uses, finds what the whole read found.

#include "fuzz_support.h"

#include "places/zone_place.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ±DDMM±DDDMM, each angle with or without its seconds.
constexpr std::size_t COORDINATE_LENGTHS[] = {11, 13, 15};

bool LeavesTheFolder(std::string_view zone)
{
    return zone.front() == '/' || zone == ".." || zone.starts_with("../") || zone.ends_with("/..") ||
           zone.find("/../") != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    if (const std::optional<GeoPlace> place = ParseZoneCoordinates(text)) {
        FUZZ_REQUIRE(IsGeoPlace(*place));
        FUZZ_REQUIRE(std::find(std::begin(COORDINATE_LENGTHS), std::end(COORDINATE_LENGTHS), text.size()) !=
                     std::end(COORDINATE_LENGTHS));
    }

    const std::vector<ZoneEntry> table = ParseZoneTable(text);
    // One zone a line at most.
    FUZZ_REQUIRE(table.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::set<std::string> searched;
    for (const ZoneEntry &entry : table) {
        FUZZ_REQUIRE(IsGeoPlace(entry.place));
        FUZZ_REQUIRE(!entry.zone.empty() && !LeavesTheFolder(entry.zone));
        // The fields end at tabs and the lines at line feeds.
        FUZZ_REQUIRE(entry.zone.find_first_of("\t\n") == std::string::npos);
        // The first line of a zone is the one the search finds.
        if (!searched.insert(entry.zone).second)
            continue;
        const std::optional<GeoPlace> found = ZoneTablePlace(text, entry.zone);
        FUZZ_REQUIRE(found.has_value());
        FUZZ_REQUIRE(found->latitude == entry.place.latitude && found->longitude == entry.place.longitude);
    }
    return 0;
}
