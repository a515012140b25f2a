// SPDX-License-Identifier: MIT
// Calendar days of the local clock.

#include "dates/local_day.h"

namespace {

// No local day lasts this long, whatever a zone does to its clocks; the next
// midnight is searched for below it.
constexpr std::time_t LONGEST_DAY_SECONDS = 2 * 24 * 60 * 60;

} // namespace

std::optional<std::chrono::year_month_day> LocalDay(std::time_t seconds)
{
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

OleDate ClockDate(std::time_t seconds)
{
    const OleDate date = OleDate::FromTime(seconds);
    if (date.status == OleDateStatus::Valid)
        return date;
    return seconds > 0 ? OleDate::FromFields(OLE_LAST_YEAR, 12, 31, 23, 59, 59)
                       : OleDate::FromFields(OLE_FIRST_YEAR, 1, 1, 0, 0, 0);
}

std::optional<std::chrono::year_month_day> CalendarDay(const OleDate &date)
{
    OleDateFields fields;
    if (!date.ToFields(fields))
        return std::nullopt;
    return std::chrono::year_month_day{std::chrono::year{fields.year},
                                       std::chrono::month{static_cast<unsigned>(fields.month)},
                                       std::chrono::day{static_cast<unsigned>(fields.day)}};
}

std::optional<std::time_t> LocalInstant(const OleDate &date)
{
    const std::optional<std::chrono::year_month_day> day = CalendarDay(date);
    OleDateFields fields;
    if (!day || !date.ToFields(fields))
        return std::nullopt;
    return LocalInstant(*day, fields.hour, fields.minute, fields.second);
}

std::optional<std::time_t> LocalInstant(const std::chrono::year_month_day &day, int hour, int minute, int second)
{
    if (!day.ok())
        return std::nullopt;
    std::tm local{};
    local.tm_year = static_cast<int>(day.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Whatever the zone's rule is that day.
    local.tm_isdst = -1;
    // -1 is also a second of 1969: only a weekday mktime filled in tells success.
    constexpr int UNSET_WEEKDAY = -1;
    local.tm_wday = UNSET_WEEKDAY;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1) && local.tm_wday == UNSET_WEEKDAY)
        return std::nullopt;
    return seconds;
}

std::time_t NextLocalMidnight(std::time_t now)
{
    // Asking the C library for "tomorrow at 00:00" goes wrong where a zone
    // skips that very time; the first second of another date does not. The
    // search keeps the reading's date at low and another date at high.
    const auto today = LocalDay(now);
    std::time_t low = now;
    std::time_t high = now + LONGEST_DAY_SECONDS;
    if (!today)
        return high;
    while (high - low > 1) {
        const std::time_t middle = low + (high - low) / 2;
        if (LocalDay(middle) == today)
            low = middle;
        else
            high = middle;
    }
    return high;
}
