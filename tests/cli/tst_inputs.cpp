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
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

// One run of the tool in this process. Both streams are kept as raw bytes, so the same output can
// be read as text, as JSON lines or as CSV records, whichever a test needs. The status starts at
// -1, which no test expects, so an Outcome that was not filled in cannot pass for a success.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
    // One object for each non-empty line, in the order written. The piece after the last line end
    // is empty and skipped. A line that does not parse still adds an empty object, so the list's
    // size counts lines, not valid results.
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
        // Reading through the CsvReader undoes the quoting, so tests compare a cell's text and not
        // its bytes. The data is set before the buffer is opened because QBuffer ignores setData()
        // once it is open.
        QBuffer buffer;
        buffer.setData(out);
        buffer.open(QIODevice::ReadOnly);
        model::CsvReader reader(buffer);
        model::CsvRecord record;
        QList<QStringList> all;
        // Any status other than Record ends the loop, an error as well as the end of the data, so
        // output that cannot be read shows up as missing rows.
        while (reader.next(record) == model::CsvReader::Status::Record)
            all << record.fields;
        return all;
    }
};

// The tool in this process, with no Sav.txt (the default levels) and a fixed date.
struct Tool {
    // Each Tool has its own directory, removed with it, so files of one test or data row cannot
    // reach another. Paths taken from it are of use only while the Tool lives.
    QTemporaryDir dir;

    // The caller hands over an input already open, which lets a test choose how the bytes arrive,
    // as TrickleDevice does. The output buffers must be open for writing before the tool runs.
    Outcome operator()(const QStringList& args, QIODevice& in) const
    {
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        cli::Streams io{in, out, err};
        // The path only says where the levels would be looked for and nothing here creates the
        // file. A test may put something there before the call, as actionLevelFileThatIsAFifo
        // does. The fixed date keeps results that count from today the same on each day.
        const cli::Defaults defaults{dir.filePath("Sav.txt"), QDate(2000, 1, 1), {}};
        Outcome o;
        o.status = cli::RunCommandLine(args, io, defaults);
        o.out = out.data();
        o.err = err.data();
        return o;
    }
    // With no input given, standard input is open but already at its end.
    Outcome operator()(const QStringList& args, const QByteArray& input = {}) const
    {
        QBuffer in;
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        // Passing a QIODevice picks the overload above, so this does not call itself.
        return (*this)(args, in);
    }
    // Returns the full path, ready to be an argument. An earlier file of that name is replaced,
    // and the bytes are on disk when the caller goes on, because the QFile closes as it leaves
    // scope.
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
    // About 0.1 ft a day: 3.52e-05 cm/sec times 86400 is 3.04 cm, divided by 30.48.
    d.velocity = model::NumberEntry::of(3.52e-05);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.distanceFt = model::NumberEntry::of(80);
    // The two samples fall by a factor of five in 882 days. Several tests expect a length of 708
    // ft from this site, so a change to any of these inputs has to be followed there.
    d.highestPpb = model::NumberEntry::of(5000);
    d.highestDate = model::DateEntry::of(QDate(1995, 1, 15));
    d.recentPpb = model::NumberEntry::of(1000);
    d.recentDate = model::DateEntry::of(QDate(1997, 6, 15));
    return d;
}

// The names stand in the order of ExampleRow's cells, and neither ends with a line end, so a test
// can add a column by appending to both, as the lon_deg table does.
const QByteArray ExampleHeader =
    "id,option,velocity,velocity_unit,distance_ft,highest_ppb,highest_date,recent_ppb,recent_date";

// The id and velocity go in as they are, so an id with commas or quotes must come already quoted.
// The two dates are written in different forms, so a row that computes shows that both are read.
QByteArray ExampleRow(const QByteArray& id, const QByteArray& velocity)
{
    return id + ",1," + velocity + ",cm/sec,80,5000,1995-01-15,1000,6/15/1997";
}

