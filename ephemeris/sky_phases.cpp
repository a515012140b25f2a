// SPDX-License-Identifier: MIT
// The principal phases by Meeus, "Astronomical Algorithms" (2nd ed.),
// chapter 49: the mean phase of a lunation, the periodic terms of the Moon and
// the Sun (one set for new and full moons, one for the quarters with their W
// correction), and the 14 additional planetary terms. That gives Dynamical
// Time; ΔT turns it into UT. Against our reference ephemeris the instants keep
// within a few tens of seconds, and most of what is left is ΔT's.

#include "ephemeris/sky_phases.h"

#include "ephemeris/angle_multiples.h"
#include "ephemeris/astro_units.h"
#include "basics/phase_index.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using series::Angle;
using series::Combined;
using series::Multiples;

// The mean phase (49.1): the new moon of lunation 0 and the mean synodic month.
constexpr double MEAN_NEW_MOON_JDE = 2451550.09766;
constexpr double MEAN_MONTH_DAYS = 29.530588861;
constexpr double LUNATIONS_PER_CENTURY = 1236.85;
// No two phases of a kind come closer than this over the sky's years; the
// whole-range test holds every instant to it.
constexpr double SHORTEST_MONTH_DAYS = 29.1;
// A true phase lies at most about 14 hours from its mean one for new and full
// moons and 19 for the quarters (the sums of the periodic terms' amplitudes);
// this leaves room for ΔT and the mean phase's small terms in T² and beyond.
constexpr double MEAN_TO_TRUE_DAYS = 1.5;

// The part of a lunation a phase lies at: 0, 0.25, 0.5, 0.75.
double LunationFraction(int index)
{
    return static_cast<double>(index) / PHASE_COUNT;
}

// One periodic term: its coefficients for new moon, full moon and the
// quarters, the power of E (the eccentricity of the Earth's orbit) it carries,
// and the multiples of M (the Sun's mean anomaly), M' (the Moon's), F (the
// Moon's argument of latitude) and Ω (the longitude of its ascending node) in
// the sine's argument.
struct Term
{
    double coefficient;
    int e;
    int m, mp, f, omega;
};

