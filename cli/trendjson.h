#pragma once

#include "model/history/checks.h"
#include "model/history/trend.h"
#include "model/runmodel.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ombrelix::cli {

// One well's trend statistics as a JSON object: well, contaminant, n, detected, first_date,
// last_date, mk_s, mk_var_s, mk_z, mk_p, mk_tau, confidence, cov, verdict,
// sen_slope_ppb_per_year, sen_ci90_low, sen_ci90_high, k_point_per_year, k_ci90_low,
// k_ci90_high, half_life_years, action_level_date, action_level_date_ci90 ([low, high]); null
// where a figure does not exist.
void AppendTrendJson(QByteArray& out, const QString& well, model::Contaminant contaminant,
                     const model::TrendStatistics& trend);

// The checks as a JSON array of {id, passed, text}.
void AppendChecksJson(QByteArray& out, const std::vector<model::HistoryCheck>& checks);

} // namespace ombrelix::cli
