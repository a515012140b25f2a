// SPDX-License-Identifier: MIT
// The Moon by Meeus ch. 47: the mean elements, the 60 periodic terms of
// longitude and distance and the 60 of latitude, whose terms in M carry the
// eccentricity factor E, and the additive terms A1..A3 for Venus, Jupiter and
// the Earth's flattening. Good to about 10″ in longitude and 4″ in latitude,
// far below what the sky view and moonrise can show. The Sun by ch. 25's
// low-accuracy method, 0.01°.

#include "ephemeris/moon_position.h"

#include "ephemeris/angle_multiples.h"
#include "ephemeris/astro_units.h"

#include <array>
#include <cmath>

namespace {

using series::Angle;
using series::Multiples;
using series::SinOfSum;
using series::Turned;

constexpr double ARCSECONDS = DEGREES_PER_ARCSECOND;

// 47's sums are written in millionths of a degree and thousandths of a km.
constexpr double TERM_DEGREES = 1e-6;
constexpr double TERM_KM = 1e-3;
constexpr double MEAN_DISTANCE_KM = 385000.56;

using in_degrees::Cos;
using in_degrees::Sin;

// One row of 47.A: the multiples of D, M, M' and F, the coefficient of the
// sine in longitude and of the cosine in distance.
struct LongitudeTerm
{
    signed char d, m, mp, f;
    int longitude, distance;
};

constexpr std::array<LongitudeTerm, 60> LONGITUDE_TERMS = {{
    {0, 0, 1, 0, 6288774, -20905355}, {2, 0, -1, 0, 1274027, -3699111}, {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},    {0, 1, 0, 0, -185116, 48888},     {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},     {2, -1, -1, 0, 57066, -152138},   {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},    {0, 1, -1, 0, -40923, -129620},   {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},     {2, 0, 0, -2, 15327, 10321},      {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},      {4, 0, -1, 0, 10675, -34782},     {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},      {2, 1, -1, 0, -7888, 24208},      {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},      {1, 1, 0, 0, 4987, -16675},       {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},       {4, 0, 0, 0, 3861, -11650},       {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},      {2, 0, -1, 2, -2602, 0},          {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},        {2, -2, 0, 0, 2236, -9884},       {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},           {2, -2, -1, 0, 2048, -4950},      {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},           {4, -1, -1, 0, 1215, -3958},      {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},        {2, 1, 1, 0, -810, 2616},         {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},       {2, 2, -1, 0, -700, 2354},        {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},           {4, 0, 1, 0, 549, -1423},         {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},        {1, 0, -2, 0, -487, -1739},       {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},       {1, 1, 1, 0, 351, 0},             {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},            {2, -1, 2, 0, 327, 0},            {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},            {2, 0, 3, 0, 294, 0},             {2, 0, -1, -2, 0, 8752},
}};

// One row of 47.B: the multiples and the coefficient of the sine in latitude.
struct LatitudeTerm
{
    signed char d, m, mp, f;
    int latitude;
};

constexpr std::array<LatitudeTerm, 60> LATITUDE_TERMS = {{
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602}, {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},  {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216}, {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463}, {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828}, {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},  {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335}, {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},   {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},  {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},  {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},   {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},   {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},   {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166}, {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},  {2, -2, 0, 1, 107},
}};

// The multiples of D and M the 120 terms use: 0..4 and −2..2.
constexpr int MOST_D = 4;
constexpr int MOST_M = 2;

template <typename Terms>
constexpr bool WithinPairs(const Terms &terms)
{
    for (const auto &term : terms) {
        if (term.d < 0 || term.d > MOST_D || term.m < -MOST_M || term.m > MOST_M)
            return false;
    }
    return true;
}
static_assert(WithinPairs(LONGITUDE_TERMS) && WithinPairs(LATITUDE_TERMS));