// A stream that hands out its bytes a few at a time, as a pipe fed slowly does.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray bytes, qint64 step) : m_bytes(std::move(bytes)), m_step(step)
    {
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so a read by the
        // tool comes straight to readData and meets the short pieces.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device has no size known ahead and cannot be rewound, so a reader must go on
    // until nothing more comes.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The least of the room offered, the step and what is left. Twenty bytes at a step of 7
        // come as 7, 7 and 6, and after that n is 0.
        const qint64 n = std::min({max, m_step, qint64(m_bytes.size()) - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    // QIODevice leaves this method pure virtual, so it has to be here even though the device is
    // open for reading only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
    qint64 m_pos = 0;
};

// The real program, standard input fed by the test; a program that does not end within the
// wait is killed, so a blocked read fails the test instead of hanging it.
struct Finished {
    // These values stand when the program could not be started, so a test that checks ended first
    // fails there and does not go on to read a status that means nothing.
    bool ended = false;
    int status = -1;
    QString out, err;
};
// Starts the program, writes the parts with a pause between them, closes its input and waits up to
// 15 seconds for it to end. With no parts the input is closed at once, so the program finds it
// empty.
Finished RunProgram(const QStringList& args, const QList<QByteArray>& inputParts = {})
{
    QProcess process;
    process.start(QStringLiteral(OMBRELIX_CLI_PROGRAM), args);
    Finished f;
    if (!process.waitForStarted())
        return f;
    for (qsizetype i = 0; i < inputParts.size(); ++i) {
        if (i > 0)
            QTest::qWait(300); // the first part arrives alone
        process.write(inputParts[i]);
        // write() only queues the bytes. Waiting here sends this part before the pause, so that it
        // does not go out together with the next one.
        process.waitForBytesWritten();
    }
    // Closing the channel is what gives the program the end of its input. Without it a command
    // that reads "-" to the end would wait until it is killed.
    process.closeWriteChannel();
    // A tool that ended before the last part was written has ended too.
    f.ended = process.waitForFinished(15000) || process.state() == QProcess::NotRunning;
    if (!f.ended) {
        // The second wait lets the killed process finish, so that its remaining output can be
        // collected and the QProcess is not destroyed while it runs.
        process.kill();
        process.waitForFinished();
    }
    // The exit code says nothing about a program that was killed, so ended has to be looked at
    // before status.
    f.status = process.exitCode();
    f.out = QString::fromUtf8(process.readAllStandardOutput());
    f.err = QString::fromUtf8(process.readAllStandardError());
    return f;
}

} // namespace

// Most tests call the tool in this process through Tool. Those that could block on a pipe or a
// named stream use RunProgram, which can kill what does not end. A slot ending in _data supplies
// the rows for the slot of the same name, which runs once for each row.
class TestInputs : public QObject {
    Q_OBJECT
private slots:
    void spreadsheetSafeText_data();
    void spreadsheetSafeText();
    void spreadsheetSafeBatchAndRun();
    void standardInputReadToItsEnd();
    void siteFileOnStandardInputWithinTheCap_data();
    void siteFileOnStandardInputWithinTheCap();
    void namedStreamsAndDevicesAreRefused_data();
    void namedStreamsAndDevicesAreRefused();
    void actionLevelFileThatIsAFifo();
    void threeDigitLongitudesArePlaced_data();
    void threeDigitLongitudesArePlaced();
    void textsLongerThanTheirBoxesAreCutWithAWarning();
    void messagesNameTheirField();
};

// The rule the rows set out: a text whose first character is =, +, -, @, a tab or a carriage
// return gets an apostrophe in front, and other texts stay as they are.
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
    // Only the first character counts, so a sign further on changes nothing.
    QTest::newRow("sign later") << "a=b"
                                << "a=b";
    // The blank is not skipped in looking for the sign: the first character is the blank, so the
    // text stays as it is.
    QTest::newRow("blank first") << " =1"
                                 << " =1";
    // An empty text has no first character to look at and must stay empty, not become a lone
    // apostrophe.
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
    // The test writes the comma and line end itself, so each call must quote what its own text
    // needs. The formula row holds a comma and quotes, and would fall apart into more fields if it
    // were written bare.
    cli::AppendCsvText(cells, text, cli::TextCells::SpreadsheetSafe);
    cells += ',';
    cli::AppendCsvText(cells, text, cli::TextCells::AsTheyAre);
    cells += "\r\n";
    // The buffer works on cells itself and not on a copy, so cells is complete before this line
    // and is left alone after it.
    QBuffer buffer(&cells);
    buffer.open(QIODevice::ReadOnly);
    model::CsvReader reader(buffer);
    model::CsvRecord record;
    QCOMPARE(reader.next(record), model::CsvReader::Status::Record);
    // Comparing the whole list also checks the number of fields: exactly two, the prefixed text
    // and then the original.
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
    // One refused row makes the status 1, but the other rows are still computed and written.
    QCOMPARE(safe.status, 1); // the refused row
    const QList<QStringList> rows = safe.records();
    // The header and three wells: a refused row keeps its record, so row numbers match the input.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1][0], QStringLiteral("'=HYPERLINK(\"http://x\",\"y\")"));
    QCOMPARE(rows[2][0], QStringLiteral("'@cmd"));
    QCOMPARE(rows[3][0], QStringLiteral("'-MW"));
    // Years left count from --today, so -11.2 means an end late in 2012. The cell begins with a
    // minus and has no apostrophe, because it is a number and not text. These checks go by
    // position, so a new output column ahead of them shifts the indexes.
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
    // The name "-" itself begins with a minus, so it is prefixed like any other text.
    QCOMPARE(run.records()[1][0], QStringLiteral("'-"));
    QCOMPARE(run.records()[1][2], QStringLiteral("708"));

    // trend's well names are text cells too; its numbers, some negative, are not.
    const QString history =
        tool.write("history.csv", "WellName,Constituent,SampleDate,Result,Units\n"
                                  "\"=HYPERLINK(\"\"http://x\"\")\",MTBE,2020-01-01,100,ug/L\n"
                                  "\"=HYPERLINK(\"\"http://x\"\")\",MTBE,2020-07-01,60,ug/L\n"
                                  "\"=HYPERLINK(\"\"http://x\"\")\",MTBE,2021-01-01,30,ug/L\n"
                                  "\"=HYPERLINK(\"\"http://x\"\")\",MTBE,2021-07-01,10,ug/L\n");
    // Four samples of one well, half a year apart, fall from 100 to 10 ug/L and give a single row
    // below the header.
    const Outcome trend = tool({"trend", history, "--format", "csv", "--spreadsheet-safe"});
    QVERIFY2(trend.status == 0, qPrintable(trend.errText()));
    const QList<QStringList> trendRows = trend.records();
    QCOMPARE(trendRows.size(), 2);
    QCOMPARE(trendRows[1][0], QStringLiteral("'=HYPERLINK(\"http://x\")"));
    // If numbers were prefixed too, a negative one would begin with an apostrophe and the loop
    // would find no cell beginning with a minus. Finding one shows that the numbers were left
    // alone.
    bool negative = false;
    for (const QString& cell : trendRows[1])
        negative = negative || cell.startsWith(u'-');
    QVERIFY2(negative, qPrintable(trendRows[1].join(u',')));
    QCOMPARE(tool({"trend", history, "--format", "csv"}).records()[1][0],
             QStringLiteral("=HYPERLINK(\"http://x\")"));

    // Only CSV results have cells to protect.
    QCOMPARE(tool({"run", input, "--spreadsheet-safe"}).status, 2);
    // JSON has no cells, so asking for safe ones is a usage error with status 2 and the option is
    // not silently passed over. The same goes for validate.
    QCOMPARE(tool({"batch", input, "--format", "json", "--spreadsheet-safe"}).status, 2);
    QCOMPARE(tool({"validate", input, "--spreadsheet-safe"}).status, 2);
}

