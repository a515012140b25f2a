// SPDX-License-Identifier: MIT
// The real instants of the principal phases, as the sky has them, beside the
// picture's mean month.
#pragma once

#include "ephemeris/sky_time.h"

#include <optional>
#include <vector>

// A principal phase of the sky: its picture index (NEW_MOON, FIRST_QUARTER,
// FULL_MOON or LAST_QUARTER), its instant in UT and the lunation it belongs to
// as Meeus numbers them. The lunation and the index name the event whatever
// its computed instant, so that they can stand for it in lasting names.
struct SkyPhase
{
    int index = -1;
    SkySeconds seconds = 0.0;
    int lunation = 0;
};

// The Julian Ephemeris Day (Dynamical Time) of a principal phase of a
// lunation, as Meeus numbers lunations (0: the new moon of 6 January 2000),
// before any range check; NaN for an index that is not a principal phase.
// The last couple of years' phases asked for are remembered, per thread.
double SkyPhaseJde(int lunation, int index);

// The mean elements at a lunation's principal phase (49.4 to 49.7): the
// eccentricity factor E, and in radians [0, 2π) the Sun's mean anomaly M,
// the Moon's M', its argument of latitude F and the longitude of its
// ascending node Ω. What the phase's periodic terms are worked from, and
// what tells how near a node a new or full moon falls (ch. 54 takes the
// same). For any index, read as a share of the lunation.
struct PhaseElements
{
    double e = 1.0;
    double m = 0.0;
    double mp = 0.0;
    double f = 0.0;
    double omega = 0.0;
};
PhaseElements MeanPhaseElements(int lunation, int index);

// The first and the last lunation whose phase of the kind `index` may lie
// from `from` to `to`, both included: those whose mean phase lies within a
// day and a half of the span, as every true phase does of its mean one, and
// only within SKY_FIRST_SECOND..SKY_LAST_SECOND. None for an index that is
// not a principal phase, a reversed span, NaN or a span wholly outside.
struct LunationRange
{
    int first = 0;
    int last = -1;
};
std::optional<LunationRange> LunationsOfPhaseBetween(int index, SkySeconds from, SkySeconds to);

// Every principal phase with its instant from `from` to `to`, both included,
// in time order; only those within SKY_FIRST_SECOND..SKY_LAST_SECOND, none
// for a reversed span or NaN.
std::vector<SkyPhase> SkyPhasesBetween(SkySeconds from, SkySeconds to);

// The phase of the kind `index` nearest to the instant `at`; false when the
// index is not a principal phase or that nearest phase falls outside
// SKY_FIRST_SECOND..SKY_LAST_SECOND (never the nearest one within it instead).
bool NearestSkyPhase(int index, SkySeconds at, SkyPhase &phase);

// The instant of the real new moon at or before `at`; none when `at` falls
// outside SKY_FIRST_SECOND..SKY_LAST_SECOND (the new moon itself may lie
// before SKY_FIRST_SECOND).
std::optional<SkySeconds> PreviousNewMoon(SkySeconds at);