constexpr std::array<Term, 25> NEW_MOON_TERMS = {{
    {-0.40720, 0, 0, 1, 0, 0}, {0.17241, 1, 1, 0, 0, 0},   {0.01608, 0, 0, 2, 0, 0},
    {0.01039, 0, 0, 0, 2, 0},  {0.00739, 1, -1, 1, 0, 0},  {-0.00514, 1, 1, 1, 0, 0},
    {0.00208, 2, 2, 0, 0, 0},  {-0.00111, 0, 0, 1, -2, 0}, {-0.00057, 0, 0, 1, 2, 0},
    {0.00056, 1, 1, 2, 0, 0},  {-0.00042, 0, 0, 3, 0, 0},  {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0}, {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 2, 1, 0, 0}, {0.00004, 0, 0, 2, -2, 0},  {0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0, 1, 1, -2, 0}, {0.00003, 0, 0, 2, 2, 0},   {-0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0, -1, 1, 2, 0}, {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
}};

// The same arguments as the new moon's, with the full moon's coefficients.
constexpr std::array<Term, 25> FULL_MOON_TERMS = {{
    {-0.40614, 0, 0, 1, 0, 0}, {0.17302, 1, 1, 0, 0, 0},   {0.01614, 0, 0, 2, 0, 0},
    {0.01043, 0, 0, 0, 2, 0},  {0.00734, 1, -1, 1, 0, 0},  {-0.00515, 1, 1, 1, 0, 0},
    {0.00209, 2, 2, 0, 0, 0},  {-0.00111, 0, 0, 1, -2, 0}, {-0.00057, 0, 0, 1, 2, 0},
    {0.00056, 1, 1, 2, 0, 0},  {-0.00042, 0, 0, 3, 0, 0},  {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0}, {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 2, 1, 0, 0}, {0.00004, 0, 0, 2, -2, 0},  {0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0, 1, 1, -2, 0}, {0.00003, 0, 0, 2, 2, 0},   {-0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0, -1, 1, 2, 0}, {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
}};

constexpr std::array<Term, 25> QUARTER_TERMS = {{
    {-0.62801, 0, 0, 1, 0, 0}, {0.17172, 1, 1, 0, 0, 0},   {-0.01183, 1, 1, 1, 0, 0},
    {0.00862, 0, 0, 2, 0, 0},  {0.00804, 0, 0, 0, 2, 0},   {0.00454, 1, -1, 1, 0, 0},
    {0.00204, 2, 2, 0, 0, 0},  {-0.00180, 0, 0, 1, -2, 0}, {-0.00070, 0, 0, 1, 2, 0},
    {-0.00040, 0, 0, 3, 0, 0}, {-0.00034, 1, -1, 2, 0, 0}, {0.00032, 1, 1, 0, 2, 0},
    {0.00032, 1, 1, 0, -2, 0}, {-0.00028, 2, 2, 1, 0, 0},  {0.00027, 1, 1, 2, 0, 0},
    {-0.00017, 0, 0, 0, 0, 1}, {-0.00005, 0, -1, 1, -2, 0}, {0.00004, 0, 0, 2, 2, 0},
    {-0.00004, 0, 1, 1, 2, 0}, {0.00004, 0, -2, 1, 0, 0},  {0.00003, 0, 1, 1, -2, 0},
    {0.00003, 0, 3, 0, 0, 0},  {0.00002, 0, 0, 2, -2, 0},  {0.00002, 0, -1, 1, 2, 0},
    {-0.00002, 0, 1, 3, 0, 0},
}};

// The additional corrections for all phases: A1..A14 in degrees as
// a0 + a1 k (A1 also has a term in T², added apart), and their coefficients.
struct Planetary
{
    double coefficient;
    double a0, a1;
};

constexpr std::array<Planetary, 14> PLANETARY_TERMS = {{
    {0.000325, 299.77, 0.107408}, {0.000165, 251.88, 0.016321}, {0.000164, 251.83, 26.651886},
    {0.000126, 349.42, 36.412478}, {0.000110, 84.66, 18.206239}, {0.000062, 141.74, 53.303771},
    {0.000060, 207.14, 2.453732},  {0.000056, 154.84, 7.306860}, {0.000047, 34.52, 27.261239},
    {0.000042, 207.19, 0.121824},  {0.000040, 291.34, 1.844379}, {0.000037, 161.72, 24.198154},
    {0.000035, 239.56, 25.513099}, {0.000023, 331.55, 3.592518},
}};
constexpr double A1_T2 = -0.009173;

// An angle in degrees given as a polynomial in k and T, reduced before the
// conversion so that the sine sees a small argument.
double Radians(double degrees)
{
    return NormalizedDegrees(degrees) * RADIANS_PER_DEGREE;
}

// The four angles of a lunation's terms, each with its multiples.
struct TermAngles
{
    Multiples m, mp, f, omega;

    Angle Of(int multipleM, int multipleMp, int multipleF, int multipleOmega) const
    {
        return Combined(m, mp, f, omega, multipleM, multipleMp, multipleF, multipleOmega);
    }
};

double PeriodicTerms(const std::array<Term, 25> &terms, double e, const TermAngles &angles)
{
    const double ePowers[] = {1.0, e, e * e};
    double sum = 0.0;
    for (const Term &term : terms)
        sum += term.coefficient * ePowers[term.e] * angles.Of(term.m, term.mp, term.f, term.omega).sin;
    return sum;
}

// Lunation 0's mean new moon in seconds since the Unix epoch.
constexpr double MeanNewMoonSeconds()
{
    return (MEAN_NEW_MOON_JDE - UNIX_EPOCH_JD) * SECONDS_PER_DAY;
}

// The lunation whose phase of this kind lies nearest to a moment by the mean
// month; the true phase is within a day of the mean one.
int MeanLunation(int index, SkySeconds at)
{
    const double k = (at - MeanNewMoonSeconds()) / (MEAN_MONTH_DAYS * SECONDS_PER_DAY) - LunationFraction(index);
    return static_cast<int>(std::llround(k));
}

// The phase's JDE worked out afresh, for a principal index.
double ComputedJde(int lunation, int index)
{
    const double k = lunation + LunationFraction(index);
    const double t = k / LUNATIONS_PER_CENTURY;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;

    double jde = MEAN_NEW_MOON_JDE + MEAN_MONTH_DAYS * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;

    const PhaseElements elements = MeanPhaseElements(lunation, index);
    const double e = elements.e;
    const TermAngles angles{Multiples(elements.m), Multiples(elements.mp), Multiples(elements.f),
                            Multiples(elements.omega)};
    if (index == NEW_MOON) {
        jde += PeriodicTerms(NEW_MOON_TERMS, e, angles);
    } else if (index == FULL_MOON) {
        jde += PeriodicTerms(FULL_MOON_TERMS, e, angles);
    } else {
        jde += PeriodicTerms(QUARTER_TERMS, e, angles);
        const double w = 0.00306 - 0.00038 * e * angles.m.Cos(1) + 0.00026 * angles.mp.Cos(1) -
                         0.00002 * angles.Of(-1, 1, 0, 0).cos + 0.00002 * angles.Of(1, 1, 0, 0).cos +
                         0.00002 * angles.f.Cos(2);
        jde += index == FIRST_QUARTER ? w : -w;
    }

    for (std::size_t i = 0; i < PLANETARY_TERMS.size(); ++i) {
        const Planetary &term = PLANETARY_TERMS[i];
        const double a = term.a0 + term.a1 * k + (i == 0 ? A1_T2 * t2 : 0.0);
        jde += term.coefficient * std::sin(Radians(a));
    }
    return jde;
}

// The UT instant of a phase's JDE, when it lies in the sky's years.
bool InstantOfJde(double jde, SkySeconds &seconds)
{
    if (std::isnan(jde))
        return false;
    // ΔT is NaN far outside the years; the range check refuses NaN too.
    const SkySeconds ut = UtSecondsOfJde(jde);
    if (!IsSkySecond(ut))
        return false;
    seconds = ut;
    return true;
}

// The days a user steps through ask for the same few lunations' phases again
// and again (the picture's name, the tooltip's coming phases, the day's
// events), each a sum of some sixty terms: the ones last worked out are kept,
// a couple of years of them, in a table of this process thread's own.
double RememberedJde(int lunation, int index)
{
    struct Entry
    {
        int lunation = std::numeric_limits<int>::min();
        int index = -1;
        double jde = 0.0;
    };
    constexpr std::size_t SLOTS = 128;
    thread_local std::array<Entry, SLOTS> remembered;
    // Unsigned, so that lunations before 2000 find their slots as well.
    const auto key = static_cast<unsigned>(lunation) * PRINCIPAL_PHASE_COUNT +
                     static_cast<unsigned>(index / FIRST_QUARTER);
    Entry &entry = remembered[key % SLOTS];
    if (entry.lunation != lunation || entry.index != index)
        entry = {lunation, index, ComputedJde(lunation, index)};
    return entry.jde;
}

} // namespace

PhaseElements MeanPhaseElements(int lunation, int index)
{
    const double k = lunation + LunationFraction(index);
    const double t = k / LUNATIONS_PER_CENTURY;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    PhaseElements elements;
    elements.e = 1.0 - 0.002516 * t - 0.0000074 * t2;
    elements.m = Radians(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
    elements.mp = Radians(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
    elements.f = Radians(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
    elements.omega = Radians(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);
    return elements;
}

std::optional<LunationRange> LunationsOfPhaseBetween(int index, SkySeconds from, SkySeconds to)
{
    if (!IsPrincipal(index) || !ClipToSky(from, to))
        return std::nullopt;
    const double month = MEAN_MONTH_DAYS * SECONDS_PER_DAY;
    const double margin = MEAN_TO_TRUE_DAYS * SECONDS_PER_DAY;
    const double fraction = LunationFraction(index);
    return LunationRange{static_cast<int>(std::ceil((from - margin - MeanNewMoonSeconds()) / month - fraction)),
                         static_cast<int>(std::floor((to + margin - MeanNewMoonSeconds()) / month - fraction))};
}

double SkyPhaseJde(int lunation, int index)
{
    if (!IsPrincipal(index))
        return std::numeric_limits<double>::quiet_NaN();
    return RememberedJde(lunation, index);
}

std::vector<SkyPhase> SkyPhasesBetween(SkySeconds from, SkySeconds to)
{
    std::vector<SkyPhase> phases;
    if (!ClipToSky(from, to))
        return phases;
    // Only the phases whose mean instants lie within MEAN_TO_TRUE_DAYS of the
    // span can fall in it: counted in quarter months from lunation 0's mean
    // new moon, in order, as the true phases keep the mean ones' order.
    const double quarterMonth = MEAN_MONTH_DAYS * SECONDS_PER_DAY / PRINCIPAL_PHASE_COUNT;
    const double margin = MEAN_TO_TRUE_DAYS * SECONDS_PER_DAY;
    const auto first = static_cast<long long>(std::ceil((from - margin - MeanNewMoonSeconds()) / quarterMonth));
    const auto last = static_cast<long long>(std::floor((to + margin - MeanNewMoonSeconds()) / quarterMonth));
    for (long long quarter = first; quarter <= last; ++quarter) {
        // Floor division: lunations before lunation 0 are negative.
        const long long lunation = quarter >= 0 ? quarter / PRINCIPAL_PHASE_COUNT
                                                : -((-quarter + PRINCIPAL_PHASE_COUNT - 1) / PRINCIPAL_PHASE_COUNT);
        const int index = static_cast<int>(quarter - lunation * PRINCIPAL_PHASE_COUNT) * FIRST_QUARTER;
        SkySeconds seconds = 0.0;
        if (InstantOfJde(SkyPhaseJde(static_cast<int>(lunation), index), seconds) && seconds >= from && seconds <= to)
            phases.push_back({index, seconds, static_cast<int>(lunation)});
    }
    return phases;
}

bool NearestSkyPhase(int index, SkySeconds at, SkyPhase &phase)
{
    if (!IsPrincipal(index) || std::isnan(at) || at < SKY_FIRST_SECOND - SKY_MARGIN_DAYS * SECONDS_PER_DAY ||
        at > SKY_LAST_SECOND + SKY_MARGIN_DAYS * SECONDS_PER_DAY)
        return false;
    // Computed without the range check, so that a nearest phase outside the
    // range is seen and refused rather than passed over.
    int lunation = MeanLunation(index, at);
    SkySeconds nearest = UtSecondsOfJde(SkyPhaseJde(lunation, index));
    if (std::isnan(nearest))
        return false;
    // Two phases of a kind lie at least SHORTEST_MONTH_DAYS apart: one closer
    // than half that to the moment is the nearest, else the neighbour on the
    // moment's side may be.
    if (!(std::fabs(nearest - at) < SHORTEST_MONTH_DAYS / 2 * SECONDS_PER_DAY)) {
        const int other = at > nearest ? lunation + 1 : lunation - 1;
        const SkySeconds neighbour = UtSecondsOfJde(SkyPhaseJde(other, index));
        if (std::fabs(neighbour - at) < std::fabs(nearest - at)) {
            nearest = neighbour;
            lunation = other;
        }
    }
    if (!IsSkySecond(nearest))
        return false;
    phase = {index, nearest, lunation};
    return true;
}

std::optional<SkySeconds> PreviousNewMoon(SkySeconds at)
{
    if (!IsSkySecond(at))
        return std::nullopt;
    // The true new moon is within a day of the mean one: of the lunations
    // around the mean count, the latest whose new moon is not after `at`.
    // Without the range check, as the new moon before 1 January 1900 lies
    // before the sky's first instant and still gives that day its age.
    const int mean = static_cast<int>(std::floor((at - MeanNewMoonSeconds()) / (MEAN_MONTH_DAYS * SECONDS_PER_DAY)));
    for (int lunation = mean + 1; lunation >= mean - 1; --lunation) {
        const SkySeconds seconds = UtSecondsOfJde(SkyPhaseJde(lunation, NEW_MOON));
        if (seconds <= at)
            return seconds;
    }
    return std::nullopt;
}
