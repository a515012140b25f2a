// SPDX-License-Identifier: MIT
// Measures how the picture's mean month and the sky agree, for the README:
// for every principal phase the picture names from 1900 to 2100, whether the
// real event of the same kind falls on the same local calendar day, and how
// many hours the picture's instant lies before the real one.
//
//   build/bench/sky_agreement [zone ...]     (default: UTC and four zones)

#include "mean_month/moon.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

constexpr int FIRST_YEAR = 1900;
constexpr int LAST_YEAR = 2100;
constexpr double HOURS_PER_DAY = 24.0;

// Local wall-clock time of an instant as OLE days (days since 30 Dec 1899).
double WallDays(SkySeconds seconds)
{
    const std::time_t t = static_cast<std::time_t>(WholeSeconds(seconds));
    std::tm local{};
    localtime_r(&t, &local);
    const OleDate date = OleDate::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                             local.tm_min, local.tm_sec);
    return date.value; // after 1900: the value counts forward like any day count
}

void Measure(const char *zone)
{
    setenv("TZ", zone, 1);
    tzset();
    const OleDate first = OleDate::FromFields(FIRST_YEAR, 1, 1, 0, 0, 0);
    const OleDate last = OleDate::FromFields(LAST_YEAR, 12, 31, 23, 59, 59);
    const double quarter = SYNODIC_MONTH / PRINCIPAL_PHASE_COUNT;
    const double reference = ReferenceNewMoon().value;
    const int firstQuarter = static_cast<int>(std::floor((first.value - reference) / quarter));
    int phases = 0, sameDay = 0, otherDay = 0;
    double sumHours = 0, worstHours = 0;
    for (int n = firstQuarter;; ++n) {
        // The picture's instant of this phase: where the age crosses its slot.
        const double wall = reference + n * quarter;
        if (wall < first.value)
            continue;
        if (wall > last.value)
            break;
        const int index = (n % PRINCIPAL_PHASE_COUNT + PRINCIPAL_PHASE_COUNT) % PRINCIPAL_PHASE_COUNT * FIRST_QUARTER;
        // The rule counts the age in whole hours, truncated toward the
        // reference new moon: a crossing within an hour of midnight may be
        // named on the day before (before 2002) or after (since).
        const OleDate crossing{std::floor(wall), OleDateStatus::Valid};
        OleDate day = crossing;
        for (const double shift : {1.0, -1.0}) {
            if (PhaseIndex(day) == index)
                break;
            day = crossing;
            day.AddDays(shift);
        }
        if (PhaseIndex(day) != index) {
            std::fprintf(stderr, "no day named for the phase at %f\n", wall);
            continue;
        }
        otherDay += day.value != crossing.value;
        SkyPhase sky;
        if (!NearestSkyPhaseToLocalDay(index, year{day.GetYear()} / day.GetMonth() / day.GetDay(), sky))
            continue;
        const double skyWall = WallDays(sky.seconds);
        const double hours = (skyWall - wall) * HOURS_PER_DAY;
        ++phases;
        sameDay += std::floor(skyWall) == day.value;
        sumHours += hours;
        worstHours = std::max(worstHours, std::fabs(hours));
    }
    std::printf("%-18s %5d phases  same day %5.1f %%  picture early by %5.1f h on average, %5.1f h at most"
                "  (%d named a day off the crossing)\n",
                zone, phases, 100.0 * sameDay / phases, sumHours / phases, worstHours, otherDay);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> zones;
    for (int i = 1; i < argc; ++i)
        zones.emplace_back(argv[i]);
    if (zones.empty())
        zones = {"UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo", "Asia/Kolkata"};
    for (const std::string &zone : zones)
        Measure(zone.c_str());
    return 0;
}
