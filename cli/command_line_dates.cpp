// SPDX-License-Identifier: MIT
// The command line's date and span parsers.

#include "cli/command_line_dates.h"

#include "almanac/sky_calendar.h"

#include <optional>

namespace {

constexpr std::size_t YEAR_DIGITS = 4;
// "-MM-DD" and "-MM-DDTHH:MM:SS" after the year, and where their separators sit.
constexpr std::size_t DAY_ONLY = 6;
constexpr std::size_t DAY_AND_TIME = 15;
constexpr std::size_t MONTH_AT = 1, DAY_AT = 4, HOUR_AT = 7, MINUTE_AT = 10, SECOND_AT = 13;
constexpr std::size_t DAY_DASH_AT = 3, TIME_MARK_AT = 6, FIRST_COLON_AT = 9, SECOND_COLON_AT = 12;
// A span is a year alone, or a first and a last day.
constexpr std::size_t MOST_SPAN_VALUES = 2;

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

struct DayValue
{
    std::chrono::year_month_day day;
    SpanError error = SpanError::None;
};

// A day that exists, checked against the range after that: 2201-02-30 is no
// day at all before it is a day outside the range.
DayValue Checked(const std::chrono::year_month_day &day)
{
    if (!day.ok())
        return {day, SpanError::NoSuchDay};
    if (!IsSkyDay(day))
        return {day, SpanError::OutsideRange};
    return {day, SpanError::None};
}

// YYYY-MM-DD: a year of four digits and the day part of a date.
DayValue ParseDay(std::string_view text)
{
    if (text.size() != YEAR_DIGITS + DAY_ONLY)
        return {{}, SpanError::Unreadable};
    const std::string_view rest = text.substr(YEAR_DIGITS);
    if (rest.front() != '-' || rest[DAY_DASH_AT] != '-')
        return {{}, SpanError::Unreadable};
    const auto y = Digits(text, 0, YEAR_DIGITS);
    const auto m = Digits(rest, MONTH_AT, 2);
    const auto d = Digits(rest, DAY_AT, 2);
    if (!y || !m || !d)
        return {{}, SpanError::Unreadable};
    using namespace std::chrono;
    return Checked(year{*y} / month{static_cast<unsigned>(*m)} / day{static_cast<unsigned>(*d)});
}

PhaseSpan Failed(SpanError error, std::size_t culprit)
{
    PhaseSpan span;
    span.error = error;
    span.culprit = culprit;
    return span;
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

PhaseSpan ParsePhaseSpan(const std::vector<std::string_view> &values)
{
    if (values.empty())
        return Failed(SpanError::Missing, 0);
    if (values.size() > MOST_SPAN_VALUES)
        return Failed(SpanError::TooMany, MOST_SPAN_VALUES);

    if (values.size() == 1) {
        const std::string_view text = values[0];
        const auto y = Digits(text, 0, YEAR_DIGITS);
        if (text.size() != YEAR_DIGITS || !y)
            return Failed(SpanError::Unreadable, 0);
        const DayValue first = Checked(std::chrono::year{*y} / std::chrono::January / 1);
        if (first.error != SpanError::None)
            return Failed(first.error, 0);
        return {first.day, std::chrono::year{*y} / std::chrono::December / 31, SpanError::None, 0};
    }

    const DayValue ends[] = {ParseDay(values[0]), ParseDay(values[1])};
    for (std::size_t i = 0; i < MOST_SPAN_VALUES; ++i) {
        if (ends[i].error != SpanError::None)
            return Failed(ends[i].error, i);
    }
    if (ends[1].day < ends[0].day)
        return Failed(SpanError::Reversed, 1);
    return {ends[0].day, ends[1].day, SpanError::None, 0};
}

std::string SpanErrorText(SpanError error)
{
    switch (error) {
    case SpanError::None:
        return {};
    case SpanError::Missing:
        return std::string("needs a value, ") + SPAN_FORMS;
    case SpanError::TooMany:
        return std::string("takes one or two values, ") + SPAN_FORMS;
    case SpanError::Unreadable:
        return std::string("expected ") + SPAN_FORMS;
    case SpanError::OutsideRange:
        return "outside 1 Jan " + std::to_string(SKY_FIRST_YEAR) + " to 31 Dec " + std::to_string(SKY_LAST_YEAR);
    case SpanError::NoSuchDay:
        return "no such day";
    case SpanError::Reversed:
        return "the last day comes before the first";
    }
    return {};
}
