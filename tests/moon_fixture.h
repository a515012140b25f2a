// SPDX-License-Identifier: MIT
// The references made by scripts/make-sky-fixture from PyEphem: the Moon's
// figures at instants and places, and moonrise and moonset on local days.
#pragma once

#include "ephemeris/geo_place.h"
#include "ephemeris/sky_phases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SkyReference
{
    SkySeconds at = 0.0;
    GeoPlace place;
    double illuminated = 0.0; // percent
    SkySeconds newMoon = 0.0;
    double chi = 0.0;
    double q = 0.0;
    double altitude = 0.0;
    std::string name; // "new", "first", "full", "last", "waxing-crescent" ...
};

// The picture's name of each SkyReference::name, as the texts write it.
inline const std::map<std::string, std::string> REFERENCE_PHASE_NAMES = {
    {"new", "New Moon"},
    {"first", "First Quarter"},
    {"full", "Full Moon"},
    {"last", "Last Quarter"},
    {"waxing-crescent", "Waxing Crescent"},
    {"waxing-gibbous", "Waxing Gibbous"},
    {"waning-gibbous", "Waning Gibbous"},
    {"waning-crescent", "Waning Crescent"},
};

struct RiseReference
{
    std::string zone;
    GeoPlace place;
    std::chrono::year_month_day day;
    std::optional<SkySeconds> rise;
    std::optional<SkySeconds> set;
};

// How far our figures came from the reference's, printed for the README's tables.
struct Errors
{
    const char *name;
    const char *unit;
    double worst = 0.0;
    double sum = 0.0;
    int count = 0;
    void Add(double error)
    {
        worst = std::max(worst, error);
        sum += error;
        ++count;
    }
    void Print() const
    {
        std::printf("%s: %d cases, mean %.4f %s, max %.4f %s\n", name, count, count ? sum / count : 0.0, unit, worst,
                    unit);
    }
};

// The lines of tests/data/moon_sky.txt and moon_rise.txt in their order; a
// line that cannot be read fails the calling test and is left out.
std::vector<SkyReference> ReadSkyReference(const std::string &path);
std::vector<RiseReference> ReadRiseReference(const std::string &path);
