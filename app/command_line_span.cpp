// SPDX-License-Identifier: MIT
// The span parser of --phases.

#include "app/command_line_span.h"

#include "lunar/sky_calendar.h"

#include <optional>

namespace {

using namespace std::chrono;

constexpr std::size_t YEAR_DIGITS = 4;
// "YYYY-MM-DD" and where its parts sit.
constexpr std::size_t DAY_LENGTH = 10;
constexpr std::size_t MONTH_AT = 5, DAY_AT = 8;
constexpr std::size_t MONTH_DASH_AT = 4, DAY_DASH_AT = 7;
// A year alone, or a first and a last day.
constexpr std::size_t MOST_VALUES = 2;

// The digits at text[at, at + count) as a number, or nothing when any is not a
// digit. Never asked for more than four digits, so the value cannot overflow.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

struct DayValue
{
    year_month_day day;
    SpanError error = SpanError::None;
};

// A day that exists, checked against the range after that: 2201-02-30 is no
// day at all before it is a day outside the range.
DayValue Checked(const year_month_day &day)
{
    if (!day.ok())
        return {day, SpanError::NoSuchDay};
    if (!IsSkyDay(day))
        return {day, SpanError::OutsideRange};
    return {day, SpanError::None};
}

DayValue ParseDay(std::string_view text)
{
    if (text.size() != DAY_LENGTH || text[MONTH_DASH_AT] != '-' || text[DAY_DASH_AT] != '-')
        return {{}, SpanError::Unreadable};
    const auto y = Digits(text, 0, YEAR_DIGITS);
    const auto m = Digits(text, MONTH_AT, 2);
    const auto d = Digits(text, DAY_AT, 2);
    if (!y || !m || !d)
        return {{}, SpanError::Unreadable};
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

PhaseSpan ParsePhaseSpan(const std::vector<std::string_view> &values)
{
    if (values.empty())
        return Failed(SpanError::Missing, 0);
    if (values.size() > MOST_VALUES)
        return Failed(SpanError::TooMany, MOST_VALUES);

    if (values.size() == 1) {
        const std::string_view text = values[0];
        const auto y = Digits(text, 0, YEAR_DIGITS);
        if (text.size() != YEAR_DIGITS || !y)
            return Failed(SpanError::Unreadable, 0);
        const DayValue first = Checked(year{*y} / January / 1);
        if (first.error != SpanError::None)
            return Failed(first.error, 0);
        return {first.day, year{*y} / December / 31, SpanError::None, 0};
    }

    const DayValue ends[] = {ParseDay(values[0]), ParseDay(values[1])};
    for (std::size_t i = 0; i < MOST_VALUES; ++i) {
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
