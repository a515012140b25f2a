// SPDX-License-Identifier: MIT
#include "process_measure.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's own environment, walked by EnvironmentWithoutDisplay.
extern char **environ;

namespace {

// The summary lines of the profiles callgrind wrote into the folder for one
// process: callgrind.<pid>, and callgrind.<pid>.<part> for each dump before an exec.
double SummedProfiles(const std::filesystem::path &folder, int pid)
{
    // Only this exact name or this name followed by a dot passes the check below, so for pid 12
    // the file callgrind.123 is left out.
    const std::string name = "callgrind." + std::to_string(pid);
    double total = 0.0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file != name && !file.starts_with(name + "."))
            continue;
        std::ifstream profile(entry.path());
        std::string line;
        while (std::getline(profile, line)) {
            constexpr std::string_view SUMMARY = "summary: ";
            // Each profile's summary line holds its total count; strtod reads the number after the
            // prefix. A folder with no matching lines sums to 0, which CountInstructions takes as
            // failure.
            if (line.starts_with(SUMMARY))
                total += std::strtod(line.c_str() + SUMMARY.size(), nullptr);
        }
    }
    return total;
}

} // namespace

// The pointers point into the given strings, so those strings must outlive the result and stay
// unchanged; the final null ends the list as posix_spawn expects.
std::vector<char *> NullTerminated(const std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (const std::string &text : strings)
        pointers.push_back(const_cast<char *>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// A copy of the environment without the Qt platform and display entries, so the spawned programs
// see no display settings.
std::vector<std::string> EnvironmentWithoutDisplay()
{
    std::vector<std::string> entries;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (text.starts_with("QT_QPA_PLATFORM=") || text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY="))
            continue;
        entries.push_back(text);
    }
    return entries;
}

// Splits PATH on colons, and the <= lets the last folder be tried too. For "/usr/bin:/bin" (13
// characters), the first pass tries /usr/bin (end 8), the second /bin (find gives npos, clamped to
// 13), and start 14 ends the loop.
bool OnPath(const char *program)
{
    const char *path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string folders(path);
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Wall time runs from just before the spawn to just after the wait, and the peak comes from
// wait4's usage of that child. Spawn or wait failure, death by signal and a nonzero exit all give
// nullopt.
std::optional<ProcessRun> RunOnce(const std::vector<std::string> &command, const std::vector<std::string> &environment)
{
    std::vector<char *> argv = NullTerminated(command);
    std::vector<char *> env = NullTerminated(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What the programs write, and Qt's notes about the runtime folder and the like, are not the benchmark's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), env.data());
    // posix_spawnp has applied the file actions by the time it returns, so they can be freed
    // before the wait.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return std::nullopt;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return ProcessRun{std::chrono::duration<double>(end - begin).count(), usage.ru_maxrss, child};
}

std::optional<double> CountInstructions(const std::vector<std::string> &command,
                                        const std::vector<std::string> &environment)
{
    // No count without valgrind on PATH; callers then leave the instruction counters out.
    if (!OnPath("valgrind"))
        return std::nullopt;
    char folderTemplate[] = "/tmp/selenar-callgrind-XXXXXX";
    const char *folder = mkdtemp(folderTemplate);
    if (folder == nullptr)
        return std::nullopt;
    // A program that execs another keeps its process id, and callgrind writes
    // nothing for the part before the exec unless asked to dump it there.
    std::vector<std::string> valgrind = {"valgrind", "--tool=callgrind", "--trace-children=yes",
                                         "--dump-before=execv",
                                         std::string("--callgrind-out-file=") + folder + "/callgrind.%p"};
    valgrind.insert(valgrind.end(), command.begin(), command.end());
    const std::optional<ProcessRun> run = RunOnce(valgrind, environment);
    // The spawned pid is the %p of the profile names. A forked child gets another pid, so its
    // files are left out of the sum.
    const double total = run ? SummedProfiles(folder, run->pid) : 0.0;
    // The folder is removed whether or not a count was found.
    std::filesystem::remove_all(folder);
    if (!run || total <= 0.0)
        return std::nullopt;
    return total;
}

// The copy is sorted. With {3,1,2} the middle value is 2; with {4,1,3,2} it is (2+3)/2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void ComparePrograms(benchmark::State &state, const std::vector<std::string> &ours,
                     const std::vector<std::string> &floor, const std::vector<std::string> &environment)
{
    // One untimed run of each first, results ignored, so the programs' files are already cached
    // when the timed pairs begin.
    RunOnce(floor, environment);
    RunOnce(ours, environment);

    std::vector<double> timeRatios, memoryRatios, floorMs, selenarMs, floorKiB, selenarKiB;
    for (auto _ : state) {
        const std::optional<ProcessRun> floorRun = RunOnce(floor, environment);
        const std::optional<ProcessRun> ourRun = RunOnce(ours, environment);
        // A failed run ends the whole benchmark with an error, and none of the counters are set.
        if (!floorRun || !ourRun) {
            state.SkipWithError("a run failed or did not exit with status 0");
            return;
        }
        // The manual time of an iteration is our run alone. The floor's time only enters through
        // the ratios.
        state.SetIterationTime(ourRun->seconds);
        timeRatios.push_back(ourRun->seconds / floorRun->seconds);
        memoryRatios.push_back(static_cast<double>(ourRun->peakKiB) / static_cast<double>(floorRun->peakKiB));
        floorMs.push_back(1000.0 * floorRun->seconds);
        selenarMs.push_back(1000.0 * ourRun->seconds);
        floorKiB.push_back(static_cast<double>(floorRun->peakKiB));
        selenarKiB.push_back(static_cast<double>(ourRun->peakKiB));
    }
    if (timeRatios.empty())
        return;
    std::vector<double> sortedRatios = timeRatios;
    std::sort(sortedRatios.begin(), sortedRatios.end());
    state.counters["floor_ms"] = Median(floorMs);
    state.counters["selenar_ms"] = Median(selenarMs);
    state.counters["time_ratio"] = Median(timeRatios);
    // The spread of the pairs: the quartiles of the time ratio.
    state.counters["ratio_q1"] = sortedRatios[sortedRatios.size() / 4];
    // Quartiles are read off by index: with 40 pairs, q1 is sorted element 10 and q3 element 30.
    state.counters["ratio_q3"] = sortedRatios[sortedRatios.size() * 3 / 4];
    state.counters["floor_KiB"] = Median(floorKiB);
    state.counters["selenar_KiB"] = Median(selenarKiB);
    state.counters["memory_ratio"] = Median(memoryRatios);

    // Instructions, once each: the count does not move with the machine's load.
    const std::optional<double> floorInstructions = CountInstructions(floor, environment);
    const std::optional<double> ourInstructions = CountInstructions(ours, environment);
    // The instruction counters appear only when both counts succeeded. Otherwise they are left out
    // without an error.
    if (floorInstructions && ourInstructions) {
        state.counters["floor_Minstr"] = *floorInstructions / 1e6;
        state.counters["selenar_Minstr"] = *ourInstructions / 1e6;
        state.counters["instr_ratio"] = *ourInstructions / *floorInstructions;
    }
}
