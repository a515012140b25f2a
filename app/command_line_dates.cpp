// SPDX-License-Identifier: MIT
// The command line's date parser.

#include "app/command_line_dates.h"

#include <optional>

namespace {

constexpr std::size_t YEAR_DIGITS = 4;
// "-MM-DD" and "-MM-DDTHH:MM:SS" after the year, and where their separators sit.
constexpr std::size_t DAY_ONLY = 6;
constexpr std::size_t DAY_AND_TIME = 15;
constexpr std::size_t MONTH_AT = 1, DAY_AT = 4, HOUR_AT = 7, MINUTE_AT = 10, SECOND_AT = 13;
constexpr std::size_t DAY_DASH_AT = 3, TIME_MARK_AT = 6, FIRST_COLON_AT = 9, SECOND_COLON_AT = 12;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits at text[at, at + count) as a number, or nothing when any is not a digit.
// Only ever asked for at most four digits, so the value cannot overflow.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool AllDigits(std::string_view text)
{
    for (char c : text) {
        if (!IsDigit(c))
            return false;
    }
    return !text.empty();
}

} // namespace

DateArgument ParseDateArgument(std::string_view text, const OleDate &now)
{
    const DateArgument unreadable{{}, DateError::Unreadable};

    const std::size_t yearEnd = text.find('-');
    if (yearEnd == std::string_view::npos || yearEnd < YEAR_DIGITS)
        return unreadable;
    const std::string_view yearText = text.substr(0, yearEnd);
    const std::string_view rest = text.substr(yearEnd);
    const bool withTime = rest.size() == DAY_AND_TIME;
    if ((rest.size() != DAY_ONLY && !withTime) || rest[DAY_DASH_AT] != '-' ||
        (withTime && (rest[TIME_MARK_AT] != 'T' || rest[FIRST_COLON_AT] != ':' || rest[SECOND_COLON_AT] != ':')))
        return unreadable;

    const auto month = Digits(rest, MONTH_AT, 2);
    const auto day = Digits(rest, DAY_AT, 2);
    std::optional<int> hour = 0, minute = 0, second = 0;
    OleDateFields clock;
    if (withTime) {
        hour = Digits(rest, HOUR_AT, 2);
        minute = Digits(rest, MINUTE_AT, 2);
        second = Digits(rest, SECOND_AT, 2);
    } else if (now.ToFields(clock)) {
        hour = clock.hour;
        minute = clock.minute;
        second = clock.second;
    }
    if (!AllDigits(yearText) || !month || !day || !hour || !minute || !second)
        return unreadable;
    // A year of five digits or more lies past 9999, and is told so; padded
    // with zeros (02020) it is not a way of writing a year at all.
    if (yearText.size() > YEAR_DIGITS)
        return {{}, yearText.front() == '0' ? DateError::Unreadable : DateError::OutsideRange};
    const int year = *Digits(yearText, 0, YEAR_DIGITS);
    if (year < FIRST_ARGUMENT_YEAR || year > LAST_ARGUMENT_YEAR)
        return {{}, DateError::OutsideRange};
    const OleDate date = OleDate::FromFields(year, *month, *day, *hour, *minute, *second);
    if (date.status != OleDateStatus::Valid)
        return {{}, DateError::NoSuchDay};
    return {date, DateError::None};
}

std::string DateErrorText(DateError error)
{
    switch (error) {
    case DateError::None:
        return {};
    case DateError::Unreadable:
        return std::string("expected ") + DATE_FORMS;
    case DateError::OutsideRange:
        return "outside 1 Jan 1900 to 31 Dec 9999";
    case DateError::NoSuchDay:
        return "no such day or time";
    }
    return {};
}