// cos and sin of d·D + m·M for every pair the terms use, each already
// carrying the eccentricity factor E^|m|: worked out once a place rather than
// once a term, as the 120 terms share 25 pairs.
class ElongationAnomalyPairs
{
public:
    ElongationAnomalyPairs(const Multiples &d, const Multiples &m, double e)
    {
        // E to the power of the multiple of M: the Sun's terms weaken as the
        // Earth's orbit grows rounder.
        const double ePowers[] = {1.0, e, e * e};
        for (int kd = 0; kd <= MOST_D; ++kd) {
            for (int km = -MOST_M; km <= MOST_M; ++km) {
                const Angle pair = Turned(Angle{d.Cos(kd), d.Sin(kd)}, m, km);
                const double factor = ePowers[km < 0 ? -km : km];
                m_pairs[kd][km + MOST_M] = {factor * pair.cos, factor * pair.sin};
            }
        }
    }
    // The pair's angle turned on by kmp·M' + kf·F.
    Angle Term(int kd, int km, const Multiples &mp, const Multiples &f, int kmp, int kf) const
    {
        return Turned(Turned(m_pairs[kd][km + MOST_M], mp, kmp), f, kf);
    }

private:
    std::array<std::array<Angle, 2 * MOST_M + 1>, MOST_D + 1> m_pairs{};
};

double Centuries(double jde)
{
    return (jde - J2000) / DAYS_PER_CENTURY;
}

// The linear terms of D, M, M' and F (47.2 to 47.5), in degrees a Julian
// century: what each angle gains in time, and so what each term's argument
// turns at.
constexpr double ELONGATION_RATE = 445267.1114034;
constexpr double SUN_ANOMALY_RATE = 35999.0502909;
constexpr double ANOMALY_RATE = 477198.8675055;
constexpr double LATITUDE_ARGUMENT_RATE = 483202.0175233;

// The eccentricity factor E of the Earth's orbit (47.6).
double EccentricityFactor(double t)
{
    return 1.0 - 0.002516 * t - 0.0000074 * t * t;
}

// D, M, M' and F of an instant with their multiples, and the pairs of D and
// M: what every term of 47.A and 47.B is turned from.
struct SeriesAngles
{
    SeriesAngles(const MoonElements &elements, double t)
        : d(elements.elongation * RADIANS_PER_DEGREE),
          m(elements.sunAnomaly * RADIANS_PER_DEGREE),
          mp(elements.anomaly * RADIANS_PER_DEGREE),
          f(elements.argumentOfLatitude * RADIANS_PER_DEGREE),
          pairs(d, m, EccentricityFactor(t))
    {
    }
    Angle Of(int kd, int km, int kmp, int kf) const { return pairs.Term(kd, km, mp, f, kmp, kf); }

    Multiples d, m, mp, f;
    ElongationAnomalyPairs pairs;
};

// A row of 47.A with a distance coefficient (46 of the 60), with the rate its
// argument turns at, in radians a day.
struct DistanceTerm
{
    signed char d, m, mp, f;
    int distance;
    double rate;
};

constexpr std::size_t DISTANCE_TERM_COUNT = [] {
    std::size_t count = 0;
    for (const LongitudeTerm &term : LONGITUDE_TERMS)
        count += term.distance != 0 ? 1 : 0;
    return count;
}();

constexpr std::array<DistanceTerm, DISTANCE_TERM_COUNT> DISTANCE_TERMS = [] {
    constexpr double PER_DAY = RADIANS_PER_DEGREE / DAYS_PER_CENTURY;
    std::array<DistanceTerm, DISTANCE_TERM_COUNT> terms{};
    std::size_t i = 0;
    for (const LongitudeTerm &term : LONGITUDE_TERMS) {
        if (term.distance == 0)
            continue;
        const double rate = term.d * ELONGATION_RATE + term.m * SUN_ANOMALY_RATE + term.mp * ANOMALY_RATE +
                            term.f * LATITUDE_ARGUMENT_RATE;
        terms[i++] = {term.d, term.m, term.mp, term.f, term.distance, rate * PER_DAY};
    }
    return terms;
}();

// The mean obliquity of the ecliptic in degrees (22.2): 23°26′21.448″ and its
// slow change, at T Julian centuries from J2000.
double MeanObliquity(double t)
{
    return 23.0 + 26.0 / 60.0 + (21.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t * t * t) * ARCSECONDS;
}

} // namespace

