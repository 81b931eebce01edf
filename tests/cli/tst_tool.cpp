// The whole tool as a user meets it: the worked examples through run and batch, bad rows and bad
// files with their messages and exit statuses, standard input and output, reports as PDF files,
// and the usage errors.
#include "cli/commandline.h"
#include "model/files/csvreader.h"
#include "model/files/sitefile.h"
#include "tests/report/pdfreader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

// What one run of the tool leaves behind. The tests read the JSON results through lines() and the
// diagnostics through errText(), and compare out directly where exact bytes matter.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
    // Splits standard output into one JSON object per line. The line end after the last object
    // leaves an empty piece, which is skipped. A line that is not JSON is kept as an empty object,
    // so a stray line still shows in the size the tests compare.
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
};

// The tool in this process, with a settings file of the test's own and a fixed date.
struct Tool {
    // Must stay the first member: savPath's initializer calls it, and members are initialized in
    // the order they are declared. The folder and everything in it goes when the Tool does.
    QTemporaryDir dir;
    // Only a name at first. No file is there until a test writes one, so most runs go by the
    // default action levels, 70 ppb for MTBE and 100 for TBA.
    QString savPath = dir.filePath("Sav.txt");
    QString savFallback;
    bool terminal = false;

    // Runs the command line in this process and returns when it is done. Every call gets new
    // buffers, so two runs on the same Tool share nothing but the folder and the members. The
    // fixed date, 1 January 2000, is what the expected years left are counted from unless a test
    // passes --today.
    Outcome operator()(const QStringList& args, const QByteArray& input = {}) const
    {
        QBuffer in, out, err;
        // The data goes in before the buffer is opened, because QBuffer ignores setData while it
        // is open.
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        cli::Streams io{in, out, err, terminal};
        cli::Defaults defaults{savPath, QDate(2000, 1, 1), savFallback};
        Outcome o;
        o.status = cli::RunCommandLine(args, io, defaults);
        o.out = out.data();
        o.err = err.data();
        return o;
    }
    // Creates the file in the test's folder or replaces what was there, and gives its full path.
    // The local QFile closes on return, so the bytes are on disk before the caller hands the path
    // to the tool.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

// A missing file and an empty one both come back as no bytes, so a test that must tell them apart
// asks QFile::exists as well.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The example well: 80 ft from the source, 5000 ppb on 1/15/1995, 1000 ppb on 6/15/1997, under
// Option 1 with the velocity in cm/sec.
model::SiteDocument ExampleSite(double cmPerSec)
{
    // What is not set here keeps the document's defaults. Tests rely on that: this site has no
    // place for a map or a filing report, and no history, so its results carry no trend or checks.
    model::SiteDocument d;
    d.siteName = QStringLiteral("Example station");
    d.option = 1;
    d.velocity = model::NumberEntry::of(cmPerSec);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.distanceFt = model::NumberEntry::of(80);
    d.highestPpb = model::NumberEntry::of(5000);
    d.highestDate = model::DateEntry::of(QDate(1995, 1, 15));
    d.recentPpb = model::NumberEntry::of(1000);
    d.recentDate = model::DateEntry::of(QDate(1997, 6, 15));
    return d;
}

// Nine columns, in the order ExampleRow fills them. Neither ends its line, so a test can append a
// column to both; with contaminant added the header has the 10 fields that the short row's message
// counts.
const QByteArray ExampleHeader =
    "id,option,velocity,velocity_unit,distance_ft,highest_ppb,highest_date,recent_ppb,recent_date";

// One row for the same well as ExampleSite. The two dates are written in different forms on
// purpose, ISO and month/day/year, and both must be read. The id and velocity go in as they are,
// so a caller has to add the quotes when a value holds a comma.
QByteArray ExampleRow(const QByteArray& id, const QByteArray& velocity)
{
    return id + ",1," + velocity + ",cm/sec,80,5000,1995-01-15,1000,6/15/1997";
}

// Comes with the peak anchor example, whose date then rests on the highest result instead of the
// most recent one. The run still counts as ok, so this is a message beside figures, not a failure.
const QString RecentAnchorFailed =
    QStringLiteral("The Expiration date for the CEA is not valid. Please review your input data.");

} // namespace

// Qt Test calls the private slots in the order declared and runs a slot once for each row of the
// slot with the same name plus _data. Each test builds its own Tool or temporary folder, so none
// depends on what another left behind.
class TestTool : public QObject {
    Q_OBJECT
private slots:
    void runExamples_data();
    void runExamples();
    void batchExamples();
    void metricUnits();
    void examplesAsText();
    void csvWithQuotesBomAndCrLf();
    void badRowsAreReportedAndTheOthersGoOn();
    void badBatchFiles_data();
    void badBatchFiles();
    void badSiteFilesAreTheirOwnErrors();
    void actionLevels();
    void usageErrors_data();
    void usageErrors();
    void neverOverwritesTheInput();
    void validateNamesFileRowAndColumn();
    void progressOnlyOnATerminal();
    void pdfReports();
    void twoIdsOnePdfName();
    void plumeChartsMapAndCurves();
    void filingReport();
    void realProgramWithStandardStreams();
    void readmeSampleHoldsTrue();
    void runAddsTheHistorysEvidence();
};

// The years run from 1 January 2000 to one decimal and are negative for a date already past. The
// 4691 days to 2012-11-04 are 12.85 years of 365 days, hence 12.9; with 365.25 days they would be
// 12.84 and round to 12.8. The 729 days back to 1998-01-02 give -2.0.
void TestTool::runExamples_data()
{
    QTest::addColumn<double>("velocity");
    QTest::addColumn<QString>("expiration");
    QTest::addColumn<double>("yearsLeft");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("0.001 cm/sec, recent anchor") << 0.001 << "1998-01-02" << -2.0 << QStringList();
    QTest::newRow("0.0000352 cm/sec, recent anchor")
        << 0.0000352 << "2012-11-04" << 12.9 << QStringList();
    QTest::newRow("0.000352 cm/sec, peak anchor")
        << 0.000352 << "1996-10-05" << -3.2 << QStringList{RecentAnchorFailed};
}

namespace {

// Shared by the run, batch and real program tests, so all three ways in must give the same
// figures. Length and width are constants here because the three velocities change only the date,
// not the size. A failing check returns from this function alone by default, and the calling test
// goes on.
void CheckExample(const QJsonObject& o, const QString& expiration, double yearsLeft,
                  const QStringList& messages, double velocity)
{
    QCOMPARE(o["status"].toString(), QString("ok"));
    QCOMPARE(o["length_ft"].toInt(), 708);
    QCOMPARE(o["width_ft"].toInt(), 283);
    QCOMPARE(o["expiration_date"].toString(), expiration);
    // Compared with == because QCOMPARE allows doubles a small relative difference. The value must
    // survive being written as JSON and read back as exactly the double the test names.
    QVERIFY2(o["years_left"].toDouble() == yearsLeft, "not the same double");
    QCOMPARE(o["as_of"].toString(), QString("2000-01-01"));
    // 100 (1 - 4.7203 * 80^-0.7246) = 79.6
    QCOMPARE(o["reliability_pct"].toInt(), 80);
    QVERIFY2(o["velocity_cm_s"].toDouble() == velocity, "not the same double");
    // The texts are gathered and compared as a whole list, so an extra message fails as surely as
    // a missing one.
    QStringList texts;
    for (const QJsonValue& m : o["messages"].toArray()) {
        QCOMPARE(m["kind"].toString(), QString("input-error"));
        texts << m["text"].toString();
    }
    QCOMPARE(texts, messages);
}

} // namespace

