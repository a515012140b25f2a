// SPDX-License-Identifier: MIT
// The two kinds of eclipse merged by their greatest instants.

#include "ephemeris/sky_eclipses.h"

#include "basics/phase_index.h"

#include <algorithm>

SkySeconds GreatestInstant(const SkyEclipse &eclipse)
{
    return std::visit([](const auto &one) { return one.greatest; }, eclipse);
}

std::optional<SkyEclipse> EclipseAtPhase(int lunation, int index)
{
    if (index == FULL_MOON) {
        if (const std::optional<LunarEclipse> lunar = LunarEclipseOfLunation(lunation))
            return SkyEclipse{*lunar};
    } else if (index == NEW_MOON) {
        if (const std::optional<SolarEclipse> solar = SolarEclipseOfLunation(lunation))
            return SkyEclipse{*solar};
    }
    return std::nullopt;
}

std::vector<SkyEclipse> EclipsesBetween(SkySeconds from, SkySeconds to)
{
    std::vector<SkyEclipse> eclipses;
    for (const LunarEclipse &lunar : LunarEclipsesBetween(from, to))
        eclipses.emplace_back(lunar);
    for (const SolarEclipse &solar : SolarEclipsesBetween(from, to))
        eclipses.emplace_back(solar);
    std::stable_sort(eclipses.begin(), eclipses.end(), [](const SkyEclipse &a, const SkyEclipse &b) {
        return GreatestInstant(a) < GreatestInstant(b);
    });
    return eclipses;
}

std::optional<SkyEclipse> FirstEclipseAfter(SkySeconds from, SkySeconds to)
{
    for (const SkyEclipse &eclipse : EclipsesBetween(from, to)) {
        if (GreatestInstant(eclipse) > from)
            return eclipse;
    }
    return std::nullopt;
}
