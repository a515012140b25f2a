// SPDX-License-Identifier: MIT
// ΔT: how far Terrestrial (Dynamical) Time runs ahead of Universal Time, the
// clock of the Earth's turn.
#pragma once

// The years the model below covers; outside them it gives NaN.
inline constexpr double DELTA_T_FIRST_YEAR = 1860.0;
inline constexpr double DELTA_T_END_YEAR = 2300.0;

// ΔT in seconds at a decimal year (2000.5 is mid-2000), by the polynomials of
// Espenak and Meeus from NASA's "Five Millennium Canon of Solar Eclipses"
// ("Polynomial expressions for Delta T"), their pieces from 1860 to 2300.
// Fitted to observed values up to 2005 (within about a second) and an
// extrapolation after that: some seconds off by the 2020s, and the long-term
// parabola from 2050 on, whose uncertainty grows to minutes by 2200.
double DeltaTSeconds(double year);
