#pragma once

#include "model/uncertainty/engine.h"
#include "plot/chart.h"

#include <QLocale>
#include <QString>
#include <array>

namespace ombrelix::plot {

// The uncertainty's charts, drawn by the plot canvas on the screen and in the report alike.
struct UncertaintyCharts {
    Chart expiration; // the draws' expiration dates, with P5, P50 and P95 marked
    Chart length;     // the draws' lengths, with the same percentiles
    Chart tornado;    // each input's low-to-high swing of the expiration date
};

// units: each input's unit, by model::RangedInput; metres: the lengths' chart in metres (the
// reported whole feet converted as the figures convert them) instead of feet.
UncertaintyCharts BuildUncertaintyCharts(const model::UncertaintyResult& result,
                                         const std::array<QString, model::kRangedInputCount>& units,
                                         const QLocale& locale, bool metres = false);

// "P5", "P50", "P95" of a date as the charts and tables show it: "P50 Nov. 4, 2012".
QString PercentileLabel(const char* name, QDate date, const QLocale& locale);

} // namespace ombrelix::plot
