// SPDX-License-Identifier: MIT
// Rise and set by a search of the day: the altitude read on a grid of ten
// minutes, each change of sign narrowed down, and where a reading lies near
// the horizon without a change, the turn between two readings looked at. A formula for one instant
// would miss the days the Moon rises twice or not at all, which its
// month-long drift against the Sun makes common.

#include "ephemeris/moon_rise.h"

#include "ephemeris/moon_track.h"
#include "ephemeris/sky_search.h"

#include <algorithm>
#include <cmath>

namespace {

// The grid the altitude is read on; the Moon cannot go up and down again
// within it anywhere it truly rises and sets.
constexpr double SAMPLE_SECONDS = 600.0;
// The quickest the Moon's topocentric altitude changes, in degrees a second,
// with room to spare: the Earth turns 15.04° an hour, less the Moon's own
// eastward 0.4° or more, and the declination and the parallax add under
// 0.6°. Farther from the horizon than this times a stretch of the grid, the
// Moon cannot cross it within that stretch, which is skipped unread.
constexpr double FASTEST_DEGREES_PER_SECOND = 16.0 / 3600.0;
// The most the height bends, in degrees a second squared, with room to
// spare: near the horizon it is the Earth's turn squared (7.29e-5 radians a
// second) times the cosines of the latitude and the declination, 3.05e-7°,
// and the Moon's own motion changes that by a few hundredths. Between two
// readings L apart the height strays from the straight line through them by
// at most this times L²/8: a Moon that rises and sets within one step of the
// grid, grazing the horizon, can only do it where a reading lies that near.
constexpr double STEEPEST_BEND = 4.0e-7;
// The search stops when an event is pinned down to this: the bracket
// around it this narrow, or the last reading this near it by the slope.
constexpr double PRECISION_SECONDS = 0.5;
constexpr double NEAR_SECONDS = 0.1;

// The crossing between two instants whose heights differ in sign, by false
// position with the Illinois halving: the height is nearly straight over ten
// minutes, so that a handful of readings do what bisection needs eleven for.
SkySeconds Crossing(const MoonTrack &track, const MoonTrack::Observer &observer, SkySeconds low, double heightLow,
                    SkySeconds high, double heightHigh)
{
    int lastMoved = 0;
    for (;;) {
        const double slope = (heightHigh - heightLow) / (high - low);
        const SkySeconds guess = std::clamp(low - heightLow / slope, low, high);
        const double height = track.HeightAt(guess, observer);
        if (high - low <= PRECISION_SECONDS || std::fabs(height) <= std::fabs(slope) * NEAR_SECONDS)
            return guess;
        if ((height > 0.0) == (heightHigh > 0.0)) {
            high = guess;
            heightHigh = height;
            if (lastMoved == 1)
                heightLow /= 2.0;
            lastMoved = 1;
        } else {
            low = guess;
            heightLow = height;
            if (lastMoved == -1)
                heightHigh /= 2.0;
            lastMoved = -1;
        }
    }
}

} // namespace

std::optional<MoonRiseSet> MoonRiseSetBetween(SkySeconds start, SkySeconds end, const GeoPlace &place)
{
    if (!IsGeoPlace(place) || !(end > start))
        return std::nullopt;
    MoonTrack track;
    if (!track.Build(start, end))
        return std::nullopt;
    const MoonTrack::Observer observer(place);

    MoonRiseSet events;
    SkySeconds before = start;
    double heightBefore = track.HeightAt(before, observer);
    events.upAtStart = heightBefore > 0.0;
    while (before < end && !(events.rise && events.set)) {
        // As many steps of the grid as the Moon surely takes to reach the
        // horizon from here: the readings skipped would all have had this
        // one's sign.
        const double safeSteps = std::floor(std::fabs(heightBefore) / (FASTEST_DEGREES_PER_SECOND * SAMPLE_SECONDS));
        const SkySeconds after = std::min(before + std::max(1.0, safeSteps) * SAMPLE_SECONDS, end);
        const double heightAfter = track.HeightAt(after, observer);
        const bool rising = heightBefore <= 0.0 && heightAfter > 0.0;
        const bool setting = heightBefore > 0.0 && heightAfter <= 0.0;
        std::optional<SkySeconds> &event = rising ? events.rise : events.set;
        if ((rising || setting) && !event) {
            const SkySeconds at = Crossing(track, observer, before, heightBefore, after, heightAfter);
            if (at < end)
                event = at;
        }
        const double step = after - before;
        const double bend = STEEPEST_BEND * step * step / 8.0;
        if (!rising && !setting && std::min(std::fabs(heightBefore), std::fabs(heightAfter)) <= bend) {
            // Both readings on one side and one of them near enough the
            // horizon for the Moon to touch it in between: up and down again
            // (or down and up) within the step, if the extremum crosses.
            // The turn nearest the horizon: the highest point between two
            // readings below it, the lowest between two above (over ten
            // minutes the height has a single bend).
            const bool below = heightBefore <= 0.0;
            const SkySeconds turn = sky_search::MinimumBetween(
                [&](SkySeconds t) {
                    const double height = track.HeightAt(t, observer);
                    return below ? -height : height;
                },
                before, after, PRECISION_SECONDS);
            const double heightTurn = track.HeightAt(turn, observer);
            if ((heightTurn > 0.0) == below) {
                std::optional<SkySeconds> &first = below ? events.rise : events.set;
                std::optional<SkySeconds> &second = below ? events.set : events.rise;
                if (!first)
                    first = Crossing(track, observer, before, heightBefore, turn, heightTurn);
                const SkySeconds at = Crossing(track, observer, turn, heightTurn, after, heightAfter);
                if (!second && at < end)
                    second = at;
            }
        }
        before = after;
        heightBefore = heightAfter;
    }
    return events;
}

std::optional<bool> MoonUpAt(SkySeconds at, const GeoPlace &place)
{
    // A track of one step of the grid: the cubic through its nodes is the
    // full computation at its ends.
    MoonTrack track;
    if (!IsGeoPlace(place) || !track.Build(at, at + SAMPLE_SECONDS))
        return std::nullopt;
    return track.HeightAt(at, MoonTrack::Observer(place)) > 0.0;
}
