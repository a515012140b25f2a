// SPDX-License-Identifier: MIT
// A date and time as an OLE Automation date: days since 30 December 1899 00:00:00,
// local wall-clock time, no time zone.
#pragma once

#include "basics/time_units.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Day 0 of the serial day count: a date's integer part is its day from here.
inline constexpr std::chrono::sys_days OLE_EPOCH{std::chrono::year{1899} / std::chrono::December / 30};

// The years a date value has calendar fields for.
inline constexpr int OLE_FIRST_YEAR = 100;
inline constexpr int OLE_LAST_YEAR = 9999;

enum class OleDateStatus { Valid, Invalid, Null };

// Half a second in days: the margin that makes whole-second values immune to
// the last bits of floating-point error.
inline constexpr double HALF_SECOND = 1.0 / 172800.0;

// Calendar fields of a date, as ToFields gives them.
struct OleDateFields
{
    int year = 0;
    int month = 0;       // 1..12
    int dayOfWeek = 0;   // 0 = Sunday
    int day = 0;         // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfYear = 0;    // 1..366, for strftime's %j
};

struct OleDate
{
    double value = 0.0;
    OleDateStatus status = OleDateStatus::Valid;

    // The current local date and time to the whole second; Invalid (value 0.0)
    // when the clock cannot be converted to local time.
    static OleDate Now();
    // The same for a given clock reading, in the process's time zone.
    static OleDate FromTime(std::time_t seconds);
    // Valid only when the fields name an existing date and time from the year
    // 100 to 9999 and survive the round trip back to fields.
    static OleDate FromFields(int year, int month, int day, int hour, int minute, int second);

    // False for a date that is not Valid or lies outside 1 January 100 to
    // 31 December 9999 23:59:59.
    bool ToFields(OleDateFields &fields) const;
    // The serial day number (days since 30 December 1899) of the date's
    // calendar day, the time of day rounded to the second as ToFields rounds
    // it; false whenever ToFields fails.
    bool SerialDay(long long &serial) const;
    int GetYear() const;  // -1 when the date has no calendar fields
    int GetMonth() const; // -1 likewise
    int GetDay() const;   // -1 likewise

    // Moves the date in place; the status is kept and the range not checked.
    OleDate &AddDays(double days);
    OleDate &SubtractDays(double days);

    // The date through a strftime pattern, always with English names and
    // whatever the process locale: "" for Null, "Invalid DateTime" for a date
    // without calendar fields.
    std::string Format(std::string_view pattern) const;
};

// The stored value mapped onto a continuous day count (negative values count
// the time of day forwards while their integer part counts days backwards).
double ContinuousDays(double value);
double FromContinuousDays(double days);

// Signed count of whole hours in a span of days; a span within half a second
// of a whole hour counts as that hour.
std::int64_t WholeHours(double span);

// The days from the first date to the second, counted in whole hours.
double DaysBetween(const OleDate &first, const OleDate &second);
