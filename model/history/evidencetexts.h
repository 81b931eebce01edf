#pragma once

#include "model/history/checks.h"
#include "model/history/trend.h"
#include "model/runmodel.h"

#include <QLocale>
#include <QString>
#include <vector>

namespace ombrelix::model {

// The words the Evidence window and the printed evidence page share.

// One statistic: what it is and its value in the locale's digits ("none" where it does not
// exist).
struct EvidenceLine {
    QString label;
    QString value;

    bool operator==(const EvidenceLine&) const = default;
};

// The trend's figures in a fixed order: Mann-Kendall S, Var(S), Z, p, tau, confidence, CoV,
// Sen's slope and its interval, k and its interval, the half-life, the action level's date and
// its interval.
std::vector<EvidenceLine> TrendStatisticsLines(const TrendStatistics& trend, const QLocale& locale);

// "MW-2, MTBE: 10 rounds (9 detected) from Oct. 15, 1994 to Jun. 15, 1997".
QString TrendSummaryText(const QString& well, Contaminant contaminant, const TrendStatistics& trend,
                         const QLocale& locale);
// "Trend over the whole record: decreasing".
QString TrendVerdictSentence(const TrendStatistics& trend);
// "Met" or "Not met".
QString CheckResultText(const HistoryCheck& check);
// A number as the statistics show it: three significant digits, whole numbers from 1000 up.
QString StatisticText(double value, const QLocale& locale);

} // namespace ombrelix::model