void TestInputs::standardInputReadToItsEnd()
{
    // left(100) and mid(100) meet without a gap or overlap, so the parts together are the whole
    // file. A reader that took the first short read for the end would be left with 100 bytes of an
    // unfinished site.
    const QByteArray site = model::SiteFileBytes(ExampleSite());
    // (head -c 100 s; sleep 1; tail -c +101 s) | ombrelix-cli run -
    const Finished piped = RunProgram({"run", "-", "--format", "json", "--action-levels", "70,100"},
                                      {site.left(100), site.mid(100)});
    // Checked first, so a program that blocked is reported as such and not by a wrong status.
    QVERIFY(piped.ended);
    QVERIFY2(piped.status == 0, qPrintable(piped.out + piped.err));
    // The levels are given as an option because the real program, unlike Tool, does not get its
    // defaults from the test.
    QCOMPARE(QJsonDocument::fromJson(piped.out.toUtf8())["length_ft"].toInt(), 708);
    const Finished validated = RunProgram({"validate", "-"}, {site.left(100), site.mid(100)});
    // validate calls the input "standard input", where run's CSV name cell shows "-".
    QCOMPARE(validated.out, QStringLiteral("standard input: ok\n"));

    // The same in the process, seven bytes at a time.
    Tool tool;
    for (const QStringList& args :
         {QStringList{"run", "-", "--format", "json"}, QStringList{"validate", "-"}}) {
        // A new device for each command, since one that has been read through has nothing left to
        // give.
        TrickleDevice in(site, 7);
        const Outcome o = tool(args, in);
        QVERIFY2(o.status == 0, qPrintable(o.outText() + o.errText()));
    }
}

