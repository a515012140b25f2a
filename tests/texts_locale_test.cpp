// SPDX-License-Identifier: MIT
// The texts stay English, with a decimal point, whatever locale the process runs in.

#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "basics/fixed_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// What the texts read in the C locale, computed before the switch.
struct Texts
{
    std::string day, age, illumination, format;
};

Texts TextsOf(const OleDate &date, const OleDate &now)
{
    return {DayLabelText(date, now), AgeText(date), IlluminationText(date),
            date.Format(DateFormatPattern(5, false))};
}

TEST(TextsInAGermanLocale, AreTheSameAsInTheCLocale)
{
    const OleDate date = OleDate::FromFields(2015, 3, 10, 12, 0, 0);
    const OleDate now = OleDate::FromFields(2015, 5, 1, 12, 0, 0);
    const Texts english = TextsOf(date, now);
    EXPECT_EQ(english.age, "19.96 day, Waning Gibbous");

    // The way Qt sets it up at start: the whole locale from the environment.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    ASSERT_STREQ(number, "1,5") << "the locale switch did not take effect";
    char month[32];
    std::tm march{};
    march.tm_mon = 2;
    std::strftime(month, sizeof month, "%B", &march);
    ASSERT_STREQ(month, "März");

    const Texts german = TextsOf(date, now);
    EXPECT_EQ(german.day, english.day);
    EXPECT_EQ(german.age, english.age);
    EXPECT_EQ(german.illumination, english.illumination);
    EXPECT_EQ(german.format, english.format);
    EXPECT_EQ(german.day, "History: 10 Mar, Tuesday");
    EXPECT_EQ(german.illumination, "64.8% illuminated");
    EXPECT_EQ(german.format, "10-Mar-2015");
    EXPECT_EQ(FormatFixed(0.125, 2), "0.13");

    std::setlocale(LC_ALL, "C");
}

} // namespace
