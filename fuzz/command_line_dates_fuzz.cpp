// SPDX-License-Identifier: MIT
// Any bytes as the command line's --date: a date is taken only as written, in
// range, with the time of day of now when it has none; anything else is
// refused with a reason.

#include "fuzz_support.h"

#include "cli/command_line_dates.h"
#include "dates/ole_date.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr char DAY_PATTERN[] = "%Y-%m-%d";
constexpr char DAY_AND_TIME_PATTERN[] = "%Y-%m-%dT%H:%M:%S";
// "YYYY-MM-DD": a longer text that is taken carries a time of day.
constexpr std::size_t DAY_LENGTH = 10;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    static const OleDate now = OleDate::FromFields(2026, 12, 17, 9, 5, 51);
    OleDateFields clock;
    FUZZ_REQUIRE(now.ToFields(clock));

    const DateArgument parsed = ParseDateArgument(text, now);
    if (parsed.error != DateError::None) {
        FUZZ_REQUIRE(!DateErrorText(parsed.error).empty());
        return 0;
    }
    OleDateFields fields;
    FUZZ_REQUIRE(parsed.date.status == OleDateStatus::Valid && parsed.date.ToFields(fields));
    FUZZ_REQUIRE(fields.year >= FIRST_ARGUMENT_YEAR && fields.year <= LAST_ARGUMENT_YEAR);
    // Written back in the form it was read in, the date is the text itself: no
    // padded year, no sign, no field read past its digits.
    const bool withTime = text.size() > DAY_LENGTH;
    FUZZ_REQUIRE(parsed.date.Format(withTime ? DAY_AND_TIME_PATTERN : DAY_PATTERN) == text);
    if (!withTime)
        FUZZ_REQUIRE(fields.hour == clock.hour && fields.minute == clock.minute && fields.second == clock.second);
    return 0;
}