// Takes each example through a saved site file, so writing and reading the file format are tested
// along with the figures.
void TestTool::runExamples()
{
    QFETCH(double, velocity);
    QFETCH(QString, expiration);
    QFETCH(double, yearsLeft);
    QFETCH(QStringList, messages);
    Tool tool;
    const QString site =
        tool.write("example.ombrelix", model::SiteFileBytes(ExampleSite(velocity)));
    const Outcome o = tool({"run", site, "--format", "json"});
    QCOMPARE(o.status, cli::ExitOk);
    QCOMPARE(o.lines().size(), 1);
    QCOMPARE(o.lines()[0]["file"].toString(), site);
    CheckExample(o.lines()[0], expiration, yearsLeft, messages, velocity);
    // Holds for the peak anchor row too: its message is part of the JSON result and is not
    // repeated as a diagnostic. The absent Sav.txt is no cause for a warning either.
    QVERIFY(o.err.isEmpty());
}

// Sends the three examples through as rows of one CSV on standard input. The last velocity is
// written 3.52E-4, so exponent form must be read as the same double as 0.000352.
void TestTool::batchExamples()
{
    Tool tool;
    const QByteArray csv = ExampleHeader + "\n" + ExampleRow("fast", "0.001") + "\n" +
                           ExampleRow("slow", "0.0000352") + "\n" + ExampleRow("mid", "3.52E-4") +
                           "\n";
    const Outcome o = tool({"batch", "-", "--format", "json"}, csv);
    QCOMPARE(o.status, cli::ExitOk);
    const QList<QJsonObject> lines = o.lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0]["id"].toString(), QString("fast"));
    CheckExample(lines[0], "1998-01-02", -2, {}, 0.001);
    CheckExample(lines[1], "2012-11-04", 12.9, {}, 0.0000352);
    CheckExample(lines[2], "1996-10-05", -3.2, {RecentAnchorFailed}, 0.000352);

    // The same rows as CSV, in the same order.
    const Outcome rows = tool({"batch", "-"}, csv);
    QCOMPARE(rows.status, cli::ExitOk);
    // The whole output is compared, split at CR LF. The empty last entry means that the final row
    // must end its line too. Numbers are in shortest form: -2.0 appears as -2 and 0.0000352 as
    // 3.52e-05.
    QCOMPARE(
        QString::fromUtf8(rows.out).split("\r\n"),
        (QStringList{"id,status,length_ft,width_ft,expiration_date,years_left,"
                     "reliability_pct,velocity_cm_s,calculated_velocity,messages",
                     "fast,ok,708,283,1998-01-02,-2,80,0.001,1,",
                     "slow,ok,708,283,2012-11-04,12.9,80,3.52e-05,1,",
                     "mid,ok,708,283,1996-10-05,-3.2,80,0.000352,1," + RecentAnchorFailed, ""}));
}

void TestTool::metricUnits()
{
    // Metric adds the reported whole feet in metres to one decimal (708 ft = 215.7984 m, 283 ft
    // = 86.2584 m, 771 ft = 235.0008 m, 308 ft = 93.8784 m), as numbers written shortest:
    // beside the feet in JSON, after messages in CSV, and a row without figures keeps its
    // columns empty.
    Tool tool;
    // Three cases in one file: a plain row, a row refused for its zero velocity, and one whose 771
    // ft come to 235.0 m, which shows that a whole number of metres is written without a decimal.
    const QByteArray csv = ExampleHeader + "\n" + ExampleRow("slow", "0.0000352") + "\n" +
                           ExampleRow("still", "0") + "\n" +
                           "wide,1,7.055555e-05,cm/sec,87,5000,1995-01-15,1000,6/15/1997\n";
    const Outcome rows = tool({"batch", "-", "--units", "metric"}, csv);
    // One refused row is enough for this status, though the other two rows have their figures.
    QCOMPARE(rows.status, cli::ExitSiteFailed);
    const QStringList lines = QString::fromUtf8(rows.out).split("\r\n");
    QCOMPARE(lines.value(0), QString("id,status,length_ft,width_ft,expiration_date,years_left,"
                                     "reliability_pct,velocity_cm_s,calculated_velocity,messages,"
                                     "length_m,width_m"));
    QCOMPARE(lines.value(1), QString("slow,ok,708,283,2012-11-04,12.9,80,3.52e-05,1,,215.8,86.3"));
    // The row ends in two commas because both metre columns are there but empty. Leaving them out
    // would give the row fewer fields than the header.
    QVERIFY2(lines.value(2).startsWith("still,refused,") && lines.value(2).endsWith(",,"),
             qPrintable(lines.value(2)));
    QVERIFY2(lines.value(3).startsWith("wide,ok,771,308,") && lines.value(3).endsWith(",235,93.9"),
             qPrintable(lines.value(3)));

    const Outcome json = tool({"batch", "-", "--units=metric", "--format", "json"}, csv);
    const QList<QJsonObject> objects = json.lines();
    QCOMPARE(objects.size(), 3);
    QCOMPARE(objects[0]["length_ft"].toInt(), 708);
    QCOMPARE(objects[0]["length_m"].toDouble(), 215.8);
    QCOMPARE(objects[0]["width_m"].toDouble(), 86.3);
    // isNull is true for a JSON null but not for a key that is absent, so a refused row must still
    // carry length_m, with null as its value.
    QVERIFY(objects[1]["length_m"].isNull() && objects[1].contains("width_m"));

    // us is the default, and adds nothing.
    const Outcome us = tool({"batch", "-", "--units", "us"}, csv);
    // Byte for byte the same output, so naming the default unit system is no different from
    // leaving the option out.
    QCOMPARE(us.out, tool({"batch", "-"}, csv).out);
    QVERIFY(!us.out.contains("length_m"));

    // run: the text names the metres too.
    const QString site = tool.write("slow.ombrelix", model::SiteFileBytes(ExampleSite(0.0000352)));
    const Outcome text = tool({"run", site, "--units", "metric"});
    QCOMPARE(text.status, cli::ExitOk);
    QVERIFY2(text.out.endsWith("In metres: 215.8 m long and 86.3 m wide.\n"), text.out.constData());
    const Outcome runJson = tool({"run", site, "--units", "metric", "--format", "json"});
    QCOMPARE(runJson.lines().value(0)["width_m"].toDouble(), 86.3);
}

// Text is what run writes when no format is given. The output is compared in full, so a changed
// line break or an added line fails here as well as a wrong figure.
void TestTool::examplesAsText()
{
    Tool tool;
    const QString site = tool.write("slow.ombrelix", model::SiteFileBytes(ExampleSite(0.0000352)));
    const Outcome o = tool({"run", site});
    QCOMPARE(o.status, cli::ExitOk);
    QCOMPARE(QString::fromUtf8(o.out),
             site + ": ok\n"
                    "The plume will travel a maximum distance of 708 feet downgradient from the "
                    "source.\n"
                    "The plume will achieve a maximum width of 283 feet.\n"
                    "The plume will remain above the Action Level until Nov. 4, 2012,\n"
                    "which is 12.9 years from Jan. 1, 2000.\n");
}

