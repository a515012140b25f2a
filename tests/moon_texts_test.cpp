// SPDX-License-Identifier: MIT
// The three lines under the Moon, number rounding and the date format table.

#include "dates/date_formats.h"
#include "mean_month/moon.h"
#include "mean_month/moon_texts.h"
#include "time_zone_scope.h"
#include "almanac/coming_phases.h"
#include "basics/fixed_text.h"
#include "basics/phase_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a date from calendar fields, defaulting to noon so that rows giving only a day sit in the
// middle of it, away from both midnights.
OleDate At(int y, int m, int d, int h = 12, int mi = 0, int s = 0)
{
    return OleDate::FromFields(y, m, d, h, mi, s);
}

TEST(FormatFixed, RoundsTheDecimalFormHalfAwayFromZero)
{
    struct Row
    {
        double value;
        int decimals;
        const char *text;
    };
    // Each row pairs a value and a count of decimals with the exact text expected. The rows
    // include zero, a value so small it prints as zeros, and a carry that adds a digit.
    const Row rows[] = {
        {0.125, 2, "0.13"},   // printf's round-half-even would give 0.12
        {0.375, 2, "0.38"},
        {2.5, 0, "3"},
        {0.0, 2, "0.00"},
        {0.0, 1, "0.0"},
        {19.961248666667416, 2, "19.96"},
        {64.8, 1, "64.8"},
        {99.95, 1, "100.0"},  // 99.950000000000003: carries into a new digit
        {9.995, 2, "9.99"},   // 9.9949999999999992 stays below the tie
        {0.005, 2, "0.01"},   // 0.0050000000000000001
        {0.049999999999999996, 2, "0.05"},
        {1e-20, 2, "0.00"},
        {123456789.125, 2, "123456789.13"},
        {29.530588999999999, 2, "29.53"},
        {-0.125, 2, "-0.13"},
    };
    for (const Row &row : rows) {
        // Tags any failure with the value that produced it, since the loop runs every row in one
        // test.
        SCOPED_TRACE(row.value);
        EXPECT_EQ(FormatFixed(row.value, row.decimals), row.text);
    }
}

TEST(AgeText, WorkedLines)
{
    struct Row
    {
        const char *name;
        OleDate date;
        const char *age;
        const char *illumination;
    };
    // Dates in March 2015 are chosen so that each of the eight phase names appears at least once.
    const Row rows[] = {
        {"10 March 2015 noon", At(2015, 3, 10), "19.96 day, Waning Gibbous", "64.8% illuminated"},
        {"reference new moon", At(2002, 1, 13, 13, 29, 0), "0.00 day, New Moon", "0.0% illuminated"},
        {"three hours later", At(2002, 1, 13, 16, 29, 0), "0.13 day, New Moon", "0.8% illuminated"},
        {"full moon day", At(2015, 3, 5), "14.96 day, Full Moon", "98.7% illuminated"},
        {"first quarter", At(2015, 3, 27), "7.43 day, First Quarter", "50.3% illuminated"},
        {"last quarter", At(2015, 3, 12), "21.96 day, Last Quarter", "51.3% illuminated"},
        {"waxing crescent", At(2015, 3, 21), "1.43 day, Waxing Crescent", "9.7% illuminated"},
        {"waxing gibbous", At(2015, 3, 1), "10.96 day, Waxing Gibbous", "74.2% illuminated"},
        {"waning crescent", At(2015, 3, 17), "26.96 day, Waning Crescent", "17.4% illuminated"},
        {"new moon day, early", At(2015, 3, 20, 0, 0, 0), "29.46 day, New Moon", "0.5% illuminated"},
        {"new moon day, late", At(2015, 3, 20, 23, 0, 0), "0.89 day, New Moon", "6.0% illuminated"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AgeText(row.date), row.age);
        EXPECT_EQ(IlluminationText(row.date), row.illumination);
    }
}

