// SPDX-License-Identifier: MIT
// Whole-process start: selenar run with SELENAR_EXIT_AFTER_FIRST_FRAME=1, from
// exec to its exit right after the first frame of its picture, against the
// floor program (a bare Qt dialog of the same size and controls that leaves
// after its own first frame), started the same way and interleaved with it.
// Each platform reports the median time ratio and the median peak-memory ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Run
{
    double seconds = 0.0;
    long peakKiB = 0;
};

struct Platform
{
    const char *name;
    const char *qpa;
    bool xvfb;
    bool windowManager;
};

// One process, from spawning it to reaping it; nothing when it fails.
std::optional<Run> RunOnce(const char *program, const std::vector<std::string> &environment)
{
    std::vector<char *> env;
    for (const std::string &entry : environment)
        env.push_back(const_cast<char *>(entry.c_str()));
    env.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Qt's notes about the runtime folder and the like are not the benchmark's output.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, env.data());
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
    return Run{std::chrono::duration<double>(end - begin).count(), usage.ru_maxrss};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A helper process (the X server, the window manager) that lives for one benchmark.
class Helper
{
public:
    Helper() = default;
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;
    ~Helper()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Start(const std::vector<std::string> &arguments, const std::vector<std::string> &environment,
               int keepFd = -1)
    {
        std::vector<char *> argv;
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> env;
        for (const std::string &entry : environment)
            env.push_back(const_cast<char *>(entry.c_str()));
        env.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd)
                    close(fd);
            execvpe(argv[0], argv.data(), env.data());
            _exit(127);
        }
        return m_pid > 0;
    }

private:
    pid_t m_pid = -1;
};

std::vector<std::string> CurrentEnvironment()
{
    std::vector<std::string> entries;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // The platform and the display are the benchmark's to choose.
        if (text.rfind("QT_QPA_PLATFORM=", 0) == 0 || text.rfind("DISPLAY=", 0) == 0 ||
            text.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        entries.push_back(text);
    }
    return entries;
}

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

// Starts Xvfb on a free display; returns the display's name.
std::optional<std::string> StartXvfb(Helper &server, const std::vector<std::string> &environment)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    const bool started = server.Start({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                       "1280x1024x24", "-nolisten", "tcp"},
                                      environment, pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (started && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    close(pipeFds[0]);
    if (number.empty())
        return std::nullopt;
    return ":" + number;
}

void BM_ProcessStart(benchmark::State &state, Platform platform)
{
    std::vector<std::string> environment = CurrentEnvironment();
    environment.push_back(std::string("QT_QPA_PLATFORM=") + platform.qpa);
    environment.push_back("SELENAR_EXIT_AFTER_FIRST_FRAME=1");

    // A settings folder of its own: no run reads or leaves the user's.
    char configTemplate[] = "/tmp/selenar-start-bench-XXXXXX";
    const char *config = mkdtemp(configTemplate);
    if (config == nullptr) {
        state.SkipWithError("cannot make a settings folder");
        return;
    }
    environment.push_back(std::string("XDG_CONFIG_HOME=") + config);

    Helper server;
    Helper windowManager;
    if (platform.xvfb) {
        if (!OnPath("Xvfb") || (platform.windowManager && !OnPath("openbox"))) {
            state.SkipWithError("Xvfb or openbox is not installed");
            std::filesystem::remove_all(config);
            return;
        }
        const std::optional<std::string> display = StartXvfb(server, environment);
        if (!display) {
            state.SkipWithError("Xvfb did not start");
            std::filesystem::remove_all(config);
            return;
        }
        environment.push_back("DISPLAY=" + *display);
        if (platform.windowManager) {
            windowManager.Start({"openbox"}, environment);
            // Let it take the screen before the first window maps.
            usleep(500000);
        }
    }

    // Warm the file cache for both programs once.
    RunOnce(SELENAR_PROGRAM, environment);
    RunOnce(SELENAR_FLOOR_PROGRAM, environment);

    std::vector<double> timeRatios, memoryRatios, floorMs, selenarMs, floorKiB, selenarKiB;
    for (auto _ : state) {
        const std::optional<Run> floor = RunOnce(SELENAR_FLOOR_PROGRAM, environment);
        const std::optional<Run> ours = RunOnce(SELENAR_PROGRAM, environment);
        if (!floor || !ours) {
            state.SkipWithError("a start failed or did not exit with status 0");
            break;
        }
        state.SetIterationTime(ours->seconds);
        timeRatios.push_back(ours->seconds / floor->seconds);
        memoryRatios.push_back(static_cast<double>(ours->peakKiB) / static_cast<double>(floor->peakKiB));
        floorMs.push_back(1000.0 * floor->seconds);
        selenarMs.push_back(1000.0 * ours->seconds);
        floorKiB.push_back(static_cast<double>(floor->peakKiB));
        selenarKiB.push_back(static_cast<double>(ours->peakKiB));
    }
    std::filesystem::remove_all(config);
    if (timeRatios.empty())
        return;
    std::vector<double> sortedRatios = timeRatios;
    std::sort(sortedRatios.begin(), sortedRatios.end());
    state.counters["floor_ms"] = Median(floorMs);
    state.counters["selenar_ms"] = Median(selenarMs);
    state.counters["time_ratio"] = Median(timeRatios);
    // The spread of the pairs: the quartiles of the time ratio.
    state.counters["ratio_q1"] = sortedRatios[sortedRatios.size() / 4];
    state.counters["ratio_q3"] = sortedRatios[sortedRatios.size() * 3 / 4];
    state.counters["floor_KiB"] = Median(floorKiB);
    state.counters["selenar_KiB"] = Median(selenarKiB);
    state.counters["memory_ratio"] = Median(memoryRatios);
}

constexpr int PAIRS = 25;

BENCHMARK_CAPTURE(BM_ProcessStart, offscreen, Platform{"offscreen", "offscreen", false, false})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStart, xvfb, Platform{"xvfb", "xcb", true, false})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStart, xvfb_openbox, Platform{"xvfb_openbox", "xcb", true, true})
    ->UseManualTime()->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
