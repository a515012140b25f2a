// SPDX-License-Identifier: MIT
// The status feed's object: the picture's worked examples as fields, the
// coming phases with the sky's instants (null past 2200), the object on one
// line, and its rules held for days across the whole calendar.

#include "basics/phase_names.h"
#include "dates/date_formats.h"
#include "mean_month/moon.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "almanac/eclipse_texts.h"
#include "almanac/sky_texts.h"
#include "status_feed/status_feed.h"
#include "time_zone_scope.h"
#include "almanac/coming_phases.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Converts the library's std::string texts for comparison with Qt strings; fromStdString reads the
// bytes as UTF-8.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The window's idea of today, fixed so that the first line does not depend on the clock.
OleDate Today()
{
    return OleDate::FromFields(2026, 12, 17, 9, 0, 0);
}

// Each row fixes a moment and the exact field values expected for it. The CSS class doubles as the
// alt text. The tooltip must be the picture's lines followed by the next-phase lines, joined by
// newlines with none at the end.
TEST(StatusFeed, ThePicturesLinesAsFields)
{
    struct Row
    {
        const char *name;
        OleDate shown;
        const char *text;
        const char *cssClass;
        int percentage;
        double age;
        double illuminated;
        int index;
        const char *date;
    };
    const Row rows[] = {
        {"waning gibbous", OleDate::FromFields(2015, 3, 10, 12, 0, 0), "Waning Gibbous", "waning-gibbous", 65, 19.96,
         64.8, 19, "2015-03-10"},
        {"full moon", OleDate::FromFields(2015, 3, 5, 12, 0, 0), "Full Moon", "full-moon", 99, 14.96, 98.7, 14,
         "2015-03-05"},
        {"new moon", OleDate::FromFields(2002, 1, 13, 16, 29, 0), "New Moon", "new-moon", 1, 0.13, 0.8, 0,
         "2002-01-13"},
        {"waxing crescent", OleDate::FromFields(2026, 12, 15, 12, 0, 0), "Waxing Crescent", "waxing-crescent", 44,
         6.5, 44.0, 6, "2026-12-15"},
    };
    // The zone is fixed so that the local days and times inside the texts do not depend on the
    // machine.
    const TimeZoneScope zone("Europe/Berlin");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QJsonObject> feed = StatusFeed(row.shown, Today(), DEFAULT_DATE_FORMAT);
        ASSERT_TRUE(feed);
        EXPECT_EQ((*feed)[QStringLiteral("text")].toString(), QString::fromLatin1(row.text));
        EXPECT_EQ((*feed)[QStringLiteral("class")].toString(), QString::fromLatin1(row.cssClass));
        EXPECT_EQ((*feed)[QStringLiteral("alt")].toString(), QString::fromLatin1(row.cssClass));
        // A default of -1 makes a missing or non-numeric field fail instead of reading as 0.
        EXPECT_EQ((*feed)[QStringLiteral("percentage")].toInt(-1), row.percentage);
        // Compared exactly: the feed's numbers must equal the rounded decimals the lines show,
        // such as 19.96 days and 64.8 percent.
        EXPECT_EQ((*feed)[QStringLiteral("age_days")].toDouble(), row.age);
        EXPECT_EQ((*feed)[QStringLiteral("illuminated")].toDouble(), row.illuminated);
        EXPECT_EQ((*feed)[QStringLiteral("phase_index")].toInt(-1), row.index);
        EXPECT_EQ((*feed)[QStringLiteral("date")].toString(), QString::fromLatin1(row.date));

        QStringList tooltip;
        for (const std::string &line : PictureLines(row.shown, Today()))
            tooltip << Q(line);
        for (const std::string &line : NextPhaseLines(row.shown, DEFAULT_DATE_FORMAT))
            tooltip << Q(line);
        EXPECT_EQ((*feed)[QStringLiteral("tooltip")].toString(), tooltip.join(QLatin1Char('\n')));
    }
}

