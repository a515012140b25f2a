// SPDX-License-Identifier: MIT
// Date values: construction from fields, conversion back, day arithmetic, spans and formatting.

#include "dates/ole_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// One case for OleDate::FromFields: the six calendar fields it passes in order, and whether the
// result must come back with status Valid (true) or Invalid (false).
struct FieldsRow
{
    const char *name;
    int year, month, day, hour, minute, second;
    bool valid;
};

// Covers both limits of the accepted years (100 and 9999 pass, 99 and 10000 fail) and the century
// leap rule (1900 has no 29 February, 2000 has one).
const FieldsRow FIELDS_ROWS[] = {
    {"reference new moon", 2002, 1, 13, 13, 29, 0, true},
    {"first day of 1900", 1900, 1, 1, 0, 0, 0, true},
    {"29 February of a common year", 2015, 2, 29, 12, 0, 0, false},
    {"29 February of a leap year", 2016, 2, 29, 12, 0, 0, true},
    {"29 February 1900, not a leap year", 1900, 2, 29, 0, 0, 0, false},
    {"29 February 2000, a leap year", 2000, 2, 29, 0, 0, 0, true},
    {"31 April", 2015, 4, 31, 0, 0, 0, false},
    {"month 13", 2015, 13, 1, 0, 0, 0, false},
    {"month 0", 2015, 0, 1, 0, 0, 0, false},
    {"day 0", 2015, 3, 0, 0, 0, 0, false},
    {"hour 24", 2015, 3, 10, 24, 0, 0, false},
    {"minute 60", 2015, 3, 10, 12, 60, 0, false},
    {"second 60", 2015, 3, 10, 12, 0, 60, false},
    {"negative second", 2015, 3, 10, 12, 0, -1, false},
    {"year 99", 99, 12, 31, 0, 0, 0, false},
    {"year 100", 100, 1, 1, 0, 0, 0, true},
    {"year 9999, last second", 9999, 12, 31, 23, 59, 59, true},
    {"year 10000", 10000, 1, 1, 0, 0, 0, false},
    {"a month far out of range", 2015, 1000000, 1, 0, 0, 0, false},
};

// For valid rows, ToFields must return every field unchanged. Invalid rows skip the round trip:
// WorkedValues shows that 29 February 2015 converts to the value of 1 March, so its fields would
// not come back.
TEST(OleDateFromFields, ValidOnlyForExistingDatesThatSurviveTheRoundTrip)
{
    for (const FieldsRow &row : FIELDS_ROWS) {
        SCOPED_TRACE(row.name);
        const OleDate date =
            OleDate::FromFields(row.year, row.month, row.day, row.hour, row.minute, row.second);
        EXPECT_EQ(date.status, row.valid ? OleDateStatus::Valid : OleDateStatus::Invalid);
        if (!row.valid)
            continue;
        OleDateFields fields;
        // ASSERT leaves the whole test, not just this row, so one broken conversion stops the
        // remaining rows.
        ASSERT_TRUE(date.ToFields(fields));
        EXPECT_EQ(fields.year, row.year);
        EXPECT_EQ(fields.month, row.month);
        EXPECT_EQ(fields.day, row.day);
        EXPECT_EQ(fields.hour, row.hour);
        EXPECT_EQ(fields.minute, row.minute);
        EXPECT_EQ(fields.second, row.second);
    }
}

