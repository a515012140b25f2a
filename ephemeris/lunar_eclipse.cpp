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
//
// Only the full moons that ch. 54's estimate lets through are looked at
// (eclipse_candidates.h); for those the Sun and the Moon are worked out at
// the four Chebyshev nodes of the ten hours about the full moon, and the
// searches read the cubic through the Moon's place about the shadow's axis
// and the radii there (chebyshev_fit.h). With the Sun carried along from
// halfway (eclipse_places.h), the instants so found keep within 0.05 s of
// those found on the full computation at every reading, and the magnitudes
// within 0.000001, over the sky's years.

#include "ephemeris/lunar_eclipse.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/chebyshev_fit.h"
#include "ephemeris/eclipse_candidates.h"
#include "ephemeris/eclipse_places.h"
#include "ephemeris/sky_horizon.h"
#include "ephemeris/sky_phases.h"
#include "ephemeris/sky_search.h"
#include "basics/phase_index.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr double DANJON_PARALLAX_FACTOR = 1.01;
// The Sun's semidiameter at 1 au, in arcseconds, as the Canon takes it.
constexpr double SUN_SEMIDIAMETER_AT_AU = 959.63;
// No penumbral eclipse lasts 6.5 hours: each contact within 4 hours of the
// greatest instant.
constexpr double CONTACTS_WITHIN_SECONDS = 4.0 * SECONDS_PER_HOUR;
constexpr double TOLERANCE_SECONDS = 0.5;

double Degrees(double radians)
{
    return radians / RADIANS_PER_DEGREE;
}

// What the cubic holds: the parts of the Moon's unit vector east and north of
// the shadow's axis, square to it (they change almost evenly in time, where
// the angle off the axis turns sharply at the greatest instant), the shadows'
// radii and the Moon's semidiameter in degrees.
enum Field
{
    EAST,
    NORTH,
    PENUMBRA,
    UMBRA,
    MOON,
    FIELD_COUNT,
};
using ShadowFit = ChebyshevFit<FIELD_COUNT>;

ShadowFit::Values MoonAboutShadow(const SunAndMoon &places)
{
    // The axis points away from the Sun.
    const SkyVector axis = (-1.0 / places.sunDistance) * places.sun;
    const SkyVector north{0.0, 0.0, 1.0};
    const SkyVector crossNorth = Cross(north, axis);
    const SkyVector east = (1.0 / Length(crossNorth)) * crossNorth;
    const SkyVector up = Cross(axis, east);
    const SkyVector moon = (1.0 / places.moonDistance) * places.moon;
    const double moonParallax = Degrees(std::asin(EARTH_RADIUS_KM / places.moonDistance));
    const double sunParallax = Degrees(std::asin(EARTH_RADIUS_KM / places.sunDistance));
    const double sunSemidiameter = SUN_SEMIDIAMETER_AT_AU * DEGREES_PER_ARCSECOND * KM_PER_AU / places.sunDistance;
    const double earth = DANJON_PARALLAX_FACTOR * moonParallax + sunParallax;
    ShadowFit::Values values{};
    values[EAST] = Dot(moon, east);
    values[NORTH] = Dot(moon, up);
    values[PENUMBRA] = earth + sunSemidiameter;
    values[UMBRA] = earth - sunSemidiameter;
    values[MOON] = MoonSemidiameter(places.moonDistance);
    return values;
}

// The cubic over the hours about a full moon that the searches read; none
// when they leave the sky's instants.
std::optional<ShadowFit> FitAbout(SkySeconds fullMoon)
{
    constexpr double HALF_WIDTH = ECLIPSE_GREATEST_WITHIN_SECONDS + CONTACTS_WITHIN_SECONDS;
    if (!IsSkySecond(fullMoon - HALF_WIDTH) || !IsSkySecond(fullMoon + HALF_WIDTH))
        return std::nullopt;
    ShadowFit fit(fullMoon, HALF_WIDTH);
    const std::array<SkySeconds, ShadowFit::NODES> nodes = fit.Nodes();
    std::array<SunAndMoon, ShadowFit::NODES> places{};
    if (!SunAndMoonAtEach(nodes, places))
        return std::nullopt;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        fit.Set(i, MoonAboutShadow(places[i]));
    return fit;
}

