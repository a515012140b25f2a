// SPDX-License-Identifier: MIT
// The span --phases reads: a year or a first and a last day, each range end,
// and every way a value can be wrong, called in process as a fuzzer would.

#include "cli/command_line_dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono;

std::string IsoDay(const year_month_day &day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Accepted input, read as one value or two. One value is a whole year, spanning 1 January to 31
// December. Two values are the first and last day, both included, so equal days give a span of one
// day.
TEST(ParsePhaseSpan, ReadsAYearOrTwoDays)
{
    // Each row pairs the values given with the first and last day the span must hold.
    struct Row
    {
        const char *name;
        std::vector<std::string_view> values;
        year_month_day first;
        year_month_day last;
    };
    // The rows reach both range ends, 1900 and 2200, and both leap-year rules. 2024 is divisible
    // by 4, and 2000 is divisible by 400, so both have a 29 February.
    const Row rows[] = {
        {"a year", {"2027"}, 2027y / 1 / 1, 2027y / 12 / 31},
        {"the first year", {"1900"}, 1900y / 1 / 1, 1900y / 12 / 31},
        {"the last year", {"2200"}, 2200y / 1 / 1, 2200y / 12 / 31},
        {"two days", {"2027-03-01", "2027-06-30"}, 2027y / 3 / 1, 2027y / 6 / 30},
        {"one day twice", {"2027-03-01", "2027-03-01"}, 2027y / 3 / 1, 2027y / 3 / 1},
        {"the whole range", {"1900-01-01", "2200-12-31"}, 1900y / 1 / 1, 2200y / 12 / 31},
        {"a leap day", {"2024-02-29", "2024-03-01"}, 2024y / 2 / 29, 2024y / 3 / 1},
        {"2000 is a leap year", {"2000-02-29", "2000-02-29"}, 2000y / 2 / 29, 2000y / 2 / 29},
    };
    for (const Row &row : rows) {
        // All rows share one test, so the trace names the row that failed.
        SCOPED_TRACE(row.name);
        const PhaseSpan span = ParsePhaseSpan(row.values);
        EXPECT_EQ(span.error, SpanError::None);
        EXPECT_EQ(span.first, row.first);
        EXPECT_EQ(span.last, row.last);
    }
}

// Each bad input must give its error and also the culprit, the index of the value blamed. "A year
// as the last of two" blames index 1. TooMany blames index 2, the first value past the two
// allowed. No values at all reports index 0.
TEST(ParsePhaseSpan, RefusesWhatItCannotUseAndSaysWhichValue)
{
    struct Row
    {
        const char *name;
        std::vector<std::string_view> values;
        SpanError error;
        std::size_t culprit;
    };
    // A four-digit year with any padding, sign or space is Unreadable, not OutsideRange. The
    // 2201-02-30 row expects NoSuchDay, so a day that cannot exist is reported before the range is
    // checked. Reversed comes only when both days are valid.
    const Row rows[] = {
        {"no value", {}, SpanError::Missing, 0},
        {"three values", {"2027-01-01", "2027-02-01", "2027-03-01"}, SpanError::TooMany, 2},
        {"a year of two digits", {"27"}, SpanError::Unreadable, 0},
        {"a year of five digits", {"20270"}, SpanError::Unreadable, 0},
        {"a year padded with a zero", {"02027"}, SpanError::Unreadable, 0},
        {"a year with a sign", {"+2027"}, SpanError::Unreadable, 0},
        {"a year with a space", {" 2027"}, SpanError::Unreadable, 0},
        {"an empty value", {""}, SpanError::Unreadable, 0},
        {"a day alone", {"2027-03-01"}, SpanError::Unreadable, 0},
        {"a year as the first of two", {"2027", "2028-01-01"}, SpanError::Unreadable, 0},
        {"a year as the last of two", {"2027-01-01", "2028"}, SpanError::Unreadable, 1},
        {"a day with a time", {"2027-01-01T00:00:00", "2027-02-01"}, SpanError::Unreadable, 0},
        {"a month of one digit", {"2027-1-01", "2027-02-01"}, SpanError::Unreadable, 0},
        {"slashes", {"2027/01/01", "2027/02/01"}, SpanError::Unreadable, 0},
        {"letters", {"next", "year"}, SpanError::Unreadable, 0},
        {"a year before the range", {"1899"}, SpanError::OutsideRange, 0},
        {"a year after the range", {"2201"}, SpanError::OutsideRange, 0},
        {"year zero", {"0000"}, SpanError::OutsideRange, 0},
        {"the day before the range", {"1899-12-31", "1900-01-31"}, SpanError::OutsideRange, 0},
        {"the day after the range", {"2200-12-01", "2201-01-01"}, SpanError::OutsideRange, 1},
        {"the thirtieth of February", {"2027-02-30", "2027-03-01"}, SpanError::NoSuchDay, 0},
        {"29 February of a common year", {"2027-01-01", "2027-02-29"}, SpanError::NoSuchDay, 1},
        {"1900 is no leap year", {"1900-02-29", "1900-03-01"}, SpanError::NoSuchDay, 0},
        {"month 13", {"2027-13-01", "2027-12-31"}, SpanError::NoSuchDay, 0},
        {"month 0", {"2027-00-10", "2027-12-31"}, SpanError::NoSuchDay, 0},
        {"day 0", {"2027-01-00", "2027-12-31"}, SpanError::NoSuchDay, 0},
        {"no such day after the range", {"2201-02-30", "2201-03-01"}, SpanError::NoSuchDay, 0},
        {"reversed", {"2027-06-30", "2027-03-01"}, SpanError::Reversed, 1},
        {"reversed by a day", {"2027-03-02", "2027-03-01"}, SpanError::Reversed, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const PhaseSpan span = ParsePhaseSpan(row.values);
        EXPECT_EQ(span.error, row.error);
        EXPECT_EQ(span.culprit, row.culprit);
        // None of these rows expects None, so each error here must have a message to show.
        EXPECT_FALSE(SpanErrorText(span.error).empty());
    }
}

// All 10000 four-digit strings are tried. Four digits alone make a readable year, so every year
// outside 1900..2200 gives OutsideRange and never Unreadable.
TEST(ParsePhaseSpan, EveryYearOfTheRangeAndNoOtherFourDigitOne)
{
    for (int year = 0; year <= 9999; ++year) {
        char text[8];
        // %04d pads to four digits, so year 7 becomes "0007" and still has the year's form.
        std::snprintf(text, sizeof text, "%04d", year);
        const PhaseSpan span = ParsePhaseSpan({text});
        if (year >= 1900 && year <= 2200) {
            // ASSERT stops at the first wrong year, so one fault does not print thousands of
            // failures.
            ASSERT_EQ(span.error, SpanError::None) << text;
            ASSERT_EQ(span.first, std::chrono::year{year} / 1 / 1) << text;
            ASSERT_EQ(span.last, std::chrono::year{year} / 12 / 31) << text;
        } else {
            ASSERT_EQ(span.error, SpanError::OutsideRange) << text;
        }
    }
}

// Every day of the range reads back as itself, and the days just outside do not.
TEST(ParsePhaseSpan, EveryDayOfTheRangeRoundTrips)
{
    // sys_days counts whole days, so adding days{1} steps across month, year and leap-day ends.
    // Each of the roughly 110000 days from 1900 to 2200 is visited.
    const sys_days first{1900y / 1 / 1};
    const sys_days last{2200y / 12 / 31};
    for (sys_days day = first; day <= last; day += days{1}) {
        // IsoDay takes a year_month_day, and the sys_days converts to it implicitly here.
        const std::string text = IsoDay(day);
        // The same text is given as first and last, so the span is one day. The string_views point
        // into text, which lives until the call returns.
        const PhaseSpan span = ParsePhaseSpan({text, text});
        ASSERT_EQ(span.error, SpanError::None) << text;
        ASSERT_EQ(span.first, year_month_day{day}) << text;
        ASSERT_EQ(span.last, year_month_day{day}) << text;
    }
    // These are the days one step outside the range, 1899-12-31 and 2201-01-01.
    for (const sys_days outside : {first - days{1}, last + days{1}}) {
        const std::string text = IsoDay(outside);
        EXPECT_EQ(ParsePhaseSpan({text, text}).error, SpanError::OutsideRange) << text;
    }
}

TEST(SpanErrorText, SaysWhatIsWrong)
{
    struct Row
    {
        SpanError error;
        const char *text;
    };
    // None has empty text. Every other error has a fixed message the command line can print.
    const Row rows[] = {
        {SpanError::None, ""},
        {SpanError::Missing, "needs a value, YYYY, or FIRST LAST as YYYY-MM-DD"},
        {SpanError::TooMany, "takes one or two values, YYYY, or FIRST LAST as YYYY-MM-DD"},
        {SpanError::Unreadable, "expected YYYY, or FIRST LAST as YYYY-MM-DD"},
        {SpanError::OutsideRange, "outside 1 Jan 1900 to 31 Dec 2200"},
        {SpanError::NoSuchDay, "no such day"},
        {SpanError::Reversed, "the last day comes before the first"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(SpanErrorText(row.error), row.text);
}

} // namespace
