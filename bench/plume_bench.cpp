// Times what follows a RUN in the plume window: the field's figures (envelope, footprints, the
// well's fall below the level), building the three charts, and drawing them, which should fit in
// one 60 Hz frame (16 ms).
#include "model/plumefigures.h"
#include "plot/chart.h"
#include "plot/plumecharts.h"
#include "tests/support/examplerun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace ombrelix;
using namespace ombrelix::model;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

ModelState ExampleRun()
{
    return ExampleRunState();
}

model::PlumeFigures Figures(const ModelState& s)
{
    return *model::ComputePlumeFigures(s, Contaminant::Mtbe, QStringLiteral("1/15/1995"),
                                       QStringLiteral("6/15/1997"), kUs);
}

void BM_Envelope(benchmark::State& state)
{
    const model::PlumeField field = *model::PlumeField::fromState(ExampleRun());
    for (auto _ : state)
        benchmark::DoNotOptimize(field.envelope(70));
}
BENCHMARK(BM_Envelope)->Unit(benchmark::kMicrosecond);

void BM_Footprint(benchmark::State& state)
{
    const model::PlumeField field = *model::PlumeField::fromState(ExampleRun());
    const double t = field.envelope(70).widestTime;
    for (auto _ : state)
        benchmark::DoNotOptimize(field.footprint(t, 70));
}
BENCHMARK(BM_Footprint)->Unit(benchmark::kMicrosecond);

void BM_PlumeFigures(benchmark::State& state)
{
    const ModelState s = ExampleRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(Figures(s));
}
BENCHMARK(BM_PlumeFigures)->Unit(benchmark::kMicrosecond);

// The field, the three charts and their drawing on three window-sized images: the whole of what
// the window does after a RUN.
void BM_DrawAllThreeCharts(benchmark::State& state)
{
    const ModelState s = ExampleRun();
    QImage image(QSize(900, 560), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const plot::PlumeCharts charts = plot::BuildPlumeCharts(Figures(s), {}, kUs);
        for (const plot::Chart* c : {&charts.well, &charts.plan, &charts.centreLine}) {
            QPainter painter(&image);
            plot::DrawChart(painter, *c, QRectF(0, 0, 900, 560));
        }
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_DrawAllThreeCharts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
