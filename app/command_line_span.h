// SPDX-License-Identifier: MIT
// The span of local days --phases lists, in plain C++ so that any bytes can be
// fed to it (a fuzzer can) without a Qt object in sight.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
