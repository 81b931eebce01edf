// Times a RUN whose recent-anchor search would take tens of millions of literal steps, the
// bounded search against the literal loops on it, and a RUN at the 32-bit plume length limit.
#include "model/plume/plume.h"
#include "model/runmodel.h"
#include "model/site.h"
#include "tests/model/literalsearch.h"

#include <benchmark/benchmark.h>

using namespace ombrelix::model;

namespace {

// A well 80 ft from the source at the slowest accepted velocity. A peak of 4E+06 ppb gives a
// plume of about 20000 ft, whose recent anchor the literal coarse loop reaches only after
// about 1.9E+07 steps; 3.8E+16 ppb gives a length just below the 32-bit limit.
ModelState SlowWell(float peakConc)
{
    ModelState s = Site::fresh(QLocale(QLocale::English, QLocale::UnitedStates)).state();
    s.Vel2CmSec = Value::real(1e-9);
    s.DistanceCm = Value::real(80 * 30.48);
    s.PeakConc = Value::single(peakConc);
    s.RecentConc = Value::single(1000.0f);
    return s;
}

RunInputs WellInputs()
{
    RunInputs in;
    in.highestDateText = QStringLiteral("1/15/1995");
    in.recentDateText = QStringLiteral("6/15/1997");
    in.today = QDate(2024, 1, 1);
    in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return in;
}

// The record as RunModel leaves it before the recent-anchor step.
ModelState AfterRun(float peakConc)
{
    ModelState s = SlowWell(peakConc);
    RunModel(s, WellInputs());
    return s;
}

constexpr float kWorstPeak = 4e6f;
constexpr float kLimitPeak = 3.8e16f;

void WorstCase_FastSearch(benchmark::State& st)
{
    const ModelState s = AfterRun(kWorstPeak);
    for (auto _ : st)
        benchmark::DoNotOptimize(FindRecentAnchorTime(s, 999.0));
    st.counters["plume_ft"] = s.PlumeLength;
}

void WorstCase_LiteralSearch(benchmark::State& st)
{
    const ModelState s = AfterRun(kWorstPeak);
    LiteralSearchResult r;
    for (auto _ : st) {
        r = LiteralRecentAnchorTime(s, 999.0);
        benchmark::DoNotOptimize(r);
    }
    const std::optional<double> fast = FindRecentAnchorTime(s, 999.0);
    if (fast != r.hit)
        st.SkipWithError("the bounded and the literal search disagree");
    st.counters["tries"] = double(r.tries);
    st.counters["plume_ft"] = s.PlumeLength;
}

void WorstCase_FastRun(benchmark::State& st)
{
    const ModelState start = SlowWell(kWorstPeak);
    const RunInputs in = WellInputs();
    for (auto _ : st) {
        ModelState s = start;
        benchmark::DoNotOptimize(RunModel(s, in));
    }
}

void Limit32_FastRun(benchmark::State& st)
{
    const ModelState start = SlowWell(kLimitPeak);
    const RunInputs in = WellInputs();
    ModelState s = start;
    for (auto _ : st) {
        s = start;
        benchmark::DoNotOptimize(RunModel(s, in));
    }
    st.counters["plume_ft"] = s.PlumeLength;
    st.counters["final_time_s"] = s.FinalTime.toDouble();
}

} // namespace

BENCHMARK(WorstCase_FastSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorstCase_LiteralSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WorstCase_FastRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(Limit32_FastRun)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
