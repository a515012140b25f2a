// SPDX-License-Identifier: MIT
// The Moon's coordinates are smooth over a day: their quickest large wobbles,
// the variation and the turn from the ecliptic to the equator, have periods
// of two weeks, so that a cubic through places eight hours apart keeps
// within an arcsecond of the full computation (tests/moon_track_test.cpp:
// 0.11″ on average, 0.80″ at most from 1900 to 2200). Four full places a day cost some 50,000
// instructions, where the hourly places with straight lines between them
// that this replaces cost 330,000.

#include "lunar/moon_track.h"

#include "lunar/astro_units.h"
#include "lunar/sky_horizon.h"

#include <algorithm>
#include <cmath>

namespace {

// The mean sidereal time's growth per day of UT (12.4's linear term).
constexpr double SIDEREAL_DEGREES_PER_DAY = 360.98564736629;
// The standard refraction at the horizon, 34′.
constexpr double HORIZON_REFRACTION = 34.0 / 60.0;

} // namespace

MoonTrack::Observer::Observer(const GeoPlace &place)
    : longitude(place.longitude),
      sinLatitude(std::sin(place.latitude * DEGREES)),
      cosLatitude(std::cos(place.latitude * DEGREES))
{
    const double u = std::atan(EARTH_AXIS_RATIO * std::tan(place.latitude * DEGREES));
    rhoSin = EARTH_AXIS_RATIO * std::sin(u);
    rhoCos = std::cos(u);
}

bool MoonTrack::Build(SkySeconds from, SkySeconds to)
{
    m_from = from;
    m_step = (to - from) / static_cast<double>(NODES - 1);
    if (!(m_step > 0.0))
        return false;
    for (std::size_t i = 0; i < NODES; ++i) {
        const SkySeconds t = i + 1 == NODES ? to : from + static_cast<double>(i) * m_step;
        const std::optional<double> jde = JulianEphemerisDayOf(t);
        if (!jde)
            return false;
        const Nutation nutation = NutationAtJde(*jde);
        SkyPlace moon = MoonPlaceAtJde(*jde, nutation);
        // Right ascension unwrapped, so that the cubic never runs across 0°
        // the long way round.
        if (i > 0) {
            const double previous = m_places[i - 1].rightAscension;
            moon.rightAscension = previous + std::remainder(moon.rightAscension - previous, FULL_TURN);
        }
        m_places[i] = moon;
        m_equinoxes[i] = EquationOfEquinoxes(nutation);
    }
    m_sidereal = MeanSiderealDegrees(from);
    return true;
}

MoonTrack::Weights MoonTrack::WeightsAt(SkySeconds t) const
{
    // Lagrange's weights for nodes at 0, 1, 2 and 3 steps.
    const double x = (t - m_from) / m_step;
    const double x0 = x;
    const double x1 = x - 1.0;
    const double x2 = x - 2.0;
    const double x3 = x - 3.0;
    return Weights{{-x1 * x2 * x3 / 6.0, x0 * x2 * x3 / 2.0, -x0 * x1 * x3 / 2.0, x0 * x1 * x2 / 6.0}};
}

SkyPlace MoonTrack::PlaceAt(SkySeconds t) const
{
    const Weights weights = WeightsAt(t);
    SkyPlace moon;
    for (std::size_t i = 0; i < NODES; ++i) {
        moon.rightAscension += weights.w[i] * m_places[i].rightAscension;
        moon.declination += weights.w[i] * m_places[i].declination;
        moon.distance += weights.w[i] * m_places[i].distance;
    }
    return moon;
}

double MoonTrack::HeightAt(SkySeconds t, const Observer &observer) const
{
    const Weights weights = WeightsAt(t);
    double rightAscension = 0.0;
    double declination = 0.0;
    double distance = 0.0;
    double equinoxes = 0.0;
    for (std::size_t i = 0; i < NODES; ++i) {
        rightAscension += weights.w[i] * m_places[i].rightAscension;
        declination += weights.w[i] * m_places[i].declination;
        distance += weights.w[i] * m_places[i].distance;
        equinoxes += weights.w[i] * m_equinoxes[i];
    }
    const double sidereal = m_sidereal + SIDEREAL_DEGREES_PER_DAY * (t - m_from) / static_cast<double>(SECONDS_PER_DAY) + equinoxes;
    const double hourAngle = (sidereal + observer.longitude - rightAscension) * DEGREES;
    // Meeus 40.2 and 40.3 (what TopocentricAltitude does) as vectors: the
    // Moon less the observer, in Earth radii, in the frame of the meridian
    // and the axis, read against the place's upward direction. A square
    // root where those take two arctangents.
    const double radii = distance / EARTH_RADIUS_KM;
    const double delta = declination * DEGREES;
    const double across = radii * std::cos(delta);
    const double x = across * std::cos(hourAngle) - observer.rhoCos;
    const double y = across * std::sin(hourAngle);
    const double z = radii * std::sin(delta) - observer.rhoSin;
    const double up = (x * observer.cosLatitude + z * observer.sinLatitude) / std::sqrt(x * x + y * y + z * z);
    const double altitude = std::asin(std::clamp(up, -1.0, 1.0)) / DEGREES;
    return altitude + std::asin(MOON_RADIUS_RATIO / radii) / DEGREES + HORIZON_REFRACTION;
}
