// SPDX-License-Identifier: MIT
// One repaint of the Moon picture (sky, that second's stars and the day's
// prepared layer), and one paint after the shown day changed (the layer drawn
// again), each against the floor of copying a finished picture of the same
// size onto the same target.
#include "picture/moon_image.h"

#include "lunar/ole_date.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

// The frame the main window gives the picture: a client area of 135 x 156.
const QSize FRAME_SIZE(137, 158);
// A fixed clock, so that every run paints the same sky and the same day line.
constexpr std::time_t FIXED_CLOCK = 1427198400;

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

    using Clock = std::chrono::steady_clock;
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

    const double iterations = static_cast<double>(state.iterations());
    const double paintUs = std::chrono::duration<double, std::micro>(paint).count() / iterations;
    const double floorUs = std::chrono::duration<double, std::micro>(floor).count() / iterations;
    state.counters["paint_us"] = paintUs;
    state.counters["blit_us"] = floorUs;
    state.counters["paint_per_blit"] = paintUs / floorUs;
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

} // namespace

int main(int argc, char **argv)
{
    // The picture paints into images only; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
