// SPDX-License-Identifier: MIT
// Lunar eclipses in the geocentric frame: the shadow's axis runs from the
// Earth's centre away from the Sun's apparent place, and the Moon's centre,
// seen from the Earth's centre, passes it at an angular distance.
//
// The shadows' angular radii at the Moon follow Danjon's rule as the Five
// Millennium Canon applies it: the Earth is taken as 1% larger for its air,
// by multiplying the Moon's equatorial horizontal parallax by 1.01:
//   penumbra  1.01 π☾ + s☉ + π☉
//   umbra     1.01 π☾ − s☉ + π☉
// (π parallax, s semidiameter). The older Chauvenet rule, which widens the
// shadows by 1/50 instead, gives penumbral magnitudes some 0.026 larger.

#include "ephemeris/lunar_eclipse.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/eclipse_places.h"
#include "ephemeris/sky_horizon.h"
#include "ephemeris/sky_phases.h"
#include "ephemeris/sky_search.h"
#include "basics/phase_index.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace {

constexpr double DANJON_PARALLAX_FACTOR = 1.01;
// The Sun's semidiameter at 1 au, in arcseconds, as the Canon takes it.
constexpr double SUN_SEMIDIAMETER_AT_AU = 959.63;
// The least distance comes within about 20 minutes of the full moon (the
// Moon's latitude times the tangent of its path's slope, over its speed);
// the searches look further.
constexpr double GREATEST_WITHIN_SECONDS = SECONDS_PER_HOUR;
// No penumbral eclipse lasts 6.5 hours: each contact within 4 hours of the
// greatest instant.
constexpr double CONTACTS_WITHIN_SECONDS = 4.0 * SECONDS_PER_HOUR;
constexpr double TOLERANCE_SECONDS = 0.5;
// At the full moon the Moon's centre stands off the axis by a little more
// than at its nearest, as its path slopes by some 5.3° to the ecliptic (cos
// 5.5° > 0.995): a full moon farther off than the widest shadow over this
// share cannot give an eclipse.
constexpr double PATH_SLOPE_COSINE = 0.99;

// The Moon against the shadows at one instant, in degrees.
struct MoonInShadow
{
    double offAxis = 0.0; // the Moon's centre from the shadow's axis
    double penumbra = 0.0; // the shadows' radii
    double umbra = 0.0;
    double moon = 0.0; // the Moon's semidiameter
};

double Degrees(double radians)
{
    return radians / RADIANS_PER_DEGREE;
}

std::optional<MoonInShadow> MoonInShadowAt(SkySeconds ut)
{
    const std::optional<SunAndMoon> places = SunAndMoonAt(ut);
    if (!places)
        return std::nullopt;
    // The axis points away from the Sun: the angle at the Earth's centre
    // between the Moon and the point opposite the Sun.
    const SkyVector &sun = places->sun;
    const SkyVector &moon = places->moon;
    const double offAxis = Degrees(std::atan2(Length(Cross(moon, sun)), -Dot(moon, sun)));
    const double moonParallax = Degrees(std::asin(EARTH_RADIUS_KM / places->moonDistance));
    const double sunParallax = Degrees(std::asin(EARTH_RADIUS_KM / places->sunDistance));
    const double sunSemidiameter = SUN_SEMIDIAMETER_AT_AU * DEGREES_PER_ARCSECOND * KM_PER_AU / places->sunDistance;
    const double earth = DANJON_PARALLAX_FACTOR * moonParallax + sunParallax;
    return MoonInShadow{offAxis, earth + sunSemidiameter, earth - sunSemidiameter,
                        MoonSemidiameter(places->moonDistance)};
}

// How far the Moon's centre stands outside the circle of a contact: a
// shadow's radius with the Moon's semidiameter added (first touch) or taken
// off (wholly within); NaN outside the sky's instants.
enum class Circle
{
    PenumbraTouched,
    UmbraTouched,
    UmbraFilled,
};

