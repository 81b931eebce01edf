/*
 * Appends trend statistics and history checks as compact JSON to a buffer the caller owns. Nothing
 * is cleared, returned or ended with a newline, so the output can sit inside a larger document.
 * The trend object is written strictly in sequence, and absent figures and dates stay as null, so
 * the keys are the same for each well.
 */
#include "cli/trendjson.h"

#include "cli/textout.h"

namespace ombrelix::cli {

namespace {

// Writes its own leading comma, so it has to follow an earlier member. The key goes in unescaped
// and must be plain text.
void Real(QByteArray& out, const char* key, const std::optional<double>& value)
{
    out += ",\"";
    out += key;
    out += "\":";
    if (value)
        AppendJsonNumber(out, *value);
    else
        out += "null";
}

void Date(QByteArray& out, const std::optional<QDate>& date)
{
    // firstDate and lastDate are plain dates that always fill the optional, so the validity test
    // is what turns an unset one into null.
    if (!date || !date->isValid()) {
        out += "null";
        return;
    }
    out += '"';
    AppendIsoDate(out, *date);
    out += '"';
}

} // namespace

void AppendTrendJson(QByteArray& out, const QString& well, model::Contaminant contaminant,
                     const model::TrendStatistics& t)
{
    out += "{\"well\":";
    AppendJsonString(out, well);
    out += ",\"contaminant\":";
    out += contaminant == model::Contaminant::Mtbe ? "\"MTBE\"" : "\"TBA\"";
    out += ",\"n\":";
    AppendJsonNumber(out, qint64(t.n));
    out += ",\"detected\":";
    AppendJsonNumber(out, qint64(t.detected));
    out += ",\"first_date\":";
    Date(out, t.firstDate);
    out += ",\"last_date\":";
    Date(out, t.lastDate);
    Real(out, "mk_s", t.mkS);
    Real(out, "mk_var_s", t.mkVarS);
    Real(out, "mk_z", t.mkZ);
    Real(out, "mk_p", t.mkP);
    Real(out, "mk_tau", t.mkTau);
    Real(out, "confidence", t.confidence);
    Real(out, "cov", t.cov);
    out += ",\"verdict\":";
    AppendJsonString(out, t.verdict);
    Real(out, "sen_slope_ppb_per_year", t.senSlopePpbPerYear);
    Real(out, "sen_ci90_low", t.senCi90Low);
    Real(out, "sen_ci90_high", t.senCi90High);
    Real(out, "k_point_per_year", t.kPointPerYear);
    Real(out, "k_ci90_low", t.kCi90Low);
    Real(out, "k_ci90_high", t.kCi90High);
    Real(out, "half_life_years", t.halfLifeYears);
    out += ",\"action_level_date\":";
    Date(out, t.actionLevelDate);
    // The array keeps two entries even when an end is missing, for example [null,"2031-05-01"], so
    // position tells low from high.
    out += ",\"action_level_date_ci90\":[";
    Date(out, t.actionLevelDateCi90Low);
    out += ',';
    Date(out, t.actionLevelDateCi90High);
    out += "]}";
}

void AppendChecksJson(QByteArray& out, const std::vector<model::HistoryCheck>& checks)
{
    out += '[';
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (i > 0)
            out += ',';
        out += "{\"id\":";
        AppendJsonString(out, checks[i].id);
        out += ",\"passed\":";
        out += checks[i].passed ? "true" : "false";
        out += ",\"text\":";
        AppendJsonString(out, checks[i].text);
        out += '}';
    }
    out += ']';
}

} // namespace ombrelix::cli
