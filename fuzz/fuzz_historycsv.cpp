// Properties of the monitoring-history import and the trend statistics: any bytes are read or
// refused without harm; every sample kept has a date and a positive, finite result; the
// problems come in row order; the statistics of every well are finite or null, and the samples
// survive a site file unchanged.
#include "fuzz/fuzzcheck.h"
#include "model/files/historyfile.h"
#include "model/files/sitefile.h"
#include "model/history/trend.h"

#include <QBuffer>
#include <cmath>

using namespace ombrelix::model;

namespace {

void CheckFinite(const std::optional<double>& figure, const char* name)
{
    FUZZ_CHECK(!figure || std::isfinite(*figure), QString::fromLatin1(name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    HistoryCsvOptions options;
    options.contaminant = Contaminant::Tba;
    const HistoryCsvResult read = ReadHistoryCsv(buffer, options);
    if (read.fatal != HistoryCsvResult::Fatal::None) {
        FUZZ_CHECK(read.samples.empty() && !read.fatalText.isEmpty(), read.fatalText);
        return 0;
    }
    FUZZ_CHECK(qint64(read.samples.size()) + read.keptOut <= read.rows, QString());
    qint64 last = 0;
    for (const HistoryCsvProblem& p : read.problems) {
        FUZZ_CHECK(p.row == 0 || (p.row >= last && p.row >= 2), p.message());
        if (p.row > 0)
            last = p.row;
    }
    for (const HistorySample& s : read.samples) {
        FUZZ_CHECK(s.date.isValid() && !s.well.isEmpty(), s.well);
        FUZZ_CHECK(s.ppb > 0 && std::isfinite(s.ppb), QString::number(s.ppb));
    }
    for (const HistorySeries& series : SeriesOf(read.samples)) {
        const TrendStatistics t = ComputeTrend(series.rounds, 70);
        FUZZ_CHECK(t.n == int(series.rounds.size()) && t.detected <= t.n, series.well);
        for (const auto& [figure, name] : {std::pair{t.mkS, "mk_s"},
                                           {t.mkVarS, "mk_var_s"},
                                           {t.mkZ, "mk_z"},
                                           {t.mkP, "mk_p"},
                                           {t.mkTau, "mk_tau"},
                                           {t.confidence, "confidence"},
                                           {t.cov, "cov"},
                                           {t.senSlopePpbPerYear, "sen"},
                                           {t.senCi90Low, "sen_low"},
                                           {t.senCi90High, "sen_high"},
                                           {t.kPointPerYear, "k"},
                                           {t.kCi90Low, "k_low"},
                                           {t.kCi90High, "k_high"},
                                           {t.halfLifeYears, "half_life"}})
            CheckFinite(figure, name);
        FUZZ_CHECK(!t.senCi90Low || *t.senCi90Low <= *t.senCi90High, series.well);
    }
    // What was imported is saved and opened again unchanged (while it fits in a site file).
    if (read.samples.empty())
        return 0;
    SiteDocument document;
    document.history = read.samples;
    const QByteArray file = SiteFileBytes(document);
    if (file.size() <= MaxSiteFileBytes) {
        const SiteFileResult again = ParseSiteFile(file, QStringLiteral("fuzz.ombrelix"));
        const auto* reread = std::get_if<SiteDocument>(&again);
        FUZZ_CHECK(reread, std::get<SiteFileError>(again).problem);
        FUZZ_CHECK(reread->history == read.samples, QString::fromUtf8(file));
    }
    return 0;
}
