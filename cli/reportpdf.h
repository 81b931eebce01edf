#pragma once

#include "report/report.h"

#include <QString>
#include <optional>

namespace ombrelix::cli {

// Writes the one-page summary report as a PDF file through the printer's page canvas, the same
// page PRINT sends. The file is made aside and renamed only when complete; an existing file is
// replaced only when asked. Needs a Gui application (the offscreen platform will do). The
// reason of a failure, or nothing.
std::optional<QString> WriteReportPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace);

} // namespace ombrelix::cli