MoonElements MoonElementsAtJde(double jde)
{
    const double t = Centuries(jde);
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    MoonElements elements;
    elements.meanLongitude =
        NormalizedDegrees(218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841.0 - t4 / 65194000.0);
    elements.elongation =
        NormalizedDegrees(297.8501921 + ELONGATION_RATE * t - 0.0018819 * t2 + t3 / 545868.0 - t4 / 113065000.0);
    elements.sunAnomaly = NormalizedDegrees(357.5291092 + SUN_ANOMALY_RATE * t - 0.0001536 * t2 + t3 / 24490000.0);
    elements.anomaly = NormalizedDegrees(134.9633964 + ANOMALY_RATE * t + 0.0087414 * t2 + t3 / 69699.0 - t4 / 14712000.0);
    elements.argumentOfLatitude =
        NormalizedDegrees(93.2720950 + LATITUDE_ARGUMENT_RATE * t - 0.0036539 * t2 - t3 / 3526000.0 + t4 / 863310000.0);
    elements.node = NormalizedDegrees(125.0445479 - 1934.1362891 * t + 0.0020754 * t2 + t3 / 467441.0 - t4 / 60616000.0);
    return elements;
}

MoonEcliptic MoonEclipticAtJde(double jde)
{
    const double t = Centuries(jde);
    const MoonElements elements = MoonElementsAtJde(jde);
    const double lp = elements.meanLongitude;
    const double a1 = 119.75 + 131.849 * t;
    const double a2 = 53.09 + 479264.290 * t;
    const double a3 = 313.45 + 481266.484 * t;

    const SeriesAngles angles(elements, t);
    const Multiples &mpm = angles.mp;
    const Multiples &fm = angles.f;
    double sumL = 0.0;
    double sumR = 0.0;
    for (const LongitudeTerm &term : LONGITUDE_TERMS) {
        const Angle angle = angles.Of(term.d, term.m, term.mp, term.f);
        sumL += term.longitude * angle.sin;
        sumR += term.distance * angle.cos;
    }
    double sumB = 0.0;
    for (const LatitudeTerm &term : LATITUDE_TERMS)
        sumB += term.latitude * angles.Of(term.d, term.m, term.mp, term.f).sin;
    // Venus (A1), Jupiter (A2) and the flattening of the Earth (L' − F, A3);
    // the sums and differences with F and M' by the addition formula.
    const Multiples a1m(NormalizedDegrees(a1) * RADIANS_PER_DEGREE);
    const Multiples lpm(NormalizedDegrees(lp) * RADIANS_PER_DEGREE);
    sumL += 3958.0 * a1m.Sin(1) + 1962.0 * SinOfSum(lpm, fm, 1, -1) + 318.0 * Sin(a2);
    sumB += -2235.0 * lpm.Sin(1) + 382.0 * Sin(a3) + 175.0 * SinOfSum(a1m, fm, 1, -1) + 175.0 * SinOfSum(a1m, fm, 1, 1) +
            127.0 * SinOfSum(lpm, mpm, 1, -1) - 115.0 * SinOfSum(lpm, mpm, 1, 1);

    return {NormalizedDegrees(lp + sumL * TERM_DEGREES), sumB * TERM_DEGREES, MEAN_DISTANCE_KM + sumR * TERM_KM};
}

MoonDistanceMotion MoonDistanceMotionAtJde(double jde)
{
    const double t = Centuries(jde);
    const SeriesAngles angles(MoonElementsAtJde(jde), t);
    // Σ c cos θ, and its derivatives −Σ c θ' sin θ and −Σ c θ'² cos θ.
    double sum = 0.0;
    double rate = 0.0;
    double acceleration = 0.0;
    for (const DistanceTerm &term : DISTANCE_TERMS) {
        const Angle angle = angles.Of(term.d, term.m, term.mp, term.f);
        const double c = term.distance * angle.cos;
        sum += c;
        rate -= term.distance * term.rate * angle.sin;
        acceleration -= c * term.rate * term.rate;
    }
    return {MEAN_DISTANCE_KM + sum * TERM_KM, rate * TERM_KM, acceleration * TERM_KM};
}

