// SPDX-License-Identifier: MIT
// The command line as a status bar pays for it: whole processes of selenar
// with its printing options against the floor program (a Qt Core program that
// prints one line), measured in the same run. Each option reports the ratios
// of instructions (callgrind, once each: the count does not move with the
// machine's load), of peak memory and of time (medians of interleaved pairs).
#include "process_measure.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void BM_CommandLine(benchmark::State &state, std::vector<std::string> arguments)
{
    std::vector<std::string> environment = EnvironmentWithoutDisplay();
    // A settings folder of its own, with no file: --next reads it.
    char configTemplate[] = "/tmp/selenar-command-line-bench-XXXXXX";
    const char *config = mkdtemp(configTemplate);
    if (config == nullptr) {
        state.SkipWithError("cannot make a settings folder");
        return;
    }
    environment.push_back(std::string("XDG_CONFIG_HOME=") + config);

    std::vector<std::string> ours = {SELENAR_PROGRAM};
    ours.insert(ours.end(), arguments.begin(), arguments.end());
    ComparePrograms(state, ours, {SELENAR_CORE_FLOOR_PROGRAM}, environment);
    std::filesystem::remove_all(config);
}

constexpr int PAIRS = 40;

BENCHMARK_CAPTURE(BM_CommandLine, print, std::vector<std::string>{"--print"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandLine, next, std::vector<std::string>{"--next"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandLine, print_next_date,
                  std::vector<std::string>{"--print", "--next", "--date", "2026-12-15T12:00:00"})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
