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
#include "status_feed/status_feed.h"
#include "time_zone_scope.h"
#include "almanac/coming_phases.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <cmath>
#include <string>

namespace {

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The window's idea of today, fixed so that the first line does not depend on the clock.
OleDate Today()
{
    return OleDate::FromFields(2026, 12, 17, 9, 0, 0);
}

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
    const TimeZoneScope zone("Europe/Berlin");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QJsonObject> feed = StatusFeed(row.shown, Today(), DEFAULT_DATE_FORMAT);
        ASSERT_TRUE(feed);
        EXPECT_EQ((*feed)[QStringLiteral("text")].toString(), QString::fromLatin1(row.text));
        EXPECT_EQ((*feed)[QStringLiteral("class")].toString(), QString::fromLatin1(row.cssClass));
        EXPECT_EQ((*feed)[QStringLiteral("alt")].toString(), QString::fromLatin1(row.cssClass));
        EXPECT_EQ((*feed)[QStringLiteral("percentage")].toInt(-1), row.percentage);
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
        ASSERT_EQ(next.size(), static_cast<qsizetype>(row.next.size()));
        const std::vector<ComingPhase> coming = ComingPhases(row.shown);
        for (qsizetype i = 0; i < next.size(); ++i) {
            const Coming &expected = row.next[static_cast<std::size_t>(i)];
            const QJsonObject entry = next[i].toObject();
            SCOPED_TRACE(expected.phase);
            EXPECT_EQ(entry.size(), 4);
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
                EXPECT_EQ(sky.toString(), Q(IsoLocalText(coming[static_cast<std::size_t>(i)].sky->seconds)));
            }
        }
    }
}

TEST(StatusFeed, NothingForAMomentWithoutADay)
{
    const OleDate invalid{0.0, OleDateStatus::Invalid};
    EXPECT_FALSE(StatusFeed(invalid, Today(), DEFAULT_DATE_FORMAT));
    EXPECT_EQ(StatusFeedLine(invalid, Today(), DEFAULT_DATE_FORMAT), "");
    // A clock outside the calendar still lets a given day be shown.
    EXPECT_TRUE(StatusFeed(OleDate::FromFields(2015, 3, 10, 12, 0, 0), invalid, DEFAULT_DATE_FORMAT));
}

TEST(StatusFeedLine, OneCompactLineThatParsesBackIntoTheObject)
{
    const TimeZoneScope zone("Europe/Berlin");
    const OleDate shown = OleDate::FromFields(2015, 3, 10, 12, 0, 0);
    const std::string line = StatusFeedLine(shown, Today(), DEFAULT_DATE_FORMAT);
    ASSERT_TRUE(line.ends_with('\n'));
    // The tooltip's line breaks are escaped: the object takes exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_TRUE(line.starts_with("{\"age_days\":")) << "not compact: " << line;
    EXPECT_EQ(line.find("\": "), std::string::npos) << "not compact: " << line;
    EXPECT_EQ(line.find(", \""), std::string::npos) << "not compact: " << line;
    // The numbers as the lines write them, not as binary fractions.
    for (const char *field : {"\"age_days\":19.96,", "\"illuminated\":64.8,", "\"percentage\":65,"})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isObject());
    EXPECT_EQ(document.object(), *StatusFeed(shown, Today(), DEFAULT_DATE_FORMAT));
}

// Days across the calendar, from its first to its last: the fields agree with
// one another and with the picture's own functions.
TEST(StatusFeed, FieldsAgreeWithEachOtherAcrossTheCalendar)
{
    const TimeZoneScope zone("America/New_York");
    constexpr int STEP_DAYS = 37; // meets every phase slot and weekday over the years
    const OleDate first = OleDate::FromFields(1900, 1, 1, 12, 0, 0);
    const OleDate last = OleDate::FromFields(9999, 12, 31, 12, 0, 0);
    int days = 0;
    for (OleDate shown = first; shown.value <= last.value; shown.AddDays(STEP_DAYS), ++days) {
        const std::optional<QJsonObject> feed = StatusFeed(shown, Today(), DEFAULT_DATE_FORMAT);
        ASSERT_TRUE(feed) << shown.value;
        const int index = (*feed)[QStringLiteral("phase_index")].toInt(-1);
        ASSERT_EQ(index, PhaseIndex(shown));
        ASSERT_GE(index, 0);
        ASSERT_LT(index, PHASE_COUNT);
        const QString text = (*feed)[QStringLiteral("text")].toString();
        ASSERT_EQ(text, Q(PhaseName(index)));
        ASSERT_EQ((*feed)[QStringLiteral("class")].toString(), Q(PhaseSlug(index)));
        const double illuminated = (*feed)[QStringLiteral("illuminated")].toDouble(-1);
        ASSERT_GE(illuminated, 0.0);
        ASSERT_LE(illuminated, 100.0);
        ASSERT_EQ((*feed)[QStringLiteral("percentage")].toInt(-1), static_cast<int>(std::lround(illuminated)));
        const double age = (*feed)[QStringLiteral("age_days")].toDouble(-1);
        ASSERT_GE(age, 0.0);
        ASSERT_LE(age, std::round(SYNODIC_MONTH * 100) / 100);
        const QJsonArray next = (*feed)[QStringLiteral("next")].toArray();
        const QStringList tooltip = (*feed)[QStringLiteral("tooltip")].toString().split(QLatin1Char('\n'));
        ASSERT_EQ(tooltip.size(), PICTURE_LINE_COUNT + next.size());
        ASSERT_TRUE(tooltip[1].endsWith(text));
        int previous = 0;
        for (const QJsonValue &value : next) {
            const QJsonObject entry = value.toObject();
            const int inDays = entry[QStringLiteral("in_days")].toInt(-1);
            ASSERT_GT(inDays, previous);
            previous = inDays;
            const bool skyDay = entry[QStringLiteral("day")].toString() <= QStringLiteral("2200-12-31");
            ASSERT_EQ(entry[QStringLiteral("sky")].isString(), skyDay) << entry[QStringLiteral("day")].toString().toStdString();
        }
    }
    EXPECT_GT(days, 79000);
}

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
