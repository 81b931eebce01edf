#pragma once

#include "model/runmodel.h"

#include <QDate>
#include <QString>
#include <vector>

namespace ombrelix::model {

// One result of a well's monitoring history, in ppb. A non-detect's ppb is its detection limit.
struct HistorySample {
    QString well;
    Contaminant contaminant = Contaminant::Mtbe;
    QDate date;
    double ppb = 0;
    bool detected = true;

    bool operator==(const HistorySample&) const = default;
};

using MonitoringHistory = std::vector<HistorySample>;

// Which well of the history calibrates the model, and whether the Well Data boxes were typed
// from its history (true until one of those four boxes is edited by hand).
struct CalibrationSource {
    QString well;
    bool fromHistory = false;

    bool operator==(const CalibrationSource&) const = default;
};

} // namespace ombrelix::model
