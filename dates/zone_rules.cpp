// SPDX-License-Identifier: MIT
// TZif read as the C library reads it, so that a zone's clock here agrees
// with `TZ=Zone date` to the second: before the first transition the first
// type without daylight saving, after the last one the file's closing rule.

#include "dates/zone_rules.h"

#include "basics/time_units.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace {

using namespace std::chrono;

constexpr std::string_view MAGIC = "TZif";
// Six 4-byte counts end the header: the magic (4) and version (1) bytes and 15 reserved bytes come
// first, so the counts start at byte 20 and the header ends at 20 + 6 × 4 = 44.
constexpr std::size_t HEADER_BYTES = 44;
constexpr std::size_t COUNTS_AT = 20;
// Each time type record is a 4-byte offset, one daylight flag byte and one byte indexing into the
// abbreviation characters, as FromBytes reads them.
constexpr std::size_t TYPE_BYTES = 6;
// The widest offset and rule time RFC 8536 lets a closing rule have.
constexpr int LONGEST_RULE_HOURS = 167;
constexpr int LONGEST_OFFSET_HOURS = 24;
// Abbreviations shorter than this many characters are refused by RuleText::Name, in both the
// quoted and the plain form.
constexpr int SHORTEST_NAME = 3;
// Week 5 in an Mm.w.d change means the month's last such weekday.
constexpr int LAST_WEEK = 5;
constexpr int LEAP_DAY_NUMBER = 60; // Jn counts 1 March as 60 in every year
// The offsets RFC 8536 allows a time type: under a day either way.
constexpr std::int32_t FIRST_OFFSET = -89999;
constexpr std::int32_t LAST_OFFSET = 93599;

// The bytes read front to back, big-endian, refusing to run past the end.
class Reader
{
public:
    // The reader only views the span, so the bytes must outlive it.
    explicit Reader(std::span<const unsigned char> bytes)
        : m_bytes(bytes)
    {
    }

    bool Skip(std::uint64_t count)
    {
        // Comparing against the remaining length, not m_at + count, keeps a huge count from
        // wrapping the sum; FromBytes passes computed block sizes here.
        if (count > m_bytes.size() - m_at)
            return false;
        m_at += static_cast<std::size_t>(count);
        return true;
    }

    template <typename Value>
    bool Take(std::size_t width, Value &value)
    {
        // Reads `width` bytes big-endian; a short buffer leaves the position and the value
        // untouched.
        if (width > m_bytes.size() - m_at)
            return false;
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < width; ++i)
            bits = bits << 8 | m_bytes[m_at + i];
        m_at += width;
        // Two's complement from the field's own width.
        if (width < sizeof(std::uint64_t) && (bits >> (width * 8 - 1)) != 0)
            bits |= ~std::uint64_t{0} << (width * 8);
        // A negative 4-byte field stays negative in a 64-bit transition (FF FF FF FF gives -1),
        // while a 4-byte count narrows back to its own 32 bits.
        value = static_cast<Value>(bits);
        return true;
    }

    std::size_t At() const { return m_at; }
    // Lookahead without consuming; ReadHeader checks the magic on it before advancing.
    std::span<const unsigned char> Rest() const { return m_bytes.subspan(m_at); }

private:
    std::span<const unsigned char> m_bytes;
    std::size_t m_at = 0;
};

// Fields in the order the header stores them, which ReadHeader relies on.
struct Counts
{
    std::uint32_t isUt = 0;
    std::uint32_t isStandard = 0;
    std::uint32_t leaps = 0;
    std::uint32_t transitions = 0;
    std::uint32_t types = 0;
    std::uint32_t characters = 0;
};

// On success the reader stands just past the header, at the first data block; a file with no types
// or no abbreviation bytes is refused.
bool ReadHeader(Reader &reader, char &version, Counts &counts)
{
    const std::span<const unsigned char> rest = reader.Rest();
    if (rest.size() < HEADER_BYTES || !std::equal(MAGIC.begin(), MAGIC.end(), rest.begin()))
        return false;
    // The version byte is '\0' for version 1 files, which FromBytes takes to have no 64-bit block.
    version = static_cast<char>(rest[MAGIC.size()]);
    return reader.Skip(COUNTS_AT) && reader.Take(4, counts.isUt) && reader.Take(4, counts.isStandard) &&
           reader.Take(4, counts.leaps) && reader.Take(4, counts.transitions) && reader.Take(4, counts.types) &&
           reader.Take(4, counts.characters) && counts.types > 0 && counts.characters > 0;
}

