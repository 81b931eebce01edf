#pragma once

#include "model/history/trend.h"
#include "model/plumefigures.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace ombrelix::model {

// One precondition of the model checked over a well's history: reported, never refusing.
struct HistoryCheck {
    QString id; // rounds, trend_after_peak, record_length, fit
    bool passed = false;
    QString text;

    bool operator==(const HistoryCheck&) const = default;
};

// The largest factor between the model and a sample after the peak that still counts as a fit.
inline constexpr double FitFactorLimit = 2;

// The rounds dated on or after the highest detected round (the first of equal highest ones), in
// date order; none when no round is detected.
std::vector<HistoryRound> RoundsFromPeak(const std::vector<HistoryRound>& rounds);

// F = 10^max|log10(measured / model)| over the detected rounds dated after the highest, the model
// read at the start of each round's date on the At-the-well chart's time axis. Nothing when there
// is no such round; infinity when the model is not above zero at one of them.
std::optional<double> ModelFitFactor(const std::vector<HistoryRound>& rounds,
                                     const PlumeFigures& figures);

// "the model is within a factor F of every sample after the peak", F in the locale's digits.
QString FitCheckText(double factor, const QLocale& locale);

// The four checks over the rounds dated on or after the highest, in this order: rounds (at least
// 4), trend_after_peak (a verdict of "decreasing" or "probably decreasing" on them),
// record_length (at least 8 of them spanning at least 21 months) and fit (F at most
// FitFactorLimit). figures: those of the RUN, or nullptr when it computed no plume.
std::vector<HistoryCheck> CheckHistory(const std::vector<HistoryRound>& rounds, double actionLevel,
                                       const PlumeFigures* figures, const QLocale& locale);

// Whole calendar months from one date to a later one (Jan. 31 to Feb. 28 is none).
int WholeMonthsBetween(QDate from, QDate to);

} // namespace ombrelix::model
