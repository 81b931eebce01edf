// The batch's CSV both ways: reading RFC 4180 as spreadsheets write it, and writing fields and
// JSON that read back to exactly what was written.
#include "cli/batchcolumns.h"
#include "cli/idset.h"
#include "cli/textout.h"
#include "model/files/csvreader.h"

#include <QBuffer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstring>

using namespace ombrelix::cli;

// A device that hands out its bytes a few at a time, as a pipe may.
class TrickleDevice : public QIODevice {
public:
    // Unbuffered sends each read straight to readData(), so the reader really meets the short
    // reads that step sets.
    TrickleDevice(QByteArray bytes, qint64 step) : m_bytes(std::move(bytes)), m_step(step)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // The base class is asked as well because QIODevice can hold bytes of its own, such as ones
    // put back after a read.
    bool atEnd() const override { return m_pos >= m_bytes.size() && QIODevice::atEnd(); }
    qint64 bytesAvailable() const override
    {
        return m_bytes.size() - m_pos + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The smallest of the request, the step and what is left: with step 5 and 3 bytes left it
        // hands out 3, and at the end 0.
        const qint64 n = std::min({max, m_step, qint64(m_bytes.size()) - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
    qint64 m_pos = 0;
};

// What one run of the reader gave. The three lists run in parallel, with one entry for each
// record; end and error tell how the run stopped.
struct ReadAll {
    QList<QStringList> records;
    QList<qint64> numbers;
    QList<int> badUtf8;
    ombrelix::model::CsvReader::Status end = ombrelix::model::CsvReader::Status::End;
    QString error;
};

// Loops until next() returns something other than Record and keeps what came before, so a test can
// check the good records and the error together. The same record object is filled each time, so
// its values are copied out before the next call.
ReadAll Read(QIODevice& device)
{
    ReadAll all;
    ombrelix::model::CsvReader reader(device);
    ombrelix::model::CsvRecord record;
    ombrelix::model::CsvReader::Status status;
    while ((status = reader.next(record)) == ombrelix::model::CsvReader::Status::Record) {
        all.records << record.fields;
        all.numbers << record.number;
        all.badUtf8 << record.badUtf8Field;
    }
    all.end = status;
    all.error = reader.errorText();
    return all;
}

// Runs the same loop over bytes in memory, where a read is not cut short as it is with
// TrickleDevice.
ReadAll Read(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Read(buffer);
}

// Qt Test calls each private slot, and one with a partner ending in _data runs once for each row
// the partner adds. The random tests use fixed seeds, so a failure comes back on the next run.
class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void byteOrderMarkSplitAcrossReads();
    void brokenFiles_data();
    void brokenFiles();
    void notUtf8IsFlaggedNotFatal();
    void manyRecordsAcrossChunks();
    void writtenFieldsReadBack();
    void fieldsQuotedWhereNeeded_data();
    void fieldsQuotedWhereNeeded();
    void isoDateCellsForTheBoxes_data();
    void isoDateCellsForTheBoxes();
    void leadingFeffReadsBack();
    void jsonStringsAndNumbersReadBack();
    void idSetAgreesWithAHash();
};

// Each row pairs raw bytes with the records they must give; the header line counts as a record
// like the others.
void TestCsv::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("records");

    QTest::newRow("LF") << QByteArray("id,a\n1,x\n") << QList<QStringList>{{"id", "a"}, {"1", "x"}};
    // The bytes stop right after "y", and that last record must still come out.
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("id,a\r\n1,x\r\n2,y")
        << QList<QStringList>{{"id", "a"}, {"1", "x"}, {"2", "y"}};
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBFid,a\r\n1,x\r\n") << QList<QStringList>{{"id", "a"}, {"1", "x"}};
    // Only the file's first bytes are a byte order mark; within a cell U+FEFF is text.
    QTest::newRow("U+FEFF starting a cell")
        << QByteArray("id,a\r\n1,\xEF\xBB\xBFx\r\n2,\xEF\xBB\xBF\xEF\xBB\xBF\r\n")
        << QList<QStringList>{{"id", "a"}, {"1", u"\uFEFFx"_qs}, {"2", u"\uFEFF\uFEFF"_qs}};
    // A doubled quote inside quotes stands for one, so "say ""hi""" reads as say "hi". The CR LF
    // inside the last field stays there as two characters and ends no record.
    QTest::newRow("quoted comma, quote and line break")
        << QByteArray("id,a\r\n\"W,1\",\"say \"\"hi\"\"\"\r\n\"2\",\"two\r\nlines\"\r\n")
        << QList<QStringList>{{"id", "a"}, {"W,1", "say \"hi\""}, {"2", "two\r\nlines"}};
    QTest::newRow("blanks belong to the field")
        << QByteArray("id,a\n 1 , x\n") << QList<QStringList>{{"id", "a"}, {" 1 ", " x"}};
    // A trailing comma opens one more empty field, so "1,," has three. In the last line the middle
    // field is a quoted nothing, which must read the same as an unquoted one.
    QTest::newRow("empty fields") << QByteArray("id,a,b\n1,,\n,\"\",\n")
                                  << QList<QStringList>{
                                         {"id", "a", "b"}, {"1", "", ""}, {"", "", ""}};
    // An empty line is skipped with either kind of line end, instead of giving a record with one
    // empty field.
    QTest::newRow("blank lines are no records")
        << QByteArray("id\n\n1\r\n\r\n2\n") << QList<QStringList>{{"id"}, {"1"}, {"2"}};
    QTest::newRow("UTF-8 text") << QByteArray("id,a\n1,Trenton \xE2\x80\x93 N.J.\n")
                                << QList<QStringList>{{"id", "a"},
                                                      {"1", u"Trenton \u2013 N.J."_qs}};
    // Empty input ends normally with no records; it is not an error.
    QTest::newRow("nothing") << QByteArray() << QList<QStringList>{};
}

void TestCsv::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, records);
    const ReadAll all = Read(bytes);
    QCOMPARE(all.end, ombrelix::model::CsvReader::Status::End);
    QCOMPARE(all.records, records);
    // Numbers count records, not lines: in the blank lines row, "2" stands on the fifth line of
    // the bytes but is record 3.
    for (qsizetype i = 0; i < all.numbers.size(); ++i)
        QCOMPARE(all.numbers[i], i + 1);
}

