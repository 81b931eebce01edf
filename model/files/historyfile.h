#pragma once

#include "model/files/csvreader.h"
#include "model/history/historycsv.h"

#include <QString>

class QIODevice;

// A monitoring history read from a CSV file or stream through the core's CSV reader.

namespace ombrelix::model {

// Reads the records after a header already read (a reader that told the kind of file by it).
HistoryCsvResult ReadHistoryRecords(CsvReader& reader, const CsvRecord& header,
                                    const HistoryCsvOptions& options = {});
// Reads every record of the stream (standard input, an open file).
HistoryCsvResult ReadHistoryCsv(QIODevice& in, const HistoryCsvOptions& options = {});
// Opens the named file as every reader does (a FIFO or a device is refused without waiting) and
// reads it; a file that cannot be opened is the result's fatal problem.
HistoryCsvResult ReadHistoryCsvFile(const QString& path, const HistoryCsvOptions& options = {});

} // namespace ombrelix::model
