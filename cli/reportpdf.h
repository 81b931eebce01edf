#pragma once

#include "report/evidencepage.h"
#include "report/filingpages.h"
#include "report/report.h"
#include "report/uncertaintypage.h"

#include <QString>
#include <optional>

namespace ombrelix::plot {
struct PlumeCharts;
}

namespace ombrelix::cli {

// Writes the one-page summary report as a PDF file, the same page PRINT sends on an upright US
// Letter page, and the plume charts as a second page when given. The PDF is drawn in memory and
// written whole through the atomic writer; an existing file is replaced only when asked. Needs a
// Gui application (the offscreen platform will do). The reason of a failure, or nothing.
// A site's history adds its evidence pages after them when given, and the uncertainty its page.
std::optional<QString> WriteReportPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const plot::PlumeCharts* charts = nullptr,
                                      const report::EvidencePageInputs* evidence = nullptr,
                                      const report::UncertaintyPageInputs* uncertainty = nullptr);

// Writes the filing report as a PDF file: the summary report as page 1, then the filing's pages,
// drawn in memory and written whole as the report is.
std::optional<QString> WriteFilingPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const report::FilingReport& filing);

} // namespace ombrelix::cli
