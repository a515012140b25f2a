// SPDX-License-Identifier: MIT
// Meeus ch. 54: gamma from the mean elements of the phase and a handful of
// periodic terms (P and Q, the Moon's place about the node in two directions),
// the cones' reach from u, the umbra's radius on the fundamental plane.

#include "ephemeris/eclipse_candidates.h"

#include "ephemeris/angle_multiples.h"
#include "ephemeris/astro_units.h"
#include "basics/phase_index.h"

#include <cmath>

namespace {

using series::CosOfSum;
using series::Multiples;
using series::SinOfSum;

// No eclipse comes of a new or full moon whose mean argument of latitude lies
// more than 24.8° from a node (|sin F| over 0.42); over the sky's years every
// eclipse's lies within 20.7°. Ch. 54 itself draws the line at 0.36, 21.1°.
constexpr double FAR_FROM_NODE_SINE = 0.42;
// The penumbra's reach on the fundamental plane beyond u, for the Moon's
// shadow on the Earth and for the Moon in the Earth's shadow.
constexpr double SOLAR_REACH = 1.5433;
constexpr double LUNAR_REACH = 1.5573;

EclipseEstimate Estimate(const PhaseElements &elements, int index)
{
    const double e = elements.e;
    // F corrected for the node's own wobble.
    const double f1 = elements.f - 0.02665 * RADIANS_PER_DEGREE * std::sin(elements.omega);
    const double sinF1 = std::sin(f1);
    const double cosF1 = std::cos(f1);
    const Multiples m(elements.m);
    const Multiples mp(elements.mp);
    const double p = 0.2070 * e * m.Sin(1) + 0.0024 * e * m.Sin(2) - 0.0392 * mp.Sin(1) + 0.0116 * mp.Sin(2) -
                     0.0073 * e * SinOfSum(mp, m, 1, 1) + 0.0067 * e * SinOfSum(mp, m, 1, -1) +
                     0.0118 * 2.0 * sinF1 * cosF1;
    const double q = 5.2207 - 0.0048 * e * m.Cos(1) + 0.0020 * e * m.Cos(2) - 0.3299 * mp.Cos(1) -
                     0.0060 * e * CosOfSum(mp, m, 1, 1) + 0.0041 * e * CosOfSum(mp, m, 1, -1);
    const double w = std::fabs(cosF1);
    const double u = 0.0059 + 0.0046 * e * m.Cos(1) - 0.0182 * mp.Cos(1) + 0.0004 * mp.Cos(2) -
                     0.0005 * CosOfSum(m, mp, 1, 1);
    return {(p * cosF1 + q * sinF1) * (1.0 - 0.0048 * w), (index == NEW_MOON ? SOLAR_REACH : LUNAR_REACH) + u};
}

bool IsSyzygy(int index)
{
    return index == NEW_MOON || index == FULL_MOON;
}

} // namespace

std::optional<EclipseEstimate> EstimatedEclipse(int lunation, int index)
{
    if (!IsSyzygy(index))
        return std::nullopt;
    return Estimate(MeanPhaseElements(lunation, index), index);
}

bool MayHaveEclipse(int lunation, int index)
{
    if (!IsSyzygy(index))
        return false;
    const PhaseElements elements = MeanPhaseElements(lunation, index);
    if (std::fabs(std::sin(elements.f)) > FAR_FROM_NODE_SINE)
        return false;
    const EclipseEstimate estimate = Estimate(elements, index);
    return std::fabs(estimate.gamma) < estimate.limit + ECLIPSE_ESTIMATE_MARGIN;
}

bool MayHaveEclipseBetween(int lunation, int index, SkySeconds from, SkySeconds to)
{
    if (!MayHaveEclipse(lunation, index))
        return false;
    const SkySeconds phase = UtSecondsOfJde(SkyPhaseJde(lunation, index));
    return phase >= from - ECLIPSE_GREATEST_WITHIN_SECONDS && phase <= to + ECLIPSE_GREATEST_WITHIN_SECONDS;
}
