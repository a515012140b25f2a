// SPDX-License-Identifier: MIT
// Whole programs measured from outside, for the benchmarks that compare the
// gadget's processes with their floors: time, peak memory and instructions.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

struct ProcessRun
{
    double seconds = 0.0;
    long peakKiB = 0;
    int pid = 0;
};

// The benchmark's own environment without the display variables, which each
// benchmark sets as it needs.
std::vector<std::string> EnvironmentWithoutDisplay();

bool OnPath(const char *program);

// One run of command[0] with the rest as its arguments, output discarded, from
// spawning it to reaping it; nothing unless it exits with status 0.
std::optional<ProcessRun> RunOnce(const std::vector<std::string> &command, const std::vector<std::string> &environment);

// The instructions the run's process executes, through every program it
// execs, counted by valgrind's callgrind (which the machine's load does not
// disturb); nothing when valgrind is not installed or the run fails. Children
// it forks are not counted: Qt's start on X11 forks one to look for a D-Bus
// session, whose profile would repeat the parent's count up to the fork.
std::optional<double> CountInstructions(const std::vector<std::string> &command,
                                        const std::vector<std::string> &environment);

double Median(std::vector<double> values);

// The strings as an argv or envp array, ending with a null pointer.
std::vector<char *> NullTerminated(const std::vector<std::string> &strings);

// Runs the floor and then our command once per iteration of the benchmark,
// after one run of each that warms the file cache, and reports the medians of
// the pairs: time_ratio with its quartiles ratio_q1 and ratio_q3, floor_ms,
// selenar_ms, floor_KiB, selenar_KiB and memory_ratio (peak resident memory);
// and instructions, one count of each: floor_Minstr, selenar_Minstr and
// instr_ratio. Each iteration's time is our run's.
void ComparePrograms(benchmark::State &state, const std::vector<std::string> &ours,
                     const std::vector<std::string> &floor, const std::vector<std::string> &environment);
