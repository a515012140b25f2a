// SPDX-License-Identifier: MIT
// One repaint of the Moon picture (sky, that second's stars and the day's
// prepared layer), and one paint after the shown day changed (the layer drawn
// again), each against the floor of copying a finished picture of the same
// size onto the same target. On a fine screen (device pixel ratio 2) the
// paint of a new day, a "Next", is also set against the same paint on an
// ordinary screen, in time and in instructions counted by callgrind.
#include "picture/moon_image.h"

#include "dates/ole_date.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace {

// The frame the main window gives the picture: a client area of 135 x 156.
const QSize FRAME_SIZE(137, 158);
// A fixed clock, so that every run paints the same sky and the same day line.
constexpr std::time_t FIXED_CLOCK = 1427198400;
constexpr qreal CRISP_RATIO = 1.0;
constexpr qreal FINE_RATIO = 2.0;
// The new days a paint cycles through: one of every phase of a lunation.
constexpr int LUNATION_DAYS = 30;

OleDate CycleDay(int n)
{
    return OleDate::FromFields(2015, 3, 1 + n % LUNATION_DAYS, 12, 0, 0);
}

// A picture laid out as the main window lays it out, and a target of its
// client size at a device pixel ratio, as the window's backing store is.
struct Scene
{
    explicit Scene(qreal ratio)
    {
        image.resize(FRAME_SIZE);
        image.PreSubclassWindow();
        const QSize client = image.contentsRect().size();
        target = QImage(static_cast<int>(std::ceil(client.width() * ratio)),
                        static_cast<int>(std::ceil(client.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(ratio);
    }

    void PaintDay(int n)
    {
        image.SetDate(CycleDay(n));
        QPainter painter(&target);
        image.PaintPicture(painter, FIXED_CLOCK);
    }

    CMoonImage image;
    QImage target;
};

using Clock = std::chrono::steady_clock;

// The mean times of an iteration's measure and of its floor, and their ratio, as counters.
void SetTimeCounters(benchmark::State &state, Clock::duration measured, const char *measuredName,
                     Clock::duration floor, const char *floorName, const char *ratioName)
{
    const double iterations = static_cast<double>(state.iterations());
    const double measuredUs = std::chrono::duration<double, std::micro>(measured).count() / iterations;
    const double floorUs = std::chrono::duration<double, std::micro>(floor).count() / iterations;
    state.counters[measuredName] = measuredUs;
    state.counters[floorName] = floorUs;
    state.counters[ratioName] = measuredUs / floorUs;
}

// Paint and floor alternate within each iteration, so that both see the same
// caches and clock speed; the ratio is the result, the times only context.
// With newDay, every paint shows another day than the one before.
void PaintAgainstBlit(benchmark::State &state, bool newDay)
{
    CMoonImage image;
    image.resize(FRAME_SIZE);
    image.PreSubclassWindow();
    // A crescent: both textures, a two-arc path and three lines of text.
    image.SetDate(OleDate::FromFields(2015, 3, 24, 12, 0, 0));

    const QSize client = image.contentsRect().size();
    QImage target(client, QImage::Format_ARGB32_Premultiplied);
    QImage prepared(client, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&prepared);
        image.PaintPicture(painter, FIXED_CLOCK);
    }

    Clock::duration paint{};
    Clock::duration floor{};
    bool otherDay = false;
    for (auto _ : state) {
        if (newDay) {
            otherDay = !otherDay;
            image.SetDate(OleDate::FromFields(2015, 3, otherDay ? 25 : 24, 12, 0, 0));
        }
        const auto start = Clock::now();
        {
            QPainter painter(&target);
            image.PaintPicture(painter, FIXED_CLOCK);
        }
        const auto painted = Clock::now();
        {
            QPainter painter(&target);
            painter.drawImage(0, 0, prepared);
        }
        const auto copied = Clock::now();
        benchmark::DoNotOptimize(target.constBits());
        paint += painted - start;
        floor += copied - painted;
    }
    SetTimeCounters(state, paint, "paint_us", floor, "blit_us", "paint_per_blit");
}
void BM_PaintAgainstBlit(benchmark::State &state)
{
    PaintAgainstBlit(state, false);
}
BENCHMARK(BM_PaintAgainstBlit)->Unit(benchmark::kMicrosecond);

void BM_NewDayPaintAgainstBlit(benchmark::State &state)
{
    PaintAgainstBlit(state, true);
}
BENCHMARK(BM_NewDayPaintAgainstBlit)->Unit(benchmark::kMicrosecond);

// A "Next" on a fine screen against one on an ordinary screen, alternating,
// each showing another day of the lunation than the paint before.
void BM_FineNewDayAgainstCrisp(benchmark::State &state)
{
    Scene fine(FINE_RATIO);
    Scene crisp(CRISP_RATIO);
    // The fine textures and the fonts are made by the first paint of each.
    fine.PaintDay(0);
    crisp.PaintDay(0);

    Clock::duration fineTime{};
    Clock::duration crispTime{};
    int day = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        fine.PaintDay(day);
        const auto finePainted = Clock::now();
        crisp.PaintDay(day);
        const auto crispPainted = Clock::now();
        benchmark::DoNotOptimize(fine.target.constBits());
        benchmark::DoNotOptimize(crisp.target.constBits());
        fineTime += finePainted - start;
        crispTime += crispPainted - finePainted;
        ++day;
    }
    SetTimeCounters(state, fineTime, "fine_us", crispTime, "crisp_us", "fine_per_crisp");
}
BENCHMARK(BM_FineNewDayAgainstCrisp)->Unit(benchmark::kMicrosecond);

// The child mode that callgrind runs: paints this many new days at a ratio.
constexpr const char *PAINT_DAYS_FLAG = "--paint-new-days";

int PaintNewDays(qreal ratio, int count)
{
    Scene scene(ratio);
    scene.PaintDay(0);
    for (int n = 1; n <= count; ++n)
        scene.PaintDay(n);
    return 0;
}

// Instructions of a whole child run, all its threads, under callgrind.
std::optional<double> InstructionsOfRun(const QString &valgrind, qreal ratio, int count)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("callgrind.out"));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + out,
                           QCoreApplication::applicationFilePath(), QString::fromLatin1(PAINT_DAYS_FLAG),
                           QString::number(ratio), QString::number(count)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:"))
            return line.mid(static_cast<int>(std::strlen("summary:"))).trimmed().toDouble();
    }
    return std::nullopt;
}

