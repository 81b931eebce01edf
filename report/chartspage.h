#pragma once

#include "plot/plumecharts.h"
#include "report/report.h"

#include <QList>
#include <QRectF>

class QPainter;
class QPrinter;

namespace ombrelix::report {

// The three plume charts on one page, stacked in the area (the painter's device coordinates),
// each drawn by the plot canvas as the window shows it.
void PaintChartsPage(QPainter& painter, const QRectF& area, const plot::PlumeCharts& charts);

// The summary report as page 1 and the three charts as page 2, on the printer (a PDF printer
// for "Export Report as PDF..." and the command line). Whether the document was sent.
bool PrintReportWithCharts(const QList<ReportItem>& items, QPrinter& printer,
                           const plot::PlumeCharts& charts);

} // namespace ombrelix::report