void TestInputs::siteFileOnStandardInputWithinTheCap_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // The example site is a version 1 file, whose cap is lower than version 2's.
    QTest::newRow("the cap") << model::MaxVersion1SiteFileBytes << true;
    // The cap is inclusive: a file of exactly that size is read, and one more byte is refused.
    QTest::newRow("a byte over") << model::MaxVersion1SiteFileBytes + 1 << false;
    // This size is too large whatever version the file states.
    QTest::newRow("over every version's cap") << model::MaxSiteFileBytes + 1 << false;
    QTest::newRow("far over") << 3 * model::MaxSiteFileBytes << false;
}

void TestInputs::siteFileOnStandardInputWithinTheCap()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    // The example site padded with blanks, handed over in pieces of 4 KiB.
    QByteArray bytes = model::SiteFileBytes(ExampleSite());
    // Blanks after the end of the site's text change its size and not its content. A file of 900
    // bytes under a cap of 1000 would get 100 of them.
    bytes += QByteArray(size - bytes.size(), ' ');
    TrickleDevice in(bytes, 4096);
    Tool tool;
    const Outcome o = tool({"run", "-", "--format", "json"}, in);
    // Too large an input is a failed site, status 1, not a usage error, and it still gets its JSON
    // line with the reason.
    QCOMPARE(o.status, read ? 0 : 1);
    // value(0) gives an empty object when there is no line at all, so the checks below fail with a
    // message and do not index past the end.
    const QJsonObject result = o.lines().value(0);
    if (read)
        QCOMPARE(result["length_ft"].toInt(), 708);
    else
        QVERIFY2(result["messages"][0]["text"].toString().contains("too large for a"),
                 qPrintable(o.outText()));
}

void TestInputs::namedStreamsAndDevicesAreRefused_data()
{
    // kind picks the node to make, name its file name, and args the command that the path is added
    // to. Both endings are tried with validate, which takes site files and tables alike.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    const QStringList validate{"validate"};
    const QStringList run{"run", "--action-levels", "70,100"};
    const QStringList batch{"batch", "--action-levels", "70,100"};
    // ombrelix-cli validate FIFO
    QTest::newRow("validate a FIFO site file") << "fifo"
                                               << "s.ombrelix" << validate << 1;
    QTest::newRow("validate a FIFO named as a CSV") << "fifo"
                                                    << "w.csv" << validate << 1;
    QTest::newRow("run a FIFO") << "fifo"
                                << "s.ombrelix" << run << 1;
    // Refused as run refuses one, though a missing table is a usage error.
    QTest::newRow("batch a FIFO") << "fifo"
                                  << "w.csv" << batch << 1;
    QTest::newRow("validate a device") << "device"
                                       << "null.ombrelix" << validate << 1;
    QTest::newRow("validate a device named as a CSV") << "device"
                                                      << "null.csv" << validate << 1;
    QTest::newRow("run a device") << "device"
                                  << "null.ombrelix" << run << 1;
    QTest::newRow("batch a device") << "device"
                                    << "null.csv" << batch << 1;
    QTest::newRow("trend a FIFO") << "fifo"
                                  << "h.csv" << QStringList{"trend"} << 1;
    QTest::newRow("trend a device") << "device"
                                    << "h.csv" << QStringList{"trend"} << 1;
}

