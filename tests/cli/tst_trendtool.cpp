/*
 * Feeds small CSV histories to the command line's entry point and compares exit status, standard
 * output and standard error with expected values. Each test builds its own Tool, writes its input
 * into that tool's temporary directory and calls the tool like a function, getting back an Outcome
 * with the status and both streams. Most tests share one constant history, whose rows are chosen
 * so that counts, statistics and dates are known beforehand. One key list serves both the JSON and
 * CSV checks, so a change to the record's fields has to be made there first.
 */
#include "cli/commandline.h"
#include "model/history/trend.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// ombrelix-cli trend and validate on monitoring histories, run in this process: the records'
// keys and order, the three formats agreeing, the filters and the exit statuses.

using namespace ombrelix;

namespace {

// What one run left behind. The status starts at -1, which no test expects, so an Outcome that was
// never filled in cannot pass for a result.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
    // Reads standard output as one JSON object per line. The newline ending the last record leaves
    // an empty piece after the split, which is skipped; a line that is not a JSON object becomes
    // an empty object, so it still counts in the size.
    QList<QJsonObject> lines() const
    {
        QList<QJsonObject> objects;
        for (const QByteArray& line : out.split('\n')) {
            if (!line.isEmpty())
                objects << QJsonDocument::fromJson(line).object();
        }
        return objects;
    }
};

// Owns the temporary directory, which is deleted with the Tool. Paths returned by write() are
// therefore good only while the Tool lives.
struct Tool {
    QTemporaryDir dir;

    Outcome operator()(QStringList args, const QByteArray& input = {}) const
    {
        // Memory buffers stand in for the three standard streams. The input has to be set before
        // the buffer is opened, because QBuffer ignores setData() once open.
        QBuffer in, out, err;
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        cli::Streams io{in, out, err, false};
        // A path inside the temporary directory and a fixed date serve as defaults, in place of a
        // user's own file and today's date.
        cli::Defaults defaults{dir.filePath("Sav.txt"), QDate(2000, 1, 1), {}};
        Outcome o;
        o.status = cli::RunCommandLine(args, io, defaults);
        o.out = out.data();
        o.err = err.data();
        return o;
    }
    // Writing the same name again truncates the old file. The QFile closes as the function
    // returns, which flushes the bytes before the caller passes the path on.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
};

// Two wells, MTBE at both and TBA at the first, a benzene row; MW-1's MTBE is the small series
// of the statistics' tests (S = -11, decreasing, reaching 70 ppb on 2020-07-18).
const QByteArray History = "WellName,Constituent,SampleDate,Result,Units,Flags,DetectionLimit\n"
                           "MW-1,MTBE,2020-01-01,100,ug/L,,\n"
                           "MW-2,MTBE,2020-01-01,3,ug/L,,\n"
                           "MW-1,MTBE,2020-04-01,90,ug/L,,\n"
                           "MW-1,TBA,2020-04-01,40,ug/L,,\n"
                           "MW-1,MTBE,2020-04-01,0.07,mg/L,,\n"
                           "MW-1,MTBE,2020-07-01,80,ug/L,,\n"
                           "MW-1,Benzene,2020-07-01,80,ug/L,,\n"
                           "MW-1,MTBE,2020-10-01,,ug/L,U,3\n"
                           "MW-1,MTBE,2021-01-01,50,ug/L,,\n"
                           "MW-1,MTBE,2021-04-01,<2,ug/L,,\n";

// Record keys in output order. The CSV test drops the last entry and puts a low and a high column
// in its place, so action_level_date_ci90 has to stay last: 23 keys, 24 CSV columns.
const char* const Keys[] = {"well",
                            "contaminant",
                            "n",
                            "detected",
                            "first_date",
                            "last_date",
                            "mk_s",
                            "mk_var_s",
                            "mk_z",
                            "mk_p",
                            "mk_tau",
                            "confidence",
                            "cov",
                            "verdict",
                            "sen_slope_ppb_per_year",
                            "sen_ci90_low",
                            "sen_ci90_high",
                            "k_point_per_year",
                            "k_ci90_low",
                            "k_ci90_high",
                            "half_life_years",
                            "action_level_date",
                            "action_level_date_ci90"};

} // namespace

// The slots share no state and can run in any order. Qt Test pairs statuses() with statuses_data()
// by name, so renaming one means renaming the other.
class TestTrendTool : public QObject {
    Q_OBJECT
private slots:
    void jsonLinesInTheDocumentedOrder();
    void csvAndTextAgreeWithJson();
    void filters();
    void statuses_data();
    void statuses();
    void validateTellsAHistoryByItsHeader();
};

