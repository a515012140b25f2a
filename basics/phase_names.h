// SPDX-License-Identifier: MIT
// A phase's name for people and as a word for machines.
#pragma once

#include <string>

// The name of the phase an index belongs to ("Waxing Gibbous", "Full Moon"),
// empty for -1.
std::string PhaseName(int index);

// The name PhaseName gives, lower case, its words joined by hyphens:
// "waxing-gibbous", "full-moon"; empty for -1. Status bars style by it and
// calendar events are named with it, so it must never change for a phase.
std::string PhaseSlug(int index);
