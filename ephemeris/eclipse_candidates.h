// SPDX-License-Identifier: MIT
// Which new and full moons can give an eclipse, told from the mean elements
// of the phase alone (Meeus ch. 54) before anything costly is worked out: a
// year has some 25 of them and four to seven eclipses.
#pragma once

#include "ephemeris/sky_phases.h"

#include <optional>
#include <vector>

// Ch. 54's estimate for a new or full moon: gamma, the least distance of the
// Moon's shadow's axis from the Earth's centre (a new moon) or of the Moon's
// centre from the Earth's shadow's axis (a full moon), in equatorial radii of
// the Earth, and the limit |gamma| stays under for any eclipse, the
// penumbra's reach (the Chauvenet shadows of ch. 54, a little wider than the
// Danjon shadows of the lunar eclipses). Over the sky's years the estimate
// keeps within 0.008 of the full geometry's distance, and the limit holds
// every eclipse of the geometry within 0.004.
struct EclipseEstimate
{
    double gamma = 0.0;
    double limit = 0.0;
};

// The estimate for a lunation's new moon (NEW_MOON) or full moon
// (FULL_MOON); none for any other index.
std::optional<EclipseEstimate> EstimatedEclipse(int lunation, int index);

// How far past the estimate's limit a phase may stand and still be worked
// out in full, in equatorial radii: six times what the estimate errs by.
inline constexpr double ECLIPSE_ESTIMATE_MARGIN = 0.05;

// False for a phase that gives no eclipse for certain: a quarter, a new or
// full moon whose mean argument of latitude lies far from a node, or one whose
// estimate stands off its limit by more than the margin. Costs no place of
// the Sun or the Moon.
bool MayHaveEclipse(int lunation, int index);

// An eclipse's greatest instant lies within this of its new or full moon:
// within some 20 minutes (the Moon's latitude times the tangent of its path's
// slope, over its speed), and the searches for it look this far.
inline constexpr double ECLIPSE_GREATEST_WITHIN_SECONDS = SECONDS_PER_HOUR;

// MayHaveEclipse for an eclipse whose greatest instant lies from `from` to
// `to`: false too when the phase's instant lies farther than
// ECLIPSE_GREATEST_WITHIN_SECONDS outside the span. Costs the phase's instant
// at most, a fifteenth of an eclipse.
bool MayHaveEclipseBetween(int lunation, int index, SkySeconds from, SkySeconds to);

// What `ofLunation` finds at each lunation whose phase of the kind `index` may
// give an eclipse from `from` to `to`, in time order, kept when its greatest
// instant lies in the span: a span's eclipses of one kind. None for a
// reversed span or NaN.
template <typename Eclipse, typename OfLunation>
std::vector<Eclipse> EclipsesOfPhaseBetween(int index, SkySeconds from, SkySeconds to, OfLunation ofLunation)
{
    std::vector<Eclipse> eclipses;
    if (!(from <= to))
        return eclipses;
    const std::optional<LunationRange> lunations = LunationsOfPhaseBetween(
        index, from - ECLIPSE_GREATEST_WITHIN_SECONDS, to + ECLIPSE_GREATEST_WITHIN_SECONDS);
    if (!lunations)
        return eclipses;
    for (int lunation = lunations->first; lunation <= lunations->last; ++lunation) {
        if (!MayHaveEclipseBetween(lunation, index, from, to))
            continue;
        const std::optional<Eclipse> eclipse = ofLunation(lunation);
        if (eclipse && eclipse->greatest >= from && eclipse->greatest <= to)
            eclipses.push_back(*eclipse);
    }
    return eclipses;
}
