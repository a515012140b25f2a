// SPDX-License-Identifier: MIT
// The calendar file, read back by libical's own parser and checked line by line
// against the rules calendar programs rely on.

#include "phase_calendar/phase_calendar.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 2027-01-07 20:24:19 UTC, and a stamp a little later.
constexpr std::int64_t NEW_MOON_2027 = 1799353459;
// Passed to CalendarText as the DTSTAMP time, and every event must carry it back as STAMP_UTC, so
// the two constants must change together.
constexpr std::int64_t STAMP = 1799400000;
constexpr char STAMP_UTC[] = "20270108T092000Z";

// One row per event: the event handed to CalendarText, and the DTSTART and DTEND strings the
// parsed file must show for it.
struct TimedEvent
{
    const char *name;
    CalendarEvent event;
    // DTSTART as the file must carry it (libical's own time_t conversion stops at 1970, so
    // the instants are compared in this form).
    const char *utc;
    const char *endUtc; // DTEND as the file must carry it, or none
};

// Order matters: ParsesBackIntoTheSameEvents pairs the i-th VEVENT in the file with the i-th row,
// so CalendarText must keep its input order. The rows cover an instant before 1970, the end of
// 2200, a summary that needs escaping and folding, and an event with an end and multi-byte
// characters.
const std::vector<TimedEvent> EVENTS = {
    {"a new moon in 2027", {"uid-1@test", "New Moon", NEW_MOON_2027, std::nullopt, {}}, "20270107T202419Z", nullptr},
    {"before 1970", {"uid-2@test", "Full Moon", -2208988800LL + 3661, std::nullopt, {}}, "19000101T010101Z", nullptr},
    {"the last second of 2200", {"uid-3@test", "Last Quarter", 7289654399LL, std::nullopt, {}}, "22001231T235959Z", nullptr},
    {"a summary that needs escaping and folding",
     {"uid-4@test", "First Quarter; seen, with a comma, a semicolon and text long enough to fold twice over "
                    "the line limit of seventy-five octets",
      0, std::nullopt, {}},
     "19700101T000000Z", nullptr},
    // An eclipse: a span with a description whose en dashes must not be cut
    // in two where a line is folded.
    {"a span with a description",
     {"uid-5@test", "Total lunar eclipse", 1772527440, 1772547786,
      "Greatest eclipse 2026-03-03T12:33:44+01:00, umbral magnitude 1.151. Penumbral 09:44\u201315:23, partial "
      "10:50\u201314:17, total 12:05\u201313:03; not seen from Berlin. \u2013\u2013\u2013\u2013\u2013\u2013\u2013"
      "\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013\u2013"},
     "20260303T084400Z", "20260303T142306Z"},
};

// Drops the expected strings and keeps EVENTS order, giving the list each test feeds to
// CalendarText.
std::vector<CalendarEvent> Events()
{
    std::vector<CalendarEvent> events;
    for (const TimedEvent &timed : EVENTS)
        events.push_back(timed.event);
    return events;
}

// The deleter frees a parsed calendar with icalcomponent_free when the Component leaves scope,
// even when an ASSERT returns early.
struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// An absent property gives an empty string, so a missing VERSION or TRANSP fails the comparison
// and is never dereferenced.
std::string Text(icalproperty *property)
{
    return property != nullptr ? icalproperty_get_value_as_string(property) : "";
}

