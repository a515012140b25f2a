// SPDX-License-Identifier: MIT
// The units and epochs the sky's computations share: one value in one place.
#pragma once

#include <numbers>

// Radians in a degree, and a whole turn in degrees.
inline constexpr double DEGREES = std::numbers::pi / 180.0;
inline constexpr double FULL_TURN = 360.0;
// 1970-01-01 00:00:00 as a Julian Day; J2000.0; days in a Julian century and year.
inline constexpr double UNIX_EPOCH_JD = 2440587.5;
inline constexpr double J2000 = 2451545.0;
inline constexpr double DAYS_PER_CENTURY = 36525.0;
inline constexpr double DAYS_PER_YEAR = 365.25;
