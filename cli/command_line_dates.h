// SPDX-License-Identifier: MIT
// The dates and the spans of days the command line reads, in plain C++ so that any bytes can be fed
// to them (the fuzzers do) without a Qt object in sight.
#pragma once

#include "dates/ole_date.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Every day from 1 Jan 1900 to 31 Dec 9999: the years over which every day has
// a phase index (the window's picker stops at 1 Jan 9999).
inline constexpr int FIRST_ARGUMENT_YEAR = 1900;
inline constexpr int LAST_ARGUMENT_YEAR = 9999;

// The one form a date is written in, as the help and the errors show it.
inline constexpr char DATE_FORMS[] = "YYYY-MM-DD[THH:MM:SS]";

enum class DateError {
    None,
    Unreadable,   // not in DATE_FORMS
    OutsideRange, // readable, but before 1900 or after 9999
    NoSuchDay,    // readable and in range, but no such day or time
};

struct DateArgument
{
    OleDate date;
    DateError error = DateError::None;
};

// YYYY-MM-DD, or YYYY-MM-DDTHH:MM:SS, in local wall-clock time. Without a time
// the day takes the time of day of now, as the window's picker does when it is
// stepped to another day.
DateArgument ParseDateArgument(std::string_view text, const OleDate &now);

// What is wrong with a date, as the end of an error line ("no such day or time").
std::string DateErrorText(DateError error);

// The forms a span is written in, as the help and the errors show them.
inline constexpr char SPAN_FORMS[] = "YYYY, or FIRST LAST as YYYY-MM-DD";

enum class SpanError {
    None,
    Missing,      // no value at all
    TooMany,      // more than a first and a last day
    Unreadable,   // a value in none of SPAN_FORMS
    OutsideRange, // readable, but outside the years the sky is given for
    NoSuchDay,    // readable, but no such day
    Reversed,     // the last day comes before the first
};

struct PhaseSpan
{
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;
    SpanError error = SpanError::None;
    // The value the error is about (0 or 1); for Reversed and TooMany, the
    // first value that does not fit.
    std::size_t culprit = 0;
};

// One value, a year of four digits (every local day of it), or two, a first
// and a last local day (both included) as YYYY-MM-DD. The days must lie
// within the years the sky is given for, 1900 to 2200.
PhaseSpan ParsePhaseSpan(const std::vector<std::string_view> &values);

// What is wrong with a span, as the end of an error line ("no such day").
std::string SpanErrorText(SpanError error);
