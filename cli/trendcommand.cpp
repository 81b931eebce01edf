/*
 * Turns a monitoring history into trend results on the output stream, with diagnostics kept apart
 * on the error stream. RunTrend returns before any output if the reading was fatal; otherwise it
 * groups the samples into series, filters them, computes the statistics of those left and writes
 * them in the requested format. Row problems, a filter that matches nothing and a failed write
 * each turn the exit status into a failure. CheckHistoryCsv only reads the records and returns its
 * lines instead of printing them.
 */
#include "cli/trendcommand.h"

#include "cli/trendoutput.h"
#include "model/files/historyfile.h"
#include "model/history/trend.h"

#include <QFileDevice>

namespace ombrelix::cli {

namespace {

void Diagnose(Streams& io, const QString& text)
{
    io.err.write((QStringLiteral("ombrelix-cli: ") + text + u'\n').toUtf8());
}

QString ContaminantText(model::Contaminant contaminant)
{
    return contaminant == model::Contaminant::Tba ? QStringLiteral("TBA") : QStringLiteral("MTBE");
}

} // namespace

int RunTrend(const TrendRequest& request, Streams& io)
{
    using Fatal = model::HistoryCsvResult::Fatal;
    const bool isStdin = request.file == QLatin1String("-");
    const QString shown = isStdin ? QStringLiteral("standard input") : request.file;
    model::HistoryCsvOptions options;
    options.contaminant = request.contaminant;
    const model::HistoryCsvResult read = isStdin ? model::ReadHistoryCsv(io.in, options)
                                                 : model::ReadHistoryCsvFile(request.file, options);
    // Tested before the general case, which would also catch it, because this one can be cured
    // with an option and its message says which.
    if (read.fatal == Fatal::NoContaminant) {
        Diagnose(io, QStringLiteral("%1 has no contaminant column: give --contaminant MTBE or TBA")
                         .arg(shown));
        return ExitUsage;
    }
    if (read.fatal != Fatal::None) {
        Diagnose(io, QStringLiteral("%1: %2").arg(shown, read.fatalText));
        // A FIFO or a device is refused as run refuses one; a file that is not there or cannot
        // be read at all is the usage error it is for batch.
        return read.notARegularFile ? ExitSiteFailed : ExitUsage;
    }
    int status = ExitOk;
    // A bad row does not stop the run: the samples that were read are still computed, and the
    // final status remembers the problem.
    for (const model::HistoryCsvProblem& problem : read.problems) {
        Diagnose(io, QStringLiteral("%1: %2").arg(shown, problem.message()));
        status = ExitSiteFailed;
    }
    // Rows left out for this reason are reported but do not change the status.
    if (read.keptOut > 0) {
        const QString names = read.otherConstituents.join(QStringLiteral(", "));
        Diagnose(
            io,
            read.keptOut == 1
                ? QStringLiteral("%1: 1 row of another constituent left out (%2)").arg(shown, names)
                : QStringLiteral("%1: %2 rows of other constituents left out (%3)")
                      .arg(shown)
                      .arg(read.keptOut)
                      .arg(names));
    }

    // Written before the filter is applied, so CSV output has its header even when no series
    // matches.
    if (request.format == TrendRequest::Format::Csv)
        io.out.write(TrendCsvHeader());
    bool any = false;
    for (const model::HistorySeries& series : model::SeriesOf(read.samples)) {
        // An unset filter lets everything through; with both set a series must match both, and the
        // well name must match exactly, case included.
        if ((request.well && series.well != *request.well) ||
            (request.contaminant && series.contaminant != *request.contaminant))
            continue;
        const double level =
            series.contaminant == model::Contaminant::Tba ? request.tbaLevel : request.mtbeLevel;
        const model::TrendStatistics t = model::ComputeTrend(series.rounds, level);
        switch (request.format) {
        case TrendRequest::Format::Json:
            io.out.write(TrendJsonLine(series.well, series.contaminant, t));
            break;
        case TrendRequest::Format::Csv:
            io.out.write(TrendCsvRow(series.well, series.contaminant, t, request.cells));
            break;
        case TrendRequest::Format::Text:
            if (any)
                io.out.write("\n");
            io.out.write(TrendTextBlock(series.well, series.contaminant, t, level));
            break;
        }
        any = true;
    }
    // Only a filtered run fails for want of a match; a history with no samples and no filter
    // leaves the status as it was.
    if (!any && (request.well || request.contaminant)) {
        QStringList asked;
        if (request.well)
            asked << QStringLiteral("well \"%1\"").arg(*request.well);
        if (request.contaminant)
            asked << ContaminantText(*request.contaminant);
        Diagnose(io, QStringLiteral("%1 holds no samples of %2")
                         .arg(shown, asked.join(QStringLiteral(" and "))));
        status = ExitSiteFailed;
    }
    // Results that could not be written (a full disk, a closed pipe) are a failure.
    auto* out = qobject_cast<QFileDevice*>(&io.out);
    // The cast gives null for a device that is not a file, and the check is skipped. The flush
    // comes first because a buffered write may fail only when it reaches the file.
    if (out && (!out->flush() || out->error() != QFileDevice::NoError)) {
        Diagnose(io, QStringLiteral("cannot write the results: %1").arg(out->errorString()));
        return ExitSiteFailed;
    }
    return status;
}

QStringList CheckHistoryCsv(model::CsvReader& reader, const model::CsvRecord& header,
                            const QString& shown)
{
    // The rows are the same whichever contaminant a file without the column holds.
    model::HistoryCsvOptions options;
    options.contaminant = model::Contaminant::Mtbe;
    const model::HistoryCsvResult read = model::ReadHistoryRecords(reader, header, options);
    // A fatal reading gives this one line alone; the problems of single rows are not listed after
    // it.
    if (read.fatal != model::HistoryCsvResult::Fatal::None)
        return {QStringLiteral("%1: %2").arg(shown, read.fatalText)};
    QStringList problems;
    for (const model::HistoryCsvProblem& problem : read.problems)
        problems << QStringLiteral("%1: %2").arg(shown, problem.message());
    return problems;
}

} // namespace ombrelix::cli
