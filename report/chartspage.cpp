/*
 * Draws the three charts of a plume stacked on one page, and prints the report with that page
 * following it through the canvas's hook.
 */
#include "report/chartspage.h"

#include "plot/chart.h"
#include "report/printercanvas.h"

#include <QPainter>
#include <QPrinter>

namespace ombrelix::report {

void PaintChartsPage(QPainter& painter, const QRectF& area, const plot::PlumeCharts& charts)
{
    // The plan view, drawn at equal scales, gets the larger share of the height.
    const double shares[] = {0.31, 0.38, 0.31};
    // Matches shares by index; the shares add up to 1, so a height of 1000 splits into 310, 380
    // and 310.
    const plot::Chart* order[] = {&charts.well, &charts.plan, &charts.centreLine};
    double top = area.top();
    for (int i = 0; i < 3; ++i) {
        const double height = area.height() * shares[i];
        plot::DrawChart(painter, *order[i], QRectF(area.left(), top, area.width(), height));
        top += height;
    }
}

bool PrintReportWithCharts(const QList<ReportItem>& items, QPrinter& printer,
                           const plot::PlumeCharts& charts)
{
    PrinterCanvas canvas(printer);
    // Must be set before EmitReport, which ends the document.
    canvas.setFollowingPages([&charts](QPainter& painter, QPrinter& device) {
        PaintChartsPage(painter, QRectF(0, 0, device.width(), device.height()), charts);
        return painter.isActive();
    });
    return EmitReport(items, canvas);
}

} // namespace ombrelix::report
