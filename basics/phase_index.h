// SPDX-License-Identifier: MIT
// The Moon's phases as indexes into the 28 slots of a month: what the mean
// month names each day by and what the sky names its real instants by, so
// that both speak of a phase the same way without leaning on each other.
#pragma once

#include <cstddef>

inline constexpr int PHASE_COUNT = 28;

// The indexes that mark a principal phase; each names exactly one day of a lunation.
inline constexpr int NEW_MOON = 0;
inline constexpr int FIRST_QUARTER = 7;
inline constexpr int FULL_MOON = 14;
inline constexpr int LAST_QUARTER = 21;
inline constexpr int PRINCIPAL_PHASE_COUNT = 4;
constexpr bool IsPrincipal(int index)
{
    return index == NEW_MOON || index == FIRST_QUARTER || index == FULL_MOON || index == LAST_QUARTER;
}

// The indexes that stand for the four phases between the principal ones,
// where a phase is named by the Moon's elongation alone.
inline constexpr int WAXING_CRESCENT = 3;
inline constexpr int WAXING_GIBBOUS = 10;
inline constexpr int WANING_GIBBOUS = 17;
inline constexpr int WANING_CRESCENT = 24;

// How many coming principal phases the tooltip, --next and the feeds list.
inline constexpr std::size_t COMING_PHASE_COUNT = 4;