void TestTool::csvWithQuotesBomAndCrLf()
{
    Tool tool;
    // The quoted id is written by hand and ExampleRow is given an empty one, so its text starts at
    // the comma after the id. The byte order mark comes right before the first column name and
    // must not become part of it, or there would be no id column. The well name holds a line break
    // inside its quotes.
    const QByteArray csv = "\xEF\xBB\xBF" + ExampleHeader + ",site_name,well_name\r\n" + "\"W,1\"" +
                           ExampleRow("", "0.001") +
                           ",\"Smith, \"\"Joe\"\" & Co\","
                           "\"MW-1\r\nnorth\"\r\n";
    const Outcome o = tool({"batch", "-", "--format", "json"}, csv);
    QCOMPARE(o.status, cli::ExitOk);
    // One object although the record spans two lines of input: a line break within quotes does not
    // end the row.
    QCOMPARE(o.lines().size(), 1);
    QCOMPARE(o.lines()[0]["id"].toString(), QString("W,1"));
    QCOMPARE(o.lines()[0]["length_ft"].toInt(), 708);
    const Outcome rows = tool({"batch", "-"}, csv);
    // The id holds a comma, so it has to be quoted again on the way out.
    QVERIFY2(rows.out.contains("\r\n\"W,1\",ok,708,283,1998-01-02,"), rows.out.constData());
}

void TestTool::badRowsAreReportedAndTheOthersGoOn()
{
    Tool tool;
    // Rows are counted from the header as row 1, so the first data row is row 2. Each bad row has
    // a different fault, and good rows stand at both ends to show that reading goes on past the
    // errors.
    const QByteArray csv = ExampleHeader + ",contaminant\n" +        // row 1
                           ExampleRow("good", "0.001") + ",TBA\n" +  // 2
                           ExampleRow("", "0.001") + ",\n" +         // 3: no id
                           "opt,3,0.001,cm/sec,80,5000,,1000,,\n" +  // 4: option 3
                           ExampleRow("pce", "0.001") + ",PCE\n" +   // 5
                           ExampleRow("good", "0.001") + ",MTBE\n" + // 6: id of row 2
                           "short,1,0.001\n" +                       // 7
                           ExampleRow("sep", "\"0,001\"") + ",\n" +  // 8: not C form
                           ExampleRow("last", "0.001") + ",mtbe\n";  // 9
    const Outcome o = tool({"batch", "-", "--format", "json"}, csv);
    QCOMPARE(o.status, cli::ExitSiteFailed);
    const QList<QJsonObject> lines = o.lines();
    // Eight data rows give eight results. A bad row keeps its place in the output, which lets the
    // results be matched to the input by position.
    QCOMPARE(lines.size(), 8);
    const QStringList statuses = [&] {
        QStringList s;
        for (const QJsonObject& line : lines)
            s << line["status"].toString();
        return s;
    }();
    QCOMPARE(statuses,
             (QStringList{"ok", "error", "error", "error", "error", "error", "error", "ok"}));
    // TBA at 100 ppb gives a shorter plume than MTBE at 70.
    QCOMPARE(lines[0]["length_ft"].toInt(), 591);
    QCOMPARE(lines[7]["length_ft"].toInt(), 708);
    // In the order of rows 3 to 8. The repeated id is charged to the later row; row 2, which had
    // it first, keeps its result.
    const QStringList expected = {
        "column id: the id is missing",
        "column option: \"3\" is not 1 or 2",
        "column contaminant: \"PCE\" is not MTBE or TBA",
        "column id: \"good\" is already the id of row 2",
        "the row has 3 fields, the header 10",
        "column velocity: \"0,001\" is not a number in C form",
    };
    // Entry i belongs to result i + 1, since the good row comes first, and to input row i + 3. For
    // i = 0 that is lines[1] and row 3, the row without an id. Only the start of each message is
    // compared, so it may go on to say more.
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonArray messages = lines[i + 1]["messages"].toArray();
        QVERIFY(!messages.isEmpty());
        QVERIFY2(messages[0]["text"].toString().startsWith(expected[i]),
                 qPrintable(messages[0]["text"].toString()));
        QCOMPARE(messages[0]["kind"].toString(), QString("input-error"));
        QVERIFY(lines[i + 1]["length_ft"].isNull());
        // The diagnostic names the row too.
        QVERIFY2(o.errText().contains(QStringLiteral("row %1: %2").arg(i + 3).arg(expected[i])),
                 qPrintable(o.errText()));
    }
}

// The rows column counts the results that must still come out. A header that cannot be used is a
// usage error with no results. A fault further down only fails the batch, and the rows before it
// stand. An unknown column fails nothing.
void TestTool::badBatchFiles_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("empty") << QByteArray() << cli::ExitUsage << 0 << "it needs a header row";
    QTest::newRow("no id column") << QByteArray("site_name,velocity\nA,1\n") << cli::ExitUsage << 0
                                  << "has no id column";
    // The two names differ only in case, so column names are matched without regard to it.
    QTest::newRow("a column twice") << QByteArray("id,velocity,Velocity\nA,1,2\n") << cli::ExitUsage
                                    << 0 << "the column velocity is named twice";
    // The header is row 1 and the good rows are 2 and 3, so the stray quote is in row 4. That row
    // gets a diagnostic but no result of its own, hence 2 results.
    QTest::newRow("broken quoting after good rows")
        << (ExampleHeader + "\n" + ExampleRow("a", "0.001") + "\n" + ExampleRow("b", "0.001") +
            "\nc\"d,1\n")
        << cli::ExitSiteFailed << 2 << "row 4: a double quote inside a field";
    QTest::newRow("unknown column is only reported")
        << (ExampleHeader + ",notes\n" + ExampleRow("a", "0.001") + ",hello\n") << cli::ExitOk << 1
        << "the column \"notes\" is not one the batch reads";
}

void TestTool::badBatchFiles()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, status);
    QFETCH(int, rows);
    QFETCH(QString, diagnostic);
    Tool tool;
    const Outcome o = tool({"batch", tool.write("wells.csv", csv), "--format", "json"});
    QCOMPARE(o.status, status);
    QCOMPARE(o.lines().size(), rows);
    QVERIFY2(o.errText().contains(diagnostic), qPrintable(o.errText()));
    QVERIFY2(o.errText().contains("wells.csv"), qPrintable(o.errText()));

    // For batch an input that cannot be found is a usage error, as there is nothing to report on.
    // The run command treats a missing file as one failed site among others, which
    // badSiteFilesAreTheirOwnErrors checks.
    const Outcome missing = tool({"batch", tool.dir.filePath("none.csv")});
    QCOMPARE(missing.status, cli::ExitUsage);
    QVERIFY(missing.out.isEmpty());
}