// Each coming phase carries the mean month's day together with the ephemeris's instant in the sky
// field. The two can fall on different days: the mean First Quarter on 16 December 2026 has its
// sky instant on the 17th.
TEST(StatusFeed, TheComingPhasesWithTheSkyBesideThem)
{
    const TimeZoneScope zone("Europe/Berlin");
    struct Coming
    {
        const char *phase;
        const char *day;
        int inDays;
        const char *sky; // null past the sky's years
    };
    struct Row
    {
        const char *name;
        OleDate shown;
        std::vector<Coming> next;
    };
    // The sky prefixes stop at the minute, at a ten-minute digit or at the 'T' where only the date
    // is certain. Phases in 2201 have no sky instant, and near the calendar's end fewer than four
    // phases remain, down to none on its last day.
    const Row rows[] = {
        // The sky's instants agree with the tooltip's lines to the minute: 06:43, 02:28, 19:59, 21:24 CET.
        {"December 2026",
         OleDate::FromFields(2026, 12, 15, 12, 0, 0),
         {{"First Quarter", "2026-12-16", 1, "2026-12-17T06:4"},
          {"Full Moon", "2026-12-23", 8, "2026-12-24T02:28"},
          {"Last Quarter", "2026-12-31", 16, "2026-12-30T19:59"},
          {"New Moon", "2027-01-07", 23, "2027-01-07T21:24"}}},
        {"the sky ends with 2200",
         OleDate::FromFields(2200, 12, 20, 12, 0, 0),
         {{"Full Moon", "2200-12-21", 1, "2200-12-21T"},
          {"Last Quarter", "2200-12-28", 8, "2200-12-29T"},
          {"New Moon", "2201-01-05", 16, nullptr},
          {"First Quarter", "2201-01-12", 23, nullptr}}},
        {"the calendar ends with 9999",
         OleDate::FromFields(9999, 12, 20, 12, 0, 0),
         {{"Last Quarter", "9999-12-23", 3, nullptr}, {"New Moon", "9999-12-30", 10, nullptr}}},
        {"the last day", OleDate::FromFields(9999, 12, 31, 12, 0, 0), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QJsonObject> feed = StatusFeed(row.shown, Today(), DEFAULT_DATE_FORMAT);
        ASSERT_TRUE(feed);
        const QJsonArray next = (*feed)[QStringLiteral("next")].toArray();
        // The count is checked first so that the later index into row.next and coming stays in
        // range.
        ASSERT_EQ(next.size(), static_cast<qsizetype>(row.next.size()));
        // ComingPhases gives the same events in the same order, so entry i of next pairs with
        // coming[i].
        const std::vector<ComingPhase> coming = ComingPhases(row.shown);
        for (qsizetype i = 0; i < next.size(); ++i) {
            const Coming &expected = row.next[static_cast<std::size_t>(i)];
            const QJsonObject entry = next[i].toObject();
            SCOPED_TRACE(expected.phase);
            // A full moon also says whether it is a supermoon.
            const bool full = std::string(expected.phase) == "Full Moon";
            // Only a full moon has the fifth key, supermoon. It is null exactly where the sky
            // instant is null, and a boolean otherwise.
            EXPECT_EQ(entry.size(), full ? 5 : 4);
            if (full) {
                const QJsonValue supermoon = entry[QStringLiteral("supermoon")];
                EXPECT_EQ(supermoon.isNull(), expected.sky == nullptr);
                EXPECT_TRUE(supermoon.isNull() || supermoon.isBool());
            }
            EXPECT_EQ(entry[QStringLiteral("phase")].toString(), QString::fromLatin1(expected.phase));
            EXPECT_EQ(entry[QStringLiteral("day")].toString(), QString::fromLatin1(expected.day));
            EXPECT_EQ(entry[QStringLiteral("in_days")].toInt(-1), expected.inDays);
            const QJsonValue sky = entry[QStringLiteral("sky")];
            if (expected.sky == nullptr) {
                EXPECT_TRUE(sky.isNull());
            } else {
                ASSERT_TRUE(sky.isString());
                EXPECT_TRUE(sky.toString().startsWith(QString::fromLatin1(expected.sky))) << sky.toString().toStdString();
                // To the second, as --phases writes the same event.
                ASSERT_TRUE(coming[static_cast<std::size_t>(i)].sky);
                // Beyond the prefix, the whole string must equal the local ISO text of the
                // ephemeris instant, to the second.
                EXPECT_EQ(sky.toString(), Q(IsoLocalText(coming[static_cast<std::size_t>(i)].sky->seconds)));
            }
        }
    }
}

TEST(StatusFeed, NothingForAMomentWithoutADay)
{
    const OleDate invalid{0.0, OleDateStatus::Invalid};
    // A shown moment with no valid date gives no object, and the one-line form then gives an empty
    // string rather than a newline.
    EXPECT_FALSE(StatusFeed(invalid, Today(), DEFAULT_DATE_FORMAT));
    EXPECT_EQ(StatusFeedLine(invalid, Today(), DEFAULT_DATE_FORMAT), "");
    // A clock outside the calendar still lets a given day be shown.
    EXPECT_TRUE(StatusFeed(OleDate::FromFields(2015, 3, 10, 12, 0, 0), invalid, DEFAULT_DATE_FORMAT));
}

TEST(StatusFeedLine, OneCompactLineThatParsesBackIntoTheObject)
{
    const TimeZoneScope zone("Europe/Berlin");
    const OleDate shown = OleDate::FromFields(2015, 3, 10, 12, 0, 0);
    // The line holds the same object as StatusFeed, serialised compactly with a newline at the
    // end.
    const std::string line = StatusFeedLine(shown, Today(), DEFAULT_DATE_FORMAT);
    ASSERT_TRUE(line.ends_with('\n'));
    // The tooltip's line breaks are escaped: the object takes exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // age_days comes first because a QJsonObject keeps its keys in sorted order.
    EXPECT_TRUE(line.starts_with("{\"age_days\":")) << "not compact: " << line;
    // A space after a colon or comma would mean indented output rather than compact.
    EXPECT_EQ(line.find("\": "), std::string::npos) << "not compact: " << line;
    EXPECT_EQ(line.find(", \""), std::string::npos) << "not compact: " << line;
    // The numbers as the lines write them, not as binary fractions.
    for (const char *field : {"\"age_days\":19.96,", "\"illuminated\":64.8,", "\"percentage\":65,"})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isObject());
    // Parsing the line back must give an object equal to the one StatusFeed builds.
    EXPECT_EQ(document.object(), *StatusFeed(shown, Today(), DEFAULT_DATE_FORMAT));
}

