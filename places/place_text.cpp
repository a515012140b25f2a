// SPDX-License-Identifier: MIT
// Typed places read strictly: a number the program is unsure of is refused
// with the reason, never guessed at, since a wrong place draws a wrong sky
// without anyone noticing.

#include "places/place_text.h"

#include "places/latin_folding.h"

#include "basics/fixed_text.h"
#include "basics/trimmed.h"
#include "quoting/quoted_argument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr char DEGREE_SIGN[] = "\u00B0";
constexpr char HELP[] = "give a city such as Tokyo, or LAT,LON in decimal degrees such as 52.52,13.40";
// The pair every reason about numbers ends with.
constexpr char EXAMPLE[] = "as in 52.52, 13.40";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// [+-]digits[.digits] or [+-].digits: what a person writes for degrees. Not
// from_chars alone, which also takes "1e5", "inf" and "nan".
bool LooksLikeNumber(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), IsDigit);
    };
    if (whole.empty() && fraction.empty())
        return false;
    return allDigits(whole) && allDigits(fraction) && (point == std::string_view::npos || !fraction.empty());
}

std::optional<double> Number(std::string_view text)
{
    if (!LooksLikeNumber(text))
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool HasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsDigit);
}

// "sao paulo" for "Sao_Paulo", "  SÃO  PAULO " and "são paulo": the key
// cities are matched by.
std::string CityKey(std::string_view text)
{
    std::string key;
    for (char c : FoldedLatin(Trimmed(text))) {
        if (c == '_' || c == '\t')
            c = ' ';
        if (c == ' ' && (key.empty() || key.back() == ' '))
            continue;
        key += c;
    }
    return key;
}

// "52,5; 13,4", "52,5 13,4" and "52,5, 13,4": decimals written with a comma.
// Only where no point is written, every comma follows a digit and comes
// before a digit or a blank, and one at least stands between two digits.
bool HasDecimalCommas(std::string_view text)
{
    if (text.find('.') != std::string_view::npos)
        return false;
    bool betweenDigits = false;
    for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
        if (at == 0 || !IsDigit(text[at - 1]) || at + 1 == text.size())
            return false;
        if (IsDigit(text[at + 1]))
            betweenDigits = true;
        else if (BLANKS.find(text[at + 1]) == std::string_view::npos)
            return false;
    }
    return betweenDigits;
}

// What is wrong with the separators, and the rule.
std::string SeparatorReason(std::string_view what)
{
    return std::string(what) + "; a place is a latitude and a longitude with a comma between them, " + EXAMPLE;
}

// Why numbers with a ';' or more than one comma cannot be read: what stands
// where the one comma belongs.
std::string SeparatorError(std::string_view text)
{
    if (HasDecimalCommas(text))
        return std::string("a comma as the decimal mark; write decimals with a point and put a comma between "
                           "latitude and longitude, ") +
               EXAMPLE;
    if (text.find(';') != std::string_view::npos)
        return SeparatorReason("a \";\" where the comma belongs");
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(Trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (parts.back().empty())
        return SeparatorReason("a comma at the end with no number after it");
    if (parts.front().empty())
        return SeparatorReason("a comma before the latitude");
    if (std::find(parts.begin(), parts.end(), std::string_view()) != parts.end())
        return SeparatorReason("two commas with no number between them");
    return SeparatorReason(std::to_string(parts.size()) + " values between commas");
}

// The number as read, in its shortest form: a few characters whatever the
// length of the digits typed ("91" for "00091.000").
std::string NumberText(double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// The two numbers of "LAT, LON" or "LAT LON", or the error; false when the
// text does not look like numbers at all (a city, then).
bool ReadCoordinates(std::string_view text, PlaceReading &reading)
{
    const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    if (HasDigit(text) && (text.find(';') != std::string_view::npos || commas > 1)) {
        reading.error = SeparatorError(text);
        return true;
    }
    std::string_view latitude;
    std::string_view longitude;
    if (commas == 1) {
        const std::size_t comma = text.find(',');
        latitude = Trimmed(text.substr(0, comma));
        longitude = Trimmed(text.substr(comma + 1));
    } else {
        const std::size_t space = text.find_first_of(BLANKS);
        latitude = text.substr(0, space);
        longitude = space == std::string_view::npos ? std::string_view() : Trimmed(text.substr(space));
    }
    const std::optional<double> lat = Number(latitude);
    if (!lat) {
        // Without a comma or a digit it may be a city of more than one word.
        if (commas == 0 || !HasDigit(text))
            return false;
        if (latitude.empty()) {
            reading.error = SeparatorReason("no latitude before the comma");
            return true;
        }
        reading.error = QuotedArgument(latitude) + " is not a latitude in decimal degrees";
        return true;
    }
    if (longitude.empty()) {
        reading.error = std::string("one number; a place needs a latitude and a longitude, ") + EXAMPLE;
        return true;
    }
    const std::optional<double> lon = Number(longitude);
    if (!lon) {
        reading.error = QuotedArgument(longitude) + " is not a longitude in decimal degrees";
        return true;
    }
    if (std::fabs(*lat) > GEO_MAX_LATITUDE) {
        reading.error = "latitude " + NumberText(*lat) + " is outside -90 to 90";
        return true;
    }
    if (std::fabs(*lon) > GEO_MAX_LONGITUDE) {
        reading.error = "longitude " + NumberText(*lon) + " is outside -180 to 180";
        return true;
    }
    const GeoPlace place{*lat, *lon};
    reading.place = NamedPlace{CoordinatesText(place), place, {}};
    return true;
}

} // namespace

PlaceReading ReadPlaceText(std::string_view text, const std::vector<ZoneEntry> &table)
{
    PlaceReading reading;
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) {
        reading.error = std::string("no place given; ") + HELP;
        return reading;
    }
    if (ReadCoordinates(trimmed, reading))
        return reading;
    const std::string key = CityKey(trimmed);
    for (const ZoneEntry &entry : table) {
        const std::string city = ZoneCityName(entry.zone);
        if (CityKey(city) == key) {
            reading.place = NamedPlace{city, entry.place, entry.zone};
            return reading;
        }
    }
    reading.error = table.empty() ? "no time zone database to find a city in; give LAT,LON"
                                  : std::string("no city of the time zone database has this name; ") + HELP;
    return reading;
}

PlaceReading ReadPlaceText(std::string_view text)
{
    PlaceReading reading;
    if (!Trimmed(text).empty() && ReadCoordinates(Trimmed(text), reading))
        return reading;
    return ReadPlaceText(text, ReadZoneTable(ZoneInfoFolder()));
}

bool IsReadablePlace(std::string_view text)
{
    return ReadPlaceText(text).place.has_value();
}

std::string CoordinatesText(const GeoPlace &place)
{
    return FormatFixed(std::fabs(place.latitude), COORDINATE_DECIMALS) + DEGREE_SIGN +
           (place.latitude < 0.0 ? " S, " : " N, ") + FormatFixed(std::fabs(place.longitude), COORDINATE_DECIMALS) +
           DEGREE_SIGN + (place.longitude < 0.0 ? " W" : " E");
}

std::vector<std::string> CityNames(const std::vector<ZoneEntry> &table)
{
    std::vector<std::string> names;
    for (const ZoneEntry &entry : table)
        names.push_back(ZoneCityName(entry.zone));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> CityNames()
{
    return CityNames(ReadZoneTable(ZoneInfoFolder()));
}
