// SPDX-License-Identifier: MIT
// The status bars' and calendars' outputs against --print, as whole processes
// of selenar measured in the same run: --json, a year of --phases, and the
// same year as a calendar file. Each reports the ratios to --print of
// instructions (callgrind, once each), of peak memory and of time (medians of
// interleaved pairs).
#include "process_measure.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void BM_AgainstPrint(benchmark::State &state, std::vector<std::string> arguments)
{
    std::vector<std::string> environment = EnvironmentWithoutDisplay();
    // A settings folder of its own, with no file: --json reads it for the tooltip's dates.
    char configTemplate[] = "/tmp/selenar-feeds-bench-XXXXXX";
    const char *config = mkdtemp(configTemplate);
    if (config == nullptr) {
        state.SkipWithError("cannot make a settings folder");
        return;
    }
    environment.push_back(std::string("XDG_CONFIG_HOME=") + config);
    // One zone for every run: the listing's local days and the sky's local times.
    environment.push_back("TZ=Europe/Berlin");

    std::vector<std::string> ours = {SELENAR_PROGRAM};
    ours.insert(ours.end(), arguments.begin(), arguments.end());
    ComparePrograms(state, ours, {SELENAR_PROGRAM, "--print"}, environment);
    std::filesystem::remove_all(config);
}

constexpr int PAIRS = 40;

BENCHMARK_CAPTURE(BM_AgainstPrint, json, std::vector<std::string>{"--json"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstPrint, phases_year, std::vector<std::string>{"--phases", "2027"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstPrint, phases_year_ics, std::vector<std::string>{"--phases", "2027", "--ics"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