void TestInputs::namedStreamsAndDevicesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        // Nobody opens the writing end, so a plain open for reading would block for good.
        // RunProgram's time limit turns that into a failure of this row.
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    } else if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        // Making a device node needs a privilege that ordinary users lack, so the row is skipped
        // there and not failed. The FIFO rows need no such right.
        QSKIP(qPrintable(QStringLiteral("cannot make a device node here (%1): it needs the "
                                        "right to make devices")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    }
    const Finished f = RunProgram(args << path);
    // A tool that waits on the input is killed by RunProgram and caught here, before its status is
    // compared.
    QVERIFY2(f.ended, "the tool waited on the input");
    QCOMPARE(f.status, status);
    // Both streams are searched because the commands differ in where they put messages: validate
    // prints them as its output, while run also sends them to the error stream.
    QVERIFY2((f.out + f.err).contains(path + QStringLiteral(": It is not a regular file.")),
             qPrintable(f.out + f.err));
}

void TestInputs::actionLevelFileThatIsAFifo()
{
    Tool tool;
    const QString sav = tool.dir.filePath("Sav.txt");
    // The FIFO stands where Defaults looks for the action levels and has no writer, so the run
    // below returns only if the tool does not wait on it.
    QVERIFY(::mkfifo(QFile::encodeName(sav).constData(), 0600) == 0);
    const Outcome o = tool({"run", "-", "--format", "json"}, model::SiteFileBytes(ExampleSite()));
    // A level file that cannot be used does not fail the run. The tool falls back to 70,100 and
    // says so on the error stream, which leaves the JSON on the output whole.
    QCOMPARE(o.status, 0);
    QCOMPARE(o.lines()[0]["length_ft"].toInt(), 708);
    QCOMPARE(o.errText(),
             QStringLiteral("ombrelix-cli: %1 is not a regular file; using 70,100\n").arg(sav));
}

void TestInputs::threeDigitLongitudesArePlaced_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<bool>("south");
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("east");
    QTest::addColumn<double>("longitude");
    // 151 deg 12' E: 151 + 12/60; before, the box kept "15" and the site lay in Africa.
    QTest::newRow("Sydney, 151 12' E") << "33" << true << "151"
                                       << "12" << true << 151.2;
    // West is negative: 118 + 15/60 is 118.25, so -118.25.
    QTest::newRow("Los Angeles, 118 15' W") << "34" << false << "118"
                                            << "15" << false << -118.25;
    QTest::newRow("two digits still, 74 W") << "40" << false << "74"
                                            << "30" << false << -74.5;
}

void TestInputs::threeDigitLongitudesArePlaced()
{
    QFETCH(QString, latitude);
    QFETCH(bool, south);
    QFETCH(QString, degrees);
    QFETCH(QString, minutes);
    QFETCH(bool, east);
    QFETCH(double, longitude);
    model::SiteDocument d = ExampleSite();
    d.latitudeDegrees = latitude;
    // With zero seconds the expected longitude is just degrees plus minutes over 60.
    d.latitudeMinutes = d.latitudeSeconds = d.longitudeSeconds = QStringLiteral("0");
    d.longitudeDegrees = degrees;
    d.longitudeMinutes = minutes;
    // The hemisphere is kept apart from the degree texts, which therefore carry no sign.
    d.plume.latitude = south ? model::LatitudeHemisphere::South : model::LatitudeHemisphere::North;
    d.plume.longitude = east ? model::LongitudeHemisphere::East : model::LongitudeHemisphere::West;
    // Due north, so that the plume's vertices share the source's longitude within its width.
    d.plume.flowAzimuthDeg = 0;
    Tool tool;
    const QString site = tool.write("site.ombrelix", model::SiteFileBytes(d));
    const QString map = tool.dir.filePath("plume.geojson");
    const Outcome o = tool({"run", site, "--format", "json", "--geojson", map});
    QVERIFY2(o.status == 0, qPrintable(o.outText() + o.errText()));
    // No messages at all, so three digits were taken whole and not cut with a warning.
    QVERIFY2(o.lines()[0]["messages"].toArray().isEmpty(), qPrintable(o.outText()));
    QFile file(map);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray features = QJsonDocument::fromJson(file.readAll())["features"].toArray();
    QVERIFY(!features.isEmpty());
    // The plume is 283 ft wide: its vertices lie within a thousandth of a degree of the site.
    int vertices = 0;
    for (const QJsonValue& feature : features) {
        // A polygon's coordinates are a list of rings, each a list of points, and GeoJSON puts
        // longitude first in a point, so point[0] is compared.
        for (const QJsonValue& ring : feature["geometry"]["coordinates"].toArray()) {
            for (const QJsonValue& point : ring.toArray()) {
                const double lon = point[0].toDouble();
                // At 40 degrees north 0.001 degree of longitude is about 280 ft, while half the
                // plume's width is about 142 ft, or 0.0005 degree. The limit leaves room for the
                // width but not for a wrong minute, which is 0.017 degree.
                QVERIFY2(std::abs(lon - longitude) < 0.001,
                         qPrintable(QString::number(lon, 'f', 6)));
                ++vertices;
            }
        }
    }
    // Without a count, empty rings would pass the loops with nothing compared.
    QVERIFY(vertices > 4);
}

