// SPDX-License-Identifier: MIT
// The lines and calendar events of --phases: lines that read back as the
// reference ephemeris's events in several zones, and calendar names that stay
// the same for the same phase and differ for any two.

#include "almanac/supermoon.h"
#include "cli/phase_listing.h"
#include "mean_month/moon.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "res/app_info.h"
#include "sky_fixture.h"
#include "time_zone_scope.h"
#include "basics/phase_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono;

constexpr double TOLERANCE = 60.0; // seconds, the accuracy promised up to 2100

struct ListedLine
{
    SkySeconds utc = 0.0;
    std::string name;
};

// "2027-01-07T21:24:19+01:00 New Moon" read back into its UT second and name,
// independently of the code that wrote it; false when the line has another form.
bool ReadLine(const std::string &line, ListedLine &read)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0;
    char sign = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d %n", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om,
                    &consumed) != 9 ||
        (sign != '+' && sign != '-') || line[19] != sign || line[25] != ' ')
        return false;
    const double offset = (sign == '+' ? 1 : -1) * (oh * 3600.0 + om * 60.0);
    read.utc = UtSeconds(y, mo, d, h, mi, s) - offset;
    read.name = line.substr(static_cast<std::size_t>(consumed));
    return true;
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(PhaseListText, EachLineReadsBackAsTheReferencesEventInAnyZone)
{
    // The reference holds every event of 2027 in UT; a zone's local year
    // reaches a few hours past it at one end, where the lines are only read.
    const SkySeconds from = UtSeconds(2027, 1, 1);
    const SkySeconds to = UtSeconds(2028, 1, 1);
    std::vector<SkyPhase> reference;
    for (const SkyPhase &event : ReadSkyFixture(SKY_PHASES_FIXTURE))
        if (event.seconds >= from && event.seconds < to)
            reference.push_back(event);
    ASSERT_EQ(reference.size(), 49u);

    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo", "Asia/Kathmandu"}) {
        SCOPED_TRACE(zone);
        const TimeZoneScope scope(zone);
        std::vector<SkyPhase> phases;
        ASSERT_TRUE(SkyPhasesOnLocalDays(2027y / 1 / 1, 2027y / 12 / 31, phases));
        const std::string text = PhaseListText(phases);
        ASSERT_TRUE(text.ends_with('\n'));
        const std::vector<std::string> lines = SplitLines(text);
        ASSERT_EQ(lines.size(), phases.size());
        SkySeconds previous = 0.0;
        std::size_t matched = 0;
        for (const std::string &line : lines) {
            SCOPED_TRACE(line);
            ListedLine read;
            ASSERT_TRUE(ReadLine(line, read));
            EXPECT_GT(read.utc, previous);
            previous = read.utc;
            // The line's local day lies in the year asked for.
            EXPECT_EQ(line.substr(0, 5), "2027-");
            if (read.utc < from + TOLERANCE || read.utc >= to - TOLERANCE)
                continue;
            ++matched;
            const auto match = std::find_if(reference.begin(), reference.end(), [&](const SkyPhase &event) {
                return std::fabs(event.seconds - read.utc) <= TOLERANCE;
            });
            ASSERT_NE(match, reference.end());
            EXPECT_EQ(read.name, PhaseName(match->index));
        }
        // Zones move a new moon or two across the year's ends, no more.
        EXPECT_GE(matched + 2, reference.size());
    }
}

TEST(PhaseListText, NoPhasesNoLines)
{
    EXPECT_EQ(PhaseListText({}), "");
}

TEST(PhaseUid, NamesALunationAndAKindWithTheDesktopId)
{
    struct Row
    {
        const char *name;
        SkyPhase phase;
        std::string uid;
    };
    const std::string id = std::string("@") + SELENAR_APP_ID;
    const Row rows[] = {
        {"new moon of 1977 February", {NEW_MOON, 0.0, -283}, "lunation-283-new-moon" + id},
        {"last quarter of 2044 January", {LAST_QUARTER, 0.0, 544}, "lunation+544-last-quarter" + id},
        {"full moon of lunation 0", {FULL_MOON, 0.0, 0}, "lunation+0-full-moon" + id},
        {"a first quarter", {FIRST_QUARTER, 0.0, 1}, "lunation+1-first-quarter" + id},
        // The same phase computed to another instant is the same event.
        {"another instant", {FULL_MOON, 1.0e9, 0}, "lunation+0-full-moon" + id},
    };
    for (const Row &row : rows)
        EXPECT_EQ(PhaseUid(row.phase), row.uid) << row.name;
}

TEST(PhaseUid, EveryPhaseOfTheRangeHasItsOwnAndKeepsIt)
{
    const std::vector<SkyPhase> all = SkyPhasesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    std::set<std::string> uids;
    for (const SkyPhase &phase : all) {
        const std::string uid = PhaseUid(phase);
        ASSERT_TRUE(uids.insert(uid).second) << uid;
        // Plain text that a calendar file carries unescaped and unfolded.
        ASSERT_LE(uid.size() + 4, 75u) << uid;
        for (const char c : uid)
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == '@')
                << uid;
    }
    // A span listed later, in another zone, names its phases the same way.
    const TimeZoneScope scope("Asia/Tokyo");
    std::vector<SkyPhase> span;
    ASSERT_TRUE(SkyPhasesOnLocalDays(2027y / 3 / 1, 2027y / 6 / 30, span));
    ASSERT_FALSE(span.empty());
    for (const SkyPhase &phase : span) {
        const auto same = std::find_if(all.begin(), all.end(), [&](const SkyPhase &p) { return p.seconds == phase.seconds; });
        ASSERT_NE(same, all.end());
        EXPECT_EQ(PhaseUid(phase), PhaseUid(*same));
    }
}

TEST(PhaseCalendarEvents, OneEventPerPhaseInOrder)
{
    const TimeZoneScope scope("UTC");
    std::vector<SkyPhase> phases;
    ASSERT_TRUE(SkyPhasesOnLocalDays(2027y / 1 / 1, 2027y / 12 / 31, phases));
    const std::vector<CalendarEvent> events = PhaseCalendarEvents(phases);
    ASSERT_EQ(events.size(), phases.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].uid, PhaseUid(phases[i]));
        // A full moon nearer than the supermoon's limit says so.
        EXPECT_EQ(events[i].summary, PhaseName(phases[i].index) + (IsSupermoon(phases[i]) ? " (supermoon)" : ""));
        // The same second the listing writes.
        EXPECT_EQ(events[i].start, WholeSeconds(phases[i].seconds));
        EXPECT_NEAR(static_cast<double>(events[i].start), phases[i].seconds, 0.5);
    }
    EXPECT_TRUE(PhaseCalendarEvents({}).empty());
}

} // namespace
