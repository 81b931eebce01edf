#pragma once

#include "model/base/mapframe.h"
#include "model/base/placement.h"
#include "model/plumefigures.h"
#include "plot/chart.h"

#include <QByteArray>
#include <QLocale>

namespace ombrelix::plot {

// The three charts of a run, as the plume window, the report's second page and the command
// line draw them.
struct PlumeCharts {
    Chart well;       // "At the well": concentration over time, log scale
    Chart plan;       // "Plan view": envelope, footprints, reported rectangle, equal scales
    Chart centreLine; // "Centre line": concentration along the flow at three times
};

Chart WellChart(const model::PlumeFigures& figures, const QLocale& locale);
// The plan view along the flow, the source at the left; north up in the frame's system when one
// is given. The CEA boundary the settings choose is named so, with its length, width and area;
// the other two shapes keep their own names.
Chart PlanChart(const model::PlumeFigures& figures, const model::PlumePlacement& settings,
                const QLocale& locale, const model::MapFrame* northUp = nullptr);
Chart CentreLineChart(const model::PlumeFigures& figures, const QLocale& locale);
PlumeCharts BuildPlumeCharts(const model::PlumeFigures& figures,
                             const model::PlumePlacement& settings, const QLocale& locale,
                             const model::MapFrame* northUp = nullptr);

// The charts of a site after its RUN, in its locale; nothing when it holds no plume to draw.
std::optional<PlumeCharts> BuildPlumeCharts(const model::Site& site,
                                            const model::PlumePlacement& placement);

// Every drawn point of the three charts as CSV with the header chart,series,x,y: x an ISO date on
// the time axis, else feet; y ppb or feet. A line across the whole plot has one row with the
// other coordinate empty.
QByteArray CurvesCsv(const PlumeCharts& charts);

} // namespace ombrelix::plot