// The bytes of a data block with times of `width` bytes.
std::uint64_t BlockBytes(const Counts &counts, std::uint64_t width)
{
    // Example, width 8, 2 transitions, 3 types, 8 characters, no leaps, 3 standard and 3 UT flags:
    // 2×9 + 3×6 + 8 + 0 + 3 + 3 = 50 bytes; the arithmetic is 64-bit, so 32-bit counts cannot
    // overflow it.
    return counts.transitions * (width + 1) + counts.types * std::uint64_t{TYPE_BYTES} + counts.characters +
           counts.leaps * (width + 4) + counts.isStandard + counts.isUt;
}

// ---- the closing rule, a POSIX TZ string ----

class RuleText
{
public:
    // Parses by consuming from the front of the view; the text must outlive it.
    explicit RuleText(std::string_view text)
        : m_text(text)
    {
    }

    bool AtEnd() const { return m_text.empty(); }
    bool Next(char c)
    {
        if (m_text.empty() || m_text.front() != c)
            return false;
        m_text.remove_prefix(1);
        return true;
    }
    // After the standard offset this tells a daylight name from anything else.
    bool StartsName() const
    {
        return !m_text.empty() && (m_text.front() == '<' || IsLetter(m_text.front()));
    }

    // "CET" or "<+0330>".
    bool Name(std::string &name)
    {
        // The quoted name is what lies between the brackets: "<+0330>" gives "+0330".
        if (Next('<')) {
            const std::size_t end = m_text.find('>');
            if (end == std::string_view::npos)
                return false;
            name = m_text.substr(0, end);
            m_text.remove_prefix(end + 1);
            return static_cast<int>(name.size()) >= SHORTEST_NAME &&
                   std::all_of(name.begin(), name.end(), [](char c) {
                       return IsLetter(c) || IsDigit(c) || c == '+' || c == '-';
                   });
        }
        // A plain name runs to the first non-letter: "CET-1" gives "CET" and leaves "-1".
        std::size_t length = 0;
        while (length < m_text.size() && IsLetter(m_text[length]))
            ++length;
        name = m_text.substr(0, length);
        m_text.remove_prefix(length);
        return static_cast<int>(length) >= SHORTEST_NAME;
    }

    // [+-]hh[:mm[:ss]] with hh up to `longestHours`.
    bool Time(int longestHours, std::int32_t &seconds)
    {
        // The sign is optional; the caller negates, since the text counts hours west.
        const bool negative = Next('-');
        if (!negative)
            Next('+');
        int hours = 0;
        if (!Number(longestHours, hours))
            return false;
        int minutes = 0;
        int secs = 0;
        // Minutes and seconds are each optional and must stay below SECONDS_PER_MINUTE; "-1:30"
        // gives minus one hour thirty minutes, in seconds.
        if (Next(':') && !Number(SECONDS_PER_MINUTE - 1, minutes))
            return false;
        if (Next(':') && !Number(SECONDS_PER_MINUTE - 1, secs))
            return false;
        seconds = hours * SECONDS_PER_HOUR + minutes * SECONDS_PER_MINUTE + secs;
        if (negative)
            seconds = -seconds;
        return true;
    }

    // Digits up to `largest`.
    bool Number(int largest, int &value)
    {
        // At least one digit; leading zeros are accepted. The value is checked after each digit,
        // so a long digit run fails before it can overflow: with largest 12, "13" fails at its
        // second digit.
        if (m_text.empty() || !IsDigit(m_text.front()))
            return false;
        value = 0;
        while (!m_text.empty() && IsDigit(m_text.front())) {
            value = value * 10 + (m_text.front() - '0');
            if (value > largest)
                return false;
            m_text.remove_prefix(1);
        }
        return true;
    }

private:
    static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view m_text;
};

constexpr int DAYS_IN_YEAR = 365;
constexpr int MONTHS = 12;
constexpr int WEEKDAYS = 7;

// Three forms: Mm.w.d (month 1..12, week 1..5, weekday 0..6), Jn (1..365) and n (0..365).
bool ParseChange(RuleText &text, ZoneRule::Change &change)
{
    if (text.Next('M')) {
        change.kind = ZoneRule::Change::Kind::MonthWeekDay;
        if (!text.Number(MONTHS, change.month) || change.month < 1 || !text.Next('.') ||
            !text.Number(LAST_WEEK, change.week) || change.week < 1 || !text.Next('.') ||
            !text.Number(WEEKDAYS - 1, change.weekday))
            return false;
    } else if (text.Next('J')) {
        change.kind = ZoneRule::Change::Kind::JulianNoLeap;
        if (!text.Number(DAYS_IN_YEAR, change.day) || change.day < 1)
            return false;
    } else {
        change.kind = ZoneRule::Change::Kind::ZeroBased;
        if (!text.Number(DAYS_IN_YEAR, change.day))
            return false;
    }
    // Without "/time" the change keeps the time it was constructed with; a given time may be
    // negative or up to 167 hours.
    return !text.Next('/') || text.Time(LONGEST_RULE_HOURS, change.time);
}

