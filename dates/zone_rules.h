// SPDX-License-Identifier: MIT
// The clock of one zone of the time zone database, read from its compiled
// file (TZif, RFC 8536) without touching the process's own zone: moonrise at a
// city of another zone is told on that city's clock while the window and
// every other time stay on the user's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One offset of a zone from UT, as the database names it.
struct ZoneOffset
{
    // Seconds east of Greenwich.
    std::int32_t seconds = 0;
    std::string abbreviation;
};

// The rule the database writes after a file's last transition, the same as
// a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3", "<+09>-9"): a standard
// offset, and a daylight one with the days it begins and ends.
class ZoneRule
{
public:
    // None for a text that is not such a rule, or a daylight time without
    // its two days (which POSIX leaves to each system to guess).
    static std::optional<ZoneRule> Parse(std::string_view text);
    ZoneOffset At(std::int64_t seconds) const;

    // A day of the year the daylight time begins or ends on, and the local
    // time of day it happens at on the clock then running.
    struct Change
    {
        enum class Kind { MonthWeekDay, JulianNoLeap, ZeroBased } kind = Kind::MonthWeekDay;
        int month = 0;
        int week = 0; // 1 to 5, 5 the last
        int weekday = 0; // 0 Sunday
        int day = 0; // Jn's 1 to 365 or n's 0 to 365
        std::int32_t time = 2 * 3600;
    };

private:
    // The instant (UT) of a change in the year, given the offset in force
    // before it.
    static std::int64_t ChangeInstant(const Change &change, int year, std::int32_t offsetBefore);

    ZoneOffset m_standard;
    std::optional<ZoneOffset> m_daylight;
    Change m_begin;
    Change m_end;
};

// A zone's offsets through its history and, after its last transition, by
// its rule.
class ZoneRules
{
public:
    // None for bytes that are not a TZif file this reader can trust: a bad
    // magic, counts running past the end, an index outside the types or the
    // abbreviations, transitions out of order, an offset of a day or more.
    static std::optional<ZoneRules> FromBytes(std::span<const unsigned char> bytes);

    // The offset in force at the instant, in seconds since 1970 (UT).
    ZoneOffset At(std::int64_t seconds) const;

private:
    std::vector<std::int64_t> m_transitions;
    std::vector<std::uint8_t> m_transitionTypes;
    std::vector<ZoneOffset> m_types;
    std::optional<ZoneRule> m_rule;
};
