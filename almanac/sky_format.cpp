// SPDX-License-Identifier: MIT
// Texts of an instant. Dates go through OleDate::Format so that names stay
// English whatever the locale; the zone comes from the C library's tz
// database, the one `date` uses.

#include "almanac/sky_format.h"

#include "dates/date_formats.h"
#include "dates/ole_date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>

namespace {

constexpr std::int64_t SECONDS_PER_MINUTE = 60;
constexpr std::int64_t SECONDS_PER_HOUR = 3600;

// Local time of a whole second, false when the C library cannot give one.
bool Local(std::int64_t seconds, std::tm &local)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &local) != nullptr;
}

// A finite instant within reach of time_t's and OleDate's years; keeps the
// conversions below away from overflow.
bool Usable(SkySeconds seconds)
{
    constexpr double LIMIT = 1e13; // some 300,000 years
    return std::isfinite(seconds) && std::fabs(seconds) < LIMIT;
}

OleDate FromTm(const std::tm &local)
{
    return OleDate::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}

// "+01:00", "-03:30", and "+05:21:10" when the offset has seconds.
std::string OffsetText(long offset)
{
    const char sign = offset < 0 ? '-' : '+';
    const long magnitude = std::labs(offset);
    const long hours = magnitude / SECONDS_PER_HOUR;
    const long minutes = magnitude / SECONDS_PER_MINUTE % 60;
    const long seconds = magnitude % SECONDS_PER_MINUTE;
    char text[64];
    if (seconds != 0)
        std::snprintf(text, sizeof text, "%c%02ld:%02ld:%02ld", sign, hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%c%02ld:%02ld", sign, hours, minutes);
    return text;
}

// The local time of the instant rounded to the nearest minute. Rounded on the
// local clock: a zone whose offset has seconds would otherwise round the
// wrong minute.
bool LocalMinute(SkySeconds seconds, std::tm &local)
{
    if (!Usable(seconds) || !Local(static_cast<std::int64_t>(std::floor(seconds)), local))
        return false;
    const double wall = seconds + static_cast<double>(local.tm_gmtoff);
    const auto roundedWall =
        static_cast<std::int64_t>(std::floor(wall / SECONDS_PER_MINUTE + 0.5)) * SECONDS_PER_MINUTE;
    return Local(roundedWall - local.tm_gmtoff, local);
}

} // namespace

std::int64_t WholeSeconds(SkySeconds seconds)
{
    return static_cast<std::int64_t>(std::floor(seconds + 0.5));
}

std::string IsoLocalText(SkySeconds seconds)
{
    std::tm local{};
    if (!Usable(seconds) || !Local(WholeSeconds(seconds), local))
        return {};
    const OleDate date = FromTm(local);
    if (date.status != OleDateStatus::Valid)
        return {};
    return date.Format("%Y-%m-%dT%H:%M:%S") + OffsetText(local.tm_gmtoff);
}

std::string IsoLocalMinuteText(SkySeconds seconds)
{
    std::tm local{};
    if (!LocalMinute(seconds, local))
        return {};
    const OleDate date = FromTm(local);
    if (date.status != OleDateStatus::Valid)
        return {};
    return date.Format("%Y-%m-%dT%H:%M") + OffsetText(local.tm_gmtoff);
}

std::string LocalMinuteText(SkySeconds seconds)
{
    std::tm local{};
    if (!LocalMinute(seconds, local))
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

std::string SkyClockText(SkySeconds seconds, int dateFormat)
{
    std::tm local{};
    if (!LocalMinute(seconds, local))
        return {};
    const OleDate date = FromTm(local);
    if (date.status != OleDateStatus::Valid)
        return {};
    char zone[64];
    if (std::strftime(zone, sizeof zone, "%Z", &local) == 0)
        return {};
    return date.Format(DateFormatPattern(dateFormat, false) + " %H:%M") + ' ' + zone;
}
