// SPDX-License-Identifier: MIT
// Whole-process start: selenar run with SELENAR_EXIT_AFTER_FIRST_FRAME=1, from
// exec to its exit right after the first frame of its picture, against the
// floor program (a bare Qt dialog of the same size and controls that leaves
// after its own first frame), started the same way and interleaved with it.
// Each platform reports the median time ratio and the median peak-memory ratio,
// and the ratio of instructions.
#include "process_measure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Platform
{
    const char *name;
    const char *qpa;
    bool xvfb;
    bool windowManager;
};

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
        std::vector<char *> argv = NullTerminated(arguments);
        std::vector<char *> env = NullTerminated(environment);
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
    std::vector<std::string> environment = EnvironmentWithoutDisplay();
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

    ComparePrograms(state, {SELENAR_PROGRAM}, {SELENAR_FLOOR_PROGRAM}, environment);
    std::filesystem::remove_all(config);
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
