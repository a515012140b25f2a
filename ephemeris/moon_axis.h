// SPDX-License-Identifier: MIT
// Which way the Moon's axis points on the sky, so that its face can be
// turned as the observer sees it.
#pragma once

#include "ephemeris/moon_position.h"

// The position angle P of the Moon's axis of rotation in degrees [-90, 90]
// (an arcsine; the axis leans no more than some 25° from north),
// from celestial north through east (Meeus ch. 53, with the physical
// librations ρ and σ), for the apparent place `moon` at that JDE.
double MoonAxisPositionAngle(double jde, const SkyPlace &moon);
