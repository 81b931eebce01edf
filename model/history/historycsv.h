#pragma once

#include "model/history/samples.h"
#include "model/runmodel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Monitoring histories as CSV, in either of two layouts (header names matched without case,
// trimmed):
//   WellName,Constituent,SampleDate,Result,Units[,Flags][,DetectionLimit]  (monitoring-data tools)
//   well,date,result[,unit][,flag][,contaminant]  (one contaminant unless the column says)
// Results become ppb by moving the decimal point of their text, so that equal results stay
// equal; rows of constituents other than MTBE and TBA are kept out. Every problem names its row
// and column, and nothing is guessed. The file itself is read by model/files/historyfile.h; this
// takes its records.

namespace ombrelix::model {

struct HistoryCsvProblem {
    // Counted from 1 at the header, as a spreadsheet numbers its rows; 0 for a problem that names
    // its own row (a record the CSV reader could not read).
    qint64 row = 0;
    QString column; // as the header names it; empty for a problem of the whole row
    QString text;

    // "row 5: column Result: ...", "row 5: ..." or the text alone.
    QString message() const;
};

struct HistoryCsvOptions {
    // The contaminant of a file without a contaminant column (the second layout only).
    std::optional<Contaminant> contaminant;
};

struct HistoryCsvResult {
    // Why nothing at all could be read: no header, a header that is no history's, a file without
    // a contaminant column when none was given, or a file that could not be read.
    enum class Fatal { None, Unreadable, NoHeader, NotHistory, NoContaminant };
    Fatal fatal = Fatal::None;
    QString fatalText;
    // Unreadable because the name is a FIFO, a device or a socket, which no file reader waits on.
    bool notARegularFile = false;

    MonitoringHistory samples;               // every good row of MTBE or TBA, in file order
    std::vector<HistoryCsvProblem> problems; // every row in error, in row order
    qint64 rows = 0;                         // the data rows read
    qint64 keptOut = 0;                      // rows of other constituents
    QStringList otherConstituents;           // their names as first written, each once
};

// Whether a header row is a monitoring history's (it names WellName, or well, date and result),
// so that a reader of several kinds of CSV can tell one apart.
bool IsHistoryHeader(const QStringList& fields);

// Reads a history from its records: the header first, then each row, then finish().
class HistoryCsvParser {
public:
    explicit HistoryCsvParser(HistoryCsvOptions options = {});

    // False when the header is no history's (the result's fatal says why).
    bool header(const QStringList& fields);
    // One data row; badUtf8Field is the first field whose bytes were not UTF-8, or -1.
    void row(qint64 number, const QStringList& fields, int badUtf8Field = -1);
    // The records stopped at a broken one (the reader's words, naming its row).
    void stopped(const QString& text);
    // Dates are read last, since a column of plain numbers holds spreadsheet serials.
    HistoryCsvResult finish();

private:
    enum Field { Well, Constituent, Date, Result, Unit, Flag, DetectionLimit, FieldCount };
    struct Pending {
        qint64 row = 0;
        QString well;
        Contaminant contaminant = Contaminant::Mtbe;
        QString date;
        double ppb = 0;
        bool detected = true;
        bool failed = false;
    };
    void problem(qint64 row, Field field, QString text);
    std::optional<int> unitPower(const QString& text);
    std::optional<std::optional<Contaminant>> constituent(const QString& text);

    HistoryCsvOptions m_options;
    HistoryCsvResult m_result;
    int m_fieldOf[FieldCount];
    QString m_names[FieldCount];
    int m_fieldCount = 0;
    bool m_datesAllNumbers = true;
    QString m_stopped;
    std::vector<Pending> m_pending;
    QHash<QString, int> m_units;                             // unit text -> power of ten
    QHash<QString, std::optional<Contaminant>> m_substances; // name -> contaminant, or another
};

} // namespace ombrelix::model
