#pragma once

#include "cli/batchcolumns.h"
#include "model/site.h"
#include "model/uncertainty/engine.h"
#include "report/uncertaintypage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace ombrelix::cli {

// What --uncertainty asks of a site: its ranges (a site file's own, or a batch row's columns)
// and the draws and seed given on the command line instead of the ranges' own.
struct UncertaintyRequest {
    model::UncertaintyRanges ranges;
    std::optional<int> draws;
    std::optional<std::uint64_t> seed;
};

// A site's uncertainty: the band, corners and tornado, or why it could not run.
struct UncertaintyOutcome {
    std::optional<model::UncertaintyResult> result;
    std::array<QString, model::kRangedInputCount> units; // each input's unit, by input
    QString refusal;
    // The report's page of it.
    std::optional<report::UncertaintyPageInputs> page;
};

// Runs the engine on a site's texts as they are typed (a site file's or a batch row's).
UncertaintyOutcome RunSiteUncertainty(const model::SiteTexts& texts, const QLocale& locale,
                                      model::ActionLevelValues levels, QDate today,
                                      const UncertaintyRequest& request);

// The "uncertainty" object of the JSON output, or {"error": ...} when it could not run.
QByteArray UncertaintyJson(const UncertaintyOutcome& outcome);
// A JSON Lines record with "uncertainty" added as its last key (null for a row not run).
QByteArray WithUncertaintyJson(QByteArray line, const UncertaintyOutcome* outcome);

// The columns --uncertainty appends to a CSV result after "messages".
QByteArray UncertaintyCsvColumns();
// A CSV result row with those columns' cells appended (empty where there is no figure).
QByteArray WithUncertaintyCells(QByteArray row, const UncertaintyOutcome* outcome);
// The band, the corners and the tornado as lines of text.
QByteArray UncertaintyText(const UncertaintyOutcome& outcome);

// The ranges of a batch row: the <column>_low and <column>_high cells of each ranged input,
// both given or neither; a cell that is no number, or one without the other, is a problem of
// the row.
model::UncertaintyRanges RangesOfRow(BatchRow& row);

} // namespace ombrelix::cli
