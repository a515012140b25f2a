// SPDX-License-Identifier: MIT
// The two searches the events of a month need of a smooth function of time:
// the least value within a span where it has one dip (an eclipse's nearest
// approach, the grazing Moon's turn), and the instant a rising or falling
// value crosses a level (an eclipse's contacts). Both in seconds, to a
// tolerance far below the method's own error, and with few evaluations.
#pragma once

#include "ephemeris/sky_time.h"

#include <algorithm>
#include <cmath>

namespace sky_search {

// The instant of the least value of `f` between `from` and `to`, where it
// falls and then rises once, by golden section to within `tolerance`.
template <typename F>
SkySeconds MinimumBetween(F f, SkySeconds from, SkySeconds to, double tolerance)
{
    constexpr double SHARE = 0.38196601125010515; // (3 − √5) / 2
    SkySeconds left = from + SHARE * (to - from);
    SkySeconds right = to - SHARE * (to - from);
    double fLeft = f(left);
    double fRight = f(right);
    while (to - from > tolerance) {
        if (fLeft < fRight) {
            to = right;
            right = left;
            fRight = fLeft;
            left = from + SHARE * (to - from);
            fLeft = f(left);
        } else {
            from = left;
            left = right;
            fLeft = fRight;
            right = to - SHARE * (to - from);
            fRight = f(right);
        }
    }
    return (from + to) / 2.0;
}

// The instant between `from` and `to` at which `f` crosses zero, given values
// of opposite signs at the ends, by false position with the Illinois
// correction (the span shrinks from both sides as the function bends); to
// within `tolerance`.
template <typename F>
SkySeconds ZeroBetween(F f, SkySeconds from, SkySeconds to, double tolerance)
{
    double fFrom = f(from);
    double fTo = f(to);
    int side = 0;
    SkySeconds at = from;
    for (int step = 0; step < 100 && to - from > tolerance; ++step) {
        at = (from * fTo - to * fFrom) / (fTo - fFrom);
        // Kept off the ends, so that a bent function cannot stall the span.
        at = std::clamp(at, from + tolerance / 4.0, to - tolerance / 4.0);
        const double fAt = f(at);
        if (fAt == 0.0)
            return at;
        if ((fAt < 0.0) == (fFrom < 0.0)) {
            from = at;
            fFrom = fAt;
            if (side == -1)
                fTo /= 2.0;
            side = -1;
        } else {
            to = at;
            fTo = fAt;
            if (side == 1)
                fFrom /= 2.0;
            side = 1;
        }
    }
    return (from + to) / 2.0;
}

} // namespace sky_search