TEST(IlluminationText, PeaksAtHalfACycle)
{
    // Half a cycle after the reference the age is 14.7652945 days, less the
    // hour truncation; fully lit is reached exactly at half a month of age.
    const OleDate reference = ReferenceNewMoon();
    OleDate date = reference;
    // 14.75 days is just short of the half month of 14.7652945 days, so the text stops at 99.9%
    // instead of reaching 100.0%.
    date.AddDays(14.75);
    EXPECT_EQ(IlluminationText(date), "99.9% illuminated");
}

TEST(AgeText, NoPhaseNameWithoutAnIndex)
{
    // The date carries an invalid status, so there is no phase index. The expected line keeps the
    // " day" part but has no comma and no name after it.
    const std::string text = AgeText(OleDate{37269.5, OleDateStatus::Invalid});
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    EXPECT_NE(text.find(" day"), std::string::npos) << text;
}

// Today, History and Future are decided by calendar day, not by instant. Both ends of 10 March
// count as Today against 09:30, and noon on 9 March is History even though it falls within a day
// of now. The year rows show the comparison goes year first, then month, then day: 31 Dec 1999 is
// History despite its later month, and 1 Apr 2015 is Future despite its earlier day.
TEST(DayLabelText, TodayFutureOrHistoryByCalendarDay)
{
    // Putting now at 09:30 places same-day rows on both sides of it.
    const OleDate now = At(2015, 3, 10, 9, 30, 0);
    struct Row
    {
        const char *name;
        OleDate date;
        const char *line;
    };
    const Row rows[] = {
        {"today, earlier", At(2015, 3, 10, 0, 0, 0), "Today: 10 Mar, Tuesday"},
        {"today, later", At(2015, 3, 10, 23, 59, 59), "Today: 10 Mar, Tuesday"},
        {"yesterday", At(2015, 3, 9), "History: 09 Mar, Monday"},
        {"tomorrow", At(2015, 3, 11, 0, 0, 0), "Future: 11 Mar, Wednesday"},
        {"an earlier year, later month", At(1999, 12, 31), "History: 31 Dec, Friday"},
        {"same day a century ago", At(1915, 3, 10), "History: 10 Mar, Wednesday"},
        {"a later year, earlier month", At(2100, 1, 1), "Future: 01 Jan, Friday"},
        {"same year, later month, earlier day", At(2015, 4, 1), "Future: 01 Apr, Wednesday"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DayLabelText(row.date, now), row.line);
    }
}

TEST(DayLabelText, WithoutCalendarFieldsThereIsNoPrefix)
{
    // An invalid date yields only the fixed invalid text. An invalid now drops the prefix but
    // still prints the date itself.
    EXPECT_EQ(DayLabelText(OleDate{1.0, OleDateStatus::Invalid}, At(2015, 3, 10)), "Invalid DateTime");
    EXPECT_EQ(DayLabelText(At(2015, 3, 10), OleDate{0.0, OleDateStatus::Invalid}), "10 Mar, Tuesday");
}

TEST(DayLabelText, TheOneArgumentFormComparesWithNow)
{
    // rfind(prefix, 0) == 0 checks that the line starts with the prefix. The years 1900 and 9999
    // are far enough from the clock that the result does not depend on when the test runs.
    EXPECT_EQ(DayLabelText(OleDate::Now()).rfind("Today: ", 0), 0u);
    EXPECT_EQ(DayLabelText(At(1900, 1, 1)).rfind("History: ", 0), 0u);
    EXPECT_EQ(DayLabelText(At(9999, 1, 1)).rfind("Future: ", 0), 0u);
}

