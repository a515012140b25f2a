// SPDX-License-Identifier: MIT
// Any bytes as a zone's compiled file, and as the rule that closes one: what
// is read gives offsets under a day and a clock whose days start on
// themselves, whatever the instant asked about.

#include "fuzz_support.h"

#include "dates/local_clock.h"
#include "dates/zone_rules.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

// 26 hours: a time type may be a second short of it (RFC 8536), and a closing
// rule's daylight time an hour past its standard time of under 25 hours.
constexpr std::int64_t WIDEST_OFFSET = 26 * 3600;
// Instants from before 1900 to after 2200, and two far ones.
constexpr std::int64_t INSTANTS[] = {-2300000000LL, -1000, 0, 1798036800LL, 7300000000LL, -100000000000LL,
                                     100000000000LL};

void CheckOffset(const ZoneOffset &offset)
{
    FUZZ_REQUIRE(offset.seconds > -WIDEST_OFFSET && offset.seconds < WIDEST_OFFSET);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const unsigned char> bytes(data, size);
    if (const auto rule = ZoneRule::Parse(std::string_view(reinterpret_cast<const char *>(data), size))) {
        for (const std::int64_t t : INSTANTS)
            CheckOffset(rule->At(t));
    }
    const std::optional<ZoneRules> rules = ZoneRules::FromBytes(bytes);
    if (!rules)
        return 0;
    const LocalClock clock(*rules);
    for (const std::int64_t t : INSTANTS) {
        CheckOffset(rules->At(t));
        const std::optional<WallReading> reading = clock.At(t);
        FUZZ_REQUIRE(reading.has_value());
        if (const std::optional<std::int64_t> start = clock.DayStart(reading->day)) {
            const std::optional<WallReading> first = clock.At(*start);
            FUZZ_REQUIRE(first && first->day == reading->day);
        }
    }
    return 0;
}
