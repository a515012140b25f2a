// SPDX-License-Identifier: MIT
// The reference phases made by scripts/make-phase-fixture from PyEphem.
#pragma once

#include "ephemeris/sky_phases.h"

#include <string>
#include <vector>

// The events of tests/data/sky_phases.txt in its order; a line that cannot
// be read fails the calling test and is left out.
std::vector<SkyPhase> ReadSkyFixture(const std::string &path);

// Seconds since 1970 of a UT calendar moment.
SkySeconds UtSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
