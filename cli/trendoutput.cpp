/*
 * Turns one set of trend statistics into a JSON record, a CSV row or a short text for a reader.
 * Two tables of keys and member pointers drive the JSON members, the CSV header and the CSV row,
 * so these agree on names and order. The fields around the tables are written by hand in each
 * place and have to be changed together. Missing figures become null in JSON and empty cells in
 * CSV, while the text drops the line or puts a word in their place.
 */
#include "cli/trendoutput.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace ombrelix::cli {

namespace {

using model::TrendStatistics;

const char* ContaminantName(model::Contaminant contaminant)
{
    return contaminant == model::Contaminant::Tba ? "TBA" : "MTBE";
}

void Real(QByteArray& out, const std::optional<double>& value)
{
    if (value)
        AppendJsonNumber(out, *value);
    else
        out += "null";
}

// With quoted set this writes a JSON value, the date in quotes or null. Without it this writes a
// CSV cell, where a missing date leaves nothing between the commas.
void Day(QByteArray& out, const std::optional<QDate>& date, bool quoted)
{
    if (!date || !date->isValid()) {
        if (quoted)
            out += "null";
        return;
    }
    if (quoted)
        out += '"';
    AppendIsoDate(out, *date);
    if (quoted)
        out += '"';
}

// Maps a plain date, whose unset state is an invalid value, to the optional that Day takes.
std::optional<QDate> Valid(QDate date)
{
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// The figures after n and detected, in the documented order.
struct Figure {
    // Serves as JSON key and as CSV column name and is written unescaped in both, so it must hold
    // no comma or quote.
    const char* key;
    std::optional<double> TrendStatistics::*member;
};
// These come before the verdict and SlopeFigures after it. A new entry reaches the JSON, the CSV
// header and the CSV row at once, but not the text block.
const Figure TestFigures[] = {
    {"mk_s", &TrendStatistics::mkS},     {"mk_var_s", &TrendStatistics::mkVarS},
    {"mk_z", &TrendStatistics::mkZ},     {"mk_p", &TrendStatistics::mkP},
    {"mk_tau", &TrendStatistics::mkTau}, {"confidence", &TrendStatistics::confidence},
    {"cov", &TrendStatistics::cov},
};
const Figure SlopeFigures[] = {
    {"sen_slope_ppb_per_year", &TrendStatistics::senSlopePpbPerYear},
    {"sen_ci90_low", &TrendStatistics::senCi90Low},
    {"sen_ci90_high", &TrendStatistics::senCi90High},
    {"k_point_per_year", &TrendStatistics::kPointPerYear},
    {"k_ci90_low", &TrendStatistics::kCi90Low},
    {"k_ci90_high", &TrendStatistics::kCi90High},
    {"half_life_years", &TrendStatistics::halfLifeYears},
};

// A figure for the text: four significant digits, as a reader compares them.
QString Shown(const std::optional<double>& value)
{
    if (!value)
        return QStringLiteral("none");
    // Precision counts significant digits, not decimals: 0.0123456 becomes 0.01235.
    return QLocale::c().toString(*value, 'g', 4);
}

QString ShownDate(const std::optional<QDate>& date)
{
    // The text block tests a single date before it asks for it, so "unbounded" appears only for an
    // open end of the 90 % interval.
    return date ? date->toString(Qt::ISODate) : QStringLiteral("unbounded");
}

} // namespace

QByteArray TrendJsonMembers(const TrendStatistics& t)
{
    QByteArray out;
    out.reserve(512);
    // No comma comes first: whoever embeds the members writes the brace or separator before them,
    // as TrendJsonLine does.
    out += "\"n\": ";
    AppendJsonNumber(out, qint64(t.n));
    out += ", \"detected\": ";
    AppendJsonNumber(out, qint64(t.detected));
    out += ", \"first_date\": ";
    Day(out, Valid(t.firstDate), true);
    out += ", \"last_date\": ";
    Day(out, Valid(t.lastDate), true);
    for (const Figure& f : TestFigures) {
        out += ", \"";
        out += f.key;
        out += "\": ";
        Real(out, t.*f.member);
    }
    out += ", \"verdict\": ";
    AppendJsonString(out, t.verdict);
    for (const Figure& f : SlopeFigures) {
        out += ", \"";
        out += f.key;
        out += "\": ";
        Real(out, t.*f.member);
    }
    out += ", \"action_level_date\": ";
    Day(out, t.actionLevelDate, true);
    out += ", \"action_level_date_ci90\": [";
    Day(out, t.actionLevelDateCi90Low, true);
    out += ", ";
    Day(out, t.actionLevelDateCi90High, true);
    out += ']';
    return out;
}

QByteArray TrendJsonLine(const QString& well, model::Contaminant contaminant,
                         const TrendStatistics& t)
{
    QByteArray out = "{\"well\": ";
    AppendJsonString(out, well);
    out += ", \"contaminant\": \"";
    out += ContaminantName(contaminant);
    out += "\", ";
    out += TrendJsonMembers(t);
    out += "}\n";
    return out;
}

QByteArray TrendCsvHeader()
{
    QByteArray out = "well,contaminant,n,detected,first_date,last_date";
    for (const Figure& f : TestFigures)
        out += QByteArray(",") + f.key;
    out += ",verdict";
    for (const Figure& f : SlopeFigures)
        out += QByteArray(",") + f.key;
    // The header has 24 columns: 6 before the tables, 7 test figures, the verdict, 7 slope figures
    // and these 3 dates. TrendCsvRow must write as many cells in the same order.
    out += ",action_level_date,action_level_date_ci90_low,action_level_date_ci90_high\r\n";
    return out;
}

QByteArray TrendCsvRow(const QString& well, model::Contaminant contaminant,
                       const TrendStatistics& t, TextCells cells)
{
    QByteArray out;
    out.reserve(320);
    AppendCsvText(out, well, cells);
    out += ',';
    out += ContaminantName(contaminant);
    out += ',';
    AppendJsonNumber(out, qint64(t.n));
    out += ',';
    AppendJsonNumber(out, qint64(t.detected));
    out += ',';
    Day(out, Valid(t.firstDate), false);
    out += ',';
    Day(out, Valid(t.lastDate), false);
    const auto figures = [&](const auto& list) {
        for (const Figure& f : list) {
            out += ',';
            // The test asks whether a value is held, not whether it is nonzero, so a figure of 0
            // is still written. The comma is already out, so a missing figure keeps its column.
            if (const std::optional<double>& v = t.*f.member)
                AppendJsonNumber(out, *v);
        }
    };
    figures(TestFigures);
    out += ',';
    out += t.verdict.toUtf8();
    figures(SlopeFigures);
    out += ',';
    Day(out, t.actionLevelDate, false);
    out += ',';
    Day(out, t.actionLevelDateCi90Low, false);
    out += ',';
    Day(out, t.actionLevelDateCi90High, false);
    out += "\r\n";
    return out;
}

QByteArray TrendTextBlock(const QString& well, model::Contaminant contaminant,
                          const TrendStatistics& t, double actionLevelPpb)
{
    // All three values go in with one arg call, so a well name that itself contains "%2" is not
    // filled in by a later substitution.
    QString text = QStringLiteral("%1, %2: %3\n")
                       .arg(well, QLatin1String(ContaminantName(contaminant)), t.verdict);
    text += (t.n == 1 ? QStringLiteral("  1 round") : QStringLiteral("  %1 rounds").arg(t.n)) +
            QStringLiteral(", %1 detected").arg(t.detected);
    // Without rounds there is no first or last date to print, so the span is left out.
    if (t.n > 0)
        text += QStringLiteral(", %1 to %2")
                    .arg(t.firstDate.toString(Qt::ISODate), t.lastDate.toString(Qt::ISODate));
    text += u'\n';
    // S decides whether the whole line appears; another test figure missing beside it reads
    // "none".
    if (t.mkS)
        text += QStringLiteral("  Mann-Kendall: S = %1, Var(S) = %2, Z = %3, p = %4, tau = %5, "
                               "confidence %6\n")
                    .arg(Shown(t.mkS), Shown(t.mkVarS), Shown(t.mkZ), Shown(t.mkP), Shown(t.mkTau),
                         Shown(t.confidence));
    if (t.cov)
        text += QStringLiteral("  coefficient of variation: %1\n").arg(Shown(t.cov));
    if (t.senSlopePpbPerYear)
        text += QStringLiteral("  Sen's slope: %1 ppb per year (90 %: %2 to %3)\n")
                    .arg(Shown(t.senSlopePpbPerYear), Shown(t.senCi90Low), Shown(t.senCi90High));
    if (t.kPointPerYear) {
        // The first arg call fills %1, and the second fills the lowest markers left, %2 to %4, in
        // order.
        text += QStringLiteral("  first-order decline over %1 rounds from the peak: k = %2 per "
                               "year (90 %: %3 to %4)")
                    .arg(t.fitRounds)
                    .arg(Shown(t.kPointPerYear), Shown(t.kCi90Low), Shown(t.kCi90High));
        if (t.halfLifeYears)
            text += QStringLiteral(", half-life %1 years").arg(Shown(t.halfLifeYears));
        text += u'\n';
        // Fifteen significant digits show the level as it was entered, 0.1 as 0.1, where Shown
        // would round it to four.
        const QString level = QLocale::c().toString(actionLevelPpb, 'g', 15);
        if (t.actionLevelDate)
            text += QStringLiteral("  the fit reaches %1 ppb on %2")
                        .arg(level, ShownDate(t.actionLevelDate));
        else
            text += QStringLiteral("  the fit does not fall to %1 ppb").arg(level);
        // One end is enough to print the interval: with only a low date it reads from that date to
        // "unbounded".
        if (t.actionLevelDateCi90Low || t.actionLevelDateCi90High)
            text +=
                QStringLiteral(" (90 %: %1 to %2)")
                    .arg(ShownDate(t.actionLevelDateCi90Low), ShownDate(t.actionLevelDateCi90High));
        text += u'\n';
    }
    return text.toUtf8();
}

} // namespace ombrelix::cli
