// SPDX-License-Identifier: MIT
// The Espenak–Meeus polynomials for ΔT, piece by piece; each piece takes its
// own origin year, as published, so that its coefficients read as printed.

#include "ephemeris/delta_t.h"

#include <cmath>
#include <limits>

namespace {

// The long-term parabola of Morrison and Stephenson, in centuries from 1820,
// which the last two pieces lean on.
double LongTerm(double year)
{
    const double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
}

} // namespace

double DeltaTSeconds(double year)
{
    if (!(year >= DELTA_T_FIRST_YEAR && year < DELTA_T_END_YEAR))
        return std::numeric_limits<double>::quiet_NaN();
    if (year < 1900.0) {
        const double t = year - 1860.0;
        const double t4 = t * t * t * t;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * t4 + t4 * t / 233174.0;
    }
    if (year < 1920.0) {
        const double t = year - 1900.0;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (year < 1941.0) {
        const double t = year - 1920.0;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961.0) {
        const double t = year - 1950.0;
        return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
    }
    if (year < 1986.0) {
        const double t = year - 1975.0;
        return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
    }
    if (year < 2005.0) {
        const double t = year - 2000.0;
        const double t4 = t * t * t * t;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t4 + 0.00002373599 * t4 * t;
    }
    if (year < 2050.0) {
        const double t = year - 2000.0;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    if (year < 2150.0)
        return LongTerm(year) - 0.5628 * (2150.0 - year);
    return LongTerm(year);
}