TEST(PhaseCalendarTest, ParsesBackIntoTheSameEvents)
{
    const std::string text = CalendarText(Events(), STAMP);
    // Parsing with libical shows that the escaped and folded text reads back to the same summary
    // and description.
    const Component calendar(icalparser_parse_string(text.c_str()));
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(Text(icalcomponent_get_first_property(calendar.get(), ICAL_VERSION_PROPERTY)), "2.0");
    EXPECT_NE(Text(icalcomponent_get_first_property(calendar.get(), ICAL_PRODID_PROPERTY)), "");
    // libical marks what it could not read with X-LIC-ERROR properties.
    EXPECT_EQ(icalcomponent_count_errors(calendar.get()), 0);

    std::size_t i = 0;
    // The index advances with the iterator. ASSERT_LT stops before reading past EVENTS if the file
    // holds extra events, and the check after the loop catches too few.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event != nullptr; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT), ++i) {
        ASSERT_LT(i, EVENTS.size());
        const TimedEvent &expected = EVENTS[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(icalcomponent_get_uid(event), expected.event.uid);
        EXPECT_EQ(icalcomponent_get_summary(event), expected.event.summary);
        const icaltimetype start = icalcomponent_get_dtstart(event);
        EXPECT_TRUE(icaltime_is_utc(start));
        // Compared as strings because libical's time_t conversion stops at 1970.
        EXPECT_STREQ(icaltime_as_ical_string(start), expected.utc);
        EXPECT_STREQ(icaltime_as_ical_string(icalcomponent_get_dtstamp(event)), STAMP_UTC);
        EXPECT_EQ(Text(icalcomponent_get_first_property(event, ICAL_TRANSP_PROPERTY)), "TRANSPARENT");
        icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
        // A point event must carry no DTEND at all, not an empty one.
        if (expected.endUtc == nullptr) {
            EXPECT_EQ(end, nullptr);
        } else {
            ASSERT_NE(end, nullptr);
            EXPECT_STREQ(icaltime_as_ical_string(icalproperty_get_dtend(end)), expected.endUtc);
        }
        const char *description = icalcomponent_get_description(event);
        // A null description counts as empty, which matches the rows that leave the description at
        // its default.
        EXPECT_EQ(description != nullptr ? std::string(description) : std::string(), expected.event.description);
    }
    EXPECT_EQ(i, EVENTS.size());
}

TEST(PhaseCalendarTest, LinesEndInCrlfAndFoldAtSeventyFiveOctets)
{
    const std::string text = CalendarText(Events(), STAMP);
    ASSERT_FALSE(text.empty());
    // With the final CRLF required here, the loop below never meets an unterminated tail.
    ASSERT_TRUE(text.ends_with("END:VCALENDAR\r\n"));
    bool folded = false;
    std::size_t begin = 0;
    // Each pass takes one physical line up to its CRLF. A lone LF left inside a line fails the
    // find check.
    while (begin < text.size()) {
        const std::size_t end = text.find("\r\n", begin);
        ASSERT_NE(end, std::string::npos) << "a line without CRLF at octet " << begin;
        const std::string line = text.substr(begin, end - begin);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_LE(line.size(), 75u) << line;
        folded = folded || line.starts_with(' ');
        // A fold never cuts a character of UTF-8 in two.
        if (line.starts_with(' ') && line.size() > 1) {
            // UTF-8 continuation bytes have the top bits 10. The byte after a fold's leading space
            // must not be one, or the fold split a character.
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
        }
        begin = end + 2;
    }
    EXPECT_TRUE(folded) << "the long summary should have been folded";
}

TEST(PhaseCalendarTest, TheSameEventsGiveTheSameFileButForTheStamp)
{
    // The output depends only on the events and the stamp. A stamp 60 seconds later moves DTSTAMP
    // from 20270108T092000Z to 20270108T092100Z, and nothing else may differ.
    EXPECT_EQ(CalendarText(Events(), STAMP), CalendarText(Events(), STAMP));
    const std::string later = CalendarText(Events(), STAMP + 60);
    EXPECT_NE(later, CalendarText(Events(), STAMP));
    EXPECT_NE(later.find("DTSTAMP:20270108T092100Z"), std::string::npos) << later;
}

TEST(PhaseCalendarTest, NoEventsIsStillACalendar)
{
    // Empty input must still give a parseable VCALENDAR with zero VEVENTs.
    const std::string text = CalendarText({}, STAMP);
    const Component calendar(icalparser_parse_string(text.c_str()));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_components(calendar.get(), ICAL_VEVENT_COMPONENT), 0);
    EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\n")) << text;
}

} // namespace
