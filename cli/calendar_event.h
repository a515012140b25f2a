// SPDX-License-Identifier: MIT
// An event as a calendar file holds it: what --phases and --eclipses hand
// the writer of --ics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One event at an instant, or over a span when it has an end.
struct CalendarEvent
{
    // Stays the same for the same event on every run, so that importing the
    // file again updates the events instead of doubling them.
    std::string uid;
    std::string summary;
    // Universal Time, seconds since 1970-01-01 00:00:00.
    std::int64_t start = 0;
    std::optional<std::int64_t> end; // the same; after the start
    std::string description; // plain text, none when empty
};
