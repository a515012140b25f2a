// SPDX-License-Identifier: MIT
// The cost of starting the Moon Phase window, against a bare dialog with the
// same size and controls started the same way in the same run.

#include "bare_dialog.h"
#include "process_measure.h"
#include "picture/moon_image.h"
#include "res/app_icon.h"
#include "controls/simple_link.h"
#include "window/main_menu.h"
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

// The link of a window that bears the text.
CSimpleLink *Link(CSelenarDlg &dlg, const char *text)
{
    for (CSimpleLink *link : dlg.findChildren<CSimpleLink *>())
        if (link->text() == QLatin1String(text))
            return link;
    return nullptr;
}

// Seconds for a click on a link and the repaint it brings about, at once.
double Click(CSimpleLink *link)
{
    const auto begin = std::chrono::steady_clock::now();
    emit link->clicked();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// "Next" and back in the sky view against the same in the mean month's
// picture, alternating, in two windows side by side: the sky view works out
// the real Moon and turns the disc at every new day.
void BM_SkyNextAgainstMean(benchmark::State &state)
{
    CSelenarDlg mean;
    CSelenarDlg sky;
    sky.OnCommand(IDM_SKY);
    mean.show();
    sky.show();
    CSimpleLink *links[2][2] = {{Link(mean, "Next"), Link(mean, "Prev")}, {Link(sky, "Next"), Link(sky, "Prev")}};
    double meanSeconds = 0;
    double skySeconds = 0;
    bool forward = true;
    for (auto _ : state) {
        meanSeconds += Click(links[0][forward ? 0 : 1]);
        skySeconds += Click(links[1][forward ? 0 : 1]);
        forward = !forward;
    }
    // Closed without saving: the run leaves no choices behind.
    mean.reject();
    sky.reject();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["mean_us"] = 1e6 * meanSeconds / iterations;
    state.counters["sky_us"] = 1e6 * skySeconds / iterations;
    state.counters["sky_per_mean"] = skySeconds / meanSeconds;
}
BENCHMARK(BM_SkyNextAgainstMean)->Iterations(400)->Unit(benchmark::kMicrosecond);

// The child mode that callgrind runs: a window in one view, then this many "Next".
constexpr const char *STEP_DAYS_FLAG = "--step-days";

int StepDays(bool skyView, int count)
{
    CSelenarDlg dlg;
    if (skyView)
        dlg.OnCommand(IDM_SKY);
    FirstPaint watcher(PictureOf(dlg));
    dlg.show();
    while (!watcher.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    CSimpleLink *next = Link(dlg, "Next");
    for (int i = 0; i < count; ++i)
        Click(next);
    dlg.reject();
    return 0;
}

// One "Next" in instructions: runs of a few and of many steps, so that the
// start cancels out. In Berlin, whose place the sky view turns the Moon for.
std::optional<double> InstructionsOfANext(bool skyView)
{
    constexpr int FEW = 10;
    constexpr int MANY = 40;
    std::vector<std::string> environment = EnvironmentWithoutDisplay();
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("TZ=Europe/Berlin");
    const auto count = [&](int steps) {
        return CountInstructions({QCoreApplication::applicationFilePath().toStdString(), STEP_DAYS_FLAG, skyView ? "sky" : "mean", std::to_string(steps)},
                                 environment);
    };
    const std::optional<double> few = count(FEW);
    const std::optional<double> many = count(MANY);
    if (!few || !many)
        return std::nullopt;
    return (*many - *few) / (MANY - FEW);
}

void BM_SkyNextInstructions(benchmark::State &state)
{
    std::optional<double> mean;
    std::optional<double> sky;
    for (auto _ : state) {
        mean = InstructionsOfANext(false);
        sky = InstructionsOfANext(true);
    }
    if (!mean || !sky) {
        state.SkipWithError("a run under callgrind failed (is valgrind installed?)");
        return;
    }
    state.counters["mean_Minstr"] = *mean / 1e6;
    state.counters["sky_Minstr"] = *sky / 1e6;
    state.counters["sky_per_mean"] = *sky / *mean;
}
BENCHMARK(BM_SkyNextInstructions)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    if (argc == 4 && std::strcmp(argv[1], STEP_DAYS_FLAG) == 0)
        return StepDays(std::strcmp(argv[2], "sky") == 0, std::atoi(argv[3]));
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