Nutation NutationAtJde(double jde)
{
    const double t = Centuries(jde);
    // The longitudes of the Moon's node, the Sun and the Moon for the
    // nutation's few terms (ch. 22, good to 0.5″ and 0.1″).
    const Multiples omega(NormalizedDegrees(125.04452 - 1934.136261 * t) * RADIANS_PER_DEGREE);
    const Multiples sun(NormalizedDegrees(280.4665 + 36000.7698 * t) * RADIANS_PER_DEGREE);
    const Multiples moon(NormalizedDegrees(218.3165 + 481267.8813 * t) * RADIANS_PER_DEGREE);
    const double dpsi = -17.20 * omega.Sin(1) - 1.32 * sun.Sin(2) - 0.23 * moon.Sin(2) + 0.21 * omega.Sin(2);
    const double deps = 9.20 * omega.Cos(1) + 0.57 * sun.Cos(2) + 0.10 * moon.Cos(2) - 0.09 * omega.Cos(2);
    return {dpsi * ARCSECONDS, deps * ARCSECONDS, MeanObliquity(t) + deps * ARCSECONDS};
}

void EclipticToEquator(SkyPlace &place, double obliquity)
{
    const double lambda = place.longitude * RADIANS_PER_DEGREE;
    const double beta = place.latitude * RADIANS_PER_DEGREE;
    const double epsilon = obliquity * RADIANS_PER_DEGREE;
    const double alpha = std::atan2(std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon),
                                    std::cos(lambda));
    place.rightAscension = NormalizedDegrees(alpha / RADIANS_PER_DEGREE);
    place.declination = std::asin(std::sin(beta) * std::cos(epsilon) +
                                  std::cos(beta) * std::sin(epsilon) * std::sin(lambda)) / RADIANS_PER_DEGREE;
}

SkyPlace MoonPlaceAtJde(double jde, const Nutation &nutation)
{
    const MoonEcliptic moon = MoonEclipticAtJde(jde);
    SkyPlace place;
    place.longitude = NormalizedDegrees(moon.longitude + nutation.longitude);
    place.latitude = moon.latitude;
    place.distance = moon.distance;
    EclipticToEquator(place, nutation.trueObliquity);
    return place;
}

SkyPlace SunPlaceAtJde(double jde)
{
    const double t = Centuries(jde);
    const double t2 = t * t;
    // The geometric mean longitude and mean anomaly (25.2, 25.3), the
    // eccentricity (25.4) and the equation of the centre.
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t2;
    const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t2;
    const double e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t2;
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t2) * Sin(m) + (0.019993 - 0.000101 * t) * Sin(2 * m) +
                     0.000289 * Sin(3 * m);
    const double trueLongitude = l0 + c;
    const double anomaly = m + c;
    const double radius = 1.000001018 * (1.0 - e * e) / (1.0 + e * Cos(anomaly));
    // Aberration and nutation in the low-accuracy method's own short form,
    // with the obliquity it goes with (25.8).
    const double omega = 125.04 - 1934.136 * t;
    SkyPlace place;
    place.longitude = NormalizedDegrees(trueLongitude - 0.00569 - 0.00478 * Sin(omega));
    place.latitude = 0.0;
    place.distance = radius * KM_PER_AU;
    EclipticToEquator(place, MeanObliquity(t) + 0.00256 * Cos(omega));
    return place;
}

double MeanSiderealDegrees(SkySeconds ut)
{
    const double jd = JulianDayOf(ut);
    const double t = (jd - J2000) / DAYS_PER_CENTURY;
    return NormalizedDegrees(280.46061837 + 360.98564736629 * (jd - J2000) + 0.000387933 * t * t - t * t * t / 38710000.0);
}

double EquationOfEquinoxes(const Nutation &nutation)
{
    return nutation.longitude * std::cos(nutation.trueObliquity * RADIANS_PER_DEGREE);
}

double ApparentSiderealDegrees(SkySeconds ut, const Nutation &nutation)
{
    return NormalizedDegrees(MeanSiderealDegrees(ut) + EquationOfEquinoxes(nutation));
}

std::optional<SkyPositions> SkyPositionsAt(SkySeconds ut)
{
    const std::optional<double> jde = JulianEphemerisDayOf(ut);
    if (!jde)
        return std::nullopt;
    const Nutation nutation = NutationAtJde(*jde);
    return SkyPositions{MoonPlaceAtJde(*jde, nutation), SunPlaceAtJde(*jde),
                        ApparentSiderealDegrees(ut, nutation)};
}
