// SPDX-License-Identifier: MIT
// The two kinds of eclipse merged by their greatest instants. The greatest
// instant lies within an hour of its new or full moon, and those lie two
// weeks apart: the eclipses come in the order of their phases.

#include "ephemeris/sky_eclipses.h"

#include "ephemeris/eclipse_candidates.h"
#include "ephemeris/sky_phases.h"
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
    const std::vector<LunarEclipse> lunar = LunarEclipsesBetween(from, to);
    const std::vector<SolarEclipse> solar = SolarEclipsesBetween(from, to);
    std::vector<SkyEclipse> eclipses;
    eclipses.reserve(lunar.size() + solar.size());
    auto nextLunar = lunar.begin();
    auto nextSolar = solar.begin();
    while (nextLunar != lunar.end() || nextSolar != solar.end()) {
        if (nextSolar == solar.end() || (nextLunar != lunar.end() && nextLunar->greatest < nextSolar->greatest))
            eclipses.emplace_back(*nextLunar++);
        else
            eclipses.emplace_back(*nextSolar++);
    }
    return eclipses;
}

std::optional<SkyEclipse> FirstEclipseAfter(SkySeconds from, SkySeconds to)
{
    if (!(from < to))
        return std::nullopt;
    const auto lunations = [from, to](int index) {
        return LunationsOfPhaseBetween(index, from - ECLIPSE_GREATEST_WITHIN_SECONDS,
                                       to + ECLIPSE_GREATEST_WITHIN_SECONDS);
    };
    const std::optional<LunationRange> newMoons = lunations(NEW_MOON);
    const std::optional<LunationRange> fullMoons = lunations(FULL_MOON);
    if (!newMoons || !fullMoons)
        return std::nullopt;
    // A lunation's new moon, then its full moon, then the next one's: in
    // time order, so that the first eclipse found after `from` is the first.
    // Those far from a node or outside the span cost a few hundred
    // instructions each, and only an eclipse season's are worked out.
    for (int lunation = std::min(newMoons->first, fullMoons->first);
         lunation <= std::max(newMoons->last, fullMoons->last); ++lunation) {
        for (const int index : {NEW_MOON, FULL_MOON}) {
            const LunationRange &range = index == NEW_MOON ? *newMoons : *fullMoons;
            if (lunation < range.first || lunation > range.last || !MayHaveEclipseBetween(lunation, index, from, to))
                continue;
            const std::optional<SkyEclipse> eclipse = EclipseAtPhase(lunation, index);
            if (!eclipse)
                continue;
            const SkySeconds greatest = GreatestInstant(*eclipse);
            if (greatest > to)
                return std::nullopt;
            if (greatest > from)
                return eclipse;
        }
    }
    return std::nullopt;
}
