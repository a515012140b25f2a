// SPDX-License-Identifier: MIT
// Solar eclipses by the geometry of Besselian elements, worked out at each
// instant rather than as polynomials: the fundamental plane through the
// Earth's centre square to the shadow's axis (the line through the centres of
// the Sun and the Moon), the Moon's place on it (x, y) and height above it,
// and the radii of the penumbral and umbral cones on it (l1, l2; l2 < 0
// where the umbra still reaches the plane). The Earth is the ellipsoid of
// Meeus ch. 11, its outline on the plane an ellipse, brought to a circle of
// unit radius by stretching y.
//
// The kind: central when the axis meets the Earth, then total or annular as
// the umbral cone's radius at the point where the axis meets it, L2 = l2 −
// ζ tan f2 (ζ that point's height above the plane), is below or above zero.
// The point is highest at the greatest instant, where the umbra reaches
// farthest; at the path's two ends the axis grazes the Earth's limb (ζ = 0),
// and an eclipse total at the greatest instant but annular at either end is
// hybrid. This is the catalogues' rule; it decides the kind within a few
// metres of the cone's vertex, so an eclipse that is hybrid for a few seconds
// of its path may read as total or annular, as the Moon's limb profile,
// which the catalogues' smaller radius for the umbra only averages, decides
// it in the sky. A shadow whose axis misses the Earth gives a partial
// eclipse, or a non-central annular or total one when the umbra's edge
// still reaches the limb.
//
// Only the new moons that ch. 54's estimate lets through are looked at
// (eclipse_candidates.h); for those the Sun and the Moon are worked out at
// the four Chebyshev nodes of the eight hours about the new moon, and the
// searches read the cubic through the elements there (chebyshev_fit.h), as
// the almanacs read their polynomial Besselian elements: the greatest
// instants keep within 0.05 s of those found on the full computation at
// every reading, gamma and the magnitudes within 0.000001.

#include "ephemeris/solar_eclipse.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/chebyshev_fit.h"
#include "ephemeris/eclipse_candidates.h"
#include "ephemeris/eclipse_places.h"
#include "ephemeris/sky_horizon.h"
#include "ephemeris/sky_phases.h"
#include "ephemeris/sky_search.h"
#include "basics/phase_index.h"

#include <cmath>

namespace {

// The Sun's radius in Earth radii: 959.63″ at 1 au, as the Canon takes it.
constexpr double SUN_RADIUS = 959.63 * DEGREES_PER_ARCSECOND * RADIANS_PER_DEGREE * KM_PER_AU / EARTH_RADIUS_KM;
// The Moon's radius for the umbral cone, the catalogues' smaller one (Five
// Millennium Canon of Solar Eclipses) for the mean depth of its limb's
// valleys; the penumbral cone takes the mean radius of the sky view.
constexpr double MOON_UMBRAL_RADIUS = 0.2722810;
// The square of the Earth's eccentricity (ch. 11).
constexpr double EARTH_ECCENTRICITY_SQUARED = 1.0 - EARTH_AXIS_RATIO * EARTH_AXIS_RATIO;
// The axis crosses the Earth in at most about four hours; the path's ends
// lie within this of the greatest instant.
constexpr double PATH_WITHIN_SECONDS = 3.0 * SECONDS_PER_HOUR;
constexpr double TOLERANCE_SECONDS = 0.5;

// The elements the cubic holds, in Earth radii: the axis's place on the
// fundamental plane (x east, y north), the semi-minor axis ρ1 of the
// Earth's outline there, the cones' radii on the plane (l1, l2) and how they
// change with height (tan f1, tan f2).
enum Element
{
    X,
    Y,
    RHO1,
    L1,
    L2,
    TAN_F1,
    TAN_F2,
    ELEMENT_COUNT,
};
using ElementFit = ChebyshevFit<ELEMENT_COUNT>;

ElementFit::Values ElementsOf(const SunAndMoon &places)
{
    const SkyVector sun = (1.0 / EARTH_RADIUS_KM) * places.sun;
    const SkyVector moon = (1.0 / EARTH_RADIUS_KM) * places.moon;
    const SkyVector toSun = sun - moon;
    const double sunMoon = Length(toSun);
    const SkyVector axis = (1.0 / sunMoon) * toSun;
    const SkyVector north{0.0, 0.0, 1.0};
    const SkyVector crossNorth = Cross(north, axis);
    const SkyVector east = (1.0 / Length(crossNorth)) * crossNorth;
    const SkyVector up = Cross(axis, east);
    const double height = Dot(moon, axis);
    const double sinF1 = (SUN_RADIUS + MOON_RADIUS_RATIO) / sunMoon;
    const double sinF2 = (SUN_RADIUS - MOON_UMBRAL_RADIUS) / sunMoon;
    const double cosF1 = std::sqrt(1.0 - sinF1 * sinF1);
    const double cosF2 = std::sqrt(1.0 - sinF2 * sinF2);
    ElementFit::Values elements{};
    elements[X] = Dot(moon, east);
    elements[Y] = Dot(moon, up);
    // The axis's declination d: sin d = axis.z.
    elements[RHO1] = std::sqrt(1.0 - EARTH_ECCENTRICITY_SQUARED * (1.0 - axis.z * axis.z));
    elements[TAN_F1] = sinF1 / cosF1;
    elements[TAN_F2] = sinF2 / cosF2;
    elements[L1] = height * elements[TAN_F1] + MOON_RADIUS_RATIO / cosF1;
    elements[L2] = height * elements[TAN_F2] - MOON_UMBRAL_RADIUS / cosF2;
    return elements;
}

// The cubic over the hours about a new moon that the searches read; none
// when they leave the sky's instants.
std::optional<ElementFit> FitAbout(SkySeconds newMoon)
{
    constexpr double HALF_WIDTH = ECLIPSE_GREATEST_WITHIN_SECONDS + PATH_WITHIN_SECONDS;
    if (!IsSkySecond(newMoon - HALF_WIDTH) || !IsSkySecond(newMoon + HALF_WIDTH))
        return std::nullopt;
    ElementFit fit(newMoon, HALF_WIDTH);
    const std::array<SkySeconds, ElementFit::NODES> nodes = fit.Nodes();
    std::array<SunAndMoon, ElementFit::NODES> places{};
    if (!SunAndMoonAtEach(nodes, places))
        return std::nullopt;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        fit.Set(i, ElementsOf(places[i]));
    return fit;
}

// The axis's distance from the Earth's centre with y stretched for the
// Earth's flattening: under 1 where the axis meets the Earth.
double StretchedDistance(const ElementFit::Reading &at)
{
    const double x = at[X];
    const double y = at[Y] / at[RHO1];
    return std::sqrt(x * x + y * y);
}

// The umbral cone's radius at the plane at the instant the axis leaves or
// enters the Earth on that side of the greatest instant.
double UmbraAtPathEnd(const ElementFit &fit, SkySeconds greatest, double side)
{
    const auto outsideEarth = [&fit](SkySeconds t) { return StretchedDistance(fit.At(t)) - 1.0; };
    const SkySeconds beyond = greatest + side * PATH_WITHIN_SECONDS;
    const SkySeconds end = side < 0 ? sky_search::ZeroBetween(outsideEarth, beyond, greatest, TOLERANCE_SECONDS)
                                    : sky_search::ZeroBetween(outsideEarth, greatest, beyond, TOLERANCE_SECONDS);
    return fit.At(end)[L2];
}

} // namespace