void TestCsv::byteOrderMarkSplitAcrossReads()
{
    // At step 1 the three bytes of the mark come in three reads, at step 2 in two, and at step 5
    // together with "id". The first field must be "id" each time, without the mark.
    for (qint64 step : {1, 2, 5}) {
        TrickleDevice device("\xEF\xBB\xBFid,a\r\n1,\"x,y\"\r\n", step);
        const ReadAll all = Read(device);
        QCOMPARE(all.records, (QList<QStringList>{{"id", "a"}, {"1", "x,y"}}));
    }
}

// goodRecords counts the header too, and error holds only the beginning of the expected message.
void TestCsv::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("goodRecords");
    QTest::addColumn<QString>("error");

    // The quote in 2"x does not open the field, so reading stops there. "id" and "1" are already
    // out, and "3" is never reached.
    QTest::newRow("quote inside an unquoted field")
        << QByteArray("id\n1\n2\"x\n3\n") << 2 << "row 3: a double quote inside a field";
    QTest::newRow("text after a closing quote")
        << QByteArray("id,a\n1,\"x\"y\n") << 1 << "row 2: a double quote inside a field";
    // The open quote swallows the line end and "2,y" up to the end of the bytes, so the error
    // names row 2, where the field began, and only the header is good.
    QTest::newRow("quote never closed")
        << QByteArray("id,a\n1,\"x\n2,y\n") << 1 << "row 2: a quoted field is not closed";
    QTest::newRow("field beyond the limit")
        << (QByteArray("id,a\n1,x\n2,\"") +
            QByteArray(ombrelix::model::CsvReader::MaxRecordBytes + 10, 'z'))
        << 2 << "row 3: a";
    // MaxFields + 5 commas separate MaxFields + 6 empty fields, so the count alone breaks the
    // limit.
    QTest::newRow("too many fields")
        << (QByteArray("id\n1\n") + QByteArray(ombrelix::model::CsvReader::MaxFields + 5, ',') +
            "\n")
        << 2 << "row 3: more than 1000 fields";
}

