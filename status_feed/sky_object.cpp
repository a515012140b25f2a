// SPDX-License-Identifier: MIT
// The "sky" object, its numbers rounded as the sky view's lines write them.

#include "status_feed/sky_object.h"

#include "cli/phase_slug.h"
#include "lunar/moon_texts.h"
#include "lunar/sky_format.h"

#include <QJsonObject>
#include <QString>

namespace {

constexpr double FULL_TURN = 360.0;
// Some 10 m: finer than any place typed or in zone.tab.
constexpr int PLACE_DECIMALS = 4;

QJsonValue OrNull(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue MinuteOrNull(const std::optional<SkySeconds> &at)
{
    const std::string text = at ? IsoLocalMinuteText(*at) : std::string();
    return text.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(text));
}

// 0 to 360 excluded after rounding: 359.96° is written 0.0, not 360.0.
double RoundedTurn(double degrees)
{
    const double rounded = RoundedFigure(degrees, ANGLE_DECIMALS);
    return rounded >= FULL_TURN ? rounded - FULL_TURN : rounded;
}

} // namespace

QJsonValue SkyObject(const std::optional<MoonSky> &sky, const std::optional<MoonRiseSet> &events,
                     const std::optional<NamedPlace> &place)
{
    if (!sky)
        return QJsonValue(QJsonValue::Null);
    QJsonObject object;
    object[QStringLiteral("age_days")] = RoundedFigure(sky->ageDays, AGE_DECIMALS);
    object[QStringLiteral("illuminated")] = RoundedFigure(sky->illuminated, ILLUMINATION_DECIMALS);
    object[QStringLiteral("phase")] = QString::fromStdString(PhaseName(sky->namedIndex));
    object[QStringLiteral("class")] = QString::fromStdString(PhaseSlug(sky->namedIndex));
    object[QStringLiteral("bright_limb_deg")] = RoundedTurn(sky->brightLimb);
    object[QStringLiteral("altitude_deg")] =
        OrNull(sky->altitude ? std::optional<double>(RoundedFigure(*sky->altitude, ANGLE_DECIMALS)) : std::nullopt);
    object[QStringLiteral("moonrise")] = MinuteOrNull(events ? events->rise : std::nullopt);
    object[QStringLiteral("moonset")] = MinuteOrNull(events ? events->set : std::nullopt);
    if (place) {
        QJsonObject where;
        where[QStringLiteral("name")] = QString::fromStdString(place->name);
        where[QStringLiteral("latitude")] = RoundedFigure(place->place.latitude, PLACE_DECIMALS);
        where[QStringLiteral("longitude")] = RoundedFigure(place->place.longitude, PLACE_DECIMALS);
        object[QStringLiteral("place")] = where;
    } else {
        object[QStringLiteral("place")] = QJsonValue(QJsonValue::Null);
    }
    return object;
}
