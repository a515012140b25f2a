// SPDX-License-Identifier: MIT
// The supermoon, from the lunar theory's distance at the full moon's instant.

#include "almanac/supermoon.h"

#include "basics/phase_index.h"
#include "basics/phase_names.h"
#include "ephemeris/moon_distance.h"
#include "ephemeris/sky_time.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The limit with a thousands separator, written from the one number.
std::string KilometresText(double km)
{
    std::string digits = std::to_string(std::llround(km));
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits + " km";
}

} // namespace

double MoonDistanceAtPhase(const SkyPhase &phase)
{
    const std::optional<double> jde = JulianEphemerisDayOf(phase.seconds);
    return jde ? MoonDistanceKmAtJde(*jde) : std::numeric_limits<double>::quiet_NaN();
}

bool IsSupermoon(const SkyPhase &phase)
{
    return phase.index == FULL_MOON && MoonDistanceAtPhase(phase) < SUPERMOON_LIMIT_KM;
}

std::string SupermoonRuleText()
{
    return "a full moon nearer than " + KilometresText(SUPERMOON_LIMIT_KM) + " (between the centres)";
}

std::string SkyPhaseName(const SkyPhase &phase)
{
    return PhaseName(phase.index) + (IsSupermoon(phase) ? " (supermoon)" : "");
}