void TestInputs::textsLongerThanTheirBoxesAreCutWithAWarning()
{
    Tool tool;
    model::SiteDocument d = ExampleSite();
    d.longitudeDegrees = QStringLiteral("1512");
    // Sixteen characters cut to ten leave "Middlesex" and the blank after it, so the expected text
    // ends in a blank: the cut does not trim.
    d.county = QStringLiteral("Middlesex County");
    // The site file holds the long texts in full. They are cut when the tool reads them, which is
    // why each command can warn.
    const QString site = tool.write("long.ombrelix", model::SiteFileBytes(d));
    const QString lonCut = QStringLiteral(
        "The text \"1512\" is longer than the 3 characters this box keeps; it was cut to \"151\".");
    const QString countyCut =
        QStringLiteral("The text \"Middlesex County\" is longer than the 10 characters this box "
                       "keeps; it was cut to \"Middlesex \".");

    // validate said "ok" of it.
    const Outcome validated = tool({"validate", site});
    // A cut text counts as a finding for validate, status 1, while run below only warns and ends
    // with 0.
    QCOMPARE(validated.status, 1);
    // The whole output is compared, so these two lines and their order are fixed: county first,
    // then longitude. run's messages keep that order, which is why the longitude is messages[1]
    // there.
    QCOMPARE(validated.outText(), site + ": site.county: " + countyCut + "\n" + site +
                                      ": site.longitude.degrees: " + lonCut + "\n");

    // run computes the site as the window would after opening it, and warns.
    const Outcome run = tool({"run", site, "--format", "json"});
    QCOMPARE(run.status, 0);
    const QJsonArray messages = run.lines()[0]["messages"].toArray();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1]["kind"].toString(), QStringLiteral("warning"));
    QCOMPARE(messages[1]["text"].toString(), lonCut);
    QVERIFY2(run.errText().contains(site + ": site.longitude.degrees: " + lonCut),
             qPrintable(run.errText()));

    // A batch row's cells the same, by their columns.
    const QString wells =
        tool.write("wells.csv", ExampleHeader + ",lon_deg\r\n" + ExampleRow("a", "3.52e-05") +
                                    ",1512\r\n" + ExampleRow("b", "3.52e-05") + ",118\r\n");
    const Outcome batch = tool({"batch", wells, "--format", "json"});
    QCOMPARE(batch.status, 0);
    QCOMPARE(batch.lines()[0]["messages"][0]["text"].toString(), lonCut);
    QCOMPARE(batch.lines()[0]["messages"][0]["field"].toString(), QStringLiteral("lon_deg"));
    // The second row's 118 fits the three characters and brings no message.
    QVERIFY(batch.lines()[1]["messages"].toArray().isEmpty());
    // Rows are counted with the header as row 1, so the first well is row 2.
    QVERIFY2(batch.errText().contains(wells + ": row 2: column lon_deg: " + lonCut),
             qPrintable(batch.errText()));
    const Outcome validatedRows = tool({"validate", wells});
    QCOMPARE(validatedRows.outText(), wells + ": row 2: column lon_deg: " + lonCut + "\n");
}

