#pragma once

#include "model/history/samples.h"
#include "model/runmodel.h"

#include <QDate>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

// The trend of one well's results for one contaminant: its sampling rounds, the Mann-Kendall
// test, Sen's slope and a first-order decline fitted after the peak, each by the normal
// approximation at every number of rounds.

namespace ombrelix::model {

// One sampling round: the mean of a date's detected results, or, when all of them were
// non-detects, one non-detect at their smallest limit.
struct HistoryRound {
    QDate date;
    double ppb = 0;
    bool detected = true;

    bool operator==(const HistoryRound&) const = default;
};

// The rounds of one well and contaminant (the well's name compared exactly), in date order.
std::vector<HistoryRound> RoundsOf(const MonitoringHistory& history, const QString& well,
                                   Contaminant contaminant);

// The rounds of every well and contaminant of a history, in order of their first sample.
struct HistorySeries {
    QString well;
    Contaminant contaminant = Contaminant::Mtbe;
    std::vector<HistoryRound> rounds;
};
std::vector<HistorySeries> SeriesOf(const MonitoringHistory& history);

// The round of the highest detected result (the first of equal ones), if any is detected.
std::optional<std::size_t> HighestDetectedRound(const std::vector<HistoryRound>& rounds);

enum class TrendVerdict {
    TooFewSamples,
    Increasing,
    ProbablyIncreasing,
    NoTrend,
    Stable,
    ProbablyDecreasing,
    Decreasing
};
// "too few samples", "increasing", "probably increasing", "no trend", "stable",
// "probably decreasing" or "decreasing".
QString VerdictText(TrendVerdict verdict);

struct TrendStatistics {
    int n = 0;        // rounds
    int detected = 0; // rounds with a detected result
    QDate firstDate, lastDate;
    // Mann-Kendall over every round, non-detects tied below every detected result; null for
    // n < 2.
    std::optional<double> mkS, mkVarS, mkZ, mkP, mkTau, confidence;
    // The coefficient of variation of the detected rounds; null for fewer than 2.
    std::optional<double> cov;
    TrendVerdict verdictKind = TrendVerdict::TooFewSamples;
    QString verdict; // VerdictText(verdictKind)
    // Sen's slope of the detected rounds in ppb per year, with its 90 % interval.
    std::optional<double> senSlopePpbPerYear, senCi90Low, senCi90High;
    // The first-order decline of ln(ppb) from the highest detected round on (at least 3
    // rounds): k per year with its 90 % interval, and the half-life when k > 0.
    std::optional<double> kPointPerYear, kCi90Low, kCi90High, halfLifeYears;
    int fitRounds = 0; // the rounds the decline was fitted on; 0 when it was not
    // The date the fit reaches the action level, and that date from the slope's 90 % bounds.
    std::optional<QDate> actionLevelDate, actionLevelDateCi90Low, actionLevelDateCi90High;
};

// The statistics of rounds in date order (as RoundsOf gives them), for an action level in ppb.
TrendStatistics ComputeTrend(const std::vector<HistoryRound>& rounds, double actionLevelPpb);

} // namespace ombrelix::model