// Day 0 is 30 December 1899, so 1 January 1900 is 2.0. The reference moment is day 37269 plus
// 13:29, that is 809 / 1440 = 0.5618055… of a day.
TEST(OleDateFromFields, WorkedValues)
{
    EXPECT_DOUBLE_EQ(OleDate::FromFields(2002, 1, 13, 13, 29, 0).value, 37269.56180555555);
    EXPECT_EQ(OleDate::FromFields(1900, 1, 1, 0, 0, 0).value, 2.0);
    EXPECT_EQ(OleDate::FromFields(1899, 12, 30, 0, 0, 0).value, 0.0);
    // Before day 0, the whole part still counts days back while the fraction counts hours forward
    // from that day's midnight: 29 December is day -1, and 06:00 adds 0.25 in magnitude, giving
    // -1.25 rather than -0.75.
    EXPECT_EQ(OleDate::FromFields(1899, 12, 29, 6, 0, 0).value, -1.25);
    EXPECT_EQ(OleDate::FromFields(100, 1, 1, 0, 0, 0).value, -657434.0);
    // 23:59:59 is 86399 / 86400 = 0.999988426 of a day, which a double only holds approximately,
    // so a tolerance is used.
    EXPECT_NEAR(OleDate::FromFields(9999, 12, 31, 23, 59, 59).value, 2958465.999988426, 1e-9);
    // An invalid date keeps the value its fields convert to.
    EXPECT_EQ(OleDate::FromFields(2015, 2, 29, 0, 0, 0).value,
              OleDate::FromFields(2015, 3, 1, 0, 0, 0).value);
}

// The expected weekday matches the C encoding (Sunday 0), which is also the reference in
// LastSecondOfEveryDayRoundTrips. Day of year 69 is 31 + 28 + 10.
TEST(OleDateToFields, DayOfWeekAndNegativeValues)
{
    OleDateFields fields;
    ASSERT_TRUE(OleDate::FromFields(2015, 3, 10, 0, 0, 0).ToFields(fields));
    EXPECT_EQ(fields.dayOfWeek, 2); // Tuesday
    EXPECT_EQ(fields.dayOfYear, 69);

    // Reads the -1.25 from WorkedValues back: day -1 is 29 December, and the 0.25 fraction is
    // 06:00.
    ASSERT_TRUE((OleDate{-1.25, OleDateStatus::Valid}).ToFields(fields));
    EXPECT_EQ(fields.year, 1899);
    EXPECT_EQ(fields.month, 12);
    EXPECT_EQ(fields.day, 29);
    EXPECT_EQ(fields.hour, 6);
}

// A fraction is rounded to the nearest whole second, not truncated: 0.4 s gives second 0 and 0.6 s
// gives second 1.
TEST(OleDateToFields, FractionRoundsToTheNearestSecondAndCarries)
{
    OleDateFields fields;
    const double day = OleDate::FromFields(2015, 3, 10, 0, 0, 0).value;
    ASSERT_TRUE((OleDate{day + 0.4 / 86400.0, OleDateStatus::Valid}).ToFields(fields));
    EXPECT_EQ(fields.second, 0);
    ASSERT_TRUE((OleDate{day + 0.6 / 86400.0, OleDateStatus::Valid}).ToFields(fields));
    EXPECT_EQ(fields.second, 1);
    // 0.2 s before midnight rounds up to 24:00, which must carry into 00:00:00 of the next day, 11
    // March.
    ASSERT_TRUE((OleDate{day + 1.0 - 0.2 / 86400.0, OleDateStatus::Valid}).ToFields(fields));
    EXPECT_EQ(fields.day, 11);
    EXPECT_EQ(fields.hour, 0);
    EXPECT_EQ(fields.second, 0);
}

TEST(OleDateToFields, FailsWithoutCalendarFields)
{
    // 12:00 on the last day plus one day is 1 January 10000, past the last convertible day.
    OleDate pastTheEnd = OleDate::FromFields(9999, 12, 31, 12, 0, 0);
    pastTheEnd.AddDays(1.0);
    // Two rows fail on status alone, whatever their value. The rest have status Valid but values
    // outside the range: past the end, one day before 1 January 100 (-657434 - 1), far too large,
    // and NaN.
    const OleDate rows[] = {
        {0.0, OleDateStatus::Invalid},
        {0.0, OleDateStatus::Null},
        pastTheEnd,
        {-657435.0, OleDateStatus::Valid},
        {1e300, OleDateStatus::Valid},
        {std::numeric_limits<double>::quiet_NaN(), OleDateStatus::Valid},
    };
    for (const OleDate &date : rows) {
        SCOPED_TRACE(date.value);
        OleDateFields fields;
        EXPECT_FALSE(date.ToFields(fields));
        EXPECT_EQ(date.GetYear(), -1);
        EXPECT_EQ(date.GetMonth(), -1);
        EXPECT_EQ(date.GetDay(), -1);
    }
    // AddDays does not re-check the range: the date stays Valid although it no longer converts.
    EXPECT_EQ(pastTheEnd.status, OleDateStatus::Valid);
}

