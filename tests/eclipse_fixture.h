// SPDX-License-Identifier: MIT
// The references made by scripts/make-eclipse-fixture from PyEphem: the
// lunar and solar eclipses of 1900-2200 and the perigees and apogees of some
// sample years, instants in UT with PyEphem's own ΔT beside them.
#pragma once

#include "ephemeris/lunar_eclipse.h"
#include "ephemeris/moon_distance.h"
#include "ephemeris/solar_eclipse.h"

#include <optional>
#include <string>
#include <vector>

struct LunarEclipseReference
{
    LunarEclipse eclipse; // lunation left at 0
    double deltaT = 0.0;  // PyEphem's, in seconds
};

struct SolarEclipseReference
{
    SolarEclipse eclipse; // lunation left at 0, central unknown
    double deltaT = 0.0;
};

struct ApsisReference
{
    Apsis apsis;
    double deltaT = 0.0;
};

// The lines of tests/data/lunar_eclipses.txt, solar_eclipses.txt and
// moon_apsides.txt in their order; a line that cannot be read fails the
// calling test and is left out.
std::vector<LunarEclipseReference> ReadLunarEclipseReference(const std::string &path);
std::vector<SolarEclipseReference> ReadSolarEclipseReference(const std::string &path);
std::vector<ApsisReference> ReadApsisReference(const std::string &path);

// The fixture's names of the kinds.
const char *LunarKindName(LunarEclipseKind kind);
const char *SolarKindName(SolarEclipseKind kind);