void TestInputs::messagesNameTheirField()
{
    Tool tool;
    // A box's rule, a refused velocity, a date RUN cannot anchor on, and a value the file
    // cannot hold, each with the key that holds it.
    model::SiteDocument near = ExampleSite();
    near.distanceFt = model::NumberEntry::of(10);
    model::SiteDocument still = ExampleSite();
    still.velocity = model::NumberEntry::of(0);
    model::SiteDocument late = ExampleSite();
    // Ten times the example's velocity, with all else the same.
    late.velocity = model::NumberEntry::of(0.000352);
    QByteArray badOption = model::SiteFileBytes(ExampleSite());
    // The option is changed in the written bytes. The replacement needs the exact spacing of the
    // site file's writer: if that changes, nothing is replaced, the file stays valid and the check
    // on lines[3] fails.
    badOption.replace("\"option\": 1", "\"option\": 3");
    const QString nearFile = tool.write("near.ombrelix", model::SiteFileBytes(near));
    const QString stillFile = tool.write("still.ombrelix", model::SiteFileBytes(still));
    const QString lateFile = tool.write("late.ombrelix", model::SiteFileBytes(late));
    const QString badFile = tool.write("bad.ombrelix", badOption);
    // Four sites in one run give four lines in the order of the arguments, and a failed site does
    // not stop those after it.
    const Outcome o = tool({"run", nearFile, stillFile, lateFile, badFile, "--format", "json"});
    const QList<QJsonObject> lines = o.lines();
    QCOMPARE(lines.size(), 4);
    // Lists the field of each message in a line. A null field is written as "null", while a
    // missing key would give an empty text, so the two can be told apart.
    const auto fields = [](const QJsonObject& line) {
        QStringList out;
        for (const QJsonValue& m : line["messages"].toArray())
            out << (m["field"].isNull() ? QStringLiteral("null") : m["field"].toString());
        return out;
    };
    // Comparing lists also checks that there is one message and no more.
    QCOMPARE(fields(lines[0]), QStringList{"well.distance_ft"});
    QCOMPARE(fields(lines[1]), QStringList{"hydro.velocity"});
    QCOMPARE(lines[2]["messages"][0]["text"].toString(),
             QStringLiteral("The Expiration date for the CEA is not valid. Please review your "
                            "input data."));
    // The message names the recent date, although it was the velocity that this test changed.
    QCOMPARE(fields(lines[2]), QStringList{"well.recent_date"});
    QCOMPARE(fields(lines[3]), QStringList{"hydro.option"});
    QVERIFY2(o.errText().contains(badFile + ": hydro.option: The value of \"hydro.option\""),
             qPrintable(o.errText()));
    QVERIFY2(tool({"validate", badFile})
                 .outText()
                 .startsWith(badFile + ": hydro.option: The value of \"hydro.option\""),
             qPrintable(tool({"validate", badFile}).outText()));

    // In a batch, the columns; a message of no column has a null field.
    const QString wells =
        tool.write("wells.csv", "id,option,velocity,velocity_unit\r\n,1,0.001,cm/sec\r\n"
                                "b,3,0.001,cm/sec\r\nc,1,0,cm/sec\r\n");
    const Outcome batch = tool({"batch", wells, "--format", "json"});
    // The first row's id cell is empty, the second has option 3 and the third velocity 0, so each
    // row has one message under its own column.
    QCOMPARE(fields(batch.lines()[0]), QStringList{"id"});
    QCOMPARE(fields(batch.lines()[1]), QStringList{"option"});
    QCOMPARE(fields(batch.lines()[2]), QStringList{"velocity"});
    QCOMPARE(tool({"batch", wells, "--action-levels", "70,100", "--format", "json"})
                 .lines()[2]["messages"][0]["field"]
                 .toString(),
             QStringLiteral("velocity"));
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestInputs)
#include "tst_inputs.moc"
