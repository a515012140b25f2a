// SPDX-License-Identifier: MIT
// Calendar days of the local clock, wherever daylight saving moves their edges.
#pragma once

#include "dates/ole_date.h"

#include <chrono>
#include <ctime>
#include <optional>

// The date of a clock reading in the process's time zone; none when the C
// library cannot convert it.
std::optional<std::chrono::year_month_day> LocalDay(std::time_t seconds);

// The local date and time of a clock reading as a date value. A clock set
// past the last second date values can hold (31 December 9999 23:59:59) reads
// as that second, one set before their first as 1 January 100 00:00:00: a
// broken clock still says on which side of the calendar it went, so that the
// window can start on the nearest day it shows.
OleDate ClockDate(std::time_t seconds);

// The date of a date value; none when it has no calendar fields.
std::optional<std::chrono::year_month_day> CalendarDay(const OleDate &date);

// The instant of a date's local wall-clock reading, in seconds since 1970
// (UT), as the C library places it: a reading that a clock change skips is
// moved on by the change, one it repeats takes one of its two instants. None
// when the date has no calendar fields or the C library cannot place it.
std::optional<std::time_t> LocalInstant(const OleDate &date);
// The same for a wall-clock reading on a calendar day; none also for a day
// that does not exist.
std::optional<std::time_t> LocalInstant(const std::chrono::year_month_day &day, int hour, int minute, int second);

// The next local midnight after a clock reading: the first whole second whose
// local date is no longer that of the reading. A day of 23 or 25 hours, or a
// zone whose midnight itself is skipped, is measured by the clock as it is.
std::time_t NextLocalMidnight(std::time_t now);
