/*
 * Turns trend statistics and check results into English labels and sentences, with numbers and
 * dates in the given locale. TrendStatisticsLines builds its table through small helpers: Figure,
 * Interval and DateOf answer "none" for a missing value, and StatisticText decides how many digits
 * a number gets. The functions share no state, so the order of calls does not matter.
 */
#include "model/history/evidencetexts.h"

#include "model/text/textnumbers.h"

#include <cmath>

namespace ombrelix::model {

namespace {

QString None()
{
    return QStringLiteral("none");
}

QString Figure(const std::optional<double>& v, const QLocale& locale, const QString& unit = {})
{
    if (!v || !std::isfinite(*v))
        return None();
    const QString number = StatisticText(*v, locale);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString Interval(const std::optional<double>& low, const std::optional<double>& high,
                 const QLocale& locale, const QString& unit)
{
    if (!low && !high)
        return None();
    // The unit follows the upper end only: "1.20 to 3.40 ppb/year". A single missing end reads
    // "none", and if that is the upper one no unit is shown.
    return QStringLiteral("%1 to %2").arg(Figure(low, locale), Figure(high, locale, unit));
}

QString DateOf(const std::optional<QDate>& date, const QLocale& locale)
{
    return date && date->isValid() ? LongDateText(*date, locale) : None();
}

} // namespace

QString StatisticText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    if (value == 0)
        return plain.toString(0);
    const double magnitude = std::abs(value);
    // Whole numbers get no decimals, so 12 stays 12 and not 12.0; 1234.6 reads 1235, keeping its
    // fourth digit.
    if (magnitude >= 1000 || (magnitude >= 1 && value == std::round(value)))
        return plain.toString(value, 'f', 0);
    if (magnitude < 0.001)
        return plain.toString(value, 'e', 2);
    // 12.34 has a log10 of 1.09, floor 1, so 1 decimal: 12.3. 0.05 has floor -2, so 4 decimals:
    // 0.0500. The branches above leave only magnitudes from 0.001 to under 1000 here.
    const int decimals = 2 - int(std::floor(std::log10(magnitude)));
    return plain.toString(value, 'f', decimals);
}

std::vector<EvidenceLine> TrendStatisticsLines(const TrendStatistics& t, const QLocale& locale)
{
    const QString perYear = QStringLiteral("ppb/year");
    // The confidence is held as a fraction, so 0.95 is shown as 95 %.
    std::vector<EvidenceLine> lines = {
        {QStringLiteral("Mann-Kendall S"), Figure(t.mkS, locale)},
        {QStringLiteral("Variance of S"), Figure(t.mkVarS, locale)},
        {QStringLiteral("Z"), Figure(t.mkZ, locale)},
        {QStringLiteral("p (two-sided)"), Figure(t.mkP, locale)},
        {QStringLiteral("Kendall's tau"), Figure(t.mkTau, locale)},
        {QStringLiteral("Confidence in the trend"),
         t.confidence ? Figure(*t.confidence * 100, locale, QStringLiteral("%")) : None()},
        {QStringLiteral("Coefficient of variation"), Figure(t.cov, locale)},
        {QStringLiteral("Sen's slope"), Figure(t.senSlopePpbPerYear, locale, perYear)},
        {QStringLiteral("Sen's slope, 90 % interval"),
         Interval(t.senCi90Low, t.senCi90High, locale, perYear)},
        {QStringLiteral("Decline rate k (from the highest on)"),
         Figure(t.kPointPerYear, locale, QStringLiteral("per year"))},
        {QStringLiteral("Decline rate k, 90 % interval"),
         Interval(t.kCi90Low, t.kCi90High, locale, QStringLiteral("per year"))},
        {QStringLiteral("Half-life"), Figure(t.halfLifeYears, locale, QStringLiteral("years"))},
        {QStringLiteral("Action level reached by the decline"), DateOf(t.actionLevelDate, locale)},
    };
    // Interval takes numbers, so the dates are joined here by the same rule: two missing ends give
    // one "none", not "none to none".
    QString interval = None();
    if (t.actionLevelDateCi90Low || t.actionLevelDateCi90High)
        interval = QStringLiteral("%1 to %2")
                       .arg(DateOf(t.actionLevelDateCi90Low, locale),
                            DateOf(t.actionLevelDateCi90High, locale));
    lines.push_back({QStringLiteral("Action level reached, 90 % interval"), interval});
    return lines;
}

QString TrendSummaryText(const QString& well, Contaminant contaminant, const TrendStatistics& t,
                         const QLocale& locale)
{
    const QString name =
        contaminant == Contaminant::Mtbe ? QStringLiteral("MTBE") : QStringLiteral("TBA");
    const QString rounds =
        t.n == 1 ? QStringLiteral("1 round") : QStringLiteral("%1 rounds").arg(t.n);
    // Returned before the dates are read, since a record without rounds has no first or last date.
    if (t.n == 0)
        return QStringLiteral("%1, %2: no rounds").arg(well, name);
    return QStringLiteral("%1, %2: %3 (%4 detected) from %5 to %6")
        .arg(well, name, rounds)
        .arg(t.detected)
        .arg(LongDateText(t.firstDate, locale), LongDateText(t.lastDate, locale));
}

QString TrendVerdictSentence(const TrendStatistics& t)
{
    // The wording does not depend on which rounds t was computed over, so t must come from the
    // full record, not from the rounds after the peak that CheckHistory uses.
    return QStringLiteral("Trend over the whole record: %1").arg(t.verdict);
}

QString CheckResultText(const HistoryCheck& check)
{
    return check.passed ? QStringLiteral("Met") : QStringLiteral("Not met");
}

} // namespace ombrelix::model
