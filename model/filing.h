#pragma once

#include "model/base/placement.h"
#include "model/plumefigures.h"
#include "model/site.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ombrelix::model {

// How long a classification exception area lasts: the most whole years, then the most months
// (0 to 11) that still end on or before the expiration.
struct CeaDuration {
    int years = 0;
    int months = 0;
    bool operator==(const CeaDuration&) const = default;
};
// 0 and 0 when the expiration is not after the start; nothing without both dates.
std::optional<CeaDuration> DurationOf(const QDate& start, const std::optional<QDate>& expiration);

// What a filing's map files and fact sheet say of the site besides its shapes.
struct FilingFacts {
    QString siteName, caseNumber, ustNumber;
    QString contaminant; // "MTBE" or "TBA"
    double actionLevelPpb = 0;
    QDate startDate;
    std::optional<QDate> expiration;
    std::optional<CeaDuration> duration;
    std::optional<double> depthFt;
    CeaBoundary boundary = CeaBoundary::Cea;
};

// The facts of a run: its contaminant, level and expiration, and the placement's start date (the
// run's day, today, when unset), depth and boundary choice; the site's names are left empty.
FilingFacts FilingFactsOf(const PlumeFigures& figures, const PlumePlacement& placement,
                          const QDate& today);
// The same with the site's name, case number and UST number from its Admin texts.
FilingFacts FilingFactsOf(const Site& site, const PlumeFigures& figures,
                          const PlumePlacement& placement, const QDate& today);

} // namespace ombrelix::model