// Every day the picker can hold: its last second converts back to itself.
TEST(OleDateRange, LastSecondOfEveryDayRoundTrips)
{
    using namespace std::chrono;
    // std::chrono's civil calendar is the independent reference here. The loop runs over about
    // 2.96 million days, one FromFields and one ToFields each.
    const sys_days first = sys_days{year{1900} / January / 1};
    const sys_days last = sys_days{year{9999} / December / 31};
    long failures = 0;
    for (sys_days d = first; d <= last; d += days{1}) {
        const year_month_day ymd{d};
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
        const OleDate date = OleDate::FromFields(y, m, dd, 23, 59, 59);
        OleDateFields fields;
        const bool ok = date.status == OleDateStatus::Valid && date.ToFields(fields) &&
                        fields.year == y && fields.month == m && fields.day == dd &&
                        fields.hour == 23 && fields.minute == 59 && fields.second == 59 &&
                        fields.dayOfWeek == static_cast<int>(weekday{d}.c_encoding());
        // Every failure is counted, but only the first five are reported, so a systematic error
        // does not flood the output.
        if (!ok && ++failures <= 5)
            ADD_FAILURE() << "round trip fails for " << y << '-' << m << '-' << dd;
    }
    EXPECT_EQ(failures, 0);
}

// The rows cross a month end, a leap day, a year end, and day 0 in both directions.
TEST(OleDateArithmetic, AddAndSubtractKeepTheTimeOfDay)
{
    struct Row
    {
        const char *name;
        OleDate from;
        double days;
        int year, month, day, hour;
    };
    const Row rows[] = {
        {"over the end of February", OleDate::FromFields(2015, 2, 28, 23, 0, 0), 1.0, 2015, 3, 1, 23},
        {"into a leap day", OleDate::FromFields(2016, 2, 28, 9, 0, 0), 1.0, 2016, 2, 29, 9},
        {"back over New Year", OleDate::FromFields(2000, 1, 1, 0, 0, 0), -1.0, 1999, 12, 31, 0},
        {"across day 0", OleDate::FromFields(1899, 12, 30, 6, 0, 0), -1.0, 1899, 12, 29, 6},
        {"before day 0", OleDate::FromFields(1899, 12, 29, 6, 0, 0), -1.0, 1899, 12, 28, 6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        OleDate date = row.from;
        // Positive spans use AddDays and negative ones SubtractDays with their magnitude, so both
        // methods are exercised.
        if (row.days > 0)
            date.AddDays(row.days);
        else
            date.SubtractDays(-row.days);
        EXPECT_EQ(date.status, OleDateStatus::Valid);
        OleDateFields fields;
        ASSERT_TRUE(date.ToFields(fields));
        EXPECT_EQ(fields.year, row.year);
        EXPECT_EQ(fields.month, row.month);
        EXPECT_EQ(fields.day, row.day);
        EXPECT_EQ(fields.hour, row.hour);
    }
}

// Arithmetic still moves the value of an Invalid date (100 + 1 = 101) and leaves its status as it
// was.
TEST(OleDateArithmetic, StatusIsKept)
{
    OleDate invalid{100.0, OleDateStatus::Invalid};
    invalid.AddDays(1.0);
    EXPECT_EQ(invalid.status, OleDateStatus::Invalid);
    EXPECT_EQ(invalid.value, 101.0);
}

// DaysBetween counts whole hours of the continuous span and divides them by 24. 14:28:59 after the
// 13:29 reference is 59 min 59 s past a day boundary and gives exactly 4804 days (115296 = 4804 ×
// 24 hours). A full hour more gives 4804 + 1/24.
TEST(DaysBetween, CountsWholeHoursWithTheHalfSecondMargin)
{
    const OleDate reference = OleDate::FromFields(2002, 1, 13, 13, 29, 0);
    struct Row
    {
        const char *name;
        OleDate to;
        double days;
        std::int64_t hours;
    };
    const Row rows[] = {
        {"one second short of an hour", OleDate::FromFields(2015, 3, 10, 14, 28, 59), 4804.0, 115296},
        {"on the hour", OleDate::FromFields(2015, 3, 10, 14, 29, 0), 4804.041666666667, 115297},
        {"29 minutes before", OleDate::FromFields(2002, 1, 13, 13, 0, 0), 0.0, 0},
        {"one hour before", OleDate::FromFields(2002, 1, 13, 12, 29, 0), -0.041666666666666664, -1},
        {"itself", reference, 0.0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // This is an exact double comparison, so DaysBetween must return exactly hours / 24.
        EXPECT_EQ(DaysBetween(reference, row.to), row.days);
        EXPECT_EQ(WholeHours(ContinuousDays(row.to.value) - ContinuousDays(reference.value)), row.hours);
    }
}

// A shortfall of 1e-12 days from a whole hour, in either sign, still counts as that hour. A
// shortfall of two HALF_SECONDs does not count.
TEST(DaysBetween, AWholeHourOffByFloatingPointErrorStillCounts)
{
    EXPECT_EQ(WholeHours(1.0 / 24.0 - 1e-12), 1);
    EXPECT_EQ(WholeHours(-1.0 / 24.0 + 1e-12), -1);
    EXPECT_EQ(WholeHours(1.0 / 24.0 - 2 * HALF_SECOND), 0);
}

TEST(ContinuousDays, MapsNegativeValuesOntoACountAndBack)
{
    EXPECT_EQ(ContinuousDays(-1.25), -0.75);
    EXPECT_EQ(FromContinuousDays(-0.75), -1.25);
    EXPECT_EQ(ContinuousDays(37269.5), 37269.5);
    EXPECT_EQ(FromContinuousDays(37269.5), 37269.5);
    // Spans across day 0 count the real time between the two moments.
    EXPECT_EQ(DaysBetween(OleDate{-1.25, OleDateStatus::Valid}, OleDate{0.25, OleDateStatus::Valid}), 1.0);
}

// The patterns use strftime-style conversions. %j is zero-padded to three digits (069), %y gives
// the last two digits of the year, and %% writes one percent sign.
TEST(OleDateFormat, WorkedPatterns)
{
    const OleDate date = OleDate::FromFields(2015, 3, 10, 12, 0, 0);
    struct Row
    {
        const char *pattern;
        const char *text;
    };
    const Row rows[] = {
        {"%d %b, %A", "10 Mar, Tuesday"},
        {"%y%m%d", "150310"},
        {"%d-%b-%Y", "10-Mar-2015"},
        {"%d/%m/%Y", "10/03/2015"},
        {"%H:%M:%S %j %%", "12:00:00 069 %"},
        {"%B %a", "March Tue"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(date.Format(row.pattern), row.text);
    }
    // %d pads single-digit days with a zero.
    EXPECT_EQ(OleDate::FromFields(2015, 3, 5, 0, 0, 0).Format("%d"), "05");
}

// Each month starts the same day of the year for both checks, 2015, so only the name lookup
// varies.
TEST(OleDateFormat, EveryMonthAndWeekdayName)
{
    const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(OleDate::FromFields(2015, m, 1, 0, 0, 0).Format("%b"), months[m - 1]);
    // 1 to 7 March 2015 run from Sunday to Saturday.
    const char *weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(OleDate::FromFields(2015, 3, d, 0, 0, 0).Format("%A"), weekdays[d - 1]);
}

// A Null date formats to an empty string. An Invalid date, or a Valid one past the range (3e6 is
// beyond 2958465.99…), yields the fixed error text even for an empty pattern.
TEST(OleDateFormat, NullAndInvalid)
{
    EXPECT_EQ((OleDate{0.0, OleDateStatus::Null}).Format("%d-%b-%Y"), "");
    EXPECT_EQ((OleDate{37269.5, OleDateStatus::Invalid}).Format("%d-%b-%Y"), "Invalid DateTime");
    EXPECT_EQ((OleDate{37269.5, OleDateStatus::Invalid}).Format(""), "Invalid DateTime");
    EXPECT_EQ((OleDate{3e6, OleDateStatus::Valid}).Format("%Y"), "Invalid DateTime");
}

// Pins the process time zone so FromTime's local conversion gives known wall times, then restores
// the previous zone.
class OleDateNow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char *tz = std::getenv("TZ"))
            m_savedTz = tz;
        // tzset after setenv makes the C library re-read TZ. Without it, cached zone data could
        // stay in use.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override
    {
        // A TZ that was set to an empty string is also unset here, since it cannot be told apart
        // from an absent one.
        if (m_savedTz.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_savedTz.c_str(), 1);
        tzset();
    }

private:
    std::string m_savedTz;
};

// The two instants differ from UTC by one hour in winter and by two in summer.
TEST_F(OleDateNow, ConvertsTheClockToLocalWallTime)
{
    // 2015-03-10 12:00:00 UTC is 13:00 in Berlin (winter time), and
    // 2015-07-01 12:00:00 UTC is 14:00 (summer time).
    const OleDate winter = OleDate::FromTime(1425988800);
    EXPECT_EQ(winter.status, OleDateStatus::Valid);
    EXPECT_EQ(winter.Format("%Y-%m-%d %H:%M:%S"), "2015-03-10 13:00:00");
    const OleDate summer = OleDate::FromTime(1435752000);
    EXPECT_EQ(summer.Format("%Y-%m-%d %H:%M:%S"), "2015-07-01 14:00:00");
    // Wall-clock values: the day across the change to summer time is still 1.0 long.
    EXPECT_EQ(DaysBetween(OleDate::FromTime(1427580000), OleDate::FromTime(1427580000 + 23 * 3600)), 1.0);
}

// FromTime yields whole seconds, so each bound is widened by HALF_SECOND.
TEST_F(OleDateNow, NowLiesBetweenTwoReadingsOfTheClock)
{
    const std::time_t before = std::time(nullptr);
    const OleDate now = OleDate::Now();
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(now.status, OleDateStatus::Valid);
    // DaysBetween counts whole hours, so the result is at least 0 as long as Now is not before the
    // first reading.
    EXPECT_GE(DaysBetween(OleDate::FromTime(before), now), 0.0);
    EXPECT_GE(now.value, OleDate::FromTime(before).value - HALF_SECOND);
    EXPECT_LE(now.value, OleDate::FromTime(after).value + HALF_SECOND);
}

// (time_t)-1 is std::time's error value. Here FromTime must give Invalid with value 0.
TEST_F(OleDateNow, AClockThatCannotBeConvertedGivesInvalid)
{
    const OleDate date = OleDate::FromTime(static_cast<std::time_t>(-1));
    EXPECT_EQ(date.status, OleDateStatus::Invalid);
    EXPECT_EQ(date.value, 0.0);
    // Past the convertible range, local time exists but the year does not fit.
    EXPECT_EQ(OleDate::FromTime(static_cast<std::time_t>(400000000000LL)).status, OleDateStatus::Invalid);
}

} // namespace
