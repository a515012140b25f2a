// SPDX-License-Identifier: MIT
// The supermoon: a full moon nearer the Earth than a fixed distance. Rules in
// use differ (90% of the way to perigee, the year's nearest few, 360,000 or
// 361,524 km); this one is a plain number that a reader can check.
#pragma once

#include "ephemeris/sky_phases.h"

#include <string>

// A full moon whose distance between the centres of the Earth and the Moon
// at its instant is less than this is a supermoon.
inline constexpr double SUPERMOON_LIMIT_KM = 360000.0;

// The Moon's distance between the centres in km at a phase's instant.
double MoonDistanceAtPhase(const SkyPhase &phase);

// True for a full moon nearer than SUPERMOON_LIMIT_KM.
bool IsSupermoon(const SkyPhase &phase);

// The rule in words, for the help and the texts that name it:
// "a full moon nearer than 360,000 km (between the centres)".
std::string SupermoonRuleText();

// The phase's name, "Full Moon (supermoon)" for a supermoon.
std::string SkyPhaseName(const SkyPhase &phase);