void TestTrendTool::jsonLinesInTheDocumentedOrder()
{
    Tool tool;
    const Outcome o = tool(
        {"trend", tool.write("h.csv", History), "--format", "json", "--action-levels", "70,100"});
    QCOMPARE(o.status, cli::ExitOk);
    // Order is checked on the raw bytes, since QJsonObject sorts its keys and would lose the order
    // in which they were written.
    const QList<QByteArray> raw = o.out.trimmed().split('\n');
    QCOMPARE(raw.size(), 3);
    // Each record's keys appear in the documented order, and only they.
    for (const QByteArray& line : raw) {
        // Starting at -1 lets one comparison catch both a key out of order and a missing one, for
        // which indexOf() returns -1. The quotes and colon in the pattern keep action_level_date
        // from matching action_level_date_ci90.
        qsizetype at = -1;
        for (const char* key : Keys) {
            const qsizetype next = line.indexOf(QByteArray("\"") + key + "\":");
            QVERIFY2(next > at, key);
            at = next;
        }
        QCOMPARE(QJsonDocument::fromJson(line).object().size(), int(std::size(Keys)));
    }
    const QList<QJsonObject> lines = o.lines();
    // In order of first appearance: MW-1 MTBE, MW-2 MTBE, MW-1 TBA.
    QCOMPARE(lines[0]["well"].toString(), QStringLiteral("MW-1"));
    QCOMPARE(lines[0]["contaminant"].toString(), QStringLiteral("MTBE"));
    QCOMPARE(lines[1]["well"].toString(), QStringLiteral("MW-2"));
    QCOMPARE(lines[2]["contaminant"].toString(), QStringLiteral("TBA"));
    const QJsonObject mw1 = lines[0];
    // MW-1 has seven MTBE rows but six rounds, because the two results of 2020-04-01 count as one.
    // The U row and the <2 row are not detections, leaving four.
    QCOMPARE(mw1["n"].toInt(), 6);
    QCOMPARE(mw1["detected"].toInt(), 4);
    // With April as 80, the mean of 90 ug/L and 0.07 mg/L, it ties with July. Counting the two
    // nondetects as tied and below 50, the pairs sum by earlier round to -5 - 3 - 3 + 1 - 1 = -11.
    QCOMPARE(mw1["mk_s"].toDouble(), -11.0);
    QCOMPARE(mw1["verdict"].toString(), QStringLiteral("decreasing"));
    QCOMPARE(mw1["first_date"].toString(), QStringLiteral("2020-01-01"));
    QCOMPARE(mw1["action_level_date"].toString(), QStringLiteral("2020-07-18"));
    QCOMPARE(mw1["action_level_date_ci90"].toArray(), QJsonArray({"2020-07-05", "2020-09-01"}));
    // One round: every statistic null, the interval of dates two nulls.
    const QJsonObject single = lines[1];
    QCOMPARE(single["n"].toInt(), 1);
    QCOMPARE(single["verdict"].toString(), QStringLiteral("too few samples"));
    // isNull() is false for an undefined value, so a key left out of the record fails here just as
    // a number would.
    for (const char* key : {"mk_s", "mk_p", "cov", "sen_slope_ppb_per_year", "k_point_per_year",
                            "half_life_years", "action_level_date"})
        QVERIFY2(single[key].isNull(), key);
    QCOMPARE(single["action_level_date_ci90"].toArray(),
             QJsonArray({QJsonValue::Null, QJsonValue::Null}));
    // The action level is the contaminant's: 10 ppb moves the MTBE date, not TBA's absence.
    const QJsonObject ten = tool({"trend", tool.write("h.csv", History), "--format", "json",
                                  "--action-levels", "10,100"})
                                .lines()[0];
    // The fit falls with time, so the lower level is reached later: 2023 for 10 ppb against July
    // 2020 for 70 ppb.
    QCOMPARE(ten["action_level_date"].toString(), QStringLiteral("2023-06-29"));
    // Rows of other constituents are said to be left out, without an error.
    QVERIFY2(o.err.contains("1 row of another constituent left out (Benzene)"), o.err.constData());
}

