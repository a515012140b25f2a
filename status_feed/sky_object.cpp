// SPDX-License-Identifier: MIT
// The "sky" object, its numbers rounded as the sky view's lines write them.

#include "status_feed/sky_object.h"

#include "basics/phase_names.h"
#include "ephemeris/astro_units.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_format.h"
#include "basics/fixed_text.h"

#include <QJsonObject>
#include <QString>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Some 10 m: finer than any place typed or in zone.tab.
constexpr int PLACE_DECIMALS = 4;

// Keeps the key in the object in either case: a number when present, JSON null when absent.
QJsonValue OrNull(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// On the clock of the place, with that clock's offset.
QJsonValue MinuteOrNull(const std::optional<SkySeconds> &at, const LocalClock &clock)
{
    // No instant, and an instant that IsoLocalMinuteText writes as empty, both become null.
    const std::string text = at ? IsoLocalMinuteText(*at, clock) : std::string();
    return text.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(text));
}

// 0 to 360 excluded after rounding: 359.96° is written 0.0, not 360.0.
double RoundedTurn(double degrees)
{
    // Rounding comes before the wrap: wrapping first would let 359.96 pass below the full turn and
    // then round up to 360.0.
    const double rounded = RoundedFigure(degrees, ANGLE_DECIMALS);
    return rounded >= FULL_TURN ? rounded - FULL_TURN : rounded;
}

} // namespace

QJsonValue SkyObject(const std::optional<MoonSky> &sky, const std::optional<ShownDayRise> &rise,
                     const std::optional<NamedPlace> &place)
{
    // Without figures the whole "sky" value is null, not an object of nulls.
    if (!sky)
        return QJsonValue(QJsonValue::Null);
    QJsonObject object;
    object.insert("age_days"_L1, RoundedFigure(sky->ageDays, AGE_DECIMALS));
    object.insert("illuminated"_L1, RoundedFigure(sky->illuminated, ILLUMINATION_DECIMALS));
    object.insert("phase"_L1, QString::fromStdString(PhaseName(sky->namedIndex)));
    object.insert("class"_L1, QString::fromStdString(PhaseSlug(sky->namedIndex)));
    // Half-kilometres go away from zero under llround; the qint64 keeps the whole number an
    // integer in the JSON.
    object.insert("distance_km"_L1, static_cast<qint64>(std::llround(sky->distanceKm)));
    object.insert("bright_limb_deg"_L1, RoundedTurn(sky->brightLimb));
    object.insert("altitude_deg"_L1, OrNull(sky->altitude ? std::optional<double>(RoundedFigure(*sky->altitude, ANGLE_DECIMALS))
                                                          : std::nullopt));
    // The fallback clock only gives the reference something to bind to: without `rise`, both
    // events below are empty, so MinuteOrNull writes null without reading the clock.
    const LocalClock processClock;
    const LocalClock &clock = rise ? rise->clock.clock : processClock;
    object.insert("moonrise"_L1, MinuteOrNull(rise ? rise->events.rise : std::nullopt, clock));
    object.insert("moonset"_L1, MinuteOrNull(rise ? rise->events.set : std::nullopt, clock));
    // "place" is always present, as an object with the place or as null.
    if (place) {
        QJsonObject where;
        where.insert("name"_L1, QString::fromStdString(place->name));
        where.insert("latitude"_L1, RoundedFigure(place->place.latitude, PLACE_DECIMALS));
        where.insert("longitude"_L1, RoundedFigure(place->place.longitude, PLACE_DECIMALS));
        object.insert("place"_L1, where);
    } else {
        object.insert("place"_L1, QJsonValue(QJsonValue::Null));
    }
    return object;
}
