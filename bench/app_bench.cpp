// SPDX-License-Identifier: MIT
// The cost of starting the Moon Phase window, against a bare dialog with the
// same size and controls started the same way in the same run.

#include "bare_dialog.h"
#include "picture/moon_image.h"
#include "res/app_icon.h"
#include "window/selenar_dlg.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Tells when a widget has had its first paint.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

QWidget *PictureOf(CSelenarDlg &dlg) { return dlg.findChild<CMoonImage *>(); }
QWidget *PictureOf(BareDialog &dlg) { return dlg.picture; }

// Seconds from constructing the window to the end of its picture's first paint.
template <typename Dialog>
double StartToFirstPaint()
{
    const auto begin = std::chrono::steady_clock::now();
    Dialog dlg;
    FirstPaint watcher(PictureOf(dlg));
    dlg.show();
    while (!watcher.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - begin).count();
}

void BM_StartToFirstPaint(benchmark::State &state)
{
    // Warm both up once: fonts, styles and images are loaded at the first start.
    StartToFirstPaint<BareDialog>();
    StartToFirstPaint<CSelenarDlg>();
    double floor = 0;
    double ours = 0;
    for (auto _ : state) {
        floor += StartToFirstPaint<BareDialog>();
        const double seconds = StartToFirstPaint<CSelenarDlg>();
        ours += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["floor_ms"] = 1000 * floor / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Peak resident memory, in KiB, of a fresh process that starts one window and paints it.
long PeakMemoryOfAStart(const char *which)
{
    const pid_t child = fork();
    if (child == 0) {
        char self[] = "/proc/self/exe";
        char flag[] = "--start-once";
        char *argv[] = {self, flag, const_cast<char *>(which), nullptr};
        execv(self, argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_PeakMemoryOfAStart(benchmark::State &state)
{
    long floor = 0;
    long ours = 0;
    for (auto _ : state) {
        floor = PeakMemoryOfAStart("floor");
        ours = PeakMemoryOfAStart("selenar");
        if (floor <= 0 || ours <= 0) {
            state.SkipWithError("a start in a child process failed");
            return;
        }
    }
    state.counters["floor_KiB"] = static_cast<double>(floor);
    state.counters["selenar_KiB"] = static_cast<double>(ours);
    state.counters["ratio"] = static_cast<double>(ours) / static_cast<double>(floor);
}
BENCHMARK(BM_PeakMemoryOfAStart)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The settings of a benchmark run stay out of the user's own folder.
    QTemporaryDir config;
    if (std::getenv("SELENAR_BENCH_CONFIG") == nullptr) {
        setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        setenv("SELENAR_BENCH_CONFIG", "1", 1);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication application(argc, argv);
    // As the program itself does once at start.
    QApplication::setWindowIcon(AppIcon());
    if (argc == 3 && std::strcmp(argv[1], "--start-once") == 0) {
        if (std::strcmp(argv[2], "selenar") == 0)
            StartToFirstPaint<CSelenarDlg>();
        else
            StartToFirstPaint<BareDialog>();
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
