/*
 * Stacks the three plume charts on one page, either straight onto a painter or as a page callback
 * that a report document can run later.
 */
#include "report/chartspage.h"

#include "plot/chart.h"

#include <QPainter>
#include <memory>

namespace ombrelix::report {

void PaintChartsPage(QPainter& painter, const QRectF& area, const plot::PlumeCharts& charts)
{
    // The plan view, drawn at equal scales, gets the larger share of the height.
    const double shares[] = {0.31, 0.38, 0.31};
    const plot::Chart* order[] = {&charts.well, &charts.plan, &charts.centreLine};
    double top = area.top();
    for (int i = 0; i < 3; ++i) {
        const double height = area.height() * shares[i];
        plot::DrawChart(painter, *order[i], QRectF(area.left(), top, area.width(), height));
        top += height;
    }
}

PagePainter ChartsPage(plot::PlumeCharts charts)
{
    // The callback can run after this function has returned, so it shares ownership of the charts;
    // copying the callback copies the pointer, not the charts.
    auto held = std::make_shared<const plot::PlumeCharts>(std::move(charts));
    return [held](QPainter& painter, const QRectF& area) {
        PaintChartsPage(painter, area, *held);
        return painter.isActive();
    };
}

} // namespace ombrelix::report