double OutsideCircle(SkySeconds ut, Circle circle)
{
    const std::optional<MoonInShadow> at = MoonInShadowAt(ut);
    if (!at)
        return std::numeric_limits<double>::quiet_NaN();
    switch (circle) {
    case Circle::PenumbraTouched:
        return at->offAxis - (at->penumbra + at->moon);
    case Circle::UmbraTouched:
        return at->offAxis - (at->umbra + at->moon);
    case Circle::UmbraFilled:
        break;
    }
    return at->offAxis - (at->umbra - at->moon);
}

// The instants before and after the greatest at which the Moon's centre
// crosses a contact's circle, which it is inside of at the greatest.
std::pair<SkySeconds, SkySeconds> Contacts(SkySeconds greatest, Circle circle)
{
    const auto outside = [circle](SkySeconds t) { return OutsideCircle(t, circle); };
    return {sky_search::ZeroBetween(outside, greatest - CONTACTS_WITHIN_SECONDS, greatest, TOLERANCE_SECONDS),
            sky_search::ZeroBetween(outside, greatest, greatest + CONTACTS_WITHIN_SECONDS, TOLERANCE_SECONDS)};
}

} // namespace

std::optional<LunarEclipse> LunarEclipseOfLunation(int lunation)
{
    const SkySeconds fullMoon = UtSecondsOfJde(SkyPhaseJde(lunation, FULL_MOON));
    if (!IsSkySecond(fullMoon - CONTACTS_WITHIN_SECONDS - GREATEST_WITHIN_SECONDS) ||
        !IsSkySecond(fullMoon + CONTACTS_WITHIN_SECONDS + GREATEST_WITHIN_SECONDS))
        return std::nullopt;
    const std::optional<MoonInShadow> atFull = MoonInShadowAt(fullMoon);
    if (!atFull || PATH_SLOPE_COSINE * atFull->offAxis > atFull->penumbra + atFull->moon)
        return std::nullopt;

    const auto offAxis = [](SkySeconds t) {
        const std::optional<MoonInShadow> at = MoonInShadowAt(t);
        return at ? at->offAxis : std::numeric_limits<double>::quiet_NaN();
    };
    LunarEclipse eclipse;
    eclipse.lunation = lunation;
    eclipse.greatest = sky_search::MinimumBetween(offAxis, fullMoon - GREATEST_WITHIN_SECONDS,
                                                  fullMoon + GREATEST_WITHIN_SECONDS, TOLERANCE_SECONDS);
    const MoonInShadow at = *MoonInShadowAt(eclipse.greatest);
    const double diameter = 2.0 * at.moon;
    eclipse.penumbralMagnitude = (at.penumbra + at.moon - at.offAxis) / diameter;
    eclipse.umbralMagnitude = (at.umbra + at.moon - at.offAxis) / diameter;
    if (eclipse.penumbralMagnitude <= 0.0)
        return std::nullopt;
    std::tie(eclipse.penumbralBegin, eclipse.penumbralEnd) = Contacts(eclipse.greatest, Circle::PenumbraTouched);
    eclipse.kind = LunarEclipseKind::Penumbral;
    if (eclipse.umbralMagnitude > 0.0) {
        eclipse.kind = LunarEclipseKind::Partial;
        std::tie(eclipse.partialBegin, eclipse.partialEnd) = Contacts(eclipse.greatest, Circle::UmbraTouched);
    }
    if (eclipse.umbralMagnitude >= 1.0) {
        eclipse.kind = LunarEclipseKind::Total;
        std::tie(eclipse.totalBegin, eclipse.totalEnd) = Contacts(eclipse.greatest, Circle::UmbraFilled);
    }
    return eclipse;
}

std::vector<LunarEclipse> LunarEclipsesBetween(SkySeconds from, SkySeconds to)
{
    std::vector<LunarEclipse> eclipses;
    if (!(from <= to))
        return eclipses;
    // The greatest instant lies within the hour about the full moon.
    for (const SkyPhase &phase : SkyPhasesBetween(from - GREATEST_WITHIN_SECONDS, to + GREATEST_WITHIN_SECONDS)) {
        if (phase.index != FULL_MOON)
            continue;
        const std::optional<LunarEclipse> eclipse = LunarEclipseOfLunation(phase.lunation);
        if (eclipse && eclipse->greatest >= from && eclipse->greatest <= to)
            eclipses.push_back(*eclipse);
    }
    return eclipses;
}
