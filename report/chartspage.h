#pragma once

#include "plot/plumecharts.h"
#include "report/pagedcanvas.h"

#include <QRectF>

class QPainter;

namespace ombrelix::report {

// The three plume charts on one page, stacked in the area (the painter's device coordinates),
// each drawn by the plot canvas as the window shows it.
void PaintChartsPage(QPainter& painter, const QRectF& area, const plot::PlumeCharts& charts);

// The charts page as a page of a report document, holding its own copy of the charts.
PagePainter ChartsPage(plot::PlumeCharts charts);

} // namespace ombrelix::report
