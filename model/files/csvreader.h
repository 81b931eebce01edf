#pragma once

#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <deque>
#include <memory>

class QIODevice;
struct csv_parser;

namespace ombrelix::model {

// One record of a CSV file: its fields, and its number counted from 1 at the header, as a
// spreadsheet numbers its rows (blank lines are no records and are not counted).
struct CsvRecord {
    qint64 number = 0;
    QStringList fields;
    // The first field whose bytes are not UTF-8 (it is kept with replacement characters), or -1.
    int badUtf8Field = -1;
};

// Reads RFC 4180 CSV (comma, double-quote quoting, LF or CR LF, an optional UTF-8 byte order
// mark) from a device in fixed-size chunks, so that memory stays flat however many records
// follow. Blanks belong to their field. A field or record larger than the limits, or broken
// quoting, stops the reading with an error naming the record.
class CsvReader {
public:
    explicit CsvReader(QIODevice& in);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    enum class Status { Record, End, Error };
    Status next(CsvRecord& record);
    // What went wrong, once next() has returned Error.
    const QString& errorText() const { return m_error; }

    static constexpr qsizetype MaxRecordBytes = 1024 * 1024;
    static constexpr int MaxFields = 1000;

private:
    bool fill();
    void addField(const char* bytes, size_t size);
    void endRecord();
    friend struct CsvCallbacks;

    QIODevice& m_in;
    std::unique_ptr<csv_parser> m_parser;
    QStringDecoder m_decoder;
    std::deque<CsvRecord> m_ready;
    CsvRecord m_current;
    qint64 m_recordBytes = 0;
    qint64 m_records = 0;
    bool m_started = false;
    bool m_finished = false;
    QString m_error;
};

} // namespace ombrelix::model
