#pragma once

#include "cli/textout.h"
#include "model/history/trend.h"

#include <QByteArray>
#include <QString>

// The trend statistics of one well and contaminant as the tool writes them: JSON, CSV and text.

namespace ombrelix::cli {

// The statistics' JSON members from "n" to "action_level_date_ci90", in the documented order,
// without braces, so that a record of its own or another's object can hold them. A figure that
// does not exist is null; the interval of dates is an array of two ISO dates or nulls.
QByteArray TrendJsonMembers(const model::TrendStatistics& t);
// One JSON Lines record: "well" and "contaminant", then the members; newline included.
QByteArray TrendJsonLine(const QString& well, model::Contaminant contaminant,
                         const model::TrendStatistics& t);

// The CSV header (the same columns, the interval of dates as _low and _high) and one row; CR LF
// line ends.
QByteArray TrendCsvHeader();
QByteArray TrendCsvRow(const QString& well, model::Contaminant contaminant,
                       const model::TrendStatistics& t, TextCells cells = TextCells::AsTheyAre);

// A few lines for a reader: the verdict, the rounds, the tests and the decline.
QByteArray TrendTextBlock(const QString& well, model::Contaminant contaminant,
                          const model::TrendStatistics& t, double actionLevelPpb);

} // namespace ombrelix::cli
