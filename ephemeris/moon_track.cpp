// SPDX-License-Identifier: MIT
// The Moon's coordinates are smooth over a day: their quickest large wobbles,
// the variation and the turn from the ecliptic to the equator, have periods
// of two weeks, so that a cubic through places eight hours apart keeps
// within an arcsecond of the full computation, as the whole-range test of
// the track holds it. Four full places a day cost far less than the many
// the rise and set search reads.

#include "ephemeris/moon_track.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/sky_horizon.h"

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
      sinLatitude(std::sin(place.latitude * RADIANS_PER_DEGREE)),
      cosLatitude(std::cos(place.latitude * RADIANS_PER_DEGREE))
{
    const ObserverRadii radii = ObserverRadiiAt(place.latitude);
    rhoSin = radii.rhoSin;
    rhoCos = radii.rhoCos;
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

MoonTrack::Reading MoonTrack::ReadingAt(SkySeconds t) const
{
    // Lagrange's weights for nodes at 0, 1, 2 and 3 steps.
    const double x0 = (t - m_from) / m_step;
    const double x1 = x0 - 1.0;
    const double x2 = x0 - 2.0;
    const double x3 = x0 - 3.0;
    const std::array<double, NODES> weights{-x1 * x2 * x3 / 6.0, x0 * x2 * x3 / 2.0, -x0 * x1 * x3 / 2.0,
                                            x0 * x1 * x2 / 6.0};
    Reading reading;
    double equinoxes = 0.0;
    for (std::size_t i = 0; i < NODES; ++i) {
        reading.moon.rightAscension += weights[i] * m_places[i].rightAscension;
        reading.moon.declination += weights[i] * m_places[i].declination;
        reading.moon.distance += weights[i] * m_places[i].distance;
        equinoxes += weights[i] * m_equinoxes[i];
    }
    reading.siderealTime = m_sidereal + SIDEREAL_DEGREES_PER_DAY * (t - m_from) / static_cast<double>(SECONDS_PER_DAY) +
                           equinoxes;
    return reading;
}

double MoonTrack::HeightAt(SkySeconds t, const Observer &observer) const
{
    const Reading reading = ReadingAt(t);
    const double rightAscension = reading.moon.rightAscension;
    const double declination = reading.moon.declination;
    const double distance = reading.moon.distance;
    const double hourAngle = (reading.siderealTime + observer.longitude - rightAscension) * RADIANS_PER_DEGREE;
    // Meeus 40.2 and 40.3 (what TopocentricAltitude does) as vectors: the
    // Moon less the observer, in Earth radii, in the frame of the meridian
    // and the axis, read against the place's upward direction. A square
    // root where those take two arctangents.
    const double radii = distance / EARTH_RADIUS_KM;
    const double delta = declination * RADIANS_PER_DEGREE;
    const double across = radii * std::cos(delta);
    const double x = across * std::cos(hourAngle) - observer.rhoCos;
    const double y = across * std::sin(hourAngle);
    const double z = radii * std::sin(delta) - observer.rhoSin;
    const double up = (x * observer.cosLatitude + z * observer.sinLatitude) / std::sqrt(x * x + y * y + z * z);
    const double altitude = std::asin(std::clamp(up, -1.0, 1.0)) / RADIANS_PER_DEGREE;
    return altitude + std::asin(MOON_RADIUS_RATIO / radii) / RADIANS_PER_DEGREE + HORIZON_REFRACTION;
}
