/*
 * Reads a history CSV from a path or an open device into one result. The first record is taken as
 * the header, and the rows after it go one at a time from CsvReader to HistoryCsvParser, whose
 * finish() makes the result. Failures before the header is read are put into a result directly,
 * without a parser.
 */
#include "model/files/historyfile.h"

#include "model/files/inputfile.h"

namespace ombrelix::model {

HistoryCsvResult ReadHistoryCsv(QIODevice& in, const HistoryCsvOptions& options)
{
    using Fatal = HistoryCsvResult::Fatal;
    CsvReader reader(in);
    CsvRecord record;
    const CsvReader::Status first = reader.next(record);
    if (first != CsvReader::Status::Record) {
        HistoryCsvResult result;
        result.fatal = first == CsvReader::Status::End ? Fatal::NoHeader : Fatal::Unreadable;
        result.fatalText = first == CsvReader::Status::End
                               ? QStringLiteral("the file is empty: it needs a header row")
                               : reader.errorText();
        return result;
    }
    return ReadHistoryRecords(reader, record, options);
}

HistoryCsvResult ReadHistoryRecords(CsvReader& reader, const CsvRecord& header,
                                    const HistoryCsvOptions& options)
{
    HistoryCsvParser parser(options);
    // A refused header ends the reading before any row is fetched.
    if (!parser.header(header.fields))
        return parser.finish();
    CsvRecord record;
    CsvReader::Status read;
    while ((read = reader.next(record)) == CsvReader::Status::Record)
        parser.row(record.number, record.fields, record.badUtf8Field);
    // The reader hands out the records complete before a fault first, so the parser has seen those
    // rows when it is told of the stop.
    if (read == CsvReader::Status::Error)
        parser.stopped(reader.errorText());
    return parser.finish();
}

HistoryCsvResult ReadHistoryCsvFile(const QString& path, const HistoryCsvOptions& options)
{
    const InputFile input = OpenInputFile(path);
    if (!input.file) {
        HistoryCsvResult result;
        result.fatal = HistoryCsvResult::Fatal::Unreadable;
        result.fatalText = input.sentence;
        result.notARegularFile = input.problem == InputFile::Problem::NotRegular;
        return result;
    }
    // The reader keeps only a reference to the device, so input has to live until this call
    // returns.
    return ReadHistoryCsv(*input.file, options);
}

} // namespace ombrelix::model
