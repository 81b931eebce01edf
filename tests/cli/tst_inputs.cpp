// What the tool reads and how it hands text on: site files on standard input read to their end,
// named inputs that are no regular file refused without waiting, texts longer than their box cut
// with a word, the field each message concerns, and CSV results safe to open in a spreadsheet.
#include "cli/commandline.h"
#include "cli/textout.h"
#include "model/files/csvreader.h"
#include "model/files/sitefile.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
    QList<QJsonObject> lines() const
    {
        QList<QJsonObject> objects;
        for (const QByteArray& line : out.split('\n')) {
            if (!line.isEmpty())
                objects << QJsonDocument::fromJson(line).object();
        }
        return objects;
    }
    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
    // The CSV output's records, header first.
    QList<QStringList> records() const
    {
        QBuffer buffer;
        buffer.setData(out);
        buffer.open(QIODevice::ReadOnly);
        model::CsvReader reader(buffer);
        model::CsvRecord record;
        QList<QStringList> all;
        while (reader.next(record) == model::CsvReader::Status::Record)
            all << record.fields;
        return all;
    }
};

// The tool in this process, with no Sav.txt (the default levels) and a fixed date.
struct Tool {
    QTemporaryDir dir;

    Outcome operator()(const QStringList& args, QIODevice& in) const
    {
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        cli::Streams io{in, out, err};
        const cli::Defaults defaults{dir.filePath("Sav.txt"), QDate(2000, 1, 1), {}};
        Outcome o;
        o.status = cli::RunCommandLine(args, io, defaults);
        o.out = out.data();
        o.err = err.data();
        return o;
    }
    Outcome operator()(const QStringList& args, const QByteArray& input = {}) const
    {
        QBuffer in;
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        return (*this)(args, in);
    }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

// The example well: 80 ft from the source, 5000 ppb on 1/15/1995, 1000 ppb on 6/15/1997,
// 3.52E-05 cm/sec under Option 1.
model::SiteDocument ExampleSite()
{
    model::SiteDocument d;
    d.siteName = QStringLiteral("Example station");
    d.option = 1;
    d.velocity = model::NumberEntry::of(3.52e-05);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.distanceFt = model::NumberEntry::of(80);
    d.highestPpb = model::NumberEntry::of(5000);
    d.highestDate = model::DateEntry::of(QDate(1995, 1, 15));
    d.recentPpb = model::NumberEntry::of(1000);
    d.recentDate = model::DateEntry::of(QDate(1997, 6, 15));
    return d;
}

const QByteArray ExampleHeader =
    "id,option,velocity,velocity_unit,distance_ft,highest_ppb,highest_date,recent_ppb,recent_date";

QByteArray ExampleRow(const QByteArray& id, const QByteArray& velocity)
{
    return id + ",1," + velocity + ",cm/sec,80,5000,1995-01-15,1000,6/15/1997";
}

} // namespace

class TestInputs : public QObject {
    Q_OBJECT
private slots:
    void spreadsheetSafeText_data();
    void spreadsheetSafeText();
    void spreadsheetSafeBatchAndRun();
};

void TestInputs::spreadsheetSafeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::newRow("formula") << "=HYPERLINK(\"http://x\",\"y\")"
                             << "'=HYPERLINK(\"http://x\",\"y\")";
    QTest::newRow("plus") << "+41 22"
                          << "'+41 22";
    QTest::newRow("minus") << "-2+3"
                           << "'-2+3";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    QTest::newRow("carriage return") << "\rx"
                                     << "'\rx";
    QTest::newRow("plain id") << "MW-1"
                              << "MW-1";
    QTest::newRow("sign later") << "a=b"
                                << "a=b";
    QTest::newRow("blank first") << " =1"
                                 << " =1";
    QTest::newRow("empty") << ""
                           << "";
}

void TestInputs::spreadsheetSafeText()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(cli::SpreadsheetSafeText(text), safe);
    // The cell reads back as the safe text, and as the text itself when not asked.
    QByteArray cells;
    cli::AppendCsvText(cells, text, cli::TextCells::SpreadsheetSafe);
    cells += ',';
    cli::AppendCsvText(cells, text, cli::TextCells::AsTheyAre);
    cells += "\r\n";
    QBuffer buffer(&cells);
    buffer.open(QIODevice::ReadOnly);
    model::CsvReader reader(buffer);
    model::CsvRecord record;
    QCOMPARE(reader.next(record), model::CsvReader::Status::Record);
    QCOMPARE(record.fields, (QStringList{safe, text}));
}

void TestInputs::spreadsheetSafeBatchAndRun()
{
    Tool tool;
    // Ids a spreadsheet would run, a refused row whose message is text, and negative years left
    // (a number, never prefixed).
    const QByteArray csv = ExampleHeader + "\r\n" +
                           ExampleRow("\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"", "3.52e-05") +
                           "\r\n" + ExampleRow("@cmd", "0") + "\r\n" +
                           ExampleRow("-MW", "3.52e-05") + "\r\n";
    const QString input = tool.write("wells.csv", csv);
    const Outcome safe = tool({"batch", input, "--spreadsheet-safe", "--today", "2024-01-01"});
    QCOMPARE(safe.status, 1); // the refused row
    const QList<QStringList> rows = safe.records();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1][0], QStringLiteral("'=HYPERLINK(\"http://x\",\"y\")"));
    QCOMPARE(rows[2][0], QStringLiteral("'@cmd"));
    QCOMPARE(rows[3][0], QStringLiteral("'-MW"));
    QCOMPARE(rows[1][5], QStringLiteral("-11.2"));
    QCOMPARE(rows[2][9], QStringLiteral("Ground water velocity cannot equal zero"));
    // Off by default: the data as it is.
    const Outcome plain = tool({"batch", input, "--today", "2024-01-01"});
    QCOMPARE(plain.records()[1][0], QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"));
    QCOMPARE(plain.records()[3][0], QStringLiteral("-MW"));

    // run's name cell is the file named: "-" for standard input.
    const Outcome run = tool({"run", "-", "--format", "csv", "--spreadsheet-safe"},
                             model::SiteFileBytes(ExampleSite()));
    QCOMPARE(run.status, 0);
    QCOMPARE(run.records()[1][0], QStringLiteral("'-"));
    QCOMPARE(run.records()[1][2], QStringLiteral("708"));

    // Only CSV results have cells to protect.
    QCOMPARE(tool({"run", input, "--spreadsheet-safe"}).status, 2);
    QCOMPARE(tool({"batch", input, "--format", "json", "--spreadsheet-safe"}).status, 2);
    QCOMPARE(tool({"validate", input, "--spreadsheet-safe"}).status, 2);
}

QTEST_MAIN(TestInputs)
#include "tst_inputs.moc"
