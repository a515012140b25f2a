// SPDX-License-Identifier: MIT
// An instant as ISO 8601 local time, as iCalendar UTC and as the sky part of a
// coming phase: offsets with minutes and seconds, summer time beginning and
// ending, rounding that carries into the next day, and instants with no time.

#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_format.h"
#include "sky_fixture.h"
#include "time_zone_scope.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Instants with no time; the formatters are expected to give empty text for them.
constexpr double NAN_SECONDS = std::numeric_limits<double>::quiet_NaN();
constexpr double INF_SECONDS = std::numeric_limits<double>::infinity();

// WholeSeconds rounds halves toward positive infinity, so -0.5 gives 0 and -1.5 gives -1, while
// 1.5 gives 2.
TEST(WholeSeconds, HalvesGoUpward)
{
    struct Row
    {
        SkySeconds seconds;
        std::int64_t whole;
    };
    // The last row checks a value far beyond 32 bits, which must keep its whole seconds after the
    // fraction is dropped.
    const Row rows[] = {
        {0.0, 0}, {0.49, 0}, {0.5, 1}, {1.5, 2}, {-0.4, 0}, {-0.5, 0}, {-0.51, -1}, {-1.5, -1},
        {7288741860.1, 7288741860},
    };
    for (const Row &row : rows)
        EXPECT_EQ(WholeSeconds(row.seconds), row.whole) << row.seconds;
}

TEST(IsoLocalText, LocalTimeToTheSecondWithTheOffset)
{
    struct Row
    {
        const char *name;
        const char *zone;
        SkySeconds seconds;
        const char *text;
    };
    // The Berlin rows bracket the changes at 01:00 UT: in March local time jumps from 01:59:59 to
    // 03:00, and in October the local hour from 02:00 comes twice. In the rows with offsets that
    // have seconds, 12:00 UT plus 5:21:10 gives 17:21:10. For the rounding rows, 22:59:59.5 UT is
    // 23:59:59.5 CET, which rounds to midnight of the next day.
    const Row rows[] = {
        {"Berlin in winter", "Europe/Berlin", UtSeconds(2027, 1, 7, 20, 24, 19), "2027-01-07T21:24:19+01:00"},
        {"Berlin in summer", "Europe/Berlin", UtSeconds(2027, 7, 1, 12), "2027-07-01T14:00:00+02:00"},
        {"the last second before summer time", "Europe/Berlin", UtSeconds(2027, 3, 28, 0, 59, 59),
         "2027-03-28T01:59:59+01:00"},
        {"the first second of summer time", "Europe/Berlin", UtSeconds(2027, 3, 28, 1), "2027-03-28T03:00:00+02:00"},
        {"the last second of summer time", "Europe/Berlin", UtSeconds(2027, 10, 31, 0, 59, 59),
         "2027-10-31T02:59:59+02:00"},
        {"the hour again, in winter time", "Europe/Berlin", UtSeconds(2027, 10, 31, 1), "2027-10-31T02:00:00+01:00"},
        {"New York springs forward", "America/New_York", UtSeconds(2027, 3, 14, 7), "2027-03-14T03:00:00-04:00"},
        {"UTC", "UTC", UtSeconds(2027, 1, 7, 20, 24, 19), "2027-01-07T20:24:19+00:00"},
        {"half an hour east", "Asia/Kolkata", UtSeconds(2027, 1, 7, 20, 24, 19), "2027-01-08T01:54:19+05:30"},
        {"three quarters of an hour east", "Asia/Kathmandu", UtSeconds(2027, 1, 7, 20, 24, 19),
         "2027-01-08T02:09:19+05:45"},
        {"half an hour west", "America/St_Johns", UtSeconds(2027, 1, 7, 20, 24, 19), "2027-01-07T16:54:19-03:30"},
        {"half an hour west in summer", "America/St_Johns", UtSeconds(2027, 7, 1, 12), "2027-07-01T09:30:00-02:30"},
        {"an offset with seconds, east", "Asia/Kolkata", UtSeconds(1905, 6, 1, 12), "1905-06-01T17:21:10+05:21:10"},
        {"an offset with seconds, west of zero hours", "Africa/Monrovia", UtSeconds(1960, 6, 1, 12),
         "1960-06-01T11:15:30-00:44:30"},
        {"half a second rounds up into the next day", "Europe/Berlin", UtSeconds(2027, 1, 7, 22, 59, 59) + 0.5,
         "2027-01-08T00:00:00+01:00"},
        {"just under half a second rounds down", "Europe/Berlin", UtSeconds(2027, 1, 7, 22, 59, 59) + 0.49,
         "2027-01-07T23:59:59+01:00"},
        {"the first of the sky's days", "UTC", UtSeconds(1900, 1, 1), "1900-01-01T00:00:00+00:00"},
        {"no time at all", "Europe/Berlin", NAN_SECONDS, ""},
        {"an endless time", "Europe/Berlin", INF_SECONDS, ""},
        {"past any calendar", "Europe/Berlin", 1e20, ""},
    };
    // Each row builds its own TimeZoneScope inside the loop body, so that row's zone applies to
    // its call.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TimeZoneScope zone(row.zone);
        EXPECT_EQ(IsoLocalText(row.seconds), row.text);
    }
}

