// SPDX-License-Identifier: MIT
// A wall clock: the process's own (TZ, through the C library), or that of one
// zone of the time zone database read from its file.
#pragma once

#include "dates/zone_rules.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// What the clock shows at an instant.
struct WallReading
{
    std::chrono::year_month_day day;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Seconds east of UT, and the zone's abbreviation ("CET", "+0530").
    std::int32_t offset = 0;
    std::string zone;
};

class LocalClock
{
public:
    // The process's clock.
    LocalClock() = default;
    explicit LocalClock(ZoneRules rules);

    // True for the process's clock.
    bool IsProcessClock() const;

    // The reading at an instant in seconds since 1970 (UT); none when the
    // clock cannot give one.
    std::optional<WallReading> At(std::int64_t seconds) const;

    // The first second of a local day: its midnight, or where a clock change
    // skips midnight, the instant the day begins. The process's clock places
    // it as LocalInstant does. None for a day it cannot place, or one the zone
    // skips whole.
    std::optional<std::int64_t> DayStart(const std::chrono::year_month_day &day) const;

private:
    std::optional<ZoneRules> m_rules;
};