void TestCsv::brokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, goodRecords);
    QFETCH(QString, error);
    const ReadAll all = Read(bytes);
    QCOMPARE(all.end, ombrelix::model::CsvReader::Status::Error);
    // The records before the fault are still handed out.
    QCOMPARE(all.records.size(), goodRecords);
    QVERIFY2(all.error.startsWith(error), qPrintable(all.error));
}

void TestCsv::notUtf8IsFlaggedNotFatal()
{
    // The byte E9 is a letter in Latin-1 but opens a longer sequence in UTF-8, and the line feed
    // cuts it short. The flag is the field's index from 0, here 2, or -1 for none, and the record
    // after it is still read.
    const ReadAll all = Read(QByteArray("id,a,b\n1,ok,caf\xE9\n2,x,y\n"));
    QCOMPARE(all.end, ombrelix::model::CsvReader::Status::End);
    QCOMPARE(all.badUtf8, (QList<int>{-1, 2, -1}));
}

void TestCsv::manyRecordsAcrossChunks()
{
    // Far more than one 64 KiB chunk, with quoted fields straddling the chunk ends.
    QByteArray bytes = "id,text\r\n";
    // At about 20 bytes a row this makes over 400,000 bytes. Row 1 is written as 1,"a,""7""" and
    // must read back as 1 and a,"7".
    const int rows = 20000;
    for (int i = 0; i < rows; ++i)
        bytes += QByteArray::number(i) + ",\"a,\"\"" + QByteArray::number(i * 7) + "\"\"\"\r\n";
    const ReadAll all = Read(bytes);
    QCOMPARE(all.end, ombrelix::model::CsvReader::Status::End);
    QCOMPARE(all.records.size(), rows + 1);
    // Samples both ends and one row further in; i + 1 steps over the header record.
    for (int i : {0, 1, 4097, rows - 1}) {
        QCOMPARE(all.records[i + 1][0], QString::number(i));
        QCOMPARE(all.records[i + 1][1], QStringLiteral("a,\"%1\"").arg(i * 7));
    }
}

namespace {

// Draws 0 to 11 characters, since bounded() leaves out its upper limit. The alphabet mixes commas,
// quotes, line ends and blanks with letters that take two or three bytes in UTF-8. It has no
// U+FEFF, which leadingFeffReadsBack() covers.
QString RandomText(QRandomGenerator& random)
{
    static const QString alphabet = QStringLiteral("ab ,\"\r\n\t;x\u00e9\u2013'|");
    QString text;
    const int length = random.bounded(0, 12);
    for (int i = 0; i < length; ++i)
        text += alphabet[random.bounded(int(alphabet.size()))];
    return text;
}

} // namespace

// Sends 500 random records through AppendCsvField() and back through the reader; each field must
// return unchanged, with its blanks and lone line ends.
void TestCsv::writtenFieldsReadBack()
{
    QRandomGenerator random(20261222);
    QByteArray bytes;
    QList<QStringList> written;
    for (int r = 0; r < 500; ++r) {
        QStringList record;
        // A lone empty field would make a blank line, which is no record: start with an id.
        record << QStringLiteral("r%1").arg(r);
        // Adds 0 to 4 fields after the id; the count is drawn once, before the texts.
        for (int f = random.bounded(0, 5); f > 0; --f)
            record << RandomText(random);
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (f > 0)
                bytes += ',';
            // Only the field itself is written here, so the commas and line ends are up to the
            // caller.
            AppendCsvField(bytes, record[f]);
        }
        bytes += "\r\n";
        written << record;
    }
    const ReadAll all = Read(bytes);
    QCOMPARE(all.end, ombrelix::model::CsvReader::Status::End);
    QCOMPARE(all.records, written);
}

