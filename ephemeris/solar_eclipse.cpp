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

#include "ephemeris/solar_eclipse.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/eclipse_places.h"
#include "ephemeris/sky_horizon.h"
#include "ephemeris/sky_phases.h"
#include "ephemeris/sky_search.h"
#include "basics/phase_index.h"

#include <cmath>
#include <limits>

namespace {

// The Sun's radius in Earth radii: 959.63″ at 1 au, as the Canon takes it.
constexpr double SUN_RADIUS = 959.63 * DEGREES_PER_ARCSECOND * RADIANS_PER_DEGREE * KM_PER_AU / EARTH_RADIUS_KM;
// The Moon's radius for the umbral cone, the catalogues' smaller one (Five
// Millennium Canon of Solar Eclipses) for the mean depth of its limb's
// valleys; the penumbral cone takes the mean radius of the sky view.
constexpr double MOON_UMBRAL_RADIUS = 0.2722810;
// The square of the Earth's eccentricity (ch. 11).
constexpr double EARTH_ECCENTRICITY_SQUARED = 1.0 - EARTH_AXIS_RATIO * EARTH_AXIS_RATIO;
constexpr double GREATEST_WITHIN_SECONDS = SECONDS_PER_HOUR;
// The axis crosses the Earth in at most about four hours; the path's ends
// lie within this of the greatest instant.
constexpr double PATH_WITHIN_SECONDS = 3.0 * SECONDS_PER_HOUR;
constexpr double TOLERANCE_SECONDS = 0.5;
// At the new moon the axis stands off the Earth's centre by a little more
// than at its nearest, as the Moon's path slopes to the ecliptic.
constexpr double PATH_SLOPE_COSINE = 0.98;

// The shadow on the fundamental plane at one instant, in Earth radii.
struct Shadow
{
    double x = 0.0, y = 0.0; // the axis's place, x east, y north
    double stretchedDistance = 0.0; // from the centre, y stretched for the Earth's flattening
    double l1 = 0.0, l2 = 0.0; // the cones' radii on the plane
    double tanF1 = 0.0, tanF2 = 0.0; // and how they change with height
};

std::optional<Shadow> ShadowAt(SkySeconds ut)
{
    const std::optional<SunAndMoon> places = SunAndMoonAt(ut);
    if (!places)
        return std::nullopt;
    const SkyVector sun = (1.0 / EARTH_RADIUS_KM) * places->sun;
    const SkyVector moon = (1.0 / EARTH_RADIUS_KM) * places->moon;
    const SkyVector toSun = sun - moon;
    const double sunMoon = Length(toSun);
    const SkyVector axis = (1.0 / sunMoon) * toSun;
    const SkyVector north{0.0, 0.0, 1.0};
    const SkyVector crossNorth = Cross(north, axis);
    const SkyVector east = (1.0 / Length(crossNorth)) * crossNorth;
    const SkyVector up = Cross(axis, east);
    Shadow shadow;
    shadow.x = Dot(moon, east);
    shadow.y = Dot(moon, up);
    const double height = Dot(moon, axis);
    // The Earth's outline on the plane has the semi-minor axis ρ1 (the
    // axis's declination d: sin d = axis.z).
    const double rho1 = std::sqrt(1.0 - EARTH_ECCENTRICITY_SQUARED * (1.0 - axis.z * axis.z));
    shadow.stretchedDistance = std::hypot(shadow.x, shadow.y / rho1);
    const double sinF1 = (SUN_RADIUS + MOON_RADIUS_RATIO) / sunMoon;
    const double sinF2 = (SUN_RADIUS - MOON_UMBRAL_RADIUS) / sunMoon;
    const double cosF1 = std::sqrt(1.0 - sinF1 * sinF1);
    const double cosF2 = std::sqrt(1.0 - sinF2 * sinF2);
    shadow.tanF1 = sinF1 / cosF1;
    shadow.tanF2 = sinF2 / cosF2;
    shadow.l1 = height * shadow.tanF1 + MOON_RADIUS_RATIO / cosF1;
    shadow.l2 = height * shadow.tanF2 - MOON_UMBRAL_RADIUS / cosF2;
    return shadow;
}

double Nan()
{
    return std::numeric_limits<double>::quiet_NaN();
}

// The umbral cone's radius at the plane at the instant the axis leaves or
// enters the Earth on that side of the greatest instant.
double UmbraAtPathEnd(SkySeconds greatest, double side)
{
    const auto outsideEarth = [](SkySeconds t) {
        const std::optional<Shadow> at = ShadowAt(t);
        return at ? at->stretchedDistance - 1.0 : Nan();
    };
    const SkySeconds beyond = greatest + side * PATH_WITHIN_SECONDS;
    const SkySeconds end = side < 0 ? sky_search::ZeroBetween(outsideEarth, beyond, greatest, TOLERANCE_SECONDS)
                                    : sky_search::ZeroBetween(outsideEarth, greatest, beyond, TOLERANCE_SECONDS);
    const std::optional<Shadow> at = ShadowAt(end);
    return at ? at->l2 : Nan();
}

} // namespace

