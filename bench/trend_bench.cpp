// The trend statistics: one well's 200 rounds, and ombrelix-cli trend over a history of 100,000
// samples of 1,000 wells, end to end (reading the CSV, the rounds, the statistics, JSON Lines),
// then its parts.
//   ombrelix_trend_bench [--benchmark_filter=...]
#include "cli/commandline.h"
#include "model/files/historyfile.h"
#include "model/history/trend.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

// A declining well sampled about quarterly: noise, ties from rounding to 0.1 ppb, non-detects
// once it falls low, a late rebound.
std::vector<model::HistoryRound> Rounds(int n, QRandomGenerator& random)
{
    std::vector<model::HistoryRound> rounds;
    QDate date(1990, 1, 15);
    for (int i = 0; i < n; ++i) {
        const double years = i * 0.25;
        double ppb = 5000 * std::exp(-0.3 * years) * (0.6 + 0.8 * random.generateDouble());
        ppb = std::round(ppb * 10) / 10;
        const bool detected = ppb >= 1;
        rounds.push_back({date, detected ? ppb : 1.0, detected});
        date = date.addDays(80 + random.bounded(20));
    }
    return rounds;
}

void TrendOf200Rounds(benchmark::State& state)
{
    QRandomGenerator random(7);
    const std::vector<model::HistoryRound> rounds = Rounds(200, random);
    for (auto _ : state) {
        model::TrendStatistics t = model::ComputeTrend(rounds, 70);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(TrendOf200Rounds)->Unit(benchmark::kMicrosecond);

// 1,000 wells of 100 samples each, in the monitoring-data layout, wells interleaved by date as
// an export sorted by sampling event is, with a second constituent's rows and a few non-detects.
const QByteArray& LargeHistory()
{
    static const QByteArray csv = [] {
        QRandomGenerator random(11);
        QByteArray out = "WellName,Constituent,SampleDate,Result,Units,Flags,DetectionLimit\r\n";
        out.reserve(8 << 20);
        const int wells = 1000;
        const int samples = 100;
        for (int s = 0; s < samples; ++s) {
            const QDate date = QDate(1995, 1, 1).addDays(s * 91);
            const QByteArray day = date.toString(Qt::ISODate).toLatin1();
            for (int w = 0; w < wells; ++w) {
                const double ppb =
                    8000 * std::exp(-0.2 * s / 4.0) * (0.5 + random.generateDouble());
                out +=
                    "MW-" + QByteArray::number(w) + (s % 7 == 3 ? ",TBA," : ",MTBE,") + day + ',';
                if (ppb < 2)
                    out += "<2,ug/L,U,2\r\n";
                else
                    out += QByteArray::number(ppb, 'f', 1) + ",ug/L,,\r\n";
            }
        }
        return out;
    }();
    return csv;
}

void TrendCommand100kSamples(benchmark::State& state)
{
    const QByteArray& csv = LargeHistory();
    qint64 written = 0;
    for (auto _ : state) {
        QBuffer in;
        in.setData(csv);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QBuffer err;
        err.open(QIODevice::WriteOnly);
        cli::Streams io{in, out, err, false};
        const int status = cli::RunCommandLine(
            {"trend", "-", "--format", "json", "--action-levels", "70,100"}, io, {});
        if (status != cli::ExitOk)
            state.SkipWithError("trend failed");
        written = out.size();
    }
    state.counters["output_bytes"] = double(written);
    state.counters["samples_per_s"] =
        benchmark::Counter(100000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TrendCommand100kSamples)->Unit(benchmark::kMillisecond);

void ReadHistoryCsv100kSamples(benchmark::State& state)
{
    const QByteArray& csv = LargeHistory();
    for (auto _ : state) {
        QBuffer in;
        in.setData(csv);
        in.open(QIODevice::ReadOnly);
        model::HistoryCsvResult read = model::ReadHistoryCsv(in);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(ReadHistoryCsv100kSamples)->Unit(benchmark::kMillisecond);

void StatisticsOf2000Series(benchmark::State& state)
{
    QBuffer in;
    in.setData(LargeHistory());
    in.open(QIODevice::ReadOnly);
    const model::MonitoringHistory samples = model::ReadHistoryCsv(in).samples;
    for (auto _ : state) {
        for (const model::HistorySeries& series : model::SeriesOf(samples)) {
            model::TrendStatistics t = model::ComputeTrend(series.rounds, 70);
            benchmark::DoNotOptimize(t);
        }
    }
}
BENCHMARK(StatisticsOf2000Series)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
