#pragma once

#include "model/plume/plumefield.h"
#include "model/runmodel.h"
#include "model/site.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace ombrelix::model {

// A footprint at a chosen time, and why that time was chosen.
struct ChosenFootprint {
    enum class Reason { HighestResult, RecentResult, Widest, Farthest };
    Reason reason;
    Footprint footprint;
};

// Everything the charts and the map show of one run, computed once after it.
struct PlumeFigures {
    PlumeFigures(const PlumeField& f, const TimeAxis& a) : field(f), axis(a) {}

    PlumeField field;
    TimeAxis axis;       // as the displayed expiration is anchored
    QString contaminant; // "MTBE" or "TBA"
    double actionLevel = 0;
    double peakConc = 0;
    double recentConc = 0;
    std::optional<QDate> highestDate;
    std::optional<QDate> recentDate;
    std::optional<QDate> expiration;
    int reportedLengthFt = 0;
    int reportedWidthFt = 0;
    Envelope envelope;
    std::optional<double> wellBelowTime;     // s after the release
    std::vector<ChosenFootprint> footprints; // in time order
};

// The figures of the run the record holds, with the Well Data page's date texts; nothing when
// the record holds no usable run or the highest result's date does not read as a date.
std::optional<PlumeFigures> ComputePlumeFigures(const ModelState& state, Contaminant contaminant,
                                                const QString& highestDateText,
                                                const QString& recentDateText,
                                                const QLocale& locale);

// The same for a site after its RUN: its record, its date boxes, its contaminant and locale.
std::optional<PlumeFigures> ComputePlumeFigures(const Site& site);

} // namespace ombrelix::model