// One new day's paint in instructions: two runs of one and two lunations of
// new days, so that the start and the first paint cancel out.
std::optional<double> InstructionsOfANewDay(const QString &valgrind, qreal ratio)
{
    const std::optional<double> one = InstructionsOfRun(valgrind, ratio, LUNATION_DAYS);
    const std::optional<double> two = InstructionsOfRun(valgrind, ratio, 2 * LUNATION_DAYS);
    if (!one || !two)
        return std::nullopt;
    return (*two - *one) / LUNATION_DAYS;
}

void BM_FineNewDayInstructions(benchmark::State &state)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        state.SkipWithError("valgrind is not installed");
        return;
    }
    std::optional<double> fine;
    std::optional<double> crisp;
    for (auto _ : state) {
        fine = InstructionsOfANewDay(valgrind, FINE_RATIO);
        crisp = InstructionsOfANewDay(valgrind, CRISP_RATIO);
    }
    if (!fine || !crisp) {
        state.SkipWithError("a run under callgrind failed");
        return;
    }
    state.counters["fine_Minstr"] = *fine / 1e6;
    state.counters["crisp_Minstr"] = *crisp / 1e6;
    state.counters["fine_per_crisp"] = *fine / *crisp;
}
BENCHMARK(BM_FineNewDayInstructions)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The picture paints into images only; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], PAINT_DAYS_FLAG) == 0)
        return PaintNewDays(std::atof(argv[2]), std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