// The squared sine of the Moon's angle off the axis: least when the angle is.
double OffAxisSquaredSine(const ShadowFit::Reading &at)
{
    const double east = at[EAST];
    const double north = at[NORTH];
    return east * east + north * north;
}

// The Moon's centre from the shadow's axis, in degrees: the unit vector's
// part square to the axis is the angle's sine.
double OffAxis(const ShadowFit::Reading &at)
{
    return Degrees(std::asin(std::sqrt(OffAxisSquaredSine(at))));
}

// How far the Moon's centre stands outside the circle of a contact: a
// shadow's radius with the Moon's semidiameter added (first touch) or taken
// off (wholly within).
enum class Circle
{
    PenumbraTouched,
    UmbraTouched,
    UmbraFilled,
};

double OutsideCircle(const ShadowFit::Reading &at, Circle circle)
{
    const double offAxis = OffAxis(at);
    switch (circle) {
    case Circle::PenumbraTouched:
        return offAxis - (at[PENUMBRA] + at[MOON]);
    case Circle::UmbraTouched:
        return offAxis - (at[UMBRA] + at[MOON]);
    case Circle::UmbraFilled:
        break;
    }
    return offAxis - (at[UMBRA] - at[MOON]);
}

// The instants before and after the greatest at which the Moon's centre
// crosses a contact's circle, which it is inside of at the greatest.
std::pair<SkySeconds, SkySeconds> Contacts(const ShadowFit &fit, SkySeconds greatest, Circle circle)
{
    const auto outside = [&fit, circle](SkySeconds t) { return OutsideCircle(fit.At(t), circle); };
    return {sky_search::ZeroBetween(outside, greatest - CONTACTS_WITHIN_SECONDS, greatest, TOLERANCE_SECONDS),
            sky_search::ZeroBetween(outside, greatest, greatest + CONTACTS_WITHIN_SECONDS, TOLERANCE_SECONDS)};
}

} // namespace

std::optional<LunarEclipse> LunarEclipseOfLunation(int lunation)
{
    if (!MayHaveEclipse(lunation, FULL_MOON))
        return std::nullopt;
    const SkySeconds fullMoon = UtSecondsOfJde(SkyPhaseJde(lunation, FULL_MOON));
    const std::optional<ShadowFit> fit = FitAbout(fullMoon);
    if (!fit)
        return std::nullopt;

    LunarEclipse eclipse;
    eclipse.lunation = lunation;
    eclipse.greatest = sky_search::MinimumBetween([&fit](SkySeconds t) { return OffAxisSquaredSine(fit->At(t)); },
                                                  fullMoon - ECLIPSE_GREATEST_WITHIN_SECONDS,
                                                  fullMoon + ECLIPSE_GREATEST_WITHIN_SECONDS, TOLERANCE_SECONDS);
    const ShadowFit::Reading at = fit->At(eclipse.greatest);
    const double offAxis = OffAxis(at);
    const double diameter = 2.0 * at[MOON];
    eclipse.penumbralMagnitude = (at[PENUMBRA] + at[MOON] - offAxis) / diameter;
    eclipse.umbralMagnitude = (at[UMBRA] + at[MOON] - offAxis) / diameter;
    if (eclipse.penumbralMagnitude <= 0.0)
        return std::nullopt;
    std::tie(eclipse.penumbralBegin, eclipse.penumbralEnd) = Contacts(*fit, eclipse.greatest, Circle::PenumbraTouched);
    eclipse.kind = LunarEclipseKind::Penumbral;
    if (eclipse.umbralMagnitude > 0.0) {
        eclipse.kind = LunarEclipseKind::Partial;
        std::tie(eclipse.partialBegin, eclipse.partialEnd) = Contacts(*fit, eclipse.greatest, Circle::UmbraTouched);
    }
    if (eclipse.umbralMagnitude >= 1.0) {
        eclipse.kind = LunarEclipseKind::Total;
        std::tie(eclipse.totalBegin, eclipse.totalEnd) = Contacts(*fit, eclipse.greatest, Circle::UmbraFilled);
    }
    return eclipse;
}

std::vector<LunarEclipse> LunarEclipsesBetween(SkySeconds from, SkySeconds to)
{
    return EclipsesOfPhaseBetween<LunarEclipse>(FULL_MOON, from, to, LunarEclipseOfLunation);
}