std::optional<SolarEclipse> SolarEclipseOfLunation(int lunation)
{
    const SkySeconds newMoon = UtSecondsOfJde(SkyPhaseJde(lunation, NEW_MOON));
    if (!IsSkySecond(newMoon - PATH_WITHIN_SECONDS - GREATEST_WITHIN_SECONDS) ||
        !IsSkySecond(newMoon + PATH_WITHIN_SECONDS + GREATEST_WITHIN_SECONDS))
        return std::nullopt;
    const std::optional<Shadow> atNew = ShadowAt(newMoon);
    if (!atNew || PATH_SLOPE_COSINE * atNew->stretchedDistance > 1.0 + atNew->l1)
        return std::nullopt;

    const auto fromCentre = [](SkySeconds t) {
        const std::optional<Shadow> at = ShadowAt(t);
        return at ? std::hypot(at->x, at->y) : Nan();
    };
    SolarEclipse eclipse;
    eclipse.lunation = lunation;
    eclipse.greatest = sky_search::MinimumBetween(fromCentre, newMoon - GREATEST_WITHIN_SECONDS,
                                                  newMoon + GREATEST_WITHIN_SECONDS, TOLERANCE_SECONDS);
    const Shadow at = *ShadowAt(eclipse.greatest);
    eclipse.gamma = std::copysign(std::hypot(at.x, at.y), at.y);
    eclipse.central = at.stretchedDistance < 1.0;
    if (eclipse.central) {
        // The height of the point where the axis meets the Earth, in the
        // stretched frame: close enough for a radius that changes by under
        // 0.005 over the whole height.
        const double zeta = std::sqrt(1.0 - at.stretchedDistance * at.stretchedDistance);
        const double l1 = at.l1 - zeta * at.tanF1;
        const double l2 = at.l2 - zeta * at.tanF2;
        eclipse.magnitude = (l1 - l2) / (l1 + l2);
        eclipse.kind = l2 > 0.0 ? SolarEclipseKind::Annular : SolarEclipseKind::Total;
        if (eclipse.kind == SolarEclipseKind::Total &&
            (UmbraAtPathEnd(eclipse.greatest, -1.0) > 0.0 || UmbraAtPathEnd(eclipse.greatest, 1.0) > 0.0))
            eclipse.kind = SolarEclipseKind::Hybrid;
        return eclipse;
    }
    // The point of the Earth's limb nearest the axis, on the plane.
    const double offLimb = at.stretchedDistance - 1.0;
    if (offLimb >= at.l1)
        return std::nullopt;
    eclipse.magnitude = (at.l1 - offLimb) / (at.l1 + at.l2);
    eclipse.kind = offLimb >= std::fabs(at.l2) ? SolarEclipseKind::Partial
                   : at.l2 < 0.0              ? SolarEclipseKind::Total
                                              : SolarEclipseKind::Annular;
    return eclipse;
}

std::vector<SolarEclipse> SolarEclipsesBetween(SkySeconds from, SkySeconds to)
{
    std::vector<SolarEclipse> eclipses;
    if (!(from <= to))
        return eclipses;
    for (const SkyPhase &phase : SkyPhasesBetween(from - GREATEST_WITHIN_SECONDS, to + GREATEST_WITHIN_SECONDS)) {
        if (phase.index != NEW_MOON)
            continue;
        const std::optional<SolarEclipse> eclipse = SolarEclipseOfLunation(phase.lunation);
        if (eclipse && eclipse->greatest >= from && eclipse->greatest <= to)
            eclipses.push_back(*eclipse);
    }
    return eclipses;
}