// Floor division, so instants before 1970 land on the right day: -1 gives day -1, 31 December
// 1969.
int CivilYear(std::int64_t seconds)
{
    const sys_days day{days{seconds >= 0 ? seconds / SECONDS_PER_DAY : -((-seconds - 1) / SECONDS_PER_DAY) - 1}};
    return static_cast<int>(year_month_day{day}.year());
}

} // namespace

// The standard name and offset are required; the rest must be a daylight name, an optional offset
// and two changes, or nothing.
std::optional<ZoneRule> ZoneRule::Parse(std::string_view rule)
{
    RuleText text(rule);
    ZoneRule parsed;
    std::int32_t west = 0;
    if (!text.Name(parsed.m_standard.abbreviation) || !text.Time(LONGEST_OFFSET_HOURS, west))
        return std::nullopt;
    // POSIX offsets count west of Greenwich, so "CET-1" means one hour east.
    parsed.m_standard.seconds = -west;
    if (text.AtEnd())
        return parsed;
    ZoneOffset daylight;
    if (!text.StartsName() || !text.Name(daylight.abbreviation))
        return std::nullopt;
    // Without its own offset the daylight time is an hour ahead.
    daylight.seconds = parsed.m_standard.seconds + SECONDS_PER_HOUR;
    // When no offset follows, as in "CEST,M3…", Time fails without consuming anything, since the
    // comma is neither a sign nor a digit.
    if (!text.AtEnd() && !text.StartsName() && text.Time(LONGEST_OFFSET_HOURS, west))
        daylight.seconds = -west;
    if (!text.Next(',') || !ParseChange(text, parsed.m_begin) || !text.Next(',') || !ParseChange(text, parsed.m_end) ||
        !text.AtEnd())
        return std::nullopt;
    // The daylight offset is kept only once the whole text has parsed.
    parsed.m_daylight = daylight;
    return parsed;
}

// The local day and time of day, less the offset in force before, give UT. For M3.5.0 with the
// standard time of a zone one hour east in 2024: the change falls on 31 March at 02:00 local,
// 01:00 UT.
std::int64_t ZoneRule::ChangeInstant(const Change &change, int yearNumber, std::int32_t offsetBefore)
{
    const year y{yearNumber};
    sys_days day;
    switch (change.kind) {
    case Change::Kind::MonthWeekDay: {
        const month m{static_cast<unsigned>(change.month)};
        const weekday wd{static_cast<unsigned>(change.weekday)};
        // The fifth is the last, whether the month has five or four.
        const year_month_weekday nth{y, m, wd[static_cast<unsigned>(change.week)]};
        // Every month has at least four of each weekday, so only a fifth occurrence can fail ok()
        // and fall back to the last.
        day = change.week == LAST_WEEK || !nth.ok() ? sys_days{year_month_weekday_last{y, m, wd[last]}}
                                                    : sys_days{nth};
        break;
    }
    case Change::Kind::JulianNoLeap:
        // Jn never counts 29 February: in a leap year days from 60 on move one day later, so J60
        // is 1 March in 2023 and in 2024.
        day = sys_days{y / January / 1} + days{change.day - 1 + (y.is_leap() && change.day >= LEAP_DAY_NUMBER)};
        break;
    case Change::Kind::ZeroBased:
        // Zero-based n does count 29 February; n = 365 in a common year is 1 January of the next.
        day = sys_days{y / January / 1} + days{change.day};
        break;
    }
    return day.time_since_epoch().count() * SECONDS_PER_DAY + change.time - offsetBefore;
}

ZoneOffset ZoneRule::At(std::int64_t seconds) const
{
    if (!m_daylight)
        return m_standard;
    // The year comes from the UT instant, and both changes are taken in that year.
    const int yearNumber = CivilYear(seconds);
    const std::int64_t begin = ChangeInstant(m_begin, yearNumber, m_standard.seconds);
    const std::int64_t end = ChangeInstant(m_end, yearNumber, m_daylight->seconds);
    // South of the equator the daylight time spans the new year.
    const bool daylight = begin < end ? seconds >= begin && seconds < end : seconds < end || seconds >= begin;
    return daylight ? *m_daylight : m_standard;
}

