// SPDX-License-Identifier: MIT
// A phase as a calendar file holds it: what --phases hands the writer of --ics.
#pragma once

#include <cstdint>
#include <string>

// One event at an instant: a moment, not a span of time.
struct CalendarEvent
{
    // Stays the same for the same event on every run, so that importing the
    // file again updates the events instead of doubling them.
    std::string uid;
    std::string summary;
    // Universal Time, seconds since 1970-01-01 00:00:00.
    std::int64_t start = 0;
};