// Takes the JSON records as the reference and compares the CSV with them cell by cell, then checks
// passages of the text report for the same figures.
void TestTrendTool::csvAndTextAgreeWithJson()
{
    Tool tool;
    const QString file = tool.write("h.csv", History);
    const QList<QJsonObject> json =
        tool({"trend", file, "--format", "json", "--action-levels", "70,100"}).lines();
    const Outcome csv = tool({"trend", file, "--format", "csv", "--action-levels", "70,100"});
    QCOMPARE(csv.status, cli::ExitOk);
    // Rows end in CR LF, so splitting at LF leaves a CR that trimmed() removes. Commas are
    // untouched, so a row ending in empty cells keeps its full number of columns.
    const QList<QByteArray> rows = csv.out.split('\n');
    QVERIFY(csv.out.endsWith("\r\n"));
    QStringList header = QString::fromUtf8(rows[0].trimmed()).split(u',');
    QStringList expected;
    for (const char* key : Keys)
        expected << QString::fromLatin1(key);
    expected.removeLast();
    expected << "action_level_date_ci90_low"
             << "action_level_date_ci90_high";
    QCOMPARE(header, expected);
    for (int r = 0; r < json.size(); ++r) {
        // Row 0 is the header, so record r is on row r + 1; this also requires both formats to
        // list the records in the same order.
        const QStringList cells = QString::fromUtf8(rows[r + 1].trimmed()).split(u',');
        QCOMPARE(cells.size(), header.size());
        // The last two columns come from a single JSON array and are compared separately below.
        for (int c = 0; c < header.size() - 2; ++c) {
            const QJsonValue v = json[r][header[c]];
            const QString cell = cells[c];
            if (v.isNull())
                QVERIFY2(cell.isEmpty(), qPrintable(header[c]));
            else if (v.isDouble())
                QCOMPARE(cell.toDouble(), v.toDouble()); // exactly: both are shortest forms
            else
                QCOMPARE(cell, v.toString());
        }
        // A null end turns into an empty string through toString(), which matches the empty CSV
        // cell of a record without an interval.
        const QJsonArray ends = json[r]["action_level_date_ci90"].toArray();
        QCOMPARE(cells[header.size() - 2], ends[0].toString());
        QCOMPARE(cells[header.size() - 1], ends[1].toString());
    }
    // Without --format the output is the text report.
    const Outcome text = tool({"trend", file, "--action-levels", "70,100"});
    QCOMPARE(text.status, cli::ExitOk);
    QVERIFY2(text.out.startsWith("MW-1, MTBE: decreasing\n  6 rounds, 4 detected, 2020-01-01 to "
                                 "2021-04-01\n"),
             text.out.constData());
    QVERIFY(text.out.contains("the fit reaches 70 ppb on 2020-07-18 (90 %: 2020-07-05 to "
                              "2020-09-01)\n"));
    QVERIFY2(text.out.contains("\n\nMW-2, MTBE: too few samples\n  1 round, 1 detected, "
                               "2020-01-01 to 2020-01-01\n"),
             text.out.constData());
}

void TestTrendTool::filters()
{
    Tool tool;
    const QString file = tool.write("h.csv", History);
    // Both contaminants of MW-1 remain, but its benzene row gives no record even though the well
    // matches.
    const QList<QJsonObject> mw1 =
        tool({"trend", file, "--well", "MW-1", "--format", "json"}).lines();
    QCOMPARE(mw1.size(), 2);
    QCOMPARE(mw1[1]["contaminant"].toString(), QStringLiteral("TBA"));
    // The option's value is matched without regard to case: "tba" selects the rows marked TBA.
    const QList<QJsonObject> tba =
        tool({"trend", file, "--contaminant", "tba", "--format", "json"}).lines();
    QCOMPARE(tba.size(), 1);
    QCOMPARE(tba[0]["n"].toInt(), 1);

    // A file of one contaminant takes it from the option; standard input is "-".
    const QByteArray plain = "well,date,result\nB-1,1/5/2003,40\nB-1,4/5/2003,<2\n";
    const Outcome one = tool({"trend", "-", "--contaminant", "TBA", "--format", "json"}, plain);
    QCOMPARE(one.status, cli::ExitOk);
    QCOMPARE(one.lines().size(), 1);
    QCOMPARE(one.lines()[0]["contaminant"].toString(), QStringLiteral("TBA"));
    // Of the two rounds only the 40 is a detection; <2 is not.
    QCOMPARE(one.lines()[0]["detected"].toInt(), 1);
}

