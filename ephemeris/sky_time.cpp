// SPDX-License-Identifier: MIT
// Universal Time and Dynamical Time, a ΔT apart.

#include "ephemeris/sky_time.h"

#include "ephemeris/astro_units.h"
#include "ephemeris/delta_t.h"

namespace {

// The decimal year of a Julian Day, as ΔT's polynomials take it.
double DecimalYear(double julianDay)
{
    return 2000.0 + (julianDay - J2000) / DAYS_PER_YEAR;
}

} // namespace

double JulianDayOf(SkySeconds ut)
{
    return ut / SECONDS_PER_DAY + UNIX_EPOCH_JD;
}

std::optional<double> JulianEphemerisDayOf(SkySeconds ut)
{
    if (!IsSkySecond(ut))
        return std::nullopt;
    const double jd = JulianDayOf(ut);
    return jd + DeltaTSeconds(DecimalYear(jd)) / SECONDS_PER_DAY;
}

SkySeconds UtSecondsOfJde(double jde)
{
    return (jde - UNIX_EPOCH_JD) * SECONDS_PER_DAY - DeltaTSeconds(DecimalYear(jde));
}
