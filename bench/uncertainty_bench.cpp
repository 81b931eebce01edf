// The uncertainty engine's cost: one draw of the worked example's well through RUN's
// arithmetic (the goal is at most 2 us a draw on one core), a whole band of 10,000 draws with
// its corners and tornado (under 20 ms), and the plain RUN of texts for comparison.
#include "model/site.h"
#include "model/uncertainty/engine.h"
#include "tests/support/examplerun.h"

#include <benchmark/benchmark.h>

using namespace ombrelix::model;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

UncertaintyRanges Option1Ranges()
{
    UncertaintyRanges r;
    r.velocity = InputRange{1e-5, 2e-4};
    r.distanceFt = InputRange{60, 120};
    r.highestPpb = InputRange{3000, 8000};
    r.recentPpb = InputRange{500, 2000};
    return r;
}

UncertaintyRanges Option2Ranges()
{
    UncertaintyRanges r = Option1Ranges();
    r.velocity.reset();
    r.conductivity = InputRange{3, 30};
    r.gradient = InputRange{0.002, 0.01};
    r.porosity = InputRange{0.2, 0.4};
    return r;
}

SiteTexts Option2Texts()
{
    SiteTexts t = ExampleSiteTexts();
    t.option1 = false;
    t.conductivity = QStringLiteral("10");
    t.gradient = QStringLiteral("0.005");
    t.porosity = QStringLiteral("0.3");
    return t;
}

UncertaintyEngine Engine(const SiteTexts& texts, const UncertaintyRanges& ranges)
{
    return std::get<UncertaintyEngine>(
        UncertaintyEngine::prepare(texts, kUs, {}, QDate(2024, 1, 1), ranges));
}

// One draw at a time, cycling through 10,000 prepared draws.
void Draw(benchmark::State& st, const SiteTexts& texts, const UncertaintyRanges& ranges)
{
    const UncertaintyEngine engine = Engine(texts, ranges);
    const std::vector<InputValues> draws = engine.draws(10000, 1);
    std::size_t i = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(engine.evaluate(draws[i]));
        i = (i + 1) % draws.size();
    }
    st.SetItemsProcessed(st.iterations());
}

void Draw_Option1(benchmark::State& st)
{
    Draw(st, ExampleSiteTexts(), Option1Ranges());
}

void Draw_Option2(benchmark::State& st)
{
    Draw(st, Option2Texts(), Option2Ranges());
}

// Everything the window and the command line ask for: draws, percentiles, corners, tornado.
void Band10000_Option1(benchmark::State& st)
{
    const UncertaintyEngine engine = Engine(ExampleSiteTexts(), Option1Ranges());
    for (auto _ : st)
        benchmark::DoNotOptimize(RunUncertainty(engine, 10000, 1));
}

void Band10000_Option2(benchmark::State& st)
{
    const UncertaintyEngine engine = Engine(Option2Texts(), Option2Ranges());
    for (auto _ : st)
        benchmark::DoNotOptimize(RunUncertainty(engine, 10000, 1));
}

// What a draw would cost as texts: filling a site from them and running it.
void PlainRunOfTexts(benchmark::State& st)
{
    const SiteTexts texts = ExampleSiteTexts();
    for (auto _ : st) {
        FilledSite filled = Site::filled(texts, kUs);
        benchmark::DoNotOptimize(filled.site.run(QDate(2024, 1, 1)));
    }
}

} // namespace

BENCHMARK(Draw_Option1);
BENCHMARK(Draw_Option2);
BENCHMARK(Band10000_Option1)->Unit(benchmark::kMillisecond);
BENCHMARK(Band10000_Option2)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRunOfTexts);
BENCHMARK_MAIN();