// Each row gives extra arguments, the file's bytes, the exit status and a passage expected on
// standard error. In these rows status 1 goes with a readable history that has a bad row or no
// matching well, and status 2 with a file or command line that cannot be used. The words
// --missing, --twice and --run are signals to statuses() and never reach the tool.
void TestTrendTool::statuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    const QByteArray rising = "well,date,result,contaminant\n"
                              "R,2001-01-01,1,MTBE\nR,2001-04-01,2,MTBE\nR,2001-07-01,3,MTBE\n"
                              "R,2001-10-01,4,MTBE\nR,2002-01-01,5,MTBE\n";
    // The status reports whether the work could be done, not what the trend is.
    QTest::newRow("a rising well is no failure") << QStringList{} << rising << 0 << "";
    QByteArray bad = History;
    // The header is row 1 and the history has ten data rows, so the added line is row 12.
    bad += "MW-2,MTBE,2021-02-30,4,ug/L,,\n";
    QTest::newRow("a row in error")
        << QStringList{} << bad << 1
        << "h.csv: row 12: column SampleDate: \"2021-02-30\" is not a date";
    QTest::newRow("no such well") << QStringList{"--well", "MW-9"} << History << 1
                                  << "holds no samples of well \"MW-9\"";
    // trend needs to know the contaminant and refuses such a file, while validate accepts the same
    // layout.
    QTest::newRow("no contaminant column")
        << QStringList{} << QByteArray("well,date,result\nA,2001-01-01,3\n") << 2
        << "has no contaminant column: give --contaminant MTBE or TBA";
    QTest::newRow("a batch CSV") << QStringList{} << QByteArray("id,well_name\n1,MW-1\n") << 2
                                 << "not a monitoring history's";
    QTest::newRow("an empty file") << QStringList{} << QByteArray() << 2 << "the file is empty";
    QTest::newRow("a missing file") << QStringList{"--missing"} << History << 2 << "does not exist";
    QTest::newRow("benzene as the contaminant")
        << QStringList{"--contaminant", "benzene"} << History << 2
        << "--contaminant takes MTBE or TBA, not \"benzene\"";
    QTest::newRow("two files") << QStringList{"--twice"} << History << 2
                               << "trend reads one history CSV file";
    QTest::newRow("a PDF asked for")
        << QStringList{"--pdf", "x.pdf"} << History << 2 << "--pdf is not an option of trend";
    QTest::newRow("--well on run")
        << QStringList{"--run"} << History << 2 << "--well is not an option of run";
}

void TestTrendTool::statuses()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, said);
    Tool tool;
    const QString path = tool.write("h.csv", file);
    QStringList full{"trend", path, "--action-levels", "70,100"};
    // value(0) gives an empty string for an empty list, where at(0) would fail an assertion, so
    // rows without arguments fall through to the last branch.
    if (args.value(0) == "--missing")
        full[1] = tool.dir.filePath("none.csv");
    else if (args.value(0) == "--twice")
        full << path;
    else if (args.value(0) == "--run")
        full = QStringList{"run", path, "--well", "MW-1"};
    else
        full << args;
    const Outcome o = tool(full);
    QCOMPARE(o.status, status);
    QVERIFY2(o.err.contains(said.toUtf8()), o.err.constData());
    // The rejected row belongs to MW-2, so MW-1 keeps its verdict although the run ends with
    // status 1.
    if (said.contains("row 12")) // the good rows still count
        QVERIFY(o.out.contains("MW-1, MTBE: decreasing"));
}

// Checks one good and one bad history in a single run: one line per file in argument order, with
// the bad one deciding the status.
void TestTrendTool::validateTellsAHistoryByItsHeader()
{
    Tool tool;
    const QString good = tool.write("good.csv", History);
    QByteArray badBytes = History;
    badBytes += "MW-3,MTBE,1/1/2022,5,furlongs,,\n";
    const QString bad = tool.write("bad.csv", badBytes);
    const Outcome o = tool({"validate", good, bad});
    QCOMPARE(o.status, cli::ExitSiteFailed);
    const QList<QByteArray> lines = o.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], (good + ": ok").toUtf8());
    // validate puts its findings on standard output after the path as given, whereas trend reports
    // a bad row on standard error.
    QCOMPARE(lines[1], (bad + ": row 12: column Units: \"furlongs\" is not a unit of ppb, ug/L, "
                              "mg/L, ppm or ng/L")
                           .toUtf8());
    // A file of one contaminant is valid without naming it; on standard input too.
    const Outcome plain = tool({"validate", "-"}, "well,date,result\nA,2001-01-01,3\n");
    QCOMPARE(plain.status, cli::ExitOk);
    QCOMPARE(plain.out, QByteArray("standard input: ok\n"));
}

// A core application is enough, as the tests open no windows. The moc include after it is needed
// because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestTrendTool)
#include "tst_trendtool.moc"
