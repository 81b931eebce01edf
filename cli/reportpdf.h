#pragma once

#include "report/filingpages.h"
#include "report/report.h"

#include <QString>
#include <optional>

namespace ombrelix::plot {
struct PlumeCharts;
}

namespace ombrelix::cli {

// Writes the one-page summary report as a PDF file through the printer's page canvas, the same
// page PRINT sends, and the plume charts as a second page when given. The file is made aside and
// renamed only when complete; an existing file is replaced only when asked. Needs a Gui application
// (the offscreen platform will do). The reason of a failure, or nothing.
std::optional<QString> WriteReportPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const plot::PlumeCharts* charts = nullptr);

// Writes the filing report as a PDF file: the summary report as page 1, then the filing's pages,
// made aside and renamed as the report is.
std::optional<QString> WriteFilingPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const report::FilingReport& filing);

// Writes bytes as a whole file, made aside and renamed when complete, replacing an older one.
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace ombrelix::cli
