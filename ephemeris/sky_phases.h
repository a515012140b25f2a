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