// Quoted exactly where RFC 4180 needs it or a reader would trim a blank, whatever the
// characters around; the bytes are UTF-8.
void TestCsv::fieldsQuotedWhereNeeded_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << "MW-1" << QByteArray("MW-1");
    // No quotes are needed, as nothing between two commas already reads as an empty field.
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("inner blank") << "a b" << QByteArray("a b");
    QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
    // The inner quote is doubled and the whole is wrapped, so three characters become six bytes.
    QTest::newRow("quote") << "q\"x" << QByteArray("\"q\"\"x\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("leading blank") << " Ground water" << QByteArray("\" Ground water\"");
    QTest::newRow("trailing tab") << "x\t" << QByteArray("\"x\t\"");
    QTest::newRow("not ASCII") << QString::fromUtf8("W\u00e9") << QByteArray("W\xc3\xa9");
    // From here text beyond ASCII meets a reason to quote in either order, so the decision must
    // not depend on which of them comes first.
    QTest::newRow("not ASCII, then a comma")
        << QString::fromUtf8("\u00e9,x") << QByteArray("\"\xc3\xa9,x\"");
    QTest::newRow("a comma, then not ASCII")
        << QString::fromUtf8("x,\u2713") << QByteArray("\"x,\xe2\x9c\x93\"");
    QTest::newRow("not ASCII and a quote")
        << QString::fromUtf8("\u00fc\"") << QByteArray("\"\xc3\xbc\"\"\"");
    QTest::newRow("not ASCII, trailing blank")
        << QString::fromUtf8("\u00fc ") << QByteArray("\"\xc3\xbc \"");
    // At the start of a file these three bytes, left unquoted, would be taken for a byte order
    // mark and lost. The quote in front keeps them from being the first bytes.
    QTest::newRow("leading U+FEFF")
        << QString(QChar::ByteOrderMark) + u'x' << QByteArray("\"\xef\xbb\xbfx\"");
}

void TestCsv::fieldsQuotedWhereNeeded()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    // Text already in the output must stay, and its comma must not cause the new field to be
    // quoted.
    QByteArray out = "before,";
    AppendCsvField(out, field);
    QCOMPARE(out, "before," + bytes);
}

// An ISO date cell becomes the M/D/YYYY text a date box takes, the numbers without leading
// zeros; anything else is left for the box's own rule.
void TestCsv::isoDateCellsForTheBoxes_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");

    QTest::newRow("worked example") << "1995-01-15"
                                    << "1/15/1995";
    QTest::newRow("two-digit month and day") << "2000-10-10"
                                             << "10/10/2000";
    QTest::newRow("blanks around") << " 1997-06-15 "
                                   << "6/15/1997";
    QTest::newRow("first year of four digits") << "1000-12-01"
                                               << "12/1/1000";
    // The year loses its leading zeros as well, so 0999 becomes 999 and, further down, 0001
    // becomes 1.
    QTest::newRow("year of three digits") << "0999-12-31"
                                          << "12/31/999";
    QTest::newRow("year of two digits") << "0099-01-05"
                                        << "1/5/99";
    QTest::newRow("year of one digit") << "0001-02-03"
                                       << "2/3/1";
    // From this row on the cell comes back as it was, because it is not a real date in the form
    // YYYY-MM-DD. February 2000 had 29 days, so the 30th is refused even in a leap year.
    QTest::newRow("no year 0") << "0000-01-01"
                               << "0000-01-01";
    QTest::newRow("no such day") << "2000-02-30"
                                 << "2000-02-30";
    QTest::newRow("text after it") << "1997-06-15x"
                                   << "1997-06-15x";
    QTest::newRow("one-digit month") << "1997-6-15"
                                     << "1997-6-15";
    QTest::newRow("year last") << "10-01-1997"
                               << "10-01-1997";
    QTest::newRow("already M/D/YYYY") << "6/15/2003"
                                      << "6/15/2003";
    QTest::newRow("letters") << "abcd-ef-gh"
                             << "abcd-ef-gh";
}

void TestCsv::isoDateCellsForTheBoxes()
{
    QFETCH(QString, cell);
    QFETCH(QString, text);
    QCOMPARE(DateCellText(cell), text);
}

