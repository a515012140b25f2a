// SPDX-License-Identifier: MIT
// The status feed's object, built with Qt's JSON classes, which know JSON's
// escaping and number forms.

#include "status_feed/status_feed.h"

#include "cli/phase_slug.h"
#include "lunar/moon.h"
#include "lunar/moon_texts.h"
#include "lunar/sky_calendar.h"
#include "lunar/sky_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cmath>

namespace {

constexpr char ISO_DAY[] = "%Y-%m-%d";

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

QJsonArray ComingPhasesArray(const OleDate &shown)
{
    QJsonArray coming;
    for (const ComingPhase &phase : ComingPhases(shown)) {
        QJsonObject entry;
        entry[QStringLiteral("phase")] = Text(PhaseName(phase.day.index));
        entry[QStringLiteral("day")] = Text(phase.day.day.Format(ISO_DAY));
        entry[QStringLiteral("in_days")] = static_cast<qint64>(phase.inDays);
        const std::string sky = phase.sky ? IsoLocalText(phase.sky->seconds) : std::string();
        entry[QStringLiteral("sky")] = sky.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(Text(sky));
        coming.append(entry);
    }
    return coming;
}

} // namespace

std::optional<QJsonObject> StatusFeed(const OleDate &shown, const OleDate &now, int dateFormat)
{
    OleDateFields fields;
    if (!shown.ToFields(fields))
        return std::nullopt;
    const MoonFigures figures = PictureFigures(shown);
    const int index = figures.index;
    const auto lines = PictureLines(shown, now);
    // The figures as the lines write them, so that the feed's numbers are the ones people see.
    const double illuminated = RoundedFigure(figures.illuminated, ILLUMINATION_DECIMALS);

    QStringList tooltip;
    for (const std::string &line : lines)
        tooltip.append(Text(line));
    for (const std::string &line : NextPhaseLines(shown, dateFormat))
        tooltip.append(Text(line));

    QJsonObject feed;
    feed[QStringLiteral("text")] = Text(PhaseName(index));
    feed[QStringLiteral("class")] = Text(PhaseSlug(index));
    feed[QStringLiteral("alt")] = Text(PhaseSlug(index));
    // Whole percent of the line's own figure, halves away from zero as the line rounds.
    feed[QStringLiteral("percentage")] = static_cast<qint64>(std::lround(illuminated));
    feed[QStringLiteral("tooltip")] = tooltip.join(QLatin1Char('\n'));
    feed[QStringLiteral("date")] = Text(shown.Format(ISO_DAY));
    feed[QStringLiteral("age_days")] = RoundedFigure(figures.age, AGE_DECIMALS);
    feed[QStringLiteral("illuminated")] = illuminated;
    feed[QStringLiteral("phase_index")] = index;
    feed[QStringLiteral("next")] = ComingPhasesArray(shown);
    return feed;
}

std::string StatusFeedLine(const OleDate &shown, const OleDate &now, int dateFormat)
{
    const std::optional<QJsonObject> feed = StatusFeed(shown, now, dateFormat);
    if (!feed)
        return {};
    return QJsonDocument(*feed).toJson(QJsonDocument::Compact).toStdString() + '\n';
}
