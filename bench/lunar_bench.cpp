// SPDX-License-Identifier: MIT
// Cost per call of the lunar calculation and the texts, and of a sweep over every day 1900..9999;
// the cost of one real phase instant, and of one day's moonrise and moonset, against one sine;
// a year's principal phases, eclipses and apsides, and the first eclipse after an instant.

#include "dates/date_formats.h"
#include "mean_month/moon.h"
#include "ephemeris/moon_distance.h"
#include "ephemeris/moon_rise.h"
#include "ephemeris/sky_eclipses.h"
#include "mean_month/moon_texts.h"
#include "ephemeris/sky_phases.h"
#include "almanac/coming_phases.h"
#include "almanac/sky_calendar.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Noon of every calendar day the picker can hold.
const std::vector<OleDate> &AllDays()
{
    static const std::vector<OleDate> days = [] {
        std::vector<OleDate> list;
        OleDate day = OleDate::FromFields(1900, 1, 1, 12, 0, 0);
        const OleDate last = OleDate::FromFields(9999, 12, 31, 12, 0, 0);
        for (; day.value <= last.value; day.AddDays(1.0))
            list.push_back(day);
        return list;
    }();
    return days;
}

// The floor: touching each date without computing anything from it.
double SweepFloor(const std::vector<OleDate> &days)
{
    double sum = 0;
    for (const OleDate &day : days)
        sum += day.value;
    return sum;
}

void BM_SweepFloor(benchmark::State &state)
{
    const auto &days = AllDays();
    for (auto _ : state)
        benchmark::DoNotOptimize(SweepFloor(days));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(days.size()));
}
BENCHMARK(BM_SweepFloor)->Unit(benchmark::kMillisecond);

// PhaseIndex for all ~2.9 million days; the time per iteration is the whole
// sweep, and "ratio" compares it with the floor's sweep timed in the same run.
void BM_PhaseIndexWholeRange(benchmark::State &state)
{
    const auto &days = AllDays();
    double floor = 0;
    double sweep = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SweepFloor(days));
        const auto b = std::chrono::steady_clock::now();
        long sum = 0;
        for (const OleDate &day : days)
            sum += PhaseIndex(day);
        benchmark::DoNotOptimize(sum);
        const auto c = std::chrono::steady_clock::now();
        floor += std::chrono::duration<double>(b - a).count();
        sweep += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(days.size()));
    state.counters["days"] = static_cast<double>(days.size());
    state.counters["ns_per_day"] = 1e9 * sweep / static_cast<double>(state.iterations() * days.size());
    state.counters["ratio"] = sweep / floor;
}
BENCHMARK(BM_PhaseIndexWholeRange)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every lunation and principal phase whose instant lies in the sky's years,
// as (lunation, index).
const std::vector<std::pair<int, int>> &AllSkyPhases()
{
    static const std::vector<std::pair<int, int>> phases = [] {
        // Lunation 0 is January 2000; 12.37 lunations a year, and some spare.
        constexpr int SPAN = 2600;
        std::vector<std::pair<int, int>> list;
        for (int lunation = -SPAN; lunation <= SPAN; ++lunation)
            for (const int index : {NEW_MOON, FIRST_QUARTER, FULL_MOON, LAST_QUARTER}) {
                if (IsSkySecond(UtSecondsOfJde(SkyPhaseJde(lunation, index))))
                    list.emplace_back(lunation, index);
            }
        return list;
    }();
    return phases;
}

// One instant of the sky costs a sum of some sixty terms; the floor is
// one sine per instant, so "ratio" reads as the cost in sines.
void BM_SkyPhaseInstant(benchmark::State &state)
{
    const auto &phases = AllSkyPhases();
    double floor = 0;
    double sweep = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        double sines = 0;
        for (const auto &[lunation, index] : phases)
            sines += std::sin(lunation + index * 0.01);
        benchmark::DoNotOptimize(sines);
        const auto b = std::chrono::steady_clock::now();
        double sum = 0;
        for (const auto &[lunation, index] : phases) {
            sum += UtSecondsOfJde(SkyPhaseJde(lunation, index));
        }
        benchmark::DoNotOptimize(sum);
        const auto c = std::chrono::steady_clock::now();
        floor += std::chrono::duration<double>(b - a).count();
        sweep += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
    }
    const double calls = static_cast<double>(state.iterations() * phases.size());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(phases.size()));
    state.counters["instants"] = static_cast<double>(phases.size());
    state.counters["ns_per_instant"] = 1e9 * sweep / calls;
    state.counters["ratio"] = sweep / floor;
}
BENCHMARK(BM_SkyPhaseInstant)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every 37th day of the sky's years, for a day's moonrise and moonset.
const std::vector<std::chrono::year_month_day> &SkyDays()
{
    static const std::vector<std::chrono::year_month_day> skyDays = [] {
        using namespace std::chrono;
        constexpr days STRIDE{37};
        std::vector<year_month_day> list;
        for (sys_days day = sys_days{year{SKY_FIRST_YEAR} / 1 / 1}; day <= sys_days{year{SKY_LAST_YEAR} / 12 / 31};
             day += STRIDE)
            list.emplace_back(day);
        return list;
    }();
    return skyDays;
}

