/*
 * Judges whether a well's history suits the model, from the highest detected round onward.
 * CheckHistory cuts the record at that peak with RoundsFromPeak, then tests the number of rounds
 * left, their trend, the months they span and how closely the model matches the samples.
 * ModelFitFactor makes the same cut itself, so it is handed the uncut rounds. A failed check
 * becomes an entry with its reason, and the later checks still run.
 */
#include "model/history/checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ombrelix::model {

namespace {

QString Rounds(int n)
{
    return n == 1 ? QStringLiteral("1 round") : QStringLiteral("%1 rounds").arg(n);
}

} // namespace

std::vector<HistoryRound> RoundsFromPeak(const std::vector<HistoryRound>& rounds)
{
    const std::optional<std::size_t> peak = HighestDetectedRound(rounds);
    if (!peak)
        return {};
    return {rounds.begin() + std::ptrdiff_t(*peak), rounds.end()};
}

std::optional<double> ModelFitFactor(const std::vector<HistoryRound>& rounds,
                                     const PlumeFigures& figures)
{
    const std::vector<HistoryRound> fromPeak = RoundsFromPeak(rounds);
    std::optional<double> worst;
    // Index 0 is the peak itself, which is left out, so a record that ends at its peak gives no
    // factor.
    for (std::size_t i = 1; i < fromPeak.size(); ++i) {
        const HistoryRound& r = fromPeak[i];
        if (!r.detected)
            continue;
        const double t = figures.axis.timeAt(r.date);
        const double model = t > 0 ? figures.field.atWell(t) : 0;
        // The log makes too high and too low count alike: 50 ppb or 200 ppb against a model of 100
        // both give 0.301, which the return turns back into a factor of 2. A model value that is
        // zero, negative or not finite counts as infinitely far off, and the maximum then stays
        // infinite.
        const double off = model > 0 && std::isfinite(model)
                               ? std::abs(std::log10(r.ppb / model))
                               : std::numeric_limits<double>::infinity();
        worst = std::max(worst.value_or(0), off);
    }
    if (!worst)
        return std::nullopt;
    return std::isfinite(*worst) ? std::pow(10.0, *worst) : *worst;
}

QString FitCheckText(double factor, const QLocale& locale)
{
    if (!std::isfinite(factor))
        return QStringLiteral("the model gives no concentration at a sample after the peak");
    // Three significant digits read as a factor without an exponent.
    const int decimals = factor < 10 ? 2 : factor < 100 ? 1 : 0;
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return QStringLiteral("the model is within a factor %1 of every sample after the peak")
        .arg(plain.toString(factor, 'f', decimals));
}

int WholeMonthsBetween(QDate from, QDate to)
{
    // The first date must not be the later one. Jan. 15, 2020 to Oct. 15, 2021 is 12 + 9 = 21
    // months; to Oct. 14 the last month is not full, which leaves 20.
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (to.day() < from.day())
        --months;
    return months;
}

std::vector<HistoryCheck> CheckHistory(const std::vector<HistoryRound>& rounds, double actionLevel,
                                       const PlumeFigures* figures, const QLocale& locale)
{
    const std::vector<HistoryRound> fromPeak = RoundsFromPeak(rounds);
    const int n = int(fromPeak.size());
    std::vector<HistoryCheck> checks;

    checks.push_back(
        {QStringLiteral("rounds"), n >= 4,
         QStringLiteral("%1 from the highest result on (at least 4 are needed)").arg(Rounds(n))});

    const TrendStatistics trend = ComputeTrend(fromPeak, actionLevel);
    checks.push_back({QStringLiteral("trend_after_peak"),
                      trend.verdictKind == TrendVerdict::Decreasing ||
                          trend.verdictKind == TrendVerdict::ProbablyDecreasing,
                      QStringLiteral("the trend from the highest result on is \"%1\" "
                                     "(\"decreasing\" or \"probably decreasing\" is needed)")
                          .arg(trend.verdict)});

    // With no detected round fromPeak is empty, and front() and back() must not be called on it.
    const int months = n > 0 ? WholeMonthsBetween(fromPeak.front().date, fromPeak.back().date) : 0;
    checks.push_back(
        {QStringLiteral("record_length"), n >= 8 && months >= 21,
         QStringLiteral("%1 over %2 from the highest result on (at least 8 rounds over 21 "
                        "months are needed)")
             .arg(Rounds(n), months == 1 ? QStringLiteral("1 month")
                                         : QStringLiteral("%1 months").arg(months))});

    HistoryCheck fit{QStringLiteral("fit"), false, {}};
    if (!figures) {
        fit.text = QStringLiteral("no model to compare the samples with: RUN computed no plume");
    } else if (const std::optional<double> factor = ModelFitFactor(rounds, *figures)) {
        // An infinite factor fails this comparison too, and FitCheckText then words it without a
        // number.
        fit.passed = *factor <= FitFactorLimit;
        fit.text = FitCheckText(*factor, locale);
    } else {
        fit.text = QStringLiteral("no detected sample after the peak to compare the model with");
    }
    checks.push_back(std::move(fit));
    return checks;
}

} // namespace ombrelix::model
