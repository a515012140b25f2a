// SPDX-License-Identifier: MIT
// The command line as a status bar pays for it: whole processes of selenar
// with its printing options against the floor program (a Qt Core program that
// prints one line), and --json, a year of --phases and the same year as a
// calendar file against selenar --print, a year of --eclipses and of --apsides
// against the year's --phases, each measured in the same run. Each
// reports the ratios of instructions (callgrind, once each: the count does not
// move with the machine's load), of peak memory and of time (medians of
// interleaved pairs).
#include "process_measure.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void Compare(benchmark::State &state, const std::vector<std::string> &arguments, const std::vector<std::string> &floor)
{
    std::vector<std::string> environment = EnvironmentWithoutDisplay();
    // A settings folder of its own, with no file: --next and --json read it.
    char configTemplate[] = "/tmp/selenar-command-line-bench-XXXXXX";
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
    ComparePrograms(state, ours, floor, environment);
    std::filesystem::remove_all(config);
}

void BM_CommandLine(benchmark::State &state, std::vector<std::string> arguments)
{
    Compare(state, arguments, {SELENAR_CORE_FLOOR_PROGRAM});
}

void BM_AgainstPrint(benchmark::State &state, std::vector<std::string> arguments)
{
    Compare(state, arguments, {SELENAR_PROGRAM, "--print"});
}

// The year's eclipses and apsides against the same year's phases: each within
// 1.5 times of it.
void BM_AgainstPhases(benchmark::State &state, std::vector<std::string> arguments)
{
    Compare(state, arguments, {SELENAR_PROGRAM, "--phases", "2027"});
}

constexpr int PAIRS = 40;

BENCHMARK_CAPTURE(BM_CommandLine, print, std::vector<std::string>{"--print"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandLine, next, std::vector<std::string>{"--next"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandLine, print_next_date,
                  std::vector<std::string>{"--print", "--next", "--date", "2026-12-15T12:00:00"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

// --json against the floor: it loads Qt Core as the floor does, and the sky
// object (the Moon at the place of Berlin's zone, and a day's moonrise and
// moonset) must stay within 1.15 times of it.
BENCHMARK_CAPTURE(BM_CommandLine, json, std::vector<std::string>{"--json"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandLine, json_sky, std::vector<std::string>{"--json", "--sky"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_AgainstPrint, json, std::vector<std::string>{"--json"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstPrint, phases_year, std::vector<std::string>{"--phases", "2027"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstPrint, phases_year_ics, std::vector<std::string>{"--phases", "2027", "--ics"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_AgainstPhases, eclipses_year, std::vector<std::string>{"--eclipses", "2027"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstPhases, apsides_year, std::vector<std::string>{"--apsides", "2027"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