// One local day's moonrise and moonset at Berlin (a search of some 145
// altitudes and 26 positions of the Moon); the floor is one sine per day, so
// "ratio" reads as the day's cost in sines, and us_per_day as its time.
void BM_MoonRiseSetDay(benchmark::State &state)
{
    const auto &days = SkyDays();
    const GeoPlace berlin{52.52, 13.40};
    double floor = 0;
    double sweep = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        double sines = 0;
        for (std::size_t i = 0; i < days.size(); ++i)
            sines += std::sin(static_cast<double>(i) * 0.01);
        benchmark::DoNotOptimize(sines);
        const auto b = std::chrono::steady_clock::now();
        int found = 0;
        for (const auto &day : days) {
            const auto events = MoonRiseSetOnLocalDay(day, berlin);
            found += events && events->rise;
        }
        benchmark::DoNotOptimize(found);
        const auto c = std::chrono::steady_clock::now();
        floor += std::chrono::duration<double>(b - a).count();
        sweep += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
    }
    const double calls = static_cast<double>(state.iterations() * days.size());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(days.size()));
    state.counters["days"] = static_cast<double>(days.size());
    state.counters["us_per_day"] = 1e6 * sweep / calls;
    state.counters["ratio"] = sweep / floor;
}
BENCHMARK(BM_MoonRiseSetDay)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first instant of a calendar year.
SkySeconds YearStart(int year)
{
    return static_cast<double>(std::chrono::sys_days{std::chrono::year{year} / 1 / 1}.time_since_epoch().count()) *
           SECONDS_PER_DAY;
}

// One calendar year of the sky after another, 1900..2200 over and over, as
// `selenar --eclipses YEAR` and `--apsides YEAR` ask for one, against the
// year's principal phases as `--phases YEAR` lists them: "ratio" is the
// year's cost in years of phases. The phases are those of a year a century
// and a half away, so that neither finds the other's phase instants
// remembered. Under callgrind, one benchmark at a time
// (`valgrind --tool=callgrind --toggle-collect='*BM_EclipsesYear*'
// lunar_bench --benchmark_filter=BM_EclipsesYear --benchmark_min_time=0.01`
// runs one iteration, 1900), the instructions collected are a year's phases
// and eclipses together.
template <typename F>
void PerYearAgainstPhases(benchmark::State &state, F f)
{
    constexpr int YEARS = SKY_LAST_YEAR - SKY_FIRST_YEAR + 1;
    int year = SKY_FIRST_YEAR;
    double floor = 0;
    double sweep = 0;
    for (auto _ : state) {
        const int far = SKY_FIRST_YEAR + (year - SKY_FIRST_YEAR + YEARS / 2) % YEARS;
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SkyPhasesBetween(YearStart(far), YearStart(far + 1) - 1.0).size());
        const auto b = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f(YearStart(year), YearStart(year + 1) - 1.0));
        const auto c = std::chrono::steady_clock::now();
        floor += std::chrono::duration<double>(b - a).count();
        sweep += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
        year = year == SKY_LAST_YEAR ? SKY_FIRST_YEAR : year + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio"] = sweep / floor;
}

void BM_EclipsesYear(benchmark::State &state)
{
    PerYearAgainstPhases(state, [](SkySeconds from, SkySeconds to) { return EclipsesBetween(from, to).size(); });
}
void BM_ApsidesYear(benchmark::State &state)
{
    PerYearAgainstPhases(state, [](SkySeconds from, SkySeconds to) { return ApsidesBetween(from, to).size(); });
}
// "The next eclipse within 366 days", from the year's first instant.
void BM_FirstEclipseAfterYear(benchmark::State &state)
{
    PerYearAgainstPhases(state, [](SkySeconds from, SkySeconds) {
        return FirstEclipseAfter(from, from + 366.0 * SECONDS_PER_DAY).has_value();
    });
}
BENCHMARK(BM_EclipsesYear)->UseManualTime();
BENCHMARK(BM_ApsidesYear)->UseManualTime();
BENCHMARK(BM_FirstEclipseAfterYear)->UseManualTime();

template <typename F>
void PerCall(benchmark::State &state, F f)
{
    const auto &days = AllDays();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(days[i]));
        if (++i == days.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MoonAge(benchmark::State &state) { PerCall(state, [](const OleDate &d) { return MoonAge(d); }); }
void BM_PhaseIndex(benchmark::State &state) { PerCall(state, [](const OleDate &d) { return PhaseIndex(d); }); }
void BM_AgeText(benchmark::State &state) { PerCall(state, [](const OleDate &d) { return AgeText(d); }); }
void BM_IlluminationText(benchmark::State &state)
{
    PerCall(state, [](const OleDate &d) { return IlluminationText(d); });
}
void BM_NextPrincipalPhases(benchmark::State &state)
{
    PerCall(state, [](const OleDate &d) { return NextPrincipalPhases(d).size(); });
}
void BM_NextPhaseLines(benchmark::State &state)
{
    PerCall(state, [](const OleDate &d) { return NextPhaseLines(d, DEFAULT_DATE_FORMAT); });
}
BENCHMARK(BM_MoonAge);
BENCHMARK(BM_PhaseIndex);
BENCHMARK(BM_AgeText);
BENCHMARK(BM_IlluminationText);
BENCHMARK(BM_NextPrincipalPhases);
BENCHMARK(BM_NextPhaseLines);

} // namespace

BENCHMARK_MAIN();
