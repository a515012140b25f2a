// SPDX-License-Identifier: MIT
// Cost per call of the lunar calculation, and of a sweep over every day 1900..9999.

#include "lunar/moon.h"
#include "lunar/moon_texts.h"

#include <benchmark/benchmark.h>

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
void BM_SweepFloor(benchmark::State &state)
{
    const auto &days = AllDays();
    for (auto _ : state) {
        double sum = 0;
        for (const OleDate &day : days)
            sum += day.value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(days.size()));
}
BENCHMARK(BM_SweepFloor)->Unit(benchmark::kMillisecond);

// PhaseIndex for all ~2.9 million days; the time per iteration is the whole sweep.
void BM_PhaseIndexWholeRange(benchmark::State &state)
{
    const auto &days = AllDays();
    for (auto _ : state) {
        long sum = 0;
        for (const OleDate &day : days)
            sum += PhaseIndex(day);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(days.size()));
    state.counters["days"] = static_cast<double>(days.size());
}
BENCHMARK(BM_PhaseIndexWholeRange)->Unit(benchmark::kMillisecond);

template <typename F>
void PerCall(benchmark::State &state, F f)
{
    const auto &days = AllDays();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(days[i]));
        i = (i + 7919) % days.size(); // hop around the range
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
BENCHMARK(BM_MoonAge);
BENCHMARK(BM_PhaseIndex);
BENCHMARK(BM_AgeText);
BENCHMARK(BM_IlluminationText);

} // namespace

BENCHMARK_MAIN();
