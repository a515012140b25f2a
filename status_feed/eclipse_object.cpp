// SPDX-License-Identifier: MIT
// The next eclipse, its figures rounded as --eclipses writes them.

#include "status_feed/eclipse_object.h"

#include "almanac/eclipse_texts.h"
#include "almanac/sky_format.h"
#include "basics/fixed_text.h"
#include "ephemeris/moon_rise.h"
#include "ephemeris/sky_eclipses.h"

#include <QJsonObject>
#include <QString>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives JSON null rather than false whenever visibility is not known, so a reader can tell "below
// the horizon" from "not worked out".
QJsonValue Seen(const SkyEclipse &eclipse, const std::optional<NamedPlace> &place)
{
    // Only a lunar eclipse with a place asks MoonUpAt, at the eclipse's greatest instant; a solar
    // eclipse, no place, or an empty answer from MoonUpAt leaves `up` empty.
    const std::optional<bool> up = std::holds_alternative<LunarEclipse>(eclipse) && place
                                       ? MoonUpAt(GreatestInstant(eclipse), place->place)
                                       : std::nullopt;
    return up ? QJsonValue(*up) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonValue NextEclipseObject(SkySeconds after, const std::optional<NamedPlace> &place)
{
    // The search window runs from `after` to 366 days of seconds later.
    const std::optional<SkyEclipse> eclipse =
        FirstEclipseAfter(after, after + NEXT_ECLIPSE_WITHIN_DAYS * SECONDS_PER_DAY);
    // No eclipse and a greatest instant that IsoLocalText writes as empty both end here as null,
    // so no object is built with an empty "greatest".
    const std::string greatest = eclipse ? IsoLocalText(GreatestInstant(*eclipse)) : std::string();
    if (greatest.empty())
        return QJsonValue(QJsonValue::Null);
    QJsonObject object;
    object.insert("kind"_L1, QString::fromStdString(EclipseSlug(*eclipse)));
    object.insert("greatest"_L1, QString::fromStdString(greatest));
    // The variant holds either kind: a lunar one gives two magnitudes, and any other is read as
    // solar with a single magnitude.
    if (const auto *lunar = std::get_if<LunarEclipse>(&*eclipse)) {
        object.insert("umbral_magnitude"_L1, RoundedFigure(lunar->umbralMagnitude, MAGNITUDE_DECIMALS));
        object.insert("penumbral_magnitude"_L1, RoundedFigure(lunar->penumbralMagnitude, MAGNITUDE_DECIMALS));
    } else {
        object.insert("magnitude"_L1, RoundedFigure(std::get<SolarEclipse>(*eclipse).magnitude, MAGNITUDE_DECIMALS));
    }
    object.insert("seen"_L1, Seen(*eclipse, place));
    return object;
}
