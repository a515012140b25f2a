// SPDX-License-Identifier: MIT
// The units and epochs the sky's computations share: one value in one place.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// Radians in a degree, and a whole and a half turn in degrees.
inline constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
inline constexpr double FULL_TURN = 360.0;
inline constexpr double HALF_TURN = FULL_TURN / 2.0;
inline constexpr double DEGREES_PER_ARCSECOND = 1.0 / 3600.0;
// The astronomical unit in km (IAU 2012).
inline constexpr double KM_PER_AU = 149597870.7;
// 1970-01-01 00:00:00 as a Julian Day; J2000.0; days in a Julian century and year.
inline constexpr double UNIX_EPOCH_JD = 2440587.5;
inline constexpr double J2000 = 2451545.0;
inline constexpr double DAYS_PER_CENTURY = 36525.0;
inline constexpr double DAYS_PER_YEAR = 365.25;

// An angle in degrees brought into [0, 360). By the whole turns below it
// rather than fmod, which is exact but works bit by bit through the Moon's
// hundreds of thousands of degrees, and the Moon's place is asked for often;
// what this loses is a unit in the last place of the angle given.
inline double NormalizedDegrees(double degrees)
{
    double turn = degrees - FULL_TURN * std::floor(degrees / FULL_TURN);
    // The quotient may round across a whole number, and a tiny negative
    // angle plus a turn rounds to a whole turn.
    if (turn < 0.0)
        turn += FULL_TURN;
    return turn >= FULL_TURN ? turn - FULL_TURN : turn;
}

// The sine and cosine of an angle in degrees, as the almanac's formulas are
// written; a file that works in degrees takes them with a using-declaration.
namespace in_degrees {
inline double Sin(double degrees) { return std::sin(degrees * RADIANS_PER_DEGREE); }
inline double Cos(double degrees) { return std::cos(degrees * RADIANS_PER_DEGREE); }
} // namespace in_degrees

// A sine or cosine worked out from other functions may stray past ±1 by a
// rounding; asin and acos take it clamped.
inline double UnitClamped(double value)
{
    return std::clamp(value, -1.0, 1.0);
}
