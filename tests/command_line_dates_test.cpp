// SPDX-License-Identifier: MIT
// The command line's date parser, in process: the forms it reads and refuses,
// and every day of its range read back as written.

#include "cli/command_line_dates.h"
#include "dates/ole_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>

namespace {

// Noon on 15 December 2026: the time of day a date without one takes.
const OleDate NOW = OleDate::FromFields(2026, 12, 15, 12, 34, 56);

TEST(DateArgument, FormsAndTheirErrors)
{
    struct Row
    {
        const char *text;
        DateError error;
    };
    const Row rows[] = {
        {"2026-12-15", DateError::None},
        {"2026-12-15T23:59:59", DateError::None},
        {"1900-01-01", DateError::None},
        {"9999-12-31T23:59:59", DateError::None},
        {"1899-12-31", DateError::OutsideRange},
        {"0000-01-01", DateError::OutsideRange},
        {"10000-01-01", DateError::OutsideRange},
        {"99999999999999999999999-01-01", DateError::OutsideRange},
        {"02020-01-01", DateError::Unreadable},
        {"05000-01-01", DateError::Unreadable},
        {"0000009999-12-31", DateError::Unreadable},
        {"202-01-01", DateError::Unreadable},
        {"2026-02-29", DateError::NoSuchDay},
        {"2026-00-10", DateError::NoSuchDay},
        {"2026-12-15T24:00:00", DateError::NoSuchDay},
        {"2026-12-15T12:00:60", DateError::NoSuchDay},
        {"2026-12-15T12:00", DateError::Unreadable},
        {"2026-12-15t12:00:00", DateError::Unreadable},
        {"2026-12-15 12:00:00", DateError::Unreadable},
        {"2026-1-15", DateError::Unreadable},
        {"+2026-12-15", DateError::Unreadable},
        {"2026-12-1x", DateError::Unreadable},
        {"2O26-12-15", DateError::Unreadable},
        {"", DateError::Unreadable},
        {"-", DateError::Unreadable},
        {"----------", DateError::Unreadable},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseDateArgument(row.text, NOW).error, row.error);
    }
    // Bytes after a NUL are bytes like any other to the parser.
    EXPECT_EQ(ParseDateArgument(std::string_view("2026-12-15\0", 11), NOW).error, DateError::Unreadable);
}

TEST(DateArgument, ADayAloneTakesTheTimeOfDayOfNow)
{
    OleDateFields fields;
    ASSERT_TRUE(ParseDateArgument("2000-02-29", NOW).date.ToFields(fields));
    EXPECT_EQ(std::tie(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second),
              std::make_tuple(2000, 2, 29, 12, 34, 56));
    // A clock that cannot be read gives midnight.
    OleDate broken;
    broken.status = OleDateStatus::Invalid;
    ASSERT_TRUE(ParseDateArgument("2000-02-29", broken).date.ToFields(fields));
    EXPECT_EQ(std::tie(fields.hour, fields.minute, fields.second), std::make_tuple(0, 0, 0));
}

TEST(DateArgument, EveryDayOfTheRangeReadsBackAsWritten)
{
    using namespace std::chrono;
    const sys_days first = year{FIRST_ARGUMENT_YEAR} / January / 1;
    const sys_days last = year{LAST_ARGUMENT_YEAR} / December / 31;
    int count = 0;
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd(day);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), count % 24, count % 60,
                      (count * 7) % 60);
        const DateArgument parsed = ParseDateArgument(text, NOW);
        OleDateFields fields;
        ASSERT_EQ(parsed.error, DateError::None) << text;
        ASSERT_TRUE(parsed.date.ToFields(fields)) << text;
        ASSERT_EQ(std::tie(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second),
                  std::make_tuple(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                                  static_cast<int>(static_cast<unsigned>(ymd.day())), count % 24, count % 60,
                                  (count * 7) % 60))
            << text;
        ++count;
    }
    EXPECT_EQ(count, (last - first).count() + 1);
}

TEST(DateArgument, WhatItAcceptsFromAnyMixOfItsCharactersIsWrittenExactlyThatWay)
{
    // Strings of the characters a date is made of, in the lengths around its two forms: nothing
    // lenient gets through (no padded year, no sign, no short field), as anything accepted must
    // be the one way of writing that moment.
    constexpr std::string_view ALPHABET = "0123456789--T:";
    std::minstd_rand random(20261215);
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text = i % 2 == 0 ? "2026-12-15T12:34:56" : "2026-12-15";
        // Change a few characters of a valid date, or sometimes its length.
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes; ++c) {
            const std::size_t at = random() % (text.size() + 1);
            const char character = ALPHABET[random() % ALPHABET.size()];
            switch (random() % 4) {
            case 0: text.insert(at, 1, character); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = character; break;
            }
        }
        const DateArgument parsed = ParseDateArgument(text, NOW);
        if (parsed.error != DateError::None)
            continue;
        ++accepted;
        OleDateFields fields;
        ASSERT_TRUE(parsed.date.ToFields(fields)) << text;
        char written[32];
        if (text.size() > 10)
            std::snprintf(written, sizeof written, "%04d-%02d-%02dT%02d:%02d:%02d", fields.year, fields.month,
                          fields.day, fields.hour, fields.minute, fields.second);
        else
            std::snprintf(written, sizeof written, "%04d-%02d-%02d", fields.year, fields.month, fields.day);
        ASSERT_EQ(std::string(written), text);
    }
    // The mutations leave a good share of valid dates, so the property was put to the test.
    EXPECT_GT(accepted, 10000);
}

} // namespace
