#pragma once

#include "cli/commandline.h"
#include "cli/textout.h"
#include "model/files/csvreader.h"
#include "model/runmodel.h"

#include <QString>
#include <QStringList>
#include <optional>

// ombrelix-cli trend: the trend statistics of each well and contaminant of a monitoring history.

namespace ombrelix::cli {

struct TrendRequest {
    enum class Format { Text, Json, Csv };
    QString file; // "-" for standard input
    std::optional<QString> well;
    std::optional<model::Contaminant> contaminant;
    Format format = Format::Text;
    double mtbeLevel = 70;
    double tbaLevel = 100;
    TextCells cells = TextCells::AsTheyAre;
};

// Writes one result per well and contaminant, in order of their first sample; the file's
// problems go to standard error. ExitOk when every row was read, ExitSiteFailed when a row was
// in error (the others still count) or no well matched, ExitUsage when the file cannot be read
// as a history.
int RunTrend(const TrendRequest& request, Streams& io);

// validate's lines for a history CSV whose header was read already, each naming the file.
QStringList CheckHistoryCsv(model::CsvReader& reader, const model::CsvRecord& header,
                            const QString& shown);

} // namespace ombrelix::cli