std::optional<ZoneRules> ZoneRules::FromBytes(std::span<const unsigned char> bytes)
{
    Reader reader(bytes);
    char version = 0;
    Counts counts;
    if (!ReadHeader(reader, version, counts))
        return std::nullopt;
    // From version 2 on, a second block with 64-bit times follows the first,
    // then the closing rule.
    std::size_t width = 4;
    // Later versions repeat the header before a second block with 8-byte times; the first block is
    // skipped unread.
    if (version != '\0') {
        if (!reader.Skip(BlockBytes(counts, 4)) || !ReadHeader(reader, version, counts))
            return std::nullopt;
        width = 8;
    }
    // The whole block must fit before any of it is read.
    if (BlockBytes(counts, width) > reader.Rest().size())
        return std::nullopt;

    ZoneRules rules;
    rules.m_transitions.resize(counts.transitions);
    for (std::int64_t &transition : rules.m_transitions)
        if (!reader.Take(width, transition))
            return std::nullopt;
    rules.m_transitionTypes.resize(counts.transitions);
    for (std::uint8_t &type : rules.m_transitionTypes)
        if (!reader.Take(1, type) || type >= counts.types)
            return std::nullopt;
    // At searches the times with upper_bound, which needs them in order; equal times pass.
    if (!std::is_sorted(rules.m_transitions.begin(), rules.m_transitions.end()))
        return std::nullopt;
    struct Type
    {
        std::int32_t offset;
        std::uint8_t daylight;
        std::uint8_t name;
    };
    std::vector<Type> types(counts.types);
    for (Type &type : types)
        if (!reader.Take(4, type.offset) || !reader.Take(1, type.daylight) || !reader.Take(1, type.name) ||
            type.name >= counts.characters || type.offset < FIRST_OFFSET || type.offset > LAST_OFFSET)
            return std::nullopt;
    // Present because the block size was checked against the remaining bytes.
    const std::span<const unsigned char> names = reader.Rest().first(counts.characters);
    for (const Type &type : types) {
        const auto start = names.begin() + type.name;
        // An abbreviation runs to its NUL, or to the end of the character block if none comes
        // first.
        rules.m_types.push_back({type.offset, std::string(start, std::find(start, names.end(), '\0'))});
    }
    // Before the first transition the C library keeps the first standard
    // time; put it first so that At need not know which types are daylight.
    const auto standard =
        std::find_if(types.begin(), types.end(), [](const Type &type) { return type.daylight == 0; });
    if (standard != types.end())
        std::swap(rules.m_types.front(), rules.m_types[static_cast<std::size_t>(standard - types.begin())]);
    // Swapping the first standard type with type 0 means every transition index naming either must
    // be swapped to match.
    const std::size_t first = standard == types.end() ? 0 : static_cast<std::size_t>(standard - types.begin());
    for (std::uint8_t &type : rules.m_transitionTypes)
        if (type == 0)
            type = static_cast<std::uint8_t>(first);
        else if (type == first)
            type = 0;
    // Skips the abbreviations, leap records and both flag arrays, none of which are used: the
    // block size less the transitions and types already read.
    if (!reader.Skip(BlockBytes(counts, width) - counts.transitions * (width + 1) - counts.types * TYPE_BYTES))
        return std::nullopt;

    if (width == 8) {
        const std::span<const unsigned char> footer = reader.Rest();
        // The footer is a rule between two newlines; a missing or empty rule, or one Parse
        // refuses, leaves the zone without a rule.
        if (!footer.empty() && footer.front() == '\n') {
            const auto end = std::find(footer.begin() + 1, footer.end(), '\n');
            if (end != footer.end() && end != footer.begin() + 1)
                rules.m_rule = ZoneRule::Parse(std::string(footer.begin() + 1, end));
        }
    }
    return rules;
}

ZoneOffset ZoneRules::At(std::int64_t seconds) const
{
    // A file without transitions keeps its first standard time, its rule
    // unread, as the C library does.
    if (m_transitions.empty() || seconds < m_transitions.front())
        return m_types.front();
    // From the last transition on, the rule decides if there is one; otherwise the last
    // transition's type holds.
    if (seconds >= m_transitions.back() && m_rule)
        return m_rule->At(seconds);
    // The last transition at or before the instant is in force. With transitions at 100 and 200:
    // 150 takes the type of the first, 200 that of the second.
    const auto after = std::upper_bound(m_transitions.begin(), m_transitions.end(), seconds);
    return m_types[m_transitionTypes[static_cast<std::size_t>(after - m_transitions.begin()) - 1]];
}
