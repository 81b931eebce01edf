#pragma once

#include "model/history/checks.h"
#include "model/history/samples.h"
#include "model/history/trend.h"
#include "model/site.h"
#include "plot/chart.h"
#include "report/pagedcanvas.h"

#include <QList>
#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

class QPainter;

namespace ombrelix::report {

// What the printed evidence shows of the calibration well's history.
struct EvidencePageInputs {
    QString well;
    model::Contaminant contaminant = model::Contaminant::Mtbe;
    std::vector<model::HistorySample> samples; // of the well and contaminant, in date order
    std::vector<QDate> calibrationDates;       // the rounds the calibration was typed from
    model::TrendStatistics trend;
    std::vector<model::HistoryCheck> checks;
    std::optional<plot::Chart> chart; // the At-the-well chart, when a RUN belongs to the inputs
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
};

// The evidence of a site's history: its calibration well's samples of its contaminant, the
// trend over them, the checks from the peak on (the fit against the figures, when given), the
// chart when given. Nothing when the history holds no sample of that well and contaminant.
std::optional<EvidencePageInputs>
EvidenceOfSite(const model::MonitoringHistory& history,
               const std::optional<model::CalibrationSource>& calibration, const model::Site& site,
               const model::PlumeFigures* figures, std::optional<plot::Chart> wellChart);

// The pages the evidence takes on a printable area of this size in points: the first holds the
// summary, the verdict, the statistics, the checks and the chart; the samples table follows on
// as many pages as it needs, its header repeated on each.
int EvidencePageCount(const EvidencePageInputs& inputs, QSizeF areaPoints);
// Paints page index (from 0) of them in area (the painter's device coordinates), the sizes laid
// out for areaPoints. False when the index is out of range or the painter failed.
bool PaintEvidencePage(QPainter& painter, const QRectF& area, const EvidencePageInputs& inputs,
                       int index, QSizeF areaPoints);
// The same pages for a report document, each holding its own copy of the inputs.
QList<PagePainter> EvidencePages(const EvidencePageInputs& inputs, QSizeF areaPoints);

// The printable area of the report's US Letter page, in points.
QSizeF ReportAreaPoints();

} // namespace ombrelix::report
