#pragma once

#include "model/base/mapframe.h"
#include "model/base/measures.h"
#include "model/base/placement.h"
#include "model/history/samples.h"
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

// The calibration well's samples the At-the-well chart shows beside the model: detected ones
// filled, non-detects open at their limit, the rounds the calibration was taken from marked.
struct WellSamples {
    std::vector<model::HistorySample> samples; // of the well and contaminant, any order
    std::vector<QDate> calibrationDates;       // the highest and the most recent round used

    bool empty() const { return samples.empty(); }
    bool operator==(const WellSamples&) const = default;
};

// Each in the unit system given: lengths in feet or metres, areas in acres or hectares,
// concentrations in ppb or µg/L, in the texts and in the points alike. The At-the-well chart
// shows the well's samples when given.
Chart WellChart(const model::PlumeFigures& figures, const QLocale& locale,
                model::UnitSystem units = model::UnitSystem::UsCustomary,
                const WellSamples& samples = {});
// The plan view along the flow, the source at the left; north up in the frame's system when one
// is given (its coordinates in the system's own unit). The CEA boundary the settings choose is
// named so, with its length, width and area; the other two shapes keep their own names.
Chart PlanChart(const model::PlumeFigures& figures, const model::PlumePlacement& settings,
                const QLocale& locale, model::UnitSystem units = model::UnitSystem::UsCustomary,
                const model::MapFrame* northUp = nullptr);
Chart CentreLineChart(const model::PlumeFigures& figures, const QLocale& locale,
                      model::UnitSystem units = model::UnitSystem::UsCustomary);
PlumeCharts BuildPlumeCharts(const model::PlumeFigures& figures,
                             const model::PlumePlacement& settings, const QLocale& locale,
                             model::UnitSystem units = model::UnitSystem::UsCustomary,
                             const WellSamples& samples = {});

// The charts of a site after its RUN, in its locale; nothing when it holds no plume to draw.
std::optional<PlumeCharts>
BuildPlumeCharts(const model::Site& site, const model::PlumePlacement& placement,
                 model::UnitSystem units = model::UnitSystem::UsCustomary,
                 const WellSamples& samples = {});

// Every drawn point of the three charts as CSV with the header chart,series,x,y: x an ISO date on
// the time axis, else a length in the charts' unit (feet or metres); y a concentration (ppb or
// µg/L, the same numbers) or a length. A line across the whole plot has one row with the other
// coordinate empty.
QByteArray CurvesCsv(const PlumeCharts& charts);

} // namespace ombrelix::plot
