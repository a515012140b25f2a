// SPDX-License-Identifier: MIT
// A zone's clock read from its own file against the C library reading the
// same file, over the sky's whole range; the closing rules by hand; and
// files that must be refused.

#include "dates/local_clock.h"
#include "dates/zone_rules.h"
#include "places/place_clock.h"
#include "time_zone_scope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

const std::string SYSTEM_ZONES = "/usr/share/zoneinfo";

std::vector<unsigned char> ZoneBytes(const std::string &zone)
{
    std::ifstream in(SYSTEM_ZONES + '/' + zone, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Zones that each try something: both hemispheres' daylight time, none at
// all, a negative daylight time (Dublin's winter), offsets of 30 and 45
// minutes, daylight time of 30 minutes (Lord Howe) and of two hours (Troll),
// the date line crossed (Apia, Kiritimati), rules that changed often (Sao
// Paulo, Santiago, Casablanca, Moscow).
const char *const ZONES[] = {
    "Europe/Berlin",      "Asia/Tokyo",         "America/New_York",   "Australia/Sydney",   "America/Sao_Paulo",
    "Europe/Dublin",      "Asia/Kolkata",       "Asia/Kathmandu",     "Pacific/Chatham",    "Australia/Lord_Howe",
    "Antarctica/Troll",   "Pacific/Apia",       "Pacific/Kiritimati", "America/Santiago",   "Africa/Casablanca",
    "Europe/Moscow",      "America/St_Johns",   "Asia/Tehran",        "America/Nuuk",       "UTC",
};

TEST(ZoneRules, EveryZoneReadsAsTheCLibraryReadsItFrom1900To2200)
{
    // Some twelve thousand instants a zone, the step odd to the day so that
    // every hour comes up, from before 1900 (the zones' first transitions) to
    // after 2200 (their closing rules).
    const std::int64_t first = sys_days{year{1899} / 12 / 1}.time_since_epoch().count() * 86400LL;
    const std::int64_t last = sys_days{year{2201} / 2 / 1}.time_since_epoch().count() * 86400LL;
    constexpr std::int64_t STEP = 9 * 86400 + 7919;
    for (const char *zone : ZONES) {
        SCOPED_TRACE(zone);
        const std::vector<unsigned char> bytes = ZoneBytes(zone);
        ASSERT_FALSE(bytes.empty());
        const std::optional<ZoneRules> rules = ZoneRules::FromBytes(bytes);
        ASSERT_TRUE(rules);
        const LocalClock clock(*rules);
        const TimeZoneScope scope(zone);
        int checked = 0;
        for (std::int64_t t = first; t < last; t += STEP) {
            const std::time_t seconds = static_cast<std::time_t>(t);
            std::tm local{};
            ASSERT_NE(localtime_r(&seconds, &local), nullptr);
            const ZoneOffset offset = rules->At(t);
            ASSERT_EQ(offset.seconds, local.tm_gmtoff) << t;
            ASSERT_EQ(offset.abbreviation, local.tm_zone) << t;
            const std::optional<WallReading> reading = clock.At(t);
            ASSERT_TRUE(reading);
            ASSERT_EQ(static_cast<int>(reading->day.year()), local.tm_year + 1900) << t;
            ASSERT_EQ(static_cast<unsigned>(reading->day.month()), static_cast<unsigned>(local.tm_mon + 1)) << t;
            ASSERT_EQ(static_cast<unsigned>(reading->day.day()), static_cast<unsigned>(local.tm_mday)) << t;
            ASSERT_EQ(reading->hour * 3600 + reading->minute * 60 + reading->second,
                      local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec)
                << t;
            ++checked;
        }
        EXPECT_GT(checked, 12000);
    }
}

TEST(ZoneRules, EachDayStartsAtItsFirstSecond)
{
    // Every day from 1900 to 2200 in zones whose clocks jump at or across
    // midnight: the day's start reads as that day, the second before as an
    // earlier one, and where the C library places midnight without doubt it
    // is the same instant.
    const char *const zones[] = {"America/Sao_Paulo", "America/Santiago", "Asia/Tehran", "Europe/Berlin",
                                 "Pacific/Apia", "America/Havana"};
    for (const char *zone : zones) {
        SCOPED_TRACE(zone);
        const std::optional<ZoneRules> rules = ZoneRules::FromBytes(ZoneBytes(zone));
        ASSERT_TRUE(rules);
        const LocalClock clock(*rules);
        const LocalClock process;
        const TimeZoneScope scope(zone);
        int same = 0;
        for (sys_days day = sys_days{year{1900} / 1 / 1}; day <= sys_days{year{2200} / 12 / 31}; day += days{1}) {
            const year_month_day date{day};
            const std::optional<std::int64_t> start = clock.DayStart(date);
            if (!start) {
                // Samoa went from 29 to 31 December 2011.
                EXPECT_EQ(std::string(zone) + " " + std::to_string(int(date.year())) + "-" +
                              std::to_string(unsigned(date.month())) + "-" + std::to_string(unsigned(date.day())),
                          "Pacific/Apia 2011-12-30");
                continue;
            }
            ASSERT_EQ(clock.At(*start)->day, date) << *start;
            ASSERT_LT(sys_days{clock.At(*start - 1)->day}, day) << *start;
            const std::optional<std::int64_t> library = process.DayStart(date);
            ASSERT_TRUE(library);
            if (process.At(*library - 1)->day != date) {
                ASSERT_EQ(*start, *library) << static_cast<int>(date.year()) << "-"
                                            << static_cast<unsigned>(date.month()) << "-"
                                            << static_cast<unsigned>(date.day());
                ++same;
            }
        }
        EXPECT_GT(same, 100000);
    }
}

TEST(ZoneRules, ClosingRulesByHand)
{
    const auto at = [](int y, unsigned m, unsigned d, int hour, int minute) {
        return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count() * 86400LL + hour * 3600LL +
               minute * 60LL;
    };
    struct Case
    {
        const char *name;
        const char *rule;
        std::int64_t instant; // UT
        std::int32_t offset;
        const char *abbreviation;
    };
    const Case cases[] = {
        {"Berlin before the spring change", "CET-1CEST,M3.5.0,M10.5.0/3", at(2150, 3, 29, 0, 59), 3600, "CET"},
        // The last Sunday of March 2150 is the 29th; 02:00 CET is 01:00 UT.
        {"Berlin at the spring change", "CET-1CEST,M3.5.0,M10.5.0/3", at(2150, 3, 29, 1, 0), 7200, "CEST"},
        {"Berlin before the autumn change", "CET-1CEST,M3.5.0,M10.5.0/3", at(2150, 10, 25, 0, 59), 7200, "CEST"},
        {"Berlin at the autumn change", "CET-1CEST,M3.5.0,M10.5.0/3", at(2150, 10, 25, 1, 0), 3600, "CET"},
        {"a quoted name without daylight time", "<+09>-9", at(2150, 7, 1, 0, 0), 9 * 3600, "+09"},
        {"south: summer spans the new year", "AEST-10AEDT,M10.1.0,M4.1.0/3", at(2150, 1, 15, 0, 0), 11 * 3600,
         "AEDT"},
        {"south: winter", "AEST-10AEDT,M10.1.0,M4.1.0/3", at(2150, 7, 15, 0, 0), 10 * 3600, "AEST"},
        {"negative daylight time in winter", "IST-1GMT0,M10.5.0,M3.5.0/1", at(2150, 1, 15, 0, 0), 0, "GMT"},
        {"negative daylight time in summer", "IST-1GMT0,M10.5.0,M3.5.0/1", at(2150, 7, 15, 0, 0), 3600, "IST"},
        {"45 minutes and times with minutes", "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", at(2150, 1, 1, 0, 0),
         13 * 3600 + 45 * 60, "+1345"},
        {"a day counted from zero", "XST3XDT,59/0,300/0", at(2151, 3, 1, 3, 0), -2 * 3600, "XDT"},
        {"Jn skips 29 February", "XST3XDT,J60/0,J300/0", at(2152, 3, 1, 2, 59), -3 * 3600, "XST"},
        {"Jn on 1 March of a leap year", "XST3XDT,J60/0,J300/0", at(2152, 3, 1, 3, 0), -2 * 3600, "XDT"},
        {"daylight time all year", "EST5EDT,0/0,J365/25", at(2150, 7, 1, 0, 0), -4 * 3600, "EDT"},
        {"a fifth Sunday that does not exist is the last", "XST0XDT,M2.5.0,M11.5.0", at(2150, 2, 22, 1, 59), 0,
         "XST"},
        {"... which in February 2150 is the 22nd", "XST0XDT,M2.5.0,M11.5.0", at(2150, 2, 22, 2, 0), 3600, "XDT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ZoneRule> rule = ZoneRule::Parse(c.rule);
        ASSERT_TRUE(rule);
        const ZoneOffset offset = rule->At(c.instant);
        EXPECT_EQ(offset.seconds, c.offset);
        EXPECT_EQ(offset.abbreviation, c.abbreviation);
    }
}

TEST(ZoneRules, RulesThatAreRefused)
{
    const char *const refused[] = {
        "",                                  // nothing
        "CET",                               // no offset
        "CE-1",                              // a name of two letters
        "<+09-9",                            // an open bracket
        "<+0 9>-9",                          // a space in the name
        "CET-25",                            // an offset past a day
        "CET-1CEST",                         // daylight time without its days
        "CET-1CEST,M3.5.0",                  // only one day
        "CET-1CEST,M13.5.0,M10.5.0/3",       // a thirteenth month
        "CET-1CEST,M3.6.0,M10.5.0/3",        // a sixth week
        "CET-1CEST,M3.5.7,M10.5.0/3",        // an eighth weekday
        "CET-1CEST,J0,J100",                 // Jn starts at 1
        "CET-1CEST,366,100",                 // n ends at 365
        "CET-1CEST,M3.5.0/168,M10.5.0",      // a time past 167 hours
        "CET-1CEST,M3.5.0,M10.5.0/3 ",       // something after the end
        "CET-1:60",                          // 60 minutes
    };
    for (const char *text : refused)
        EXPECT_FALSE(ZoneRule::Parse(text)) << '"' << text << '"';
}

TEST(ZoneRules, FilesThatAreRefused)
{
    const std::vector<unsigned char> good = ZoneBytes("Europe/Berlin");
    ASSERT_GT(good.size(), 200u);
    ASSERT_TRUE(ZoneRules::FromBytes(good));
    struct Case
    {
        const char *name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"the header alone", {good.begin(), good.begin() + 44}});
    cases.push_back({"cut in the middle", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}});
    std::vector<unsigned char> magic = good;
    magic[0] = 'X';
    cases.push_back({"a bad magic", magic});
    // The first block's count of types, in the header's fifth count.
    std::vector<unsigned char> noTypes = good;
    std::fill(noTypes.begin() + 36, noTypes.begin() + 40, 0);
    cases.push_back({"no types", noTypes});
    std::vector<unsigned char> hugeCount = good;
    std::fill(hugeCount.begin() + 32, hugeCount.begin() + 36, 0xff);
    cases.push_back({"a count of transitions past the end", hugeCount});
    for (const Case &c : cases)
        EXPECT_FALSE(ZoneRules::FromBytes(c.bytes)) << c.name;
}

TEST(ZoneRules, AClockOfAZoneByItsName)
{
    EXPECT_TRUE(ZoneClock("Asia/Tokyo", SYSTEM_ZONES));
    EXPECT_FALSE(ZoneClock("Asia/Nowhere", SYSTEM_ZONES));
    EXPECT_FALSE(ZoneClock("../zoneinfo/Asia/Tokyo", SYSTEM_ZONES));
    EXPECT_FALSE(ZoneClock("/etc/passwd", SYSTEM_ZONES));
    // A file of the folder that is no TZif.
    EXPECT_FALSE(ZoneClock("zone.tab", SYSTEM_ZONES));
}

} // namespace