std::optional<SolarEclipse> SolarEclipseOfLunation(int lunation)
{
    if (!MayHaveEclipse(lunation, NEW_MOON))
        return std::nullopt;
    const SkySeconds newMoon = UtSecondsOfJde(SkyPhaseJde(lunation, NEW_MOON));
    const std::optional<ElementFit> fit = FitAbout(newMoon);
    if (!fit)
        return std::nullopt;

    // The axis nearest the centre where x² + y² is least.
    const auto fromCentre = [&fit](SkySeconds t) {
        const ElementFit::Reading at = fit->At(t);
        const double x = at[X];
        const double y = at[Y];
        return x * x + y * y;
    };
    SolarEclipse eclipse;
    eclipse.lunation = lunation;
    eclipse.greatest = sky_search::MinimumBetween(fromCentre, newMoon - ECLIPSE_GREATEST_WITHIN_SECONDS,
                                                  newMoon + ECLIPSE_GREATEST_WITHIN_SECONDS, TOLERANCE_SECONDS);
    const ElementFit::Reading at = fit->At(eclipse.greatest);
    const double stretchedDistance = StretchedDistance(at);
    const double y = at[Y];
    eclipse.gamma = std::copysign(std::hypot(at[X], y), y);
    eclipse.central = stretchedDistance < 1.0;
    if (eclipse.central) {
        // The height of the point where the axis meets the Earth, in the
        // stretched frame: close enough for a radius that changes by under
        // 0.005 over the whole height.
        const double zeta = std::sqrt(1.0 - stretchedDistance * stretchedDistance);
        const double l1 = at[L1] - zeta * at[TAN_F1];
        const double l2 = at[L2] - zeta * at[TAN_F2];
        eclipse.magnitude = (l1 - l2) / (l1 + l2);
        eclipse.kind = l2 > 0.0 ? SolarEclipseKind::Annular : SolarEclipseKind::Total;
        if (eclipse.kind == SolarEclipseKind::Total &&
            (UmbraAtPathEnd(*fit, eclipse.greatest, -1.0) > 0.0 || UmbraAtPathEnd(*fit, eclipse.greatest, 1.0) > 0.0))
            eclipse.kind = SolarEclipseKind::Hybrid;
        return eclipse;
    }
    // The point of the Earth's limb nearest the axis, on the plane.
    const double offLimb = stretchedDistance - 1.0;
    const double l1 = at[L1];
    const double l2 = at[L2];
    if (offLimb >= l1)
        return std::nullopt;
    eclipse.magnitude = (l1 - offLimb) / (l1 + l2);
    eclipse.kind = offLimb >= std::fabs(l2) ? SolarEclipseKind::Partial
                   : l2 < 0.0               ? SolarEclipseKind::Total
                                            : SolarEclipseKind::Annular;
    return eclipse;
}

std::vector<SolarEclipse> SolarEclipsesBetween(SkySeconds from, SkySeconds to)
{
    return EclipsesOfPhaseBetween<SolarEclipse>(NEW_MOON, from, to, SolarEclipseOfLunation);
}