void TestTool::badSiteFilesAreTheirOwnErrors()
{
    Tool tool;
    const QString good = tool.write("good.ombrelix", model::SiteFileBytes(ExampleSite(0.001)));
    const QString notJson = tool.write("bad.ombrelix", "{\"format\": ");
    QByteArray newerBytes = model::SiteFileBytes(ExampleSite(0.001));
    // Edits the saved bytes directly, so it depends on how SiteFileBytes spaces its JSON. If that
    // changed, nothing would be replaced, the file would load normally and the check for the newer
    // version message would fail.
    newerBytes.replace("\"version\": 1", "\"version\": 7");
    const QString newer = tool.write("newer.ombrelix", newerBytes);
    const QString missing = tool.dir.filePath("missing.ombrelix");
    const Outcome o = tool({"run", notJson, good, newer, missing, "--format", "json"});
    QCOMPARE(o.status, cli::ExitSiteFailed);
    const QList<QJsonObject> lines = o.lines();
    // One result per file, in the order of the arguments, with the good file between bad ones to
    // show that each stands alone.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0]["status"].toString(), QString("error"));
    QCOMPARE(lines[1]["status"].toString(), QString("ok"));
    QCOMPARE(lines[1]["length_ft"].toInt(), 708);
    QCOMPARE(lines[2]["messages"][0]["text"].toString(),
             QString("This site file was made by a newer version of Ombrelix."));
    QCOMPARE(lines[3]["file"].toString(), missing);
    QVERIFY(lines[3]["messages"][0]["text"].toString().contains("does not exist"));
    for (int i : {0, 2, 3}) {
        QVERIFY(lines[i]["length_ft"].isNull());
        QVERIFY(lines[i]["reliability_pct"].isNull());
        QVERIFY(o.errText().contains(lines[i]["file"].toString()));
    }

    // A site that RUN refuses is "refused", with RUN's message, and exit status 1.
    model::SiteDocument zero = ExampleSite(0);
    const Outcome refused =
        tool({"run", tool.write("zero.ombrelix", model::SiteFileBytes(zero)), "--format", "json"});
    // The statuses differ in kind: "error" is for input that could not be read or is not valid,
    // "refused" for input that was read but that RUN will not calculate. Both lead to the same
    // exit status.
    QCOMPARE(refused.status, cli::ExitSiteFailed);
    QCOMPARE(refused.lines()[0]["status"].toString(), QString("refused"));
    QCOMPARE(refused.lines()[0]["messages"][0]["text"].toString(),
             QString("Ground water velocity cannot equal zero"));
    QCOMPARE(refused.lines()[0]["messages"][0]["kind"].toString(), QString("warning"));

    // A batch row whose most recent result is not after its highest is refused too, at no
    // figure: the same row gave 708 ft and 2014-09-08 before the dates were checked.
    const Outcome reversed =
        tool({"batch", "-", "--format", "json"},
             ExampleHeader + "\nback,1,0.0000352,cm/sec,80,5000,6/15/1997,1000,1995-01-15\n");
    QCOMPARE(reversed.status, cli::ExitSiteFailed);
    // The same two dates as the slow example, swapped between the highest and the most recent
    // result.
    const QJsonObject back = reversed.lines().value(0);
    QCOMPARE(back["status"].toString(), QString("refused"));
    QVERIFY(back["length_ft"].isNull() && back["expiration_date"].isNull());
    QCOMPARE(back["messages"][0]["text"].toString(),
             QString("The most recent result must be dated after the highest historical result."));
}

void TestTool::actionLevels()
{
    Tool tool;
    const QByteArray csv = ExampleHeader + "\n" + ExampleRow("a", "0.001") + "\n";
    // Gives the plume length of the one row, or 0 if there is no result, under whatever files and
    // options are in force at the time. It holds tool by reference, so the later change of
    // savFallback reaches it. The length shows which MTBE level was used: 70 ppb gives 708 ft and
    // 100 ppb gives 591 ft.
    auto length = [&](const QStringList& extra) {
        const Outcome o = tool(QStringList{"batch", "-", "--format", "json"} + extra, csv);
        return o.lines().value(0)["length_ft"].toInt();
    };
    // No Sav.txt: the window's defaults, and nothing is written.
    QCOMPARE(length({}), 708);
    QVERIFY(!QFile::exists(tool.savPath));
    // The window's Sav.txt holds 100 for MTBE: as long as TBA's plume.
    tool.write("Sav.txt", "100,100\r\n");
    QCOMPARE(length({}), 591);
    // The file still says 100 for MTBE, so getting 708 back means the option wins over Sav.txt.
    QCOMPARE(length({"--action-levels", "70,100"}), 708);
    // A Sav.txt the window would repair is left as it is, with a warning.
    tool.write("Sav.txt", "seventy");
    const Outcome o = tool({"batch", "-"}, csv);
    // A file without usable levels is not fatal: the batch goes on and only the warning tells of
    // it.
    QCOMPARE(o.status, cli::ExitOk);
    QVERIFY(o.errText().contains("holds no action levels"));
    QCOMPARE(Read(tool.savPath), QByteArray("seventy"));
    QVERIFY(!QFile::exists(tool.savPath + ".bad"));
    // An installed copy's Sav.txt beside the program holds until the user's own exists.
    QFile::remove(tool.savPath);
    // The user's file had to be removed first, because it comes before the fallback whenever it
    // exists. The 708 after it is written again shows that order, since the fallback still says
    // 100.
    tool.savFallback = tool.write("beside.txt", "100,100\r\n");
    QCOMPARE(length({}), 591);
    tool.write("Sav.txt", "70,100\r\n");
    QCOMPARE(length({}), 708);
    // A level of zero is RUN's refusal, not a usage error.
    const Outcome zero = tool({"batch", "-", "--format", "json", "--action-levels", "0,100"}, csv);
    QCOMPARE(zero.status, cli::ExitSiteFailed);
    QCOMPARE(zero.lines()[0]["status"].toString(), QString("refused"));
}

// The files named here are never created. A missing site file would give a different exit status,
// so these rows also show that the arguments are checked before any file is opened.
void TestTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("nothing") << QStringList{} << "no command given";
    QTest::newRow("unknown command") << QStringList{"fly"} << "unknown command \"fly\"";
    QTest::newRow("unknown option")
        << QStringList{"run", "a.ombrelix", "--fast"} << "unknown option --fast";
    QTest::newRow("run without a file") << QStringList{"run"} << "at least one site file";
    QTest::newRow("filing without a report")
        << QStringList{"run", "a.ombrelix", "--filing"} << "--filing makes the report a filing";
    QTest::newRow("filing in a batch")
        << QStringList{"batch", "a.csv", "--filing"} << "--filing is not an option of batch";
    QTest::newRow("validate without a file") << QStringList{"validate"} << "at least one file";
    QTest::newRow("batch of two files")
        << QStringList{"batch", "a.csv", "b.csv"} << "batch reads one CSV file";
    QTest::newRow("format") << QStringList{"run", "a.ombrelix", "--format", "xml"}
                            << "--format takes text, json or csv";
    QTest::newRow("batch as text")
        << QStringList{"batch", "a.csv", "--format=text"} << "batch writes csv or json";
    // A slash date is accepted in a CSV row but not here: the option takes the ISO form alone.
    QTest::newRow("date") << QStringList{"run", "a.ombrelix", "--today", "1/1/2000"}
                          << "--today takes a date as YYYY-MM-DD";
    QTest::newRow("no value") << QStringList{"run", "a.ombrelix", "--today"}
                              << "--today needs a value";
    QTest::newRow("levels") << QStringList{"run", "a.ombrelix", "--action-levels", "70"}
                            << "--action-levels takes MTBE,TBA";
    QTest::newRow("one pdf for two sites")
        << QStringList{"run", "a.ombrelix", "b.ombrelix", "--pdf", "r.pdf"}
        << "--pdf writes a file of one site";
    QTest::newRow("pdf-dir with run") << QStringList{"run", "a.ombrelix", "--pdf-dir", "d"}
                                      << "--pdf-dir is not an option of run";
    QTest::newRow("units") << QStringList{"batch", "a.csv", "--units", "imperial"}
                           << "--units takes us or metric, not \"imperial\"";
    QTest::newRow("standard input twice in run")
        << QStringList{"run", "-", "a.ombrelix", "-"} << "- (standard input) can be read only once";
    QTest::newRow("standard input twice in validate")
        << QStringList{"validate", "-", "-"} << "- (standard input) can be read only once";
    QTest::newRow("units with validate") << QStringList{"validate", "a.csv", "--units", "metric"}
                                         << "--units is not an option of validate";
}

void TestTool::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, diagnostic);
    Tool tool;
    const Outcome o = tool(args);
    QCOMPARE(o.status, cli::ExitUsage);
    // Nothing may reach standard output on a usage error, so a program reading the results does
    // not take a diagnostic for data.
    QVERIFY(o.out.isEmpty());
    QVERIFY2(o.errText().contains(diagnostic), qPrintable(o.errText()));
    QVERIFY(o.errText().contains("--help"));

    const Outcome help = tool({"--help"});
    QCOMPARE(help.status, cli::ExitOk);
    QVERIFY(help.out.startsWith("Usage:"));
    const Outcome version = tool({"--version"});
    QCOMPARE(version.status, cli::ExitOk);
    QVERIFY(version.out.startsWith("ombrelix-cli (Ombrelix) "));
}

