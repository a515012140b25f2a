// SPDX-License-Identifier: MIT
// Any bytes as the values of --phases (split at NUL bytes into as many values
// as they hold): a span is taken only as written, within the sky's days and in
// order; anything else is refused with a reason.

#include "fuzz_support.h"

#include "cli/command_line_dates.h"
#include "almanac/sky_calendar.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// "YYYY": a value this long names a whole year.
constexpr std::size_t YEAR_LENGTH = 4;

std::string DayText(const std::chrono::year_month_day &day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::vector<std::string_view> values;
    std::size_t begin = 0;
    while (begin <= input.size()) {
        const std::size_t end = std::min(input.find('\0', begin), input.size());
        values.push_back(input.substr(begin, end - begin));
        begin = end + 1;
    }
    if (size == 0)
        values.clear();

    const PhaseSpan span = ParsePhaseSpan(values);
    if (span.error != SpanError::None) {
        FUZZ_REQUIRE(!SpanErrorText(span.error).empty());
        FUZZ_REQUIRE(span.culprit <= values.size());
        return 0;
    }
    FUZZ_REQUIRE(values.size() == 1 || values.size() == 2);
    FUZZ_REQUIRE(IsSkyDay(span.first) && IsSkyDay(span.last));
    FUZZ_REQUIRE(std::chrono::sys_days{span.first} <= std::chrono::sys_days{span.last});
    if (values.size() == 1) {
        // A year: its first and last days, and the value is that year as written.
        FUZZ_REQUIRE(values[0].size() == YEAR_LENGTH && DayText(span.first).substr(0, YEAR_LENGTH) == values[0]);
        FUZZ_REQUIRE(span.first == span.first.year() / 1 / 1 && span.last == span.first.year() / 12 / 31);
    } else {
        FUZZ_REQUIRE(DayText(span.first) == values[0] && DayText(span.last) == values[1]);
    }
    return 0;
}