// Unlike IsoLocalText, SkyClockText rounds to the minute at the half minute. For example,
// 20:24:29.9 UT gives 21:24 CET, and 20:24:30 UT gives 21:25.
TEST(SkyClockText, LocalDateAndMinuteAndTheZonesAbbreviation)
{
    struct Row
    {
        const char *name;
        const char *zone;
        SkySeconds seconds;
        int format;
        const char *text;
    };
    // 20:24 UT, which is 21:24 in Berlin and 01:54 the next day in Kolkata and Colombo.
    const SkySeconds evening = UtSeconds(2027, 1, 7, 20, 24);
    // The Tokyo row's 14:59:45 UT is 23:59:45 JST; the nearest minute would be the new year's
    // midnight, but the text stays at 23:59. In the summer-time row, 01:59:45 CET rounds up to
    // 01:00 UT, which is shown as 03:00 CEST. The two October rows show the same wall clock time,
    // and only the abbreviation tells them apart.
    const Row rows[] = {
        {"rounds down below half a minute", "Europe/Berlin", evening + 29.9, DEFAULT_DATE_FORMAT,
         "07-Jan-2027 21:24 CET"},
        {"rounds up from half a minute", "Europe/Berlin", evening + 30.0, DEFAULT_DATE_FORMAT, "07-Jan-2027 21:25 CET"},
        {"23:59:59.5 is the next day's midnight", "Europe/Berlin", UtSeconds(2027, 1, 7, 22, 59, 59) + 0.5,
         DEFAULT_DATE_FORMAT, "08-Jan-2027 00:00 CET"},
        {"23:59:29.5 stays in its day", "Europe/Berlin", UtSeconds(2027, 1, 7, 22, 59, 29) + 0.5, DEFAULT_DATE_FORMAT,
         "07-Jan-2027 23:59 CET"},
        // A phase keeps its day, the one the coming phases count to.
        {"the new year does not come by rounding", "Asia/Tokyo", UtSeconds(2027, 12, 31, 14, 59, 45), 0,
         "31/12/2027 23:59 JST"},
        {"rounding into summer time", "Europe/Berlin", UtSeconds(2027, 3, 28, 0, 59, 45), DEFAULT_DATE_FORMAT,
         "28-Mar-2027 03:00 CEST"},
        {"the hour that comes twice, the first time", "Europe/Berlin", UtSeconds(2027, 10, 31, 0, 30), 2,
         "31.10.2027 02:30 CEST"},
        {"the hour that comes twice, the second time", "Europe/Berlin", UtSeconds(2027, 10, 31, 1, 30), 2,
         "31.10.2027 02:30 CET"},
        {"an offset with minutes", "Asia/Kolkata", evening, 1, "08/Jan/2027 01:54 IST"},
        {"a numeric abbreviation", "Asia/Colombo", evening, 4, "08-01-2027 01:54 +0530"},
        {"a numeric one of whole hours", "America/Sao_Paulo", evening, 3, "07.Jan.2027 17:24 -03"},
        // The wall clock stood at 17:21:35: the minute is rounded there, not
        // in UT, which would give 17:21.
        {"an offset with seconds rounds on the wall clock", "Asia/Kolkata", UtSeconds(1905, 6, 1, 12, 0, 25),
         DEFAULT_DATE_FORMAT, "01-Jun-1905 17:22 MMT"},
        {"no time at all", "Europe/Berlin", NAN_SECONDS, DEFAULT_DATE_FORMAT, ""},
        {"past any calendar", "Europe/Berlin", 1e20, DEFAULT_DATE_FORMAT, ""},
    };
    // The row's name in SCOPED_TRACE identifies a failing row, since the expected texts alone can
    // repeat.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TimeZoneScope zone(row.zone);
        EXPECT_EQ(SkyClockText(row.seconds, row.format), row.text);
    }
}

} // namespace
