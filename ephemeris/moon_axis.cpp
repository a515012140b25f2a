// SPDX-License-Identifier: MIT
// The Moon's axis by Meeus ch. 53: the mean lunar equator's tilt to the
// ecliptic, the optical libration in latitude and the physical librations,
// whose few largest terms are kept (they move P by hundredths of a degree).

#include "ephemeris/moon_axis.h"

#include "ephemeris/astro_units.h"

#include <cmath>

namespace {

// The inclination of the mean lunar equator to the ecliptic, I.
constexpr double LUNAR_EQUATOR_TILT = 1.54242;

using in_degrees::Cos;
using in_degrees::Sin;

} // namespace

double MoonAxisPositionAngle(double jde, const SkyPlace &moon)
{
    const MoonElements elements = MoonElementsAtJde(jde);
    const Nutation nutation = NutationAtJde(jde);
    const double d = elements.elongation;
    const double mp = elements.anomaly;
    const double f = elements.argumentOfLatitude;
    const double i = LUNAR_EQUATOR_TILT;

    // The optical libration: W, A and b' of 53.1.
    const double w = moon.longitude - nutation.longitude - elements.node;
    const double beta = moon.latitude;
    const double a = std::atan2(Sin(w) * Cos(beta) * Cos(i) - Sin(beta) * Sin(i), Cos(w) * Cos(beta)) / RADIANS_PER_DEGREE;
    const double bOptical = std::asin(-Sin(w) * Cos(beta) * Sin(i) - Sin(beta) * Cos(i)) / RADIANS_PER_DEGREE;

    // The physical librations ρ and σ (53.2).
    const double rho = -0.02752 * Cos(mp) - 0.02245 * Sin(f) + 0.00684 * Cos(mp - 2 * f) - 0.00293 * Cos(2 * f) -
                       0.00085 * Cos(2 * f - 2 * d) - 0.00054 * Cos(mp - 2 * d) - 0.00020 * Sin(mp + f) -
                       0.00020 * Cos(mp + 2 * f) - 0.00020 * Cos(mp - f) + 0.00014 * Cos(mp + 2 * f - 2 * d);
    const double sigma = -0.02816 * Sin(mp) + 0.02244 * Cos(f) - 0.00682 * Sin(mp - 2 * f) - 0.00279 * Sin(2 * f) -
                         0.00083 * Sin(2 * f - 2 * d) + 0.00069 * Sin(mp - 2 * d) + 0.00040 * Cos(mp + f) -
                         0.00025 * Sin(2 * mp) - 0.00023 * Sin(mp + 2 * f) + 0.00020 * Cos(mp - f) +
                         0.00019 * Sin(mp - f) + 0.00013 * Sin(mp + 2 * f - 2 * d) - 0.00010 * Cos(mp - 3 * f);
    const double b = bOptical + sigma * Cos(a) - rho * Sin(a);

    // The axis's pole among the stars, then its angle at the Moon (53.3).
    const double v = elements.node + nutation.longitude + sigma / Sin(i);
    const double x = Sin(i + rho) * Sin(v);
    const double y = Sin(i + rho) * Cos(v) * Cos(nutation.trueObliquity) - Cos(i + rho) * Sin(nutation.trueObliquity);
    const double omega = std::atan2(x, y) / RADIANS_PER_DEGREE;
    const double sine = std::hypot(x, y) * Cos(moon.rightAscension - omega) / Cos(b);
    return std::asin(UnitClamped(sine)) / RADIANS_PER_DEGREE;
}
