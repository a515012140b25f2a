// SPDX-License-Identifier: MIT
// The sky view's figures: Meeus ch. 48 for the lit share and the bright
// limb, ch. 14 for the parallactic angle, the phase instants of ch. 49 for
// the age and the principal days.

#include "lunar/moon_sky.h"

#include "lunar/astro_units.h"
#include "lunar/delta_t.h"
#include "lunar/local_day.h"
#include "lunar/moon.h"
#include "lunar/moon_axis.h"
#include "lunar/sky_calendar.h"
#include "lunar/sky_format.h"
#include "lunar/sky_horizon.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr double QUARTER_TURN = 90.0;
constexpr double PERCENT = 100.0;
// The mean new moon of lunation 0 as a JDE and the mean synodic month
// (49.1), only to pick the lunation whose true new moon to compute.
constexpr double MEAN_NEW_MOON_JDE = 2451550.09766;
constexpr double MEAN_MONTH_DAYS = 29.530588861;

// The UT of a lunation's new moon, without the phase instants' range check:
// the new moon before the first of January 1900 lies before it and still
// gives that day its age.
SkySeconds NewMoonSeconds(int lunation)
{
    const double jde = SkyPhaseJde(lunation, NEW_MOON);
    const double year = 2000.0 + (jde - J2000) / DAYS_PER_YEAR;
    return (jde - UNIX_EPOCH_JD) * SECONDS_PER_DAY - DeltaTSeconds(year);
}

// The name by the elongation alone: each quarter of the month between two
// principal phases.
int IndexByElongation(double elongation)
{
    constexpr int BY_QUARTER[] = {WAXING_CRESCENT, WAXING_GIBBOUS, WANING_GIBBOUS, WANING_CRESCENT};
    const int quarter = static_cast<int>(elongation / QUARTER_TURN);
    return BY_QUARTER[quarter < 0 ? 0 : (quarter > 3 ? 3 : quarter)];
}

// The principal phase whose instant lies on the local day of `at`, if any.
std::optional<int> PrincipalOfLocalDay(SkySeconds at)
{
    const std::optional<std::chrono::year_month_day> day = LocalDay(static_cast<std::time_t>(WholeSeconds(at)));
    std::vector<SkyPhase> phases;
    if (!day || !SkyPhasesOnLocalDays(*day, *day, phases) || phases.empty())
        return std::nullopt;
    return phases.front().index;
}

} // namespace

double IlluminatedFraction(const SkyPlace &moon, const SkyPlace &sun)
{
    const double alpha = moon.rightAscension * DEGREES;
    const double delta = moon.declination * DEGREES;
    const double alpha0 = sun.rightAscension * DEGREES;
    const double delta0 = sun.declination * DEGREES;
    // The geocentric elongation ψ (48.2), then the phase angle i (48.3).
    const double cosPsi =
        std::sin(delta0) * std::sin(delta) + std::cos(delta0) * std::cos(delta) * std::cos(alpha0 - alpha);
    const double psi = std::acos(UnitClamped(cosPsi));
    const double i = std::atan2(sun.distance * std::sin(psi), moon.distance - sun.distance * std::cos(psi));
    return (1.0 + std::cos(i)) / 2.0;
}

double BrightLimbAngle(const SkyPlace &moon, const SkyPlace &sun)
{
    const double alpha = moon.rightAscension * DEGREES;
    const double delta = moon.declination * DEGREES;
    const double alpha0 = sun.rightAscension * DEGREES;
    const double delta0 = sun.declination * DEGREES;
    const double across = std::cos(delta0) * std::sin(alpha0 - alpha);
    const double up = std::sin(delta0) * std::cos(delta) - std::cos(delta0) * std::sin(delta) * std::cos(alpha0 - alpha);
    const double chi = std::atan2(across, up);
    return NormalizedDegrees(chi / DEGREES);
}

std::optional<SkySeconds> PreviousNewMoon(SkySeconds at)
{
    if (!(at >= SKY_FIRST_SECOND && at <= SKY_LAST_SECOND))
        return std::nullopt;
    // The true new moon is within a day of the mean one: of the lunations
    // around the mean count, the latest whose new moon is not after `at`.
    const int mean = static_cast<int>(std::floor((JulianDayOf(at) - MEAN_NEW_MOON_JDE) / MEAN_MONTH_DAYS));
    for (int lunation = mean + 1; lunation >= mean - 1; --lunation) {
        const SkySeconds seconds = NewMoonSeconds(lunation);
        if (seconds <= at)
            return seconds;
    }
    return std::nullopt;
}

std::optional<MoonSky> MoonSkyAt(SkySeconds at, const std::optional<GeoPlace> &place)
{
    if (place && !IsGeoPlace(*place))
        return std::nullopt;
    const std::optional<SkyPositions> sky = SkyPositionsAt(at);
    const std::optional<double> jde = JulianEphemerisDayOf(at);
    const std::optional<SkySeconds> newMoon = PreviousNewMoon(at);
    if (!sky || !jde || !newMoon)
        return std::nullopt;

    MoonSky figures;
    figures.ageDays = (at - *newMoon) / SECONDS_PER_DAY;
    figures.illuminated = PERCENT * IlluminatedFraction(sky->moon, sky->sun);
    figures.elongation = NormalizedDegrees(sky->moon.longitude - sky->sun.longitude);
    figures.phaseIndex = static_cast<int>(std::llround(figures.elongation / FULL_TURN * PHASE_COUNT)) % PHASE_COUNT;
    figures.namedIndex = PrincipalOfLocalDay(at).value_or(IndexByElongation(figures.elongation));
    figures.positionAngle = BrightLimbAngle(sky->moon, sky->sun);
    figures.brightLimb = figures.positionAngle;
    figures.axisAngle = MoonAxisPositionAngle(*jde, sky->moon);
    figures.faceTurn = NormalizedDegrees(figures.axisAngle);
    if (place) {
        const double hourAngle = HourAngle(sky->siderealTime, *place, sky->moon.rightAscension);
        const double q = ParallacticAngle(hourAngle, sky->moon.declination, *place);
        figures.brightLimb = NormalizedDegrees(figures.positionAngle - q);
        figures.faceTurn = NormalizedDegrees(figures.axisAngle - q);
        const double airless = TopocentricAltitude(sky->moon, sky->siderealTime, *place);
        figures.altitude = airless + Refraction(airless);
    }
    return figures;
}
