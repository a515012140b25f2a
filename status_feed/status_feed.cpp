// SPDX-License-Identifier: MIT
// The status feed's object, built with Qt's JSON classes, which know JSON's
// escaping and number forms.

#include "status_feed/status_feed.h"

#include "basics/phase_names.h"
#include "mean_month/moon.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "status_feed/eclipse_object.h"
#include "status_feed/sky_object.h"
#include "almanac/supermoon.h"
#include "basics/phase_index.h"
#include "settings/choices_place.h"
#include "almanac/coming_phases.h"
#include "basics/fixed_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The year-month-day pattern handed to OleDate::Format for every day written in the feed.
constexpr char ISO_DAY[] = "%Y-%m-%d";

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

// Turns a chrono date into an OleDate at midnight, so that sky days are written with the same
// pattern as the picture's days.
QString DayText(const std::chrono::year_month_day &day)
{
    const OleDate date = OleDate::FromFields(static_cast<int>(day.year()),
                                             static_cast<int>(static_cast<unsigned>(day.month())),
                                             static_cast<int>(static_cast<unsigned>(day.day())), 0, 0, 0);
    return Text(date.Format(ISO_DAY));
}

// Null when there is no sky phase of that kind, or when its instant writes as empty text.
QJsonValue SkyInstant(const std::optional<SkyPhase> &phase)
{
    const std::string sky = phase ? IsoLocalText(phase->seconds) : std::string();
    return sky.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(Text(sky));
}

// Builds the entries of both views, so their keys match; only full-moon entries get a "supermoon"
// key.
QJsonObject ComingEntry(int index, const QString &day, long long inDays, const std::optional<SkyPhase> &sky)
{
    QJsonObject entry;
    entry.insert("phase"_L1, Text(PhaseName(index)));
    entry.insert("day"_L1, day);
    entry.insert("in_days"_L1, static_cast<qint64>(inDays));
    entry.insert("sky"_L1, SkyInstant(sky));
    // Whether the sky's full moon is a supermoon, null past the sky's years.
    if (index == FULL_MOON)
        entry.insert("supermoon"_L1, sky ? QJsonValue(IsSupermoon(*sky)) : QJsonValue(QJsonValue::Null));
    return entry;
}

// Mean-month entries: the day and in_days follow the picture's rule, and the sky's instant of the
// same kind sits beside them.
QJsonArray ComingPhasesArray(const std::vector<ComingPhase> &phases)
{
    QJsonArray coming;
    for (const ComingPhase &phase : phases)
        coming.append(ComingEntry(phase.day.index, Text(phase.day.day.Format(ISO_DAY)), phase.inDays, phase.sky));
    return coming;
}

// The sky's own phases: the day is the local day of the real instant.
QJsonArray SkyComingPhasesArray(const std::vector<SkyComingPhase> &phases)
{
    QJsonArray coming;
    for (const SkyComingPhase &phase : phases)
        coming.append(ComingEntry(phase.phase.index, DayText(phase.day), phase.inDays, phase.phase));
    return coming;
}

// What the keys other than "sky" and "date" say, in either view.
struct ViewFigures
{
    // -1 only until one of the two branches below fills every field of the view.
    int index = -1;
    double age = 0.0;
    double illuminated = 0.0;
    std::array<std::string, PICTURE_LINE_COUNT> lines;
    std::vector<std::string> tooltip;
    // The "next" array, already in JSON form, built from the same coming phases as the tooltip's
    // lines.
    QJsonArray next;
};

} // namespace