void TestTool::neverOverwritesTheInput()
{
    Tool tool;
    const QByteArray csv = ExampleHeader + "\n" + ExampleRow("a", "0.001") + "\n";
    const QString input = tool.write("wells.csv", csv);
    // The second name is a symbolic link to the input, so comparing path texts would not find the
    // clash. The tool has to see that both names lead to the same file.
    QVERIFY(QFile::link(input, tool.dir.filePath("alias.csv")));
    for (const QString& out : {input, tool.dir.filePath("alias.csv")}) {
        const Outcome o = tool({"batch", input, "-o", out});
        QCOMPARE(o.status, cli::ExitUsage);
        QVERIFY2(o.errText().contains("is the input"), qPrintable(o.errText()));
        QCOMPARE(Read(input), csv);
    }
    const QString site = tool.write("s.ombrelix", model::SiteFileBytes(ExampleSite(0.001)));
    const QByteArray siteBytes = Read(site);
    // --force allows replacing an existing file, but never the one being read.
    const Outcome o = tool({"run", site, "--pdf", site, "--force"});
    QCOMPARE(o.status, cli::ExitUsage);
    QCOMPARE(Read(site), siteBytes);

    // -o writes the named file, whole.
    const Outcome written = tool({"batch", input, "-o", tool.dir.filePath("out.csv")});
    QCOMPARE(written.status, cli::ExitOk);
    QVERIFY(written.out.isEmpty());
    QVERIFY(Read(tool.dir.filePath("out.csv")).startsWith("id,status,"));
}

void TestTool::validateNamesFileRowAndColumn()
{
    Tool tool;
    // The last row has no line end and must still be read as a full row.
    const QString good = tool.write("good.csv", ExampleHeader + "\n" + ExampleRow("a", "0.001"));
    // Three bad rows below a header with an unknown column. Rows 2 and 3 share an id, and row 3 is
    // reported for it even though row 2 is itself invalid: an id counts as taken once it has been
    // seen.
    const QString bad = tool.write("bad.csv", ExampleHeader + ",colour\n" + ExampleRow("a", "abc") +
                                                  "\n" + ExampleRow("a", "0.001") + "\n" +
                                                  "b,4,0.001,cm/sec,80,5000,,1000,\n");
    const QString site = tool.write("s.ombrelix", model::SiteFileBytes(ExampleSite(0.001)));
    model::SiteDocument near = ExampleSite(0.001);
    // Ten feet is under the smallest distance of 20, so the file loads well but its content is not
    // valid.
    near.distanceFt = model::NumberEntry::of(10);
    const QString nearSite = tool.write("near.ombrelix", model::SiteFileBytes(near));
    const QString broken = tool.write("broken.ombrelix", "[1]");

    const Outcome ok = tool({"validate", good, site});
    QCOMPARE(ok.status, cli::ExitOk);
    QCOMPARE(QString::fromUtf8(ok.out), good + ": ok\n" + site + ": ok\n");

    const Outcome o = tool({"validate", bad, nearSite, broken});
    QCOMPARE(o.status, cli::ExitSiteFailed);
    const QStringList lines = QString::fromUtf8(o.out).split(u'\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        bad + ": row 1: the column \"colour\" is not one the batch reads",
        bad + ": row 2: column velocity: The Ground Water Velocity Must Be a Number",
        bad + ": row 3: column id: \"a\" is already the id of row 2",
        bad + ": row 4: column option: \"4\" is not 1 or 2",
        nearSite + ": well.distance_ft: The well must be at least 20 feet from the source",
    };
    // Each expected line must be present, but others may stand beside them. The message then shows
    // the full output, to make a mismatch easy to find.
    for (const QString& line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line + "\n--\n" + lines.join('\n')));
    // Findings follow the order of the arguments, so the last line belongs to the file given last.
    // Its wording is left open.
    QVERIFY(lines.last().startsWith(broken + ": "));

    // Standard input is told apart by its content.
    QCOMPARE(tool({"validate", "-"}, Read(site)).status, cli::ExitOk);
    QCOMPARE(tool({"validate", "-"}, Read(good)).status, cli::ExitOk);
    QCOMPARE(tool({"validate", "-"}, Read(bad)).status, cli::ExitSiteFailed);
}

void TestTool::progressOnlyOnATerminal()
{
    // The rows carry just an id and a distance, as only their number matters. 10001 rows are the
    // fewest that show progress and the 10000 further down the most that do not, so the two
    // together fix the limit.
    QByteArray csv = "id,distance_ft\n";
    for (int i = 0; i < 10001; ++i)
        csv += "w" + QByteArray::number(i) + ",80\n";
    Tool tool;
    QVERIFY(!tool({"batch", "-"}, csv).err.contains("rows done"));
    tool.terminal = true;
    QVERIFY(tool({"batch", "-"}, csv).err.contains("10001 rows done"));
    QByteArray small = "id\n";
    for (int i = 0; i < 10000; ++i)
        small += "w" + QByteArray::number(i) + "\n";
    QVERIFY(!tool({"batch", "-"}, small).err.contains("rows done"));
}

void TestTool::pdfReports()
{
    Tool tool;
    const QString site = tool.write("s.ombrelix", model::SiteFileBytes(ExampleSite(0.0000352)));
    const QString pdf = tool.dir.filePath("report.pdf");
    const Outcome o = tool({"run", site, "--pdf", pdf});
    QCOMPARE(o.status, cli::ExitOk);
    const PdfPages pages = ReadPdfWords(pdf);
    QCOMPARE(pages.count, 1);
    // The words are compared one by one, so punctuation belongs to them: the year is found as
    // "2012," with its comma. The joined text only serves the failure message.
    QStringList words;
    for (const PdfWord& w : pages.words[0])
        words << w.text;
    const QString text = words.join(u' ');
    for (const char* expected : {"Example", "station", "708", "283", "Nov.", "2012,", "12.9"})
        QVERIFY2(words.contains(QLatin1String(expected)), qPrintable(text));
    // US Letter, upright.
    QCOMPARE(qRound(pages.sizes[0].width()), 612);
    QCOMPARE(qRound(pages.sizes[0].height()), 792);

    // An existing PDF stays unless --force.
    const QByteArray before = Read(pdf);
    const Outcome again = tool({"run", site, "--pdf", pdf});
    // A report that cannot be written fails the run, but only after the calculation, so the
    // results are still printed.
    QCOMPARE(again.status, cli::ExitSiteFailed);
    QVERIFY2(again.errText().contains("--force"), qPrintable(again.errText()));
    // The site's results are still given.
    QVERIFY(again.out.contains("maximum distance of 708 feet"));
    QCOMPARE(Read(pdf), before);
    QCOMPARE(tool({"run", site, "--pdf", pdf, "--force"}).status, cli::ExitOk);
    // The patterns also match hidden names and names with something after .pdf, so a temporary
    // file left behind by either run would show up here.
    QCOMPARE(QDir(tool.dir.path()).entryList({"*.pdf*", ".*pdf*"}, QDir::Files | QDir::Hidden),
             QStringList{"report.pdf"});
}