// Writes U+FEFF in the two hardest places, the very first cell of the file and a cell that holds
// nothing else, and expects both to survive the reader's handling of a byte order mark.
void TestCsv::leadingFeffReadsBack()
{
    const QList<QStringList> records{{u"\uFEFFid"_qs, "a"}, {"1", u"\uFEFF"_qs}};
    QByteArray bytes;
    for (const QStringList& record : records) {
        AppendCsvField(bytes, record[0]);
        bytes += ',';
        AppendCsvField(bytes, record[1]);
        bytes += "\r\n";
    }
    const ReadAll all = Read(bytes);
    QCOMPARE(all.end, ombrelix::model::CsvReader::Status::End);
    QCOMPARE(all.records, records);
}

void TestCsv::jsonStringsAndNumbersReadBack()
{
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        QString text = RandomText(random);
        // Adds one control character from U+0000 to U+001F, which JSON allows in a string only
        // when it is escaped.
        text += QChar(char16_t(random.bounded(0, 0x20)));
        double number;
        // Random bits reach tiny and huge doubles that a plain random range would hardly give.
        // Infinities and NaN are drawn again, as JSON has no number for them.
        do {
            quint64 bits = random.generate64();
            std::memcpy(&number, &bits, sizeof number);
        } while (!std::isfinite(number));
        QByteArray json = "[";
        AppendJsonString(json, text);
        json += ',';
        AppendJsonNumber(json, number);
        json += ',';
        // Runs from -1000 to 999, so negative numbers, zero and positive ones are all written.
        AppendJsonNumber(json, qint64(i) - 1000);
        json += ']';
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, json.constData());
        QCOMPARE(doc.array().at(0).toString(), text);
        // Bit for bit (QCOMPARE would allow a fuzzy match): the shortest text that reads back as
        // the same double.
        QVERIFY2(doc.array().at(1).toDouble() == number, "not the same double");
        QCOMPARE(doc.array().at(2).toInteger(), qint64(i) - 1000);
    }
    QByteArray notFinite;
    // NaN has no JSON number, so null is written and the text around it stays valid.
    AppendJsonNumber(notFinite, std::nan(""));
    QCOMPARE(notFinite, QByteArray("null"));
}

// Runs IdSet beside a plain hash. insert() must return nothing for a new id and, for a repeat, the
// row of its first insertion, so the reference is left alone when an id comes again.
void TestCsv::idSetAgreesWithAHash()
{
    QRandomGenerator random(42);
    IdSet ids;
    QHash<QString, quint32> reference;
    for (quint32 row = 2; row < 60000; ++row) {
        // Few distinct short ids, so that repeats are common; now and then a long one.
        QString id = QString::number(random.bounded(0, 40000), 36);
        // True for six rows, from 9973 to 59838. row % 7 gives them the extra lengths 5, 3, 1, 6,
        // 4 and 2, so no long id repeats another.
        if (row % 9973 == 0)
            id = QString(int(IdSet::BlockBytes / 2 + row % 7), u'x');
        const std::optional<quint32> earlier = ids.insert(id, row);
        const auto it = reference.constFind(id);
        if (it == reference.constEnd()) {
            // The id is cut to 20 characters to keep a long one from filling the failure message.
            QVERIFY2(!earlier, qPrintable(id.left(20)));
            reference.insert(id, row);
        } else {
            QVERIFY(earlier);
            QCOMPARE(*earlier, *it);
        }
    }
    // A repeated id must not have added to the size.
    QCOMPARE(ids.size(), std::size_t(reference.size()));
    // Ids are compared exactly, not by hash or case.
    IdSet small;
    QVERIFY(!small.insert(u"W1", 2));
    QVERIFY(!small.insert(u"w1", 3));
    QVERIFY(!small.insert(u"W1 ", 4));
    // The answer is row 2, the first insertion of exactly this text. value_or(0) turns a missing
    // answer into a failed comparison instead of reading an empty optional.
    QCOMPARE(small.insert(u"W1", 5).value_or(0), 2u);
}

// Starts a QCoreApplication without any GUI, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