// The sky parts' instants agree with PyEphem's to the minute, but for the full
// moon of 5 March 2015: PyEphem's 19:05:23 and our 19:05:31 fall either side
// of the half minute.
TEST(NextPhaseLines, OneLinePerPhaseInTheChosenFormat)
{
    // The sky times and their abbreviations follow the process zone, so the zone is fixed for the
    // whole test.
    const TimeZoneScope berlin("Europe/Berlin");
    struct Row
    {
        const char *name;
        OleDate date;
        // An index into the date format table. Out-of-range values are included to exercise the
        // fallback.
        int format;
        std::vector<std::string> lines;
    };
    // Shared by two rows: noon and 23:59:59 on the same day must give the same day counts. The
    // listed day and the sky day can differ by one in either direction, for example the 16th
    // against the 17th and the 31st against the 30th.
    const std::vector<std::string> december2026 = {
        "First Quarter: 16-Dec-2026, in 1 day (sky: 17-Dec-2026 06:43 CET)",
        "Full Moon: 23-Dec-2026, in 8 days (sky: 24-Dec-2026 02:28 CET)",
        "Last Quarter: 31-Dec-2026, in 16 days (sky: 30-Dec-2026 19:59 CET)",
        "New Moon: 07-Jan-2027, in 23 days (sky: 07-Jan-2027 21:24 CET)"};
    // Index 9 falls back to the default dd-MMM-yyyy form. Near the end of the range only the
    // phases still before the last day are listed, and they have no sky part. On the last day
    // itself the list is empty.
    const Row rows[] = {
        {"the default format", At(2026, 12, 15), DEFAULT_DATE_FORMAT, december2026},
        {"late in the shown day", At(2026, 12, 15, 23, 59, 59), DEFAULT_DATE_FORMAT, december2026},
        {"dotted numbers", At(2015, 3, 1), 2,
         {"Full Moon: 05.03.2015, in 4 days (sky: 05.03.2015 19:06 CET)",
          "Last Quarter: 12.03.2015, in 11 days (sky: 13.03.2015 18:48 CET)",
          "New Moon: 20.03.2015, in 19 days (sky: 20.03.2015 10:36 CET)",
          "First Quarter: 27.03.2015, in 26 days (sky: 27.03.2015 08:43 CET)"}},
        {"an index without a format", At(2015, 3, 1), 9,
         {"Full Moon: 05-Mar-2015, in 4 days (sky: 05-Mar-2015 19:06 CET)",
          "Last Quarter: 12-Mar-2015, in 11 days (sky: 13-Mar-2015 18:48 CET)",
          "New Moon: 20-Mar-2015, in 19 days (sky: 20-Mar-2015 10:36 CET)",
          "First Quarter: 27-Mar-2015, in 26 days (sky: 27-Mar-2015 08:43 CET)"}},
        {"the end of the range", At(9999, 12, 20), 0,
         {"Last Quarter: 23/12/9999, in 3 days", "New Moon: 30/12/9999, in 10 days"}},
        {"the last day", At(9999, 12, 31), DEFAULT_DATE_FORMAT, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Whole vectors are compared, so the order of the lines, their count and their exact text
        // all matter.
        EXPECT_EQ(NextPhaseLines(row.date, row.format), row.lines);
    }
}

// The sky part in the zone's own time and abbreviation, letters or digits as
// the tz database has them. Every sky time here is PyEphem's instant rounded
// to the minute.
TEST(NextPhaseLines, TheSkyInTheLocalZone)
{
    struct Row
    {
        const char *name;
        const char *zone;
        OleDate date;
        int format;
        std::vector<std::string> lines;
    };
    // Kolkata and Colombo share the same offset, but only Kolkata has letters for it; Colombo and
    // Dubai show numeric offsets. The New York and Berlin rows cross a daylight-saving change, so
    // the abbreviation changes partway through one list. The 2200 row shows sky parts present for
    // December 2200 and absent for the 2201 dates.
    const Row rows[] = {
        {"Tokyo: a day later than Berlin's for two of them", "Asia/Tokyo", At(2026, 12, 15), DEFAULT_DATE_FORMAT,
         {"First Quarter: 16-Dec-2026, in 1 day (sky: 17-Dec-2026 14:43 JST)",
          "Full Moon: 23-Dec-2026, in 8 days (sky: 24-Dec-2026 10:28 JST)",
          "Last Quarter: 31-Dec-2026, in 16 days (sky: 31-Dec-2026 03:59 JST)",
          "New Moon: 07-Jan-2027, in 23 days (sky: 08-Jan-2027 05:24 JST)"}},
        {"Kolkata: half an hour in the offset", "Asia/Kolkata", At(2026, 12, 15), 1,
         {"First Quarter: 16/Dec/2026, in 1 day (sky: 17/Dec/2026 11:13 IST)",
          "Full Moon: 23/Dec/2026, in 8 days (sky: 24/Dec/2026 06:58 IST)",
          "Last Quarter: 31/Dec/2026, in 16 days (sky: 31/Dec/2026 00:29 IST)",
          "New Moon: 07/Jan/2027, in 23 days (sky: 08/Jan/2027 01:54 IST)"}},
        {"Colombo: the same offset, no letters for it", "Asia/Colombo", At(2026, 12, 15), 4,
         {"First Quarter: 16-12-2026, in 1 day (sky: 17-12-2026 11:13 +0530)",
          "Full Moon: 23-12-2026, in 8 days (sky: 24-12-2026 06:58 +0530)",
          "Last Quarter: 31-12-2026, in 16 days (sky: 31-12-2026 00:29 +0530)",
          "New Moon: 07-01-2027, in 23 days (sky: 08-01-2027 01:54 +0530)"}},
        {"Dubai: whole hours without letters", "Asia/Dubai", At(2026, 12, 15), 3,
         {"First Quarter: 16.Dec.2026, in 1 day (sky: 17.Dec.2026 09:43 +04)",
          "Full Moon: 23.Dec.2026, in 8 days (sky: 24.Dec.2026 05:28 +04)",
          "Last Quarter: 31.Dec.2026, in 16 days (sky: 30.Dec.2026 22:59 +04)",
          "New Moon: 07.Jan.2027, in 23 days (sky: 08.Jan.2027 00:24 +04)"}},
        {"Sao Paulo: west of Greenwich, the day before", "America/Sao_Paulo", At(2026, 12, 15), 4,
         {"First Quarter: 16-12-2026, in 1 day (sky: 17-12-2026 02:43 -03)",
          "Full Moon: 23-12-2026, in 8 days (sky: 23-12-2026 22:28 -03)",
          "Last Quarter: 31-12-2026, in 16 days (sky: 30-12-2026 15:59 -03)",
          "New Moon: 07-01-2027, in 23 days (sky: 07-01-2027 17:24 -03)"}},
        {"New York: summer time ends between two of them", "America/New_York", At(2026, 10, 20), 0,
         {"Full Moon: 25/10/2026, in 5 days (sky: 26/10/2026 00:12 EDT)",
          "Last Quarter: 02/11/2026, in 13 days (sky: 01/11/2026 15:28 EST)",
          "New Moon: 09/11/2026, in 20 days (sky: 09/11/2026 02:02 EST)",
          "First Quarter: 16/11/2026, in 27 days (sky: 17/11/2026 06:48 EST)"}},
        {"Berlin: summer time begins between two of them", "Europe/Berlin", At(2027, 3, 10), DEFAULT_DATE_FORMAT,
         {"First Quarter: 14-Mar-2027, in 4 days (sky: 15-Mar-2027 17:25 CET)",
          "Full Moon: 22-Mar-2027, in 12 days (sky: 22-Mar-2027 11:44 CET)",
          "Last Quarter: 29-Mar-2027, in 19 days (sky: 30-Mar-2027 02:54 CEST)",
          "New Moon: 06-Apr-2027, in 27 days (sky: 07-Apr-2027 01:51 CEST)"}},
        // PyEphem: 23:59:40 BST on the 26th, which keeps its day rather than
        // rounding into the next.
        {"London: the last half minute of a day keeps its day", "Europe/London", At(2016, 7, 20),
         DEFAULT_DATE_FORMAT,
         {"Last Quarter: 26-Jul-2016, in 6 days (sky: 26-Jul-2016 23:59 BST)",
          "New Moon: 03-Aug-2016, in 14 days (sky: 02-Aug-2016 21:45 BST)",
          "First Quarter: 10-Aug-2016, in 21 days (sky: 10-Aug-2016 19:21 BST)",
          "Full Moon: 17-Aug-2016, in 28 days (sky: 18-Aug-2016 10:27 BST)"}},
        {"the days after 2200 have no sky part", "Europe/Berlin", At(2200, 12, 20), DEFAULT_DATE_FORMAT,
         {"Full Moon: 21-Dec-2200, in 1 day (sky: 21-Dec-2200 11:31 CET)",
          "Last Quarter: 28-Dec-2200, in 8 days (sky: 29-Dec-2200 13:10 CET)",
          "New Moon: 05-Jan-2201, in 16 days", "First Quarter: 12-Jan-2201, in 23 days"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The zone object is created per iteration, so each row's zone lasts only for that row's
        // check.
        const TimeZoneScope zone(row.zone);
        EXPECT_EQ(NextPhaseLines(row.date, row.format), row.lines);
    }
}

TEST(PhaseName, EachIndexBelongsToOnePhase)
{
    struct Row
    {
        int first, last;
        const char *name;
    };
    // Indices 0 to 27 split so that each quarter name owns a single index and each crescent or
    // gibbous owns the six between. Index -1 maps to the empty name.
    const Row rows[] = {
        {0, 0, "New Moon"},      {1, 6, "Waxing Crescent"},  {7, 7, "First Quarter"},
        {8, 13, "Waxing Gibbous"}, {14, 14, "Full Moon"},   {15, 20, "Waning Gibbous"},
        {21, 21, "Last Quarter"}, {22, 27, "Waning Crescent"}, {-1, -1, ""},
    };
    // Expands each range, so every index from its first to its last value is checked against the
    // same name.
    for (const Row &row : rows)
        for (int index = row.first; index <= row.last; ++index)
            EXPECT_EQ(PhaseName(index), row.name) << index;
}

// The boolean chooses between the picker pattern (true) and the strftime pattern (false). Indices
// 0 to 5 are the six formats, and 6, 9 and -1 all fall back to the same pattern as index 5.
TEST(DateFormatPattern, TheSixFormatsAndTheFallback)
{
    struct Row
    {
        int index;
        const char *picker;
        const char *strftime;
        const char *text; // 7 March 2015
    };
    const Row rows[] = {
        {0, "dd/MM/yyyy", "%d/%m/%Y", "07/03/2015"},
        {1, "dd/MMM/yyyy", "%d/%b/%Y", "07/Mar/2015"},
        {2, "dd.MM.yyyy", "%d.%m.%Y", "07.03.2015"},
        {3, "dd.MMM.yyyy", "%d.%b.%Y", "07.Mar.2015"},
        {4, "dd-MM-yyyy", "%d-%m-%Y", "07-03-2015"},
        {5, "dd-MMM-yyyy", "%d-%b-%Y", "07-Mar-2015"},
        {6, "dd-MMM-yyyy", "%d-%b-%Y", "07-Mar-2015"},
        {9, "dd-MMM-yyyy", "%d-%b-%Y", "07-Mar-2015"},
        {-1, "dd-MMM-yyyy", "%d-%b-%Y", "07-Mar-2015"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(DateFormatPattern(row.index, true), row.picker);
        EXPECT_EQ(DateFormatPattern(row.index, false), row.strftime);
        // 7 March gives a one-digit day and month, so the rows also check the zero padding of %d
        // and %m and the month abbreviation of %b.
        EXPECT_EQ(At(2015, 3, 7).Format(DateFormatPattern(row.index, false)), row.text);
    }
}

} // namespace