std::optional<QJsonObject> StatusFeed(const OleDate &shown, const OleDate &now, int dateFormat,
                                      const SkyViewChoice &choice)
{
    // A moment without calendar fields gives no feed at all; StatusFeedLine then returns an empty
    // string.
    OleDateFields fields;
    if (!shown.ToFields(fields))
        return std::nullopt;
    const std::optional<GeoPlace> place =
        choice.place ? std::optional<GeoPlace>(choice.place->place) : std::nullopt;
    // The real Moon is worked out in either view, since "sky" reports it even while the mean month
    // is shown.
    const std::optional<MoonSky> sky = SkyViewFigures(shown, place);
    // Rise and set are asked for only when the sky has figures for the moment.
    const std::optional<ShownDayRise> events = sky ? ShownDayRiseSet(shown, choice.place) : std::nullopt;

    ViewFigures view;
    // The sky view needs both the user's choice and figures; a chosen sky view outside the sky's
    // years falls to the mean month below and adds a line saying so.
    if (choice.sky && sky) {
        const std::vector<SkyComingPhase> coming = SkyComingPhases(shown);
        view = {sky->namedIndex, sky->ageDays, sky->illuminated, SkyPictureLines(shown, now, *sky),
                SkyNextPhaseLines(coming, dateFormat), SkyComingPhasesArray(coming)};
        for (std::string &line : SkyEclipseLines(coming, dateFormat, choice.place))
            view.tooltip.push_back(std::move(line));
        if (events)
            view.tooltip.push_back(MoonRiseLine(*events, choice.place->name));
    } else {
        const MoonFigures figures = PictureFigures(shown);
        const std::vector<ComingPhase> coming = ComingPhases(shown);
        view = {figures.index, figures.age, figures.illuminated, PictureLines(shown, now),
                NextPhaseLines(coming, dateFormat), ComingPhasesArray(coming)};
        if (choice.sky)
            view.tooltip.push_back(SkyOutsideRangeLine());
    }
    // The figures as the lines write them, so that the feed's numbers are the ones people see.
    const double illuminated = RoundedFigure(view.illuminated, ILLUMINATION_DECIMALS);

    // The picture's lines come first, then the view's further lines, all joined with newlines into
    // one tooltip string.
    QStringList tooltip;
    for (const std::string &line : view.lines)
        tooltip.append(Text(line));
    for (const std::string &line : view.tooltip)
        tooltip.append(Text(line));

    QJsonObject feed;
    // "class" and "alt" both carry the phase slug, so a status bar can style on either.
    feed.insert("text"_L1, Text(PhaseName(view.index)));
    feed.insert("class"_L1, Text(PhaseSlug(view.index)));
    feed.insert("alt"_L1, Text(PhaseSlug(view.index)));
    // Whole percent of the line's own figure, halves away from zero as the line rounds.
    feed.insert("percentage"_L1, static_cast<qint64>(std::llround(illuminated)));
    feed.insert("tooltip"_L1, tooltip.join(QLatin1Char('\n')));
    feed.insert("date"_L1, Text(shown.Format(ISO_DAY)));
    feed.insert("age_days"_L1, RoundedFigure(view.age, AGE_DECIMALS));
    feed.insert("illuminated"_L1, illuminated);
    // In the sky view the slot nearest the real elongation, which the name need not match.
    feed.insert("phase_index"_L1, choice.sky && sky ? sky->phaseIndex : view.index);
    feed.insert("next"_L1, view.next);
    feed.insert("sky"_L1, SkyObject(sky, events, choice.place));
    // Without a picture instant there is no start for the search, and next_eclipse is null.
    const std::optional<SkySeconds> at = PictureInstant(shown);
    feed.insert("next_eclipse"_L1, at ? NextEclipseObject(*at, choice.place) : QJsonValue(QJsonValue::Null));
    return feed;
}

std::optional<QJsonObject> StatusFeed(const OleDate &shown, const OleDate &now, int dateFormat)
{
    // The mean-month view (false) at the time zone's place.
    return StatusFeed(shown, now, dateFormat, SkyViewChoice{false, TimeZonePlace()});
}

std::string StatusFeedLine(const OleDate &shown, const OleDate &now, int dateFormat, const SkyViewChoice &choice)
{
    const std::optional<QJsonObject> feed = StatusFeed(shown, now, dateFormat, choice);
    if (!feed)
        return {};
    // One compact line with a trailing newline, so a reader can take the feed line by line.
    return QJsonDocument(*feed).toJson(QJsonDocument::Compact).toStdString() + '\n';
}

std::string StatusFeedLine(const OleDate &shown, const OleDate &now, int dateFormat)
{
    return StatusFeedLine(shown, now, dateFormat, SkyViewChoice{false, TimeZonePlace()});
}