void TestTool::twoIdsOnePdfName()
{
    Tool tool;
    const QString dir = tool.dir.filePath("reports");
    // Three ids whose file names would meet: the slash cannot stand in a name and turns into an
    // underscore, and A_B differs from a_b only in case, which some file systems ignore. Each row
    // has its own velocity, so its expiration year tells whose report a file holds.
    const QByteArray csv = ExampleHeader + "\n" + ExampleRow("a/b", "0.001") + "\n" +
                           ExampleRow("a_b", "0.0000352") + "\n" + ExampleRow("A_B", "0.000352") +
                           "\n";
    const Outcome o = tool({"batch", "-", "--pdf-dir", dir}, csv);
    QCOMPARE(o.status, cli::ExitOk);
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 3);
    // The id that is already a good file name keeps it unchanged, though the row with the slash
    // comes first.
    QVERIFY(files.contains("a_b.pdf"));
    // Each report is its own row's.
    QStringList expirations;
    for (const QString& file : files) {
        QStringList words;
        for (const PdfWord& w : ReadPdfWords(QDir(dir).filePath(file)).words.value(0))
            words << w.text;
        // Picks out the expiration year and nothing else: the sampling years 1995 and 1997 and the
        // reference year 2000 are not in the pattern. Three matches in all, one for each year,
        // mean that no report was overwritten or written twice.
        expirations << words.filter(QRegularExpression("^(1998|2012|1996),?$"));
    }
    // Sorted because the files come by name, which need not be the order of the rows.
    expirations.sort();
    QCOMPARE(expirations.size(), 3);
    QVERIFY(expirations[0].startsWith("1996") && expirations[1].startsWith("1998") &&
            expirations[2].startsWith("2012"));

    // A second run refuses every taken name, and keeps the reports.
    const Outcome again = tool({"batch", "-", "--pdf-dir", dir}, csv);
    QCOMPARE(again.status, cli::ExitSiteFailed);
    // One refusal for each row: the first taken name does not stop the batch from trying the
    // others.
    QCOMPARE(again.errText().count("--force"), 3);
}

