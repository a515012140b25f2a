// SPDX-License-Identifier: MIT
// The Earth's heliocentric longitude, latitude and radius by VSOP87's series,
// the terms of Meeus's Appendix III down to about 0.2″ (1e-8 rad a unit),
// turned into the Sun's apparent geocentric place (Meeus 25.9 to 25.11 and
// 32.3).

#include "ephemeris/sun_vsop87.h"

#include "ephemeris/astro_units.h"

#include <cmath>
#include <initializer_list>
#include <span>

namespace {

constexpr double ARCSECONDS = DEGREES_PER_ARCSECOND;
constexpr double DAYS_PER_MILLENNIUM = 10.0 * DAYS_PER_CENTURY;
// The series' unit: 1e-8 radian (or au for the radius).
constexpr double SERIES_UNIT = 1e-8;
// The constant of aberration over the Sun's distance in au (25.10).
constexpr double ABERRATION_ARCSECONDS = 20.4898;

// A ⋅ cos(B + C τ), τ in Julian millennia from J2000.
struct Term
{
    double a, b, c;
};

constexpr Term L0[] = {
    {175347046, 0, 0},          {3341656, 4.6692568, 6283.07585}, {34894, 4.6261, 12566.1517},
    {3497, 2.7441, 5753.3849},  {3418, 2.8289, 3.5231},           {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},  {2343, 6.1352, 3930.2097},        {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.691},    {1199, 1.1096, 1577.3435},        {990, 5.233, 5884.927},
    {902, 2.045, 26.298},       {857, 3.508, 398.149},            {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},     {505, 4.583, 18849.228},          {492, 4.205, 775.523},
    {357, 2.920, 0.067},        {317, 5.849, 11790.629},          {284, 1.899, 796.298},
    {271, 0.315, 10977.079},    {243, 0.345, 5486.778},           {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},     {202, 2.458, 6069.777},           {156, 0.833, 213.299},
    {132, 3.411, 2942.463},     {126, 1.083, 20.775},             {115, 0.645, 0.980},
    {103, 0.636, 4694.003},     {102, 0.976, 15720.839},          {102, 4.267, 7.114},
    {99, 6.21, 2146.17},        {98, 0.68, 155.42},               {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},        {85, 3.67, 71430.70},             {80, 1.81, 17260.15},
};
constexpr Term L1[] = {
    {628331966747, 0, 0},     {206059, 2.678235, 6283.07585}, {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523},      {119, 5.796, 26.298},           {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},     {72, 1.14, 529.69},             {68, 1.87, 398.15},
    {67, 4.41, 5507.55},      {59, 2.89, 5223.69},            {56, 2.17, 155.42},
    {45, 0.40, 796.30},       {36, 0.47, 775.52},
};
constexpr Term L2[] = {
    {52919, 0, 0}, {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52}, {16, 5.19, 26.30},
    {16, 3.68, 155.42},
};
constexpr Term L3[] = {{289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}};
constexpr Term L4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}};
constexpr Term L5[] = {{1, 3.14, 0}};

constexpr Term B0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69}, {44, 3.70, 2352.87}, {32, 4.00, 1577.34},
};
constexpr Term B1[] = {{9, 3.90, 5507.55}, {6, 1.73, 5223.69}};

constexpr Term R0[] = {
    {100013989, 0, 0},         {1670700, 3.0984635, 6283.07585}, {13956, 3.05525, 12566.1517},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849},        {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.770},   {542, 4.564, 3930.210},           {472, 3.661, 5884.927},
    {346, 0.964, 5507.553},    {329, 5.900, 5223.694},           {307, 0.299, 5573.143},
    {243, 4.273, 11790.629},   {212, 5.847, 1577.344},           {186, 5.022, 10977.079},
    {175, 3.012, 18849.228},   {110, 5.055, 5486.778},
};
constexpr Term R1[] = {{103019, 1.10749, 6283.07585}, {1721, 1.0644, 12566.1517}, {702, 3.142, 0}};
constexpr Term R2[] = {{4359, 5.7846, 6283.0758}, {124, 5.579, 12566.152}};
constexpr Term R3[] = {{145, 4.273, 6283.076}};

// A value and how fast it changes, per Julian millennium.
struct Moving
{
    double value = 0.0;
    double rate = 0.0;
};

// Σ A cos(B + C τ) and its rate −Σ A C sin(B + C τ): the sine comes with the
// cosine for little more.
Moving Sum(std::span<const Term> terms, double tau)
{
    Moving sum;
    for (const Term &term : terms) {
        const double angle = term.b + term.c * tau;
        sum.value += term.a * std::cos(angle);
        sum.rate -= term.a * term.c * std::sin(angle);
    }
    return sum;
}

// A series in powers of τ, Σ τ^k ⋅ sum_k, and its rate, in the series' unit.
Moving Series(std::initializer_list<std::span<const Term>> powers, double tau)
{
    Moving series;
    double power = 1.0;
    double powerRate = 0.0; // d τ^k / dτ
    for (const std::span<const Term> terms : powers) {
        const Moving sum = Sum(terms, tau);
        series.value += power * sum.value;
        series.rate += power * sum.rate + powerRate * sum.value;
        powerRate = powerRate * tau + power;
        power *= tau;
    }
    return {series.value * SERIES_UNIT, series.rate * SERIES_UNIT};
}

} // namespace

SkyPlace SunVsop87PlaceAtJde(double jde, const Nutation &nutation)
{
    return SunVsop87MotionAtJde(jde, nutation).place;
}

SunMotion SunVsop87MotionAtJde(double jde, const Nutation &nutation)
{
    const double tau = (jde - J2000) / DAYS_PER_MILLENNIUM;
    const double t = tau * 10.0;
    const Moving earthLongitude = Series({L0, L1, L2, L3, L4, L5}, tau);
    const Moving earthLatitude = Series({B0, B1}, tau);
    const Moving radius = Series({R0, R1, R2, R3}, tau);
    // The geocentric Sun (25.9), then VSOP's dynamical ecliptic to FK5 (32.3).
    const double theta = earthLongitude.value / RADIANS_PER_DEGREE + HALF_TURN;
    const double beta = -earthLatitude.value / RADIANS_PER_DEGREE;
    const double shifted = (theta - 1.397 * t - 0.00031 * t * t) * RADIANS_PER_DEGREE;
    SunMotion motion;
    SkyPlace &place = motion.place;
    place.longitude = NormalizedDegrees(theta - 0.09033 * ARCSECONDS + nutation.longitude -
                                        ABERRATION_ARCSECONDS * ARCSECONDS / radius.value);
    place.latitude = beta + 0.03916 * ARCSECONDS * (std::cos(shifted) - std::sin(shifted));
    place.distance = radius.value * KM_PER_AU;
    EclipticToEquator(place, nutation.trueObliquity);
    constexpr double PER_DAY = 1.0 / DAYS_PER_MILLENNIUM;
    motion.longitudePerDay = earthLongitude.rate / RADIANS_PER_DEGREE * PER_DAY;
    motion.latitudePerDay = -earthLatitude.rate / RADIANS_PER_DEGREE * PER_DAY;
    motion.kmPerDay = radius.rate * KM_PER_AU * PER_DAY;
    return motion;
}