// Days across the calendar, from its first to its last: the fields agree with
// one another and with the picture's own functions.
TEST(StatusFeed, FieldsAgreeWithEachOtherAcrossTheCalendar)
{
    // A zone far from Berlin's checks that the agreements hold in whichever zone the days are
    // read.
    const TimeZoneScope zone("America/New_York");
    constexpr int STEP_DAYS = 37; // meets every phase slot and weekday over the years
    const OleDate first = OleDate::FromFields(1900, 1, 1, 12, 0, 0);
    const OleDate last = OleDate::FromFields(9999, 12, 31, 12, 0, 0);
    int days = 0;
    // The loop advances by STEP_DAYS from 1900 to the last day of 9999, about 2,958,000 days,
    // which is some 79,950 steps.
    for (OleDate shown = first; shown.value <= last.value; shown.AddDays(STEP_DAYS), ++days) {
        const std::optional<QJsonObject> feed = StatusFeed(shown, Today(), DEFAULT_DATE_FORMAT);
        ASSERT_TRUE(feed) << shown.value;
        const int index = (*feed)[QStringLiteral("phase_index")].toInt(-1);
        // The index must match the picture's own PhaseIndex and fall within 0 to PHASE_COUNT - 1,
        // since it picks the name and the slug.
        ASSERT_EQ(index, PhaseIndex(shown));
        ASSERT_GE(index, 0);
        ASSERT_LT(index, PHASE_COUNT);
        const QString text = (*feed)[QStringLiteral("text")].toString();
        ASSERT_EQ(text, Q(PhaseName(index)));
        ASSERT_EQ((*feed)[QStringLiteral("class")].toString(), Q(PhaseSlug(index)));
        const double illuminated = (*feed)[QStringLiteral("illuminated")].toDouble(-1);
        ASSERT_GE(illuminated, 0.0);
        ASSERT_LE(illuminated, 100.0);
        // The percentage is the illuminated value rounded half away from zero: 64.8 gives 65 and
        // 64.5 gives 65.
        ASSERT_EQ((*feed)[QStringLiteral("percentage")].toInt(-1), static_cast<int>(std::lround(illuminated)));
        const double age = (*feed)[QStringLiteral("age_days")].toDouble(-1);
        ASSERT_GE(age, 0.0);
        // The age is held at hundredths, so its upper bound is the synodic month rounded the same
        // way.
        ASSERT_LE(age, std::round(SYNODIC_MONTH * 100) / 100);
        const QJsonArray next = (*feed)[QStringLiteral("next")].toArray();
        const QStringList tooltip = (*feed)[QStringLiteral("tooltip")].toString().split(QLatin1Char('\n'));
        // The tooltip holds PICTURE_LINE_COUNT picture lines plus one line per coming phase; its
        // second line ends with the phase name.
        ASSERT_EQ(tooltip.size(), PICTURE_LINE_COUNT + next.size());
        ASSERT_TRUE(tooltip[1].endsWith(text));
        int previous = 0;
        for (const QJsonValue &value : next) {
            const QJsonObject entry = value.toObject();
            const int inDays = entry[QStringLiteral("in_days")].toInt(-1);
            // Starting from 0, this requires each in_days to be positive and strictly larger than
            // the one before.
            ASSERT_GT(inDays, previous);
            previous = inDays;
            // Zero-padded ISO dates order correctly as strings, so a day up to 2200-12-31 must
            // have a sky instant and any later day must not.
            const bool skyDay = entry[QStringLiteral("day")].toString() <= QStringLiteral("2200-12-31");
            ASSERT_EQ(entry[QStringLiteral("sky")].isString(), skyDay) << entry[QStringLiteral("day")].toString().toStdString();
        }
    }
    EXPECT_GT(days, 79000);
}

