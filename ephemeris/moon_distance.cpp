// SPDX-License-Identifier: MIT
// The apsides, each found from its mean instant: a start a few hours from it
// by the largest of ch. 50's terms, then Newton's method on the distance's
// rate of change, read with its own rate from 47.A's distance terms alone.
// Newton doubles the correct digits a step: some three steps bring the
// start's hours down to under a second, each step about half the Moon's whole
// place, where readings a day apart and a golden-section search took some
// thirty-five whole places an apsis.

#include "ephemeris/moon_distance.h"

#include "ephemeris/angle_multiples.h"
#include "ephemeris/astro_units.h"
#include "ephemeris/moon_position.h"

#include <cmath>
#include <optional>

namespace {

// A mean perigee (Meeus 50.1, k = 0: 1999 December 22) and the mean
// anomalistic month; the mean apogees lie half a month after the perigees.
constexpr double MEAN_PERIGEE_JDE = 2451534.6698;
constexpr double ANOMALISTIC_MONTH_DAYS = 27.55454989;
// The Sun pulls a true perigee up to some 2.5 days, an apogee up to some 0.7
// days from its mean instant (the amplitudes of ch. 50's terms); an apsis is
// given when this much about its mean instant lies within the sky's instants.
constexpr double SEARCH_DAYS = 5.0;
// The Moon's mean elongation D at the mean perigee of k = 0 and its gain a
// mean anomalistic month, in degrees (50.2).
constexpr double ELONGATION_AT_ORIGIN = 171.9179;
constexpr double ELONGATION_PER_MONTH = 335.9106046;
// Far below the instant's own error: the distance changes by under a metre in
// a second about an apsis.
constexpr double TOLERANCE_DAYS = 1.0 / SECONDS_PER_DAY;
// Newton from the start settles in some three steps over the sky's years; a
// search that still moves after this many has found no apsis.
constexpr int MOST_STEPS = 8;

// The largest terms of ch. 50's tables in days, those of the multiples of
// 2D: the Sun's pull, strongest when the line of the apsides points at it
// or away. What they leave out is a few hours at most, well within the
// reach of Newton's method about a dip or a crest a week wide.
struct ShiftTerm
{
    int multiple; // of 2D
    double days;
};
constexpr ShiftTerm PERIGEE_SHIFT[] = {{1, -1.6769}, {2, 0.4589}, {3, -0.1856}, {4, 0.0883}};
constexpr ShiftTerm APOGEE_SHIFT[] = {{1, 0.4392}, {2, 0.0684}};

// The start for the apsis of a number n of half anomalistic months from the
// mean perigee: even ones perigees, odd ones apogees; a JDE.
double StartJde(long long n, ApsisKind kind)
{
    const double months = static_cast<double>(n) / 2.0;
    const double mean = MEAN_PERIGEE_JDE + ANOMALISTIC_MONTH_DAYS * months;
    const series::Multiples twiceD(2.0 * NormalizedDegrees(ELONGATION_AT_ORIGIN + ELONGATION_PER_MONTH * months) *
                                   RADIANS_PER_DEGREE);
    double shift = 0.0;
    if (kind == ApsisKind::Perigee) {
        for (const ShiftTerm &term : PERIGEE_SHIFT)
            shift += term.days * twiceD.Sin(term.multiple);
    } else {
        for (const ShiftTerm &term : APOGEE_SHIFT)
            shift += term.days * twiceD.Sin(term.multiple);
    }
    return mean + shift;
}

// The apsis nearest a start, by Newton's method on the distance's rate;
// none when it does not settle on a dip (a perigee) or a crest (an apogee).
std::optional<Apsis> ApsisFrom(double jde, ApsisKind kind)
{
    for (int step = 0; step < MOST_STEPS; ++step) {
        const MoonDistanceMotion motion = MoonDistanceMotionAtJde(jde);
        const double change = motion.kmPerDay / motion.kmPerDaySquared;
        jde -= change;
        if (std::fabs(change) < TOLERANCE_DAYS) {
            if ((motion.kmPerDaySquared > 0.0) != (kind == ApsisKind::Perigee))
                return std::nullopt;
            // The distance a step of under a second before: the same to
            // well under a metre.
            return Apsis{UtSecondsOfJde(jde), kind, motion.km};
        }
    }
    return std::nullopt;
}

} // namespace

double MoonDistanceKmAtJde(double jde)
{
    return MoonDistanceMotionAtJde(jde).km;
}

std::vector<Apsis> ApsidesBetween(SkySeconds from, SkySeconds to)
{
    std::vector<Apsis> apsides;
    if (!ClipToSky(from, to))
        return apsides;
    // Half anomalistic months from the mean perigee. ΔT (minutes at most) is
    // left out of the mean instants, as the search around each covers days.
    const double half = ANOMALISTIC_MONTH_DAYS * SECONDS_PER_DAY / 2.0;
    const double origin = (MEAN_PERIGEE_JDE - UNIX_EPOCH_JD) * SECONDS_PER_DAY;
    const double margin = SEARCH_DAYS * SECONDS_PER_DAY;
    const auto first = static_cast<long long>(std::ceil((from - margin - origin) / half));
    const auto last = static_cast<long long>(std::floor((to + margin - origin) / half));
    for (long long n = first; n <= last; ++n) {
        const SkySeconds mean = origin + static_cast<double>(n) * half;
        if (!IsSkySecond(mean - margin) || !IsSkySecond(mean + margin))
            continue;
        const ApsisKind kind = n % 2 == 0 ? ApsisKind::Perigee : ApsisKind::Apogee;
        const std::optional<Apsis> apsis = ApsisFrom(StartJde(n, kind), kind);
        if (apsis && apsis->seconds >= from && apsis->seconds <= to)
            apsides.push_back(*apsis);
    }
    return apsides;
}
