// SPDX-License-Identifier: MIT
// Any bytes as a typed place (the Place dialog, --place, selenar.conf's
// place=): either a place on the globe, named as a city of the table or by its
// coordinates, or one short line of reason with nothing a terminal obeys,
// whatever was typed.

#include "fuzz_support.h"

#include "places/latin_folding.h"
#include "places/place_text.h"
#include "quoting/quoted_argument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One copy of the text as QuotedArgument cuts it, at most six bytes a
// character ("\u009b") with its quotes and ellipsis, and the words around it.
constexpr std::size_t LONGEST_REASON = QUOTED_ARGUMENT_CHARACTERS * 6 + 5 + 200;

// Cities of one, two and three words, with accents folded away and a place
// on the date line.
const std::vector<ZoneEntry> &Table()
{
    static const std::vector<ZoneEntry> table = {
        {"Europe/Berlin", {52.5, 13.0 + 22.0 / 60.0}},
        {"America/Sao_Paulo", {-(23.0 + 32.0 / 60.0), -(46.0 + 37.0 / 60.0)}},
        {"Asia/Ho_Chi_Minh", {10.0 + 45.0 / 60.0, 106.0 + 40.0 / 60.0}},
        {"Europe/Tromso", {69.0 + 39.0 / 60.0, 18.0 + 58.0 / 60.0}},
        {"Pacific/Date_Line", {0.0, -180.0}},
    };
    return table;
}

// C0 controls, DEL, and the C1 controls as UTF-8 writes them (0xC2 0x80-0x9F).
bool HasControl(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
            static_cast<unsigned char>(text[at + 1]) >= 0x80)
            return true;
    }
    return false;
}

bool IsCityOfTheTable(const NamedPlace &named)
{
    return std::any_of(Table().begin(), Table().end(), [&](const ZoneEntry &entry) {
        return ZoneCityName(entry.zone) == named.name && entry.place.latitude == named.place.latitude &&
               entry.place.longitude == named.place.longitude;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // Folding never lengthens: each folded letter is written in no more bytes.
    FUZZ_REQUIRE(FoldedLatin(text).size() <= text.size());

    const PlaceReading reading = ReadPlaceText(text, Table());
    FUZZ_REQUIRE(reading.place.has_value() == reading.error.empty());
    if (reading.place) {
        FUZZ_REQUIRE(IsGeoPlace(reading.place->place));
        FUZZ_REQUIRE(reading.place->name == CoordinatesText(reading.place->place) ||
                     IsCityOfTheTable(*reading.place));
        return 0;
    }
    FUZZ_REQUIRE(reading.error.size() <= LONGEST_REASON);
    FUZZ_REQUIRE(!HasControl(reading.error));
    return 0;
}