// The samples pick one index inside each of the eight named slots. Every index must then give a
// slug of lower-case letters and hyphens, and an index out of range such as -1 gives an empty
// string.
TEST(PhaseSlug, LowerCaseWordsJoinedByHyphens)
{
    const char *const expected[] = {"new-moon", "waxing-crescent", "first-quarter", "waxing-gibbous",
                                    "full-moon", "waning-gibbous", "last-quarter", "waning-crescent"};
    const int samples[] = {NEW_MOON, 3, FIRST_QUARTER, 10, FULL_MOON, 17, LAST_QUARTER, 25};
    for (std::size_t i = 0; i < std::size(samples); ++i)
        EXPECT_EQ(PhaseSlug(samples[i]), expected[i]) << samples[i];
    for (int index = 0; index < PHASE_COUNT; ++index) {
        const std::string slug = PhaseSlug(index);
        ASSERT_FALSE(slug.empty());
        for (const char c : slug)
            ASSERT_TRUE((c >= 'a' && c <= 'z') || c == '-') << slug;
    }
    EXPECT_EQ(PhaseSlug(-1), "");
}

} // namespace

namespace {

// Each named place gives a latitude, a longitude and the zone in which its times are written.
const NamedPlace BERLIN{"Berlin", GeoPlace{52.52, 13.40}, "Europe/Berlin"};
const NamedPlace TOKYO{"Tokyo", GeoPlace{35.68, 139.69}, "Asia/Tokyo"};

// The eclipse of 3 March 2026 is greatest at about 11:34 UT: evening in
// Tokyo, where the Moon has risen, and noon in Berlin, where it is down
// (NASA's visibility map); the solar eclipse of 12 August 2026 has no seen.
TEST(StatusFeed, TheNextEclipseWithItsFiguresAndWhetherItIsSeen)
{
    const TimeZoneScope zone("Europe/Berlin");
    // seen is a JSON value because it takes three states: true or false for a lunar eclipse with a
    // place, and null with no place or for a solar eclipse.
    struct Row
    {
        const char *name;
        OleDate shown;
        std::optional<NamedPlace> place;
        const char *kind; // null: no eclipse
        const char *greatest;
        QJsonValue seen;
    };
    // The greatest prefixes are Berlin local time, so 11:34 UT is written 12:3. Rows with no kind
    // expect next_eclipse to be null, both after the sky's last eclipse and past its years.
    const Row rows[] = {
        {"a lunar eclipse not seen", OleDate::FromFields(2026, 2, 25, 12, 0, 0), BERLIN, "total-lunar-eclipse",
         "2026-03-03T12:3", QJsonValue(false)},
        {"the same seen from Tokyo", OleDate::FromFields(2026, 2, 25, 12, 0, 0), TOKYO, "total-lunar-eclipse",
         "2026-03-03T12:3", QJsonValue(true)},
        {"no place, no seen", OleDate::FromFields(2026, 2, 25, 12, 0, 0), std::nullopt, "total-lunar-eclipse",
         "2026-03-03T12:3", QJsonValue(QJsonValue::Null)},
        {"a solar eclipse", OleDate::FromFields(2026, 8, 1, 12, 0, 0), BERLIN, "total-solar-eclipse",
         "2026-08-12T19:4", QJsonValue(QJsonValue::Null)},
        {"an annular one", OleDate::FromFields(2026, 12, 18, 12, 0, 0), BERLIN, "annular-solar-eclipse",
         "2027-02-06T", QJsonValue(QJsonValue::Null)},
        {"after the sky's last eclipse", OleDate::FromFields(2200, 12, 1, 12, 0, 0), BERLIN, nullptr, nullptr, {}},
        {"past the sky's years", OleDate::FromFields(2300, 1, 1, 12, 0, 0), BERLIN, nullptr, nullptr, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row runs with the sky view off and on; the next eclipse must be the same either
        // way.
        for (const bool sky : {false, true}) {
            const std::optional<QJsonObject> feed =
                StatusFeed(row.shown, Today(), DEFAULT_DATE_FORMAT, SkyViewChoice{sky, row.place});
            ASSERT_TRUE(feed);
            const QJsonValue next = (*feed)[QStringLiteral("next_eclipse")];
            if (row.kind == nullptr) {
                EXPECT_TRUE(next.isNull());
                continue;
            }
            ASSERT_TRUE(next.isObject());
            const QJsonObject eclipse = next.toObject();
            EXPECT_EQ(eclipse[QStringLiteral("kind")].toString(), QString::fromLatin1(row.kind));
            EXPECT_TRUE(eclipse[QStringLiteral("greatest")].toString().startsWith(QString::fromLatin1(row.greatest)))
                << eclipse[QStringLiteral("greatest")].toString().toStdString();
            EXPECT_EQ(eclipse[QStringLiteral("seen")], row.seen);
            // A lunar eclipse has umbral and penumbral magnitudes, and a solar one has a single
            // magnitude; neither has the other's keys.
            const bool lunar = std::string(row.kind).ends_with("lunar-eclipse");
            EXPECT_EQ(eclipse.contains(QStringLiteral("umbral_magnitude")), lunar);
            EXPECT_EQ(eclipse.contains(QStringLiteral("penumbral_magnitude")), lunar);
            EXPECT_EQ(eclipse.contains(QStringLiteral("magnitude")), !lunar);
        }
    }
}

// Over four decades, the next eclipse is the first of the span's listed
// eclipses (which the ephemeris's tests hold to the reference) after the
// shown moment: the search that skips moons far from a node passes none over.
TEST(StatusFeed, TheNextEclipseIsTheFirstAfterTheMomentAcrossDecades)
{
    // Running in UTC lets the local-days list and the feed's instants be compared directly.
    const TimeZoneScope zone("UTC");
    std::vector<SkyEclipse> all;
    using namespace std::chrono;
    // The list runs two years past the loop's end, so even the last shown moments have an eclipse
    // after them and first never reaches the end.
    ASSERT_TRUE(EclipsesOnLocalDays(1990y / 1 / 1, 2032y / 12 / 31, all));
    for (OleDate shown = OleDate::FromFields(1990, 1, 1, 12, 0, 0); shown.GetYear() < 2031;
         shown.AddDays(23.0)) {
        const std::optional<QJsonObject> feed =
            StatusFeed(shown, Today(), DEFAULT_DATE_FORMAT, SkyViewChoice{true, std::nullopt});
        ASSERT_TRUE(feed);
        const QJsonObject next = (*feed)[QStringLiteral("next_eclipse")].toObject();
        const SkySeconds at = *PictureInstant(shown);
        // This is the first listed eclipse whose greatest instant lies strictly after the shown
        // moment; an eclipse at exactly that instant does not count.
        const auto first = std::find_if(all.begin(), all.end(),
                                        [at](const SkyEclipse &eclipse) { return GreatestInstant(eclipse) > at; });
        ASSERT_NE(first, all.end());
        EXPECT_EQ(next[QStringLiteral("greatest")].toString(), Q(IsoLocalText(GreatestInstant(*first))))
            << shown.Format("%Y-%m-%d");
        EXPECT_EQ(next[QStringLiteral("kind")].toString(), Q(EclipseSlug(*first))) << shown.Format("%Y-%m-%d");
    }
}

TEST(StatusFeed, TheMoonsDistanceAndTheSupermoon)
{
    const TimeZoneScope zone("Europe/Berlin");
    // The full moon of 24 December 2026 at 01:28:09 UT, 356,738.0 km away by
    // PyEphem (earth_distance): a supermoon.
    const std::optional<QJsonObject> atFull = StatusFeed(OleDate::FromFields(2026, 12, 24, 2, 28, 9), Today(),
                                                         DEFAULT_DATE_FORMAT, SkyViewChoice{true, BERLIN});
    ASSERT_TRUE(atFull);
    EXPECT_NEAR((*atFull)[QStringLiteral("sky")].toObject()[QStringLiteral("distance_km")].toDouble(), 356738.0,
                10.0);
    for (const bool sky : {false, true}) {
        SCOPED_TRACE(sky ? "sky" : "mean");
        const std::optional<QJsonObject> before = StatusFeed(OleDate::FromFields(2026, 12, 18, 12, 0, 0), Today(),
                                                             DEFAULT_DATE_FORMAT, SkyViewChoice{sky, BERLIN});
        // 31 May 2026's full moon is 406,135 km away: far from one.
        const std::optional<QJsonObject> far = StatusFeed(OleDate::FromFields(2026, 5, 25, 12, 0, 0), Today(),
                                                          DEFAULT_DATE_FORMAT, SkyViewChoice{sky, BERLIN});
        ASSERT_TRUE(before && far);
        // From 18 December, the coming full moon is the supermoon of the 24th; from 25 May, it is
        // the far one of 31 May. Either way the four coming phases must hold exactly one full
        // moon.
        for (const auto &[feed, supermoon] : {std::pair{*before, true}, std::pair{*far, false}}) {
            int fullMoons = 0;
            for (const QJsonValue &entry : feed[QStringLiteral("next")].toArray()) {
                if (entry.toObject()[QStringLiteral("phase")].toString() != QStringLiteral("Full Moon"))
                    continue;
                EXPECT_EQ(entry.toObject()[QStringLiteral("supermoon")], QJsonValue(supermoon));
                ++fullMoons;
            }
            EXPECT_EQ(fullMoons, 1);
        }
    }
}

// In the sky view the tooltip says the eclipse after the coming phases and
// before the moonrise line, as the window's does.
TEST(StatusFeed, TheSkyViewsTooltipHasTheEclipsesLine)
{
    const TimeZoneScope zone("Europe/Berlin");
    const OleDate shown = OleDate::FromFields(2026, 2, 25, 12, 0, 0);
    const std::optional<QJsonObject> sky =
        StatusFeed(shown, Today(), DEFAULT_DATE_FORMAT, SkyViewChoice{true, BERLIN});
    ASSERT_TRUE(sky);
    const QStringList lines = (*sky)[QStringLiteral("tooltip")].toString().split(QLatin1Char('\n'));
    // The lines are three from the picture, four coming phases, the eclipse line and the moonrise
    // line, which puts the eclipse at index 7 and moonrise at index 8.
    ASSERT_EQ(lines.size(), 3 + 4 + 1 + 1) << (*sky)[QStringLiteral("tooltip")].toString().toStdString();
    // 12:34 CET is the eclipse's 11:34 UT, six days after 25 February, and the Moon is down in
    // Berlin at that hour.
    EXPECT_EQ(lines[7], QStringLiteral("Total lunar eclipse: 03-Mar-2026 12:34 CET, in 6 days, not seen from Berlin"));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("Moonrise"))) << lines[8].toStdString();
    // The mean month's tooltip keeps the picture's own texts.
    const std::optional<QJsonObject> mean =
        StatusFeed(shown, Today(), DEFAULT_DATE_FORMAT, SkyViewChoice{false, BERLIN});
    ASSERT_TRUE(mean);
    // The search is case-sensitive, and any eclipse line would contain the lower-case word.
    EXPECT_FALSE((*mean)[QStringLiteral("tooltip")].toString().contains(QStringLiteral("eclipse")));
}

} // namespace
