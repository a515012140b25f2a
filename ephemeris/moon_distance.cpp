// SPDX-License-Identifier: MIT
// The apsides, each searched for around its mean instant: the least or
// greatest distance among readings a day apart, then golden section between
// that reading's neighbours.

#include "ephemeris/moon_distance.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/moon_position.h"
#include "ephemeris/sky_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A mean perigee (Meeus 50.1, k = 0: 1999 December 22) and the mean
// anomalistic month; the mean apogees lie half a month after the perigees.
constexpr double MEAN_PERIGEE_JDE = 2451534.6698;
constexpr double ANOMALISTIC_MONTH_DAYS = 27.55454989;
// The Sun pulls a true perigee up to some 2.5 days, an apogee up to some 0.7
// days from its mean instant (the amplitudes of ch. 50's terms); the readings
// cover more than either, and the dip is the only one within them.
constexpr int READINGS_EACH_SIDE = 4;
constexpr double READING_STEP_DAYS = 1.0;
// Far below the instant's own error: the distance changes by under a metre in
// a second about an apsis.
constexpr double TOLERANCE_SECONDS = 1.0;

// The distance at an instant of UT, signed so that the sought apsis is a
// least value: the apogee's distance turned negative.
double SignedDistance(SkySeconds ut, ApsisKind kind)
{
    const std::optional<double> jde = JulianEphemerisDayOf(ut);
    const double distance = jde ? MoonDistanceKmAtJde(*jde) : std::numeric_limits<double>::quiet_NaN();
    return kind == ApsisKind::Perigee ? distance : -distance;
}

// The apsis of a kind nearest to a mean instant in UT; none when a reading
// falls outside the sky's instants.
std::optional<Apsis> ApsisNear(SkySeconds mean, ApsisKind kind)
{
    constexpr double STEP = READING_STEP_DAYS * SECONDS_PER_DAY;
    if (!IsSkySecond(mean - (READINGS_EACH_SIDE + 1) * STEP) || !IsSkySecond(mean + (READINGS_EACH_SIDE + 1) * STEP))
        return std::nullopt;
    int least = -READINGS_EACH_SIDE;
    double leastValue = SignedDistance(mean + least * STEP, kind);
    for (int k = -READINGS_EACH_SIDE + 1; k <= READINGS_EACH_SIDE; ++k) {
        const double value = SignedDistance(mean + k * STEP, kind);
        if (value < leastValue) {
            least = k;
            leastValue = value;
        }
    }
    const auto signedDistance = [kind](SkySeconds t) { return SignedDistance(t, kind); };
    const SkySeconds at = sky_search::MinimumBetween(signedDistance, mean + (least - 1) * STEP,
                                                     mean + (least + 1) * STEP, TOLERANCE_SECONDS);
    return Apsis{at, kind, std::fabs(SignedDistance(at, kind))};
}

} // namespace

double MoonDistanceKmAtJde(double jde)
{
    return MoonEclipticAtJde(jde).distance;
}

std::vector<Apsis> ApsidesBetween(SkySeconds from, SkySeconds to)
{
    std::vector<Apsis> apsides;
    if (!ClipToSky(from, to))
        return apsides;
    // Half anomalistic months from the mean perigee: even ones perigees, odd
    // ones apogees. ΔT (minutes at most) is left out of the mean instants,
    // as the search around each covers days.
    const double half = ANOMALISTIC_MONTH_DAYS * SECONDS_PER_DAY / 2.0;
    const double origin = (MEAN_PERIGEE_JDE - UNIX_EPOCH_JD) * SECONDS_PER_DAY;
    const double margin = (READINGS_EACH_SIDE + 1) * READING_STEP_DAYS * SECONDS_PER_DAY;
    const auto first = static_cast<long long>(std::ceil((from - margin - origin) / half));
    const auto last = static_cast<long long>(std::floor((to + margin - origin) / half));
    for (long long n = first; n <= last; ++n) {
        const ApsisKind kind = n % 2 == 0 ? ApsisKind::Perigee : ApsisKind::Apogee;
        const std::optional<Apsis> apsis = ApsisNear(origin + static_cast<double>(n) * half, kind);
        if (apsis && apsis->seconds >= from && apsis->seconds <= to)
            apsides.push_back(*apsis);
    }
    return apsides;
}
