// SPDX-License-Identifier: MIT
// Rise and set by a search of the day: the altitude sampled every ten
// minutes, each change of sign narrowed down by bisection. A formula for
// one instant would miss the days the Moon rises twice or not at all, which
// its month-long drift against the Sun makes common.

#include "lunar/moon_rise.h"

#include "lunar/moon_position.h"
#include "lunar/sky_calendar.h"
#include "lunar/sky_horizon.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr double FULL_TURN = 360.0;
// The standard refraction at the horizon, 34′.
constexpr double HORIZON_REFRACTION = 34.0 / 60.0;
// How often the altitude is sampled; the Moon cannot go up and down again
// within it anywhere it truly rises and sets.
constexpr double SAMPLE_SECONDS = 600.0;
// The search stops when an event is pinned down to this.
constexpr double PRECISION_SECONDS = 0.5;
// The Moon's place is computed once an hour and drawn between those by
// straight lines: its path bends by less than an arcsecond within an hour,
// and a day's search costs some 26 positions rather than some 300.
constexpr double NODE_SECONDS = 3600.0;

// The Moon's apparent place at whole hours from the start of the search,
// and the equation of the equinoxes, between which the search reads them.
class MoonTrack
{
public:
    bool Build(SkySeconds from, SkySeconds to)
    {
        m_from = from;
        for (SkySeconds t = from;; t += NODE_SECONDS) {
            const std::optional<double> jde = JulianEphemerisDayOf(t);
            if (!jde)
                return false;
            Node node{MoonPlaceAtJde(*jde), EquationOfEquinoxes(*jde)};
            // Right ascension unwrapped, so that the lines between nodes
            // never cross 0° the long way round.
            if (!m_nodes.empty()) {
                const double previous = m_nodes.back().moon.rightAscension;
                node.moon.rightAscension = previous + std::remainder(node.moon.rightAscension - previous, FULL_TURN);
            }
            m_nodes.push_back(node);
            if (t >= to)
                return true;
        }
    }

    // The upper limb's airless topocentric altitude less the horizon's
    // depression: positive while the Moon is up.
    double Height(SkySeconds t, const GeoPlace &place) const
    {
        const double at = (t - m_from) / NODE_SECONDS;
        const std::size_t last = m_nodes.size() - 2;
        const std::size_t i = at <= 0.0 ? 0 : std::min(static_cast<std::size_t>(at), last);
        const double w = at - static_cast<double>(i);
        const Node &a = m_nodes[i];
        const Node &b = m_nodes[i + 1];
        SkyPlace moon;
        moon.rightAscension = a.moon.rightAscension + w * (b.moon.rightAscension - a.moon.rightAscension);
        moon.declination = a.moon.declination + w * (b.moon.declination - a.moon.declination);
        moon.distance = a.moon.distance + w * (b.moon.distance - a.moon.distance);
        const double sidereal = MeanSiderealDegrees(t) + a.equinoxes + w * (b.equinoxes - a.equinoxes);
        return TopocentricAltitude(moon, sidereal, place) + MoonSemidiameter(moon.distance) + HORIZON_REFRACTION;
    }

private:
    struct Node
    {
        SkyPlace moon;
        double equinoxes;
    };
    SkySeconds m_from = 0.0;
    std::vector<Node> m_nodes;
};

// Local midnight at the start of a day, by the C library, whatever the
// zone's offset that day.
std::optional<SkySeconds> LocalMidnight(const std::chrono::year_month_day &day)
{
    std::tm midnight{};
    midnight.tm_year = static_cast<int>(day.year()) - 1900;
    midnight.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
    midnight.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
    midnight.tm_isdst = -1;
    const std::time_t t = std::mktime(&midnight);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<SkySeconds>(t);
}

// The crossing between two instants whose heights differ in sign.
SkySeconds Crossing(const MoonTrack &track, const GeoPlace &place, SkySeconds low, SkySeconds high, bool rising)
{
    while (high - low > PRECISION_SECONDS) {
        const SkySeconds middle = (low + high) / 2.0;
        if ((track.Height(middle, place) > 0.0) == rising)
            high = middle;
        else
            low = middle;
    }
    return (low + high) / 2.0;
}

} // namespace

std::optional<MoonRiseSet> MoonRiseSetOnLocalDay(const std::chrono::year_month_day &day, const GeoPlace &place)
{
    if (!IsSkyDay(day) || !IsGeoPlace(place))
        return std::nullopt;
    const std::optional<SkySeconds> start = LocalMidnight(day);
    const std::optional<SkySeconds> end = LocalMidnight(std::chrono::sys_days{day} + std::chrono::days{1});
    if (!start || !end || !(*end > *start))
        return std::nullopt;
    MoonTrack track;
    if (!track.Build(*start, *end))
        return std::nullopt;

    MoonRiseSet events;
    SkySeconds before = *start;
    double heightBefore = track.Height(before, place);
    while (before < *end && !(events.rise && events.set)) {
        const SkySeconds after = std::min(before + SAMPLE_SECONDS, *end);
        const double heightAfter = track.Height(after, place);
        const bool rising = heightBefore <= 0.0 && heightAfter > 0.0;
        const bool setting = heightBefore > 0.0 && heightAfter <= 0.0;
        std::optional<SkySeconds> &event = rising ? events.rise : events.set;
        if ((rising || setting) && !event) {
            const SkySeconds at = Crossing(track, place, before, after, rising);
            if (at < *end)
                event = at;
        }
        before = after;
        heightBefore = heightAfter;
    }
    return events;
}
