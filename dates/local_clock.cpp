// SPDX-License-Identifier: MIT
// The two wall clocks behind one face.

#include "dates/local_clock.h"

#include "basics/time_units.h"
#include "dates/local_day.h"

#include <ctime>

namespace {

using namespace std::chrono;

// No zone is this far from UT; a day's midnight lies within it of the same
// reading on UT's clock.
constexpr std::int64_t WIDEST_OFFSET = 2 * SECONDS_PER_DAY;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

// Within reach of time_t and of every year the calendar types hold.
bool Usable(std::int64_t seconds)
{
    constexpr std::int64_t LIMIT = 100'000LL * 366 * SECONDS_PER_DAY;
    return seconds > -LIMIT && seconds < LIMIT;
}

} // namespace

LocalClock::LocalClock(ZoneRules rules)
    : m_rules(std::move(rules))
{
}

bool LocalClock::IsProcessClock() const
{
    return !m_rules;
}

std::optional<WallReading> LocalClock::At(std::int64_t seconds) const
{
    if (!Usable(seconds))
        return std::nullopt;
    WallReading reading;
    if (!m_rules) {
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm local{};
        if (localtime_r(&t, &local) == nullptr)
            return std::nullopt;
        reading.day = year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                                     day{static_cast<unsigned>(local.tm_mday)}};
        reading.hour = local.tm_hour;
        reading.minute = local.tm_min;
        reading.second = local.tm_sec;
        reading.offset = static_cast<std::int32_t>(local.tm_gmtoff);
        reading.zone = local.tm_zone != nullptr ? local.tm_zone : "";
        return reading;
    }
    const ZoneOffset offset = m_rules->At(seconds);
    const std::int64_t wall = seconds + offset.seconds;
    const std::int64_t dayNumber = FloorDiv(wall, SECONDS_PER_DAY);
    const std::int64_t ofDay = wall - dayNumber * SECONDS_PER_DAY;
    reading.day = year_month_day{sys_days{days{dayNumber}}};
    reading.hour = static_cast<int>(ofDay / SECONDS_PER_HOUR);
    reading.minute = static_cast<int>(ofDay / SECONDS_PER_MINUTE % SECONDS_PER_MINUTE);
    reading.second = static_cast<int>(ofDay % SECONDS_PER_MINUTE);
    reading.offset = offset.seconds;
    reading.zone = offset.abbreviation;
    return reading;
}

std::optional<std::int64_t> LocalClock::DayStart(const year_month_day &day) const
{
    if (!day.ok())
        return std::nullopt;
    if (!m_rules) {
        const std::optional<std::time_t> start = LocalInstant(day, 0, 0, 0);
        return start ? std::optional<std::int64_t>(*start) : std::nullopt;
    }
    // The first second whose reading is on the day or later: no offset puts
    // `low` there, every offset puts `high` there.
    const std::int64_t midnight = sys_days{day}.time_since_epoch().count() * SECONDS_PER_DAY;
    std::int64_t low = midnight - WIDEST_OFFSET;
    std::int64_t high = midnight + WIDEST_OFFSET;
    if (!Usable(low) || !Usable(high))
        return std::nullopt;
    const auto reached = [&](std::int64_t t) { return t + m_rules->At(t).seconds >= midnight; };
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (reached(middle) ? high : low) = middle;
    }
    // A day the zone skips whole (Apia's 30 December 2011) has no start.
    const std::optional<WallReading> reading = At(high);
    if (!reading || reading->day != day)
        return std::nullopt;
    return high;
}