void TestTool::plumeChartsMapAndCurves()
{
    Tool tool;
    model::SiteDocument d = ExampleSite(0.0000352);
    // The place is given in degrees, minutes and seconds: 74 + 45/60 + 30/3600 = 74.7583 west and
    // 40 + 13/60 + 5/3600 = 40.2181 north. These are the figures the map is checked against.
    d.latitudeDegrees = QStringLiteral("40");
    d.latitudeMinutes = QStringLiteral("13");
    d.latitudeSeconds = QStringLiteral("5");
    d.longitudeDegrees = QStringLiteral("74");
    d.longitudeMinutes = QStringLiteral("45");
    d.longitudeSeconds = QStringLiteral("30");
    d.plume.flowAzimuthDeg = 90;
    const QString site = tool.write("placed.ombrelix", model::SiteFileBytes(d));
    const QString pdf = tool.dir.filePath("r.pdf");
    const QString map = tool.dir.filePath("m.geojson");
    const QString curves = tool.dir.filePath("c.csv");
    const Outcome o =
        tool({"run", site, "--pdf", pdf, "--charts", "--geojson", map, "--curves-csv", curves});
    QVERIFY2(o.status == cli::ExitOk, o.err.constData());

    // The report, then the three charts on a second page.
    const PdfPages pages = ReadPdfWords(pdf);
    QCOMPARE(pages.count, 2);
    QStringList second;
    for (const PdfWord& w : pages.words[1])
        second << w.text;
    for (const char* word : {"well", "Plan", "Centre"})
        QVERIFY2(second.contains(QLatin1String(word)), qPrintable(second.join(u' ')));

    // The map: the envelope and the reported rectangle, east of the source (azimuth 90).
    QJsonParseError error;
    const QJsonObject geo = QJsonDocument::fromJson(Read(map), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(geo["type"].toString(), QString("FeatureCollection"));
    QStringList kinds;
    for (const QJsonValue& f : geo["features"].toArray()) {
        kinds << f["properties"]["kind"].toString();
        if (f["properties"]["kind"].toString() == QLatin1String("reported"))
            QCOMPARE(f["properties"]["width_ft"].toInt(), 283);
        // For a polygon the first entry of the coordinates is its outer ring, a list of points.
        // For a point feature it is a plain number, which gives an empty array, so the loop passes
        // over the source and the well.
        for (const QJsonValue& point : f["geometry"]["coordinates"][0].toArray()) {
            // GeoJSON puts longitude before latitude. The plume runs east, so longitudes may only
            // grow from the source, apart from a small tolerance, while latitudes stay close to it
            // on both sides.
            const double lon = point[0].toDouble();
            const double lat = point[1].toDouble();
            // 74 deg 45' 30" W, 40 deg 13' 5" N; 710 ft is about 0.0026 deg of longitude there.
            QVERIFY2(lon >= -74.7584 - 1e-4 && lon < -74.7584 + 0.004,
                     qPrintable(QString::number(lon)));
            QVERIFY2(std::abs(lat - 40.2181) < 0.001, qPrintable(QString::number(lat)));
        }
    }
    kinds.sort();
    QCOMPARE(kinds, (QStringList{"cea", "envelope", "reported", "source", "well"}));

    // The curves, as a CSV the batch reader itself reads.
    QFile file(curves);
    QVERIFY(file.open(QIODevice::ReadOnly));
    model::CsvReader reader(file);
    model::CsvRecord record;
    QCOMPARE(reader.next(record), model::CsvReader::Status::Record);
    // The first record is the header and is taken off here, so the count that follows is of data
    // points alone.
    QCOMPARE(record.fields, (QStringList{"chart", "series", "x", "y"}));
    int rows = 0;
    while (reader.next(record) == model::CsvReader::Status::Record)
        ++rows;
    QVERIFY(rows > 50);

    // A map needs the site's place and flow direction; a refused run has no plume at all.
    const QString unplaced =
        tool.write("unplaced.ombrelix", model::SiteFileBytes(ExampleSite(0.001)));
    const Outcome noMap = tool({"run", unplaced, "--geojson", tool.dir.filePath("n.geojson")});
    // The run fails for want of the map alone, and no empty file may be left under the name that
    // was asked for.
    QCOMPARE(noMap.status, cli::ExitSiteFailed);
    QVERIFY2(noMap.errText().contains("no map"), qPrintable(noMap.errText()));
    QVERIFY(!QFile::exists(tool.dir.filePath("n.geojson")));
    const QString zero = tool.write("zero.ombrelix", model::SiteFileBytes(ExampleSite(0)));
    const Outcome noPlume = tool({"run", zero, "--pdf", tool.dir.filePath("z.pdf"), "--charts"});
    QCOMPARE(noPlume.status, cli::ExitSiteFailed);
    QVERIFY2(noPlume.errText().contains("no plume"), qPrintable(noPlume.errText()));
    // A refused site still gets its one-page report; only the page of charts is missing.
    QCOMPARE(ReadPdfWords(tool.dir.filePath("z.pdf")).count, 1);

    // Charts need a PDF to go into, a map file holds one site, and batch does not offer charts at
    // all, so each of these is a usage error rather than a failed site.
    QCOMPARE(tool({"run", site, "--charts"}).status, cli::ExitUsage);
    QCOMPARE(tool({"run", site, unplaced, "--geojson", map}).status, cli::ExitUsage);
    QCOMPARE(tool({"batch", "-", "--charts"}).status, cli::ExitUsage);
}

// run --pdf --filing: the summary report, then the headed pages from the fact sheet to the
// method, with the system --crs names; refused, with the reason and no file, for a site the map
// cannot place.
void TestTool::filingReport()
{
    Tool tool;
    model::SiteDocument d = ExampleSite(0.0000352);
    d.siteName = QStringLiteral("Corner Service Station");
    d.caseNumber = QStringLiteral("98-03-11-1342");
    d.plume.flowAzimuthDeg = 135;
    // The source is placed in decimal degrees on the plume here, where the chart test gave the
    // site's degrees, minutes and seconds. Either is enough for a map.
    d.plume.sourceLatDeg = 40.7083333;
    d.plume.sourceLonDeg = -74.3208333;
    const QString site = tool.write("filing.ombrelix", model::SiteFileBytes(d));
    const QString pdf = tool.dir.filePath("filing.pdf");
    const Outcome o =
        tool({"run", site, "--pdf", pdf, "--filing", "--shapefile", tool.dir.filePath("cea.shp"),
              "--crs", "EPSG:3424", "--today", "2024-01-01"});
    QVERIFY2(o.status == cli::ExitOk, o.err.constData());
    const PdfPages pages = ReadPdfWords(pdf);
    QCOMPARE(pages.count, 5);
    // Takes a page index from 0, while the headings count from 1, so the page headed "Page 2 of 5"
    // is text(1).
    auto text = [&](int page) {
        QStringList words;
        for (const PdfWord& w : pages.words[page])
            words << w.text;
        return words.join(u' ');
    };
    // The summary report goes in as it is, without a heading, but it does count towards the total
    // of five.
    QVERIFY(!text(0).contains("Page"));
    for (int n = 2; n <= 5; ++n) {
        QVERIFY2(text(n - 1).contains(QStringLiteral("Page %1 of 5").arg(n)),
                 qPrintable(text(n - 1)));
        QVERIFY(text(n - 1).contains("Prepared Jan. 1, 2024"));
        QVERIFY(text(n - 1).contains("Case No. 98-03-11-1342"));
    }
    QVERIFY(text(1).contains("CEA fact sheet"));
    QVERIFY(text(1).contains("NAD83 / New Jersey (ftUS) (EPSG:3424)"));
    QVERIFY(text(4).contains("Method and assumptions"));

    // A site with a monitoring history of its well has the evidence before the method, headed
    // and counted like every other page.
    d.wellName = QStringLiteral("MW-2");
    // The first pair names its type so that the braces after it can be read as the same type. The
    // rounds belong to the well named on the site and include both results the site is calibrated
    // with.
    for (const auto& [date, ppb] : {std::pair{QDate(1994, 6, 1), 800.0},
                                    {QDate(1995, 1, 15), 5000.0},
                                    {QDate(1996, 3, 1), 2500.0},
                                    {QDate(1997, 6, 15), 1000.0}})
        d.history.push_back({QStringLiteral("MW-2"), model::Contaminant::Mtbe, date, ppb, true});
    const QString withHistory = tool.write("history.ombrelix", model::SiteFileBytes(d));
    const QString evidencePdf = tool.dir.filePath("evidence.pdf");
    const Outcome e =
        tool({"run", withHistory, "--pdf", evidencePdf, "--filing", "--today", "2024-01-01"});
    QVERIFY2(e.status == cli::ExitOk, e.err.constData());
    const PdfPages withEvidence = ReadPdfWords(evidencePdf);
    QVERIFY2(withEvidence.count > 5, qPrintable(QString::number(withEvidence.count)));
    // The total depends on how many pages the evidence takes, so it is read from the file and not
    // fixed. The headings must then agree with it, and it serves again for the report with
    // uncertainty.
    const int last = withEvidence.count;
    for (int n = 2; n <= last; ++n) {
        QStringList words;
        for (const PdfWord& w : withEvidence.words[n - 1])
            words << w.text;
        QVERIFY2(words.join(u' ').contains(QStringLiteral("Page %1 of %2").arg(n).arg(last)),
                 qPrintable(words.join(u' ')));
        if (n == last)
            QVERIFY(words.join(u' ').contains("Method and assumptions"));
    }

    // Its input ranges, with --uncertainty, add the uncertainty page after the evidence.
    model::UncertaintyRanges ranges;
    // A range of 4000 to 6000 ppb around the entered 5000. The document keeps its history from
    // before, so the new report must be longer than the last by exactly one page.
    ranges.highestPpb = model::InputRange{4000, 6000};
    ranges.draws = 200;
    d.uncertainty = ranges;
    const QString ranged = tool.write("ranged.ombrelix", model::SiteFileBytes(d));
    const QString rangedPdf = tool.dir.filePath("ranged.pdf");
    const Outcome u = tool(
        {"run", ranged, "--pdf", rangedPdf, "--filing", "--uncertainty", "--today", "2024-01-01"});
    QVERIFY2(u.status == cli::ExitOk, u.err.constData());
    const PdfPages withBand = ReadPdfWords(rangedPdf);
    QCOMPARE(withBand.count, last + 1);
    QStringList final;
    // The index last is now the final page, as this report has last + 1 pages. The single arg
    // below fills both markers, because QString replaces every occurrence of the same number.
    for (const PdfWord& w : withBand.words[last])
        final << w.text;
    QVERIFY2(final.join(u' ').contains(QStringLiteral("Page %1 of %1").arg(last + 1)),
             qPrintable(final.join(u' ')));
    QVERIFY(final.join(u' ').contains("Method and assumptions"));

    const QString unplaced =
        tool.write("unplaced.ombrelix", model::SiteFileBytes(ExampleSite(0.0000352)));
    const QString none = tool.dir.filePath("none.pdf");
    const Outcome refused = tool({"run", unplaced, "--pdf", none, "--filing"});
    QCOMPARE(refused.status, cli::ExitSiteFailed);
    QVERIFY2(refused.errText().contains("no filing report"), qPrintable(refused.errText()));
    // No file at all, unlike the charts: a filing report is refused as a whole if it cannot have
    // its map, not handed over with pages missing.
    QVERIFY(!QFile::exists(none));
}

void TestTool::realProgramWithStandardStreams()
{
    // The program itself, without a display: "-" for standard input and standard output.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the display variables gone the program cannot lean on the desktop or platform setting
    // of whoever runs the tests, and must start as it would on a server.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(env);
    // The date and the levels are given as options because the real program has no Defaults from
    // the test. Without them the result would depend on the day and on the user's own Sav.txt.
    program.start(OMBRELIX_CLI_PROGRAM, {"batch", "-", "-o", "-", "--format", "json", "--today",
                                         "2000-01-01", "--action-levels", "70,100"});
    QVERIFY(program.waitForStarted());
    program.write(ExampleHeader + "\n" + ExampleRow("slow", "0.0000352") + "\n");
    // Closing the channel is what ends standard input for the program. Without it the program
    // would go on waiting for rows and the wait below would run out after 30 seconds.
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    // All of standard output is parsed as one document, so anything printed besides the single
    // result would make the checks fail.
    const QJsonObject o = QJsonDocument::fromJson(program.readAllStandardOutput()).object();
    CheckExample(o, "2012-11-04", 12.9, {}, 0.0000352);
    QCOMPARE(program.readAllStandardError(), QByteArray());

    QTemporaryDir dir;
    program.start(OMBRELIX_CLI_PROGRAM,
                  {"run", "-", "--pdf", dir.filePath("r.pdf"), "--today", "2000-01-01"});
    QVERIFY(program.waitForStarted());
    program.write(model::SiteFileBytes(ExampleSite(0.001)));
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(30000));
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QVERIFY(program.readAllStandardOutput().contains("until Jan. 2, 1998,"));
    QCOMPARE(ReadPdfWords(dir.filePath("r.pdf")).count, 1);

    program.start(OMBRELIX_CLI_PROGRAM, {"run"});
    QVERIFY(program.waitForFinished(30000));
    // Checked as a plain number, because scripts see the number and not the name ExitUsage.
    QCOMPARE(program.exitCode(), 2);

    // Results that cannot be written are a failure, not a success.
    if (QFile::exists("/dev/full")) {
        QFile good(dir.filePath("good.csv"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(ExampleHeader + "\n" + ExampleRow("a", "0.001") + "\n");
        good.close();
        // On Linux every write to /dev/full fails as if the disk were full. The rows themselves
        // are good, so the failing status can come only from the output. The input is a file here,
        // which leaves standard output as the one thing under test.
        QProcess full;
        full.setStandardOutputFile("/dev/full");
        full.start(OMBRELIX_CLI_PROGRAM, {"batch", good.fileName(), "--action-levels", "70,100"});
        QVERIFY(full.waitForFinished(30000));
        QCOMPARE(full.exitCode(), 1);
        QVERIFY(full.readAllStandardError().contains("cannot write the results"));
    }
}

// The README's batch example is what the sample CSV in the repository gives.
void TestTool::readmeSampleHoldsTrue()
{
    const QString readme = QString::fromUtf8(Read(OMBRELIX_SOURCE_DIR "/README.md"));
    const qsizetype start = readme.indexOf("```text\nid,status,");
    QVERIFY(start >= 0);
    // The 8 skipped characters are the opening fence: three backticks, "text" and the line end.
    // Searching from there finds the closing fence and not the opening one, and the text between
    // them is the example alone.
    const qsizetype end = readme.indexOf("```", start + 8);
    const QString shown = readme.mid(start + 8, end - start - 8);
    Tool tool;
    const Outcome o = tool({"batch", OMBRELIX_SOURCE_DIR "/docs/examples/wells.csv", "--today",
                            "2024-01-01", "--action-levels", "70,100"});
    QCOMPARE(o.status, cli::ExitSiteFailed); // its last rows show a refusal and an error
    // The tool ends CSV lines with CR LF and the README has plain line ends, so they are made
    // alike before the two are compared in full.
    QCOMPARE(QString::fromUtf8(o.out).replace("\r\n", "\n"), shown);
}

// A site with the calibration well's history: the boxes are typed from it again, and the JSON
// gives the whole history's trend and the checks from its peak on.
void TestTool::runAddsTheHistorysEvidence()
{
    Tool tool;
    model::SiteDocument d = ExampleSite(0.0000352);
    // Stale boxes: the file says the calibration came from the history, so they are retyped.
    d.highestPpb = model::NumberEntry::of(7);
    // Neither stale value agrees with the history. If either were used as it stands, the length or
    // the date checked below would not be that of the slow example.
    d.recentDate = model::DateEntry::of(QDate(1990, 2, 1));
    d.calibration = model::CalibrationSource{QStringLiteral("MW-2"), true};
    // The highest round, 5000 on 1995-01-15, and the last, 1000 on 1997-06-15, are the results
    // ExampleSite is built on. Retyping the boxes from them must therefore bring back 708 ft and
    // 2012-11-04.
    const QList<std::pair<QDate, double>> rounds = {
        {{1994, 10, 15}, 800},  {{1995, 1, 15}, 5000}, {{1995, 4, 15}, 4200}, {{1995, 7, 15}, 3600},
        {{1995, 10, 15}, 3000}, {{1996, 1, 15}, 2500}, {{1996, 4, 15}, 2000}, {{1996, 7, 15}, 1600},
        {{1996, 10, 15}, 1300}, {{1997, 6, 15}, 1000}};
    for (const auto& [date, ppb] : rounds)
        d.history.push_back({QStringLiteral("MW-2"), model::Contaminant::Mtbe, date, ppb, true});
    // Another well and the other contaminant stay out of it.
    d.history.push_back(
        {QStringLiteral("MW-3"), model::Contaminant::Mtbe, {1996, 1, 1}, 9e4, true});
    // Both extra results are 90000 ppb, far above the well's own peak. If either slipped in, it
    // would become the highest result and change the figures as well as the count of 10.
    d.history.push_back({QStringLiteral("MW-2"), model::Contaminant::Tba, {1996, 1, 1}, 9e4, true});
    const QString site = tool.write("history.ombrelix", model::SiteFileBytes(d));

    const Outcome o = tool({"run", site, "--format", "json"});
    QCOMPARE(o.status, cli::ExitOk);
    const QJsonObject line = o.lines().value(0);
    QCOMPARE(line["length_ft"].toInt(), 708);
    QCOMPARE(line["expiration_date"].toString(), QString("2012-11-04"));
    const QJsonObject trend = line["trend"].toObject();
    QCOMPARE(trend["well"].toString(), QString("MW-2"));
    QCOMPARE(trend["contaminant"].toString(), QString("MTBE"));
    QCOMPARE(trend["n"].toInt(), 10);
    QCOMPARE(trend["first_date"].toString(), QString("1994-10-15"));
    QCOMPARE(trend["last_date"].toString(), QString("1997-06-15"));
    // The first round is below the nine after it (+9), which all fall (-36).
    QCOMPARE(trend["mk_s"].toDouble(), -27.0);
    // Without ties the variance is n(n - 1)(2n + 5) / 18, and for ten rounds that is 10 * 9 * 25 /
    // 18 = 125.
    QCOMPARE(trend["mk_var_s"].toDouble(), 125.0);
    QCOMPARE(trend["verdict"].toString(), QString("decreasing"));
    QCOMPARE(trend["action_level_date_ci90"].toArray().size(), 2);
    QVERIFY(trend.contains("half_life_years"));

    QStringList ids;
    const QJsonArray checks = line["checks"].toArray();
    for (const QJsonValue& c : checks) {
        ids << c["id"].toString();
        // The fit is only looked at for its text, since how closely the model follows these rounds
        // is not settled here. The other checks must pass.
        if (c["id"].toString() != QLatin1String("fit"))
            QVERIFY2(c["passed"].toBool(), qPrintable(c["text"].toString()));
    }
    QCOMPARE(ids, (QStringList{"rounds", "trend_after_peak", "record_length", "fit"}));
    // The rounds are counted from the peak on, so the first of the ten drops out. From January
    // 1995 to June 1997 is 29 months.
    QCOMPARE(checks[2]["text"].toString(),
             QString("9 rounds over 29 months from the highest result on (at least 8 rounds over "
                     "21 months are needed)"));
    QVERIFY(checks[3]["text"].toString().startsWith("the model is within a factor "));

    // The text says the same in words.
    const Outcome text = tool({"run", site});
    QVERIFY2(text.out.contains("Trend over the whole record: decreasing\nMet: 9 rounds from the "
                               "highest result on (at least 4 are needed)\n"),
             text.out.constData());

    // With the charts, the report adds the evidence: its page and one page of samples.
    const QString pdf = tool.dir.filePath("history.pdf");
    QCOMPARE(tool({"run", site, "--pdf", pdf, "--charts"}).status, cli::ExitOk);
    const PdfPages pages = ReadPdfWords(pdf);
    // The summary, the charts, the evidence and the samples, in that order, which puts the
    // evidence at index 2.
    QCOMPARE(pages.count, 4);
    QStringList evidence;
    for (const PdfWord& w : pages.words[2])
        evidence << w.text;
    QVERIFY2(evidence.join(' ').contains("Evidence from the monitoring history"),
             qPrintable(evidence.join(' ')));

    // A version 1 site has no history to speak of.
    const Outcome plain =
        tool({"run", tool.write("plain.ombrelix", model::SiteFileBytes(ExampleSite(0.0000352))),
              "--format", "json"});
    // Both keys are absent, not null, so a reader can tell a site without a history by the missing
    // key.
    QVERIFY(!plain.lines().value(0).contains("trend"));
    QVERIFY(!plain.lines().value(0).contains("checks"));
}

// This macro makes the application object under which the tool runs in this process. The tool's
// own main function is reached only by realProgramWithStandardStreams.
QTEST_MAIN(TestTool)
#include "tst_tool.moc"
