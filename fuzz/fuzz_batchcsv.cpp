// Properties of the batch CSV reader: any bytes are read or refused without harm, a refusal
// names its row, and the records read, written back field by field, read back the same; every
// row read turns into a site's texts without harm.
#include "cli/batchcolumns.h"
#include "cli/siterun.h"
#include "cli/textout.h"
#include "fuzz/fuzzcheck.h"
#include "model/files/csvreader.h"

#include <QBuffer>

using namespace ombrelix::cli;

namespace {

struct Read {
    QList<QStringList> records;
    bool failed = false;
    QString error;
};

Read ReadAll(const QByteArray& bytes, bool rows)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ombrelix::model::CsvReader reader(buffer);
    ombrelix::model::CsvRecord record;
    Read read;
    std::optional<BatchHeader> header;
    ombrelix::model::CsvReader::Status status;
    while ((status = reader.next(record)) == ombrelix::model::CsvReader::Status::Record) {
        if (rows) {
            if (!header)
                header = ReadBatchHeader(record);
            else if (header->fatal.isEmpty())
                (void)TextsOf(ReadBatchRow(*header, record));
        }
        // Malformed UTF-8 is kept as replacement characters, which would not write back the same.
        if (record.badUtf8Field >= 0)
            return {};
        read.records << record.fields;
    }
    read.failed = status == ombrelix::model::CsvReader::Status::Error;
    read.error = reader.errorText();
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Read first = ReadAll(bytes, true);
    if (first.failed) {
        FUZZ_CHECK(first.error.startsWith(QLatin1String("row ")), first.error);
        return 0;
    }
    QByteArray written;
    for (const QStringList& record : first.records) {
        // A record of one empty field is a blank line, which is no record.
        if (record.size() == 1 && record.first().isEmpty())
            return 0;
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                written += ',';
            AppendCsvField(written, record[i]);
        }
        written += "\r\n";
    }
    const Read again = ReadAll(written, false);
    FUZZ_CHECK(!again.failed, again.error);
    FUZZ_CHECK(again.records == first.records, QString::fromUtf8(written));
    return 0;
}
