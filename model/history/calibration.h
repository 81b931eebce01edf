#pragma once

#include "model/history/samples.h"
#include "model/history/trend.h"
#include "model/site.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace ombrelix::model {

// The two rounds of a well's history the model is calibrated on: the highest detected round (the
// first of equal highest ones) and the most recent round (a non-detect at its limit).
struct CalibrationRounds {
    HistoryRound highest;
    HistoryRound recent;

    bool operator==(const CalibrationRounds&) const = default;
};

// Nothing when no round is detected.
std::optional<CalibrationRounds> CalibrationRoundsOf(const std::vector<HistoryRound>& rounds);

// The Well Data texts of the two rounds as a user of the locale would type them: the numbers in
// its shortest form that reads back to the same value, the dates in its short form with a
// four-digit year.
struct CalibrationTexts {
    QString highest, highestDate, recent, recentDate;

    bool operator==(const CalibrationTexts&) const = default;
};
CalibrationTexts CalibrationTextsOf(const CalibrationRounds& rounds, const QLocale& locale);

// Types the texts into the site's four boxes and leaves each, in page order, as a user would;
// the rules' messages in the order they were said.
std::vector<FieldMessage> TypeCalibration(Site& site, const CalibrationTexts& texts);

// The well a history calibrates: the calibration source's, else the Well Data page's well when
// the history holds it, else the history's first well; empty for an empty history.
QString CalibrationWell(const MonitoringHistory& history,
                        const std::optional<CalibrationSource>& calibration,
                        const QString& wellNameText);

// A history with imported samples: each well and contaminant the import holds replaces the
// samples the history held of it; the others stay, in their order, the imported ones after them.
MonitoringHistory MergedHistory(const MonitoringHistory& held, const MonitoringHistory& imported);

// The rounds of the well and contaminant a site is calibrated on.
std::vector<HistoryRound> CalibrationWellRounds(const MonitoringHistory& history,
                                                const std::optional<CalibrationSource>& calibration,
                                                const SiteTexts& texts);

} // namespace ombrelix::model
