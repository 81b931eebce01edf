// The uncertainty from the command line: run --uncertainty on a site file's ranges, batch
// --uncertainty on a CSV's range columns, the same figures as the engine's, and --jobs giving
// the same bytes as one job.
#include "cli/commandline.h"
#include "model/files/sitefile.h"
#include "model/text/textnumbers.h"
#include "model/uncertainty/engine.h"
#include "tests/report/pdfreader.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

// The status starts at -1 and stays so until RunCommandLine's result is stored over it.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
    // Reads just the text before the first newline, because the JSON format writes one object per
    // line. Text that does not parse gives an empty object, whose lookups then read as 0 or an
    // empty string rather than failing.
    QJsonObject json() const { return QJsonDocument::fromJson(out.split('\n').first()).object(); }
};

// Runs the command line in this process against buffers, with a temporary directory for the files.
// The directory goes when the Tool does, so a path from write() must not outlive it.
struct Tool {
    QTemporaryDir dir;

    Outcome operator()(const QStringList& args, const QByteArray& input = {}) const
    {
        QBuffer in, out, err;
        // The input has to be set before the buffer is opened: QBuffer ignores setData() while it
        // is open.
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        cli::Streams io{in, out, err, false};
        // Today is fixed at 1 January 2000, the same day EngineResult() gives the engine, so years
        // left agree. Sav.txt is looked for in the temporary directory, where no test here writes
        // one, so a file of the user's own cannot change the figures.
        const cli::Defaults defaults{dir.filePath("Sav.txt"), QDate(2000, 1, 1), {}};
        Outcome o;
        o.status = cli::RunCommandLine(args, io, defaults);
        o.out = out.data();
        o.err = err.data();
        return o;
    }
    // Returns the full path to pass as an argument. The file closes when the function returns, so
    // its bytes are on disk before the tool opens it; a second write under the same name replaces
    // the first.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// Each range holds the value ExampleSite() puts in its box: 3.52e-5 lies in 1e-5 to 1e-4, 80 in 60
// to 100, and 1000 in 800 to 1200. A low end above the box's value is refused, so a change to
// either function must keep them in step.
model::UncertaintyRanges ExampleRanges()
{
    model::UncertaintyRanges r;
    r.velocity = model::InputRange{1e-5, 1e-4};
    r.distanceFt = model::InputRange{60, 100};
    r.recentPpb = model::InputRange{800, 1200};
    // Draws and seed are stored in the site file too, and apply when the command line gives
    // neither option.
    r.draws = 400;
    r.seed = 3;
    return r;
}

// The example well with the ranges above, as a site file.
model::SiteDocument ExampleSite(std::optional<model::UncertaintyRanges> ranges = ExampleRanges())
{
    model::SiteDocument d;
    // Option 1 takes the velocity as given, so conductivity, gradient and porosity are left unset.
    d.option = 1;
    d.velocity = model::NumberEntry::of(3.52e-5);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.distanceFt = model::NumberEntry::of(80);
    d.highestPpb = model::NumberEntry::of(5000);
    d.highestDate = model::DateEntry::of(QDate(1995, 1, 15));
    d.recentPpb = model::NumberEntry::of(1000);
    d.recentDate = model::DateEntry::of(QDate(1997, 6, 15));
    // With std::nullopt the document carries no ranges, which drawsAndSeedOverrideTheFile() uses
    // to see the defaults.
    d.uncertainty = ranges;
    return d;
}

// The engine's own result for the example's texts.
model::UncertaintyResult EngineResult(const model::UncertaintyRanges& ranges)
{
    // The texts come from the example site whatever ranges are passed; what the engine draws from
    // is the argument handed to prepare().
    const model::SiteTexts texts = model::TextsOfDocument(ExampleSite(), kUs);
    auto prepared = model::UncertaintyEngine::prepare(texts, kUs, {}, QDate(2000, 1, 1), ranges);
    // prepare() may hold something other than an engine, and std::get then throws
    // std::bad_variant_access. Callers must therefore pass ranges that fit the example's boxes.
    return model::RunUncertainty(std::get<model::UncertaintyEngine>(prepared));
}

// The tool writes its dates in this form, such as 2012-11-04, so they can be compared as text.
QString Iso(QDate date)
{
    return date.toString(Qt::ISODate);
}

// Nine site columns come first, then six range columns in low and high pairs. BatchRow() writes
// its cells by position, so a column added or moved here must be added or moved there as well.
const QByteArray BatchHeader = "id,option,velocity,velocity_unit,distance_ft,highest_ppb,"
                               "highest_date,recent_ppb,recent_date,velocity_low,velocity_high,"
                               "distance_ft_low,distance_ft_high,recent_ppb_low,recent_ppb_high";

// The fixed cells repeat ExampleSite(), so with velocity 0.0000352 the row is the same site and
// EngineResult() predicts its figures. The ranges argument must fill six cells, which takes five
// commas: ",,,,," leaves them all empty. The caller adds the line end.
QByteArray BatchRow(const QByteArray& id, const QByteArray& velocity, const QByteArray& ranges)
{
    return id + ",1," + velocity + ",cm/sec,80,5000,1995-01-15,1000,1997-06-15," + ranges;
}

} // namespace

// Qt Test runs the private slots in turn; a slot ending in _data supplies the rows for the slot of
// the same name and is not a test itself.
class TestUncertaintyCli : public QObject {
    Q_OBJECT
private slots:
    void runGivesTheEnginesFigures();
    void drawsAndSeedOverrideTheFile();
    void rangesThatDoNotFitAreAnError();
    void reportGetsAnUncertaintyPage();
    void batchAppendsTheBandColumns();
    void batchRangeCellsAreChecked_data();
    void batchRangeCellsAreChecked();
    void jobsGiveTheSameBytes_data();
    void jobsGiveTheSameBytes();
    void usageErrors_data();
    void usageErrors();
};

void TestUncertaintyCli::runGivesTheEnginesFigures()
{
    Tool tool;
    const QString site = tool.write("s.ombrelix", model::SiteFileBytes(ExampleSite()));
    const Outcome o = tool({"run", site, "--uncertainty", "--format", "json"});
    QCOMPARE(o.status, cli::ExitOk);
    const QJsonObject line = o.json();
    QCOMPARE(line["length_ft"].toInt(), 708); // the RUN itself is unchanged
    const QJsonObject u = line["uncertainty"].toObject();
    // The same ranges, draws and seed go straight to the engine, so the random draws repeat and
    // the percentiles can be compared for equality, not just closeness.
    const model::UncertaintyResult r = EngineResult(ExampleRanges());
    QCOMPARE(u["draws"].toInt(), 400);
    QCOMPARE(u["seed"].toInt(), 3);
    QCOMPARE(u["refused_draws"].toInt(), r.refusedDraws);
    QCOMPARE(u["length_ft"]["p5"].toInt(), r.lengthFt->p5);
    QCOMPARE(u["length_ft"]["p95"].toInt(), r.lengthFt->p95);
    QCOMPARE(u["width_ft"]["max"].toInt(), r.widthFt->max);
    QCOMPARE(u["expiration_date"]["p50"].toString(), Iso(r.expiration->p50));
    QCOMPARE(u["expiration_date"]["min"].toString(), Iso(r.expiration->min));
    // The engine counts years left in tenths, so a stored 123 is 12.3 in the JSON.
    QCOMPARE(u["years_left"]["p95"].toDouble(), r.yearsLeftTenths->p95 / 10.0);
    QCOMPARE(u["corners"]["expiration_date"]["max"].toString(), Iso(r.cornerExpiration->max));
    // Three inputs have ranges and each has two ends, which makes 2 x 2 x 2 = 8 corners.
    QCOMPARE(u["corners"]["runs"].toInt(), 8);
    // A p5 may be a number or, for the expiration date, a text. The key is printed on failure,
    // since the loop's line alone would not tell which figure was wrong.
    for (const char* key : {"length_ft", "width_ft", "years_left", "expiration_date"}) {
        QVERIFY2(u["corners"][key].isObject(), key);
        QVERIFY2(u[key]["p5"].isDouble() || u[key]["p5"].isString(), key);
    }

    const QJsonArray tornado = u["tornado"].toArray();
    QCOMPARE(tornado.size(), 3);
    // Gathered into a set, so the test fixes which inputs have a bar but not the order of the
    // bars. The highest result has no range and so no bar.
    QSet<QString> inputs;
    for (const QJsonValue& bar : tornado) {
        inputs << bar["input"].toString();
        if (bar["input"] == "velocity") {
            QCOMPARE(bar["unit"].toString(), QString("cm/sec"));
            QCOMPARE(bar["low"].toDouble(), 1e-5);
            // The slower end lasts longer.
            QVERIFY(bar["expiration_low"].toString() > bar["expiration_high"].toString());
            // At the slow end the length is still the RUN's own 708 ft, although the expiration
            // date moves.
            QCOMPARE(bar["length_low"].toInt(), 708);
        }
    }
    QCOMPARE(inputs, QSet<QString>({"velocity", "distance_ft", "recent_ppb"}));

    // The text form says what the band is.
    const Outcome text = tool({"run", site, "--uncertainty"});
    QVERIFY(text.out.contains("not a confidence in the model itself"));
    QVERIFY(text.out.contains("Expiration date: P5 "));
}

void TestUncertaintyCli::drawsAndSeedOverrideTheFile()
{
    Tool tool;
    const QString site = tool.write("s.ombrelix", model::SiteFileBytes(ExampleSite()));
    // The file says 400 draws and seed 3; the options must win over both.
    const Outcome o =
        tool({"run", site, "--uncertainty", "--draws", "150", "--seed", "11", "--format", "json"});
    const QJsonObject u = o.json()["uncertainty"].toObject();
    QCOMPARE(u["draws"].toInt(), 150);
    QCOMPARE(u["seed"].toInt(), 11);
    model::UncertaintyRanges ranges = ExampleRanges();
    ranges.draws = 150;
    ranges.seed = 11;
    // Checks that the options reached the draws themselves. The two echoed fields above would look
    // right even if the file's values had been used for drawing.
    QCOMPARE(u["expiration_date"]["p5"].toString(), Iso(EngineResult(ranges).expiration->p5));

    // A site file without ranges runs every draw at its likely values.
    const QString fixed = tool.write("f.ombrelix", model::SiteFileBytes(ExampleSite(std::nullopt)));
    const QJsonObject f =
        tool({"run", fixed, "--uncertainty", "--format", "json"}).json()["uncertainty"].toObject();
    // With no ranges in the file and no --draws, 10000 is the default.
    QCOMPARE(f["draws"].toInt(), 10000);
    // When every draw is the same, the lowest and highest dates are one date, and with no input
    // varied there is nothing for the tornado to show.
    QCOMPARE(f["expiration_date"]["min"].toString(), QString("2012-11-04"));
    QCOMPARE(f["expiration_date"]["max"].toString(), QString("2012-11-04"));
    QCOMPARE(f["tornado"].toArray().size(), 0);
}

void TestUncertaintyCli::rangesThatDoNotFitAreAnError()
{
    Tool tool;
    model::UncertaintyRanges ranges = ExampleRanges();
    ranges.velocity = model::InputRange{5e-5, 1e-4}; // above the box's 3.52E-05
    const QString site = tool.write("s.ombrelix", model::SiteFileBytes(ExampleSite(ranges)));
    const Outcome o = tool({"run", site, "--uncertainty", "--format", "json"});
    // The command line is well formed and the site is what fails, hence this status and not
    // ExitUsage. The message has to reach both the JSON object and standard error.
    QCOMPARE(o.status, cli::ExitSiteFailed);
    const QString message =
        "The low ground water velocity must not be greater than its box's value, 3.52E-05.";
    QCOMPARE(o.json()["uncertainty"].toObject()["error"].toString(), message);
    QVERIFY(QString::fromUtf8(o.err).contains(message));
}

void TestUncertaintyCli::reportGetsAnUncertaintyPage()
{
    // The words of the PDF are read with pdftotext, so without it the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    Tool tool;
    const QString site = tool.write("s.ombrelix", model::SiteFileBytes(ExampleSite()));
    const QString pdf = tool.dir.filePath("r.pdf");
    const Outcome o = tool({"run", site, "--pdf", pdf, "--charts", "--uncertainty"});
    QCOMPARE(o.status, cli::ExitOk);
    const PdfPages pages = ReadPdfWords(pdf);
    QCOMPARE(pages.count, 3); // the report, the charts, the uncertainty
    QStringList words;
    // Pages count from 0, so 2 is the third page. Its words are joined with single spaces so that
    // a phrase broken across lines is still found.
    for (const PdfWord& w : pages.words[2])
        words << w.text;
    const QString text = words.join(u' ');
    QVERIFY2(text.contains("it is not a confidence in the model itself"), qPrintable(text));
    QVERIFY(text.contains(model::LongDateText(EngineResult(ExampleRanges()).expiration->p50, kUs)));
    // Without --uncertainty the report has no such page.
    const QString plain = tool.dir.filePath("p.pdf");
    QCOMPARE(tool({"run", site, "--pdf", plain, "--charts"}).status, cli::ExitOk);
    QCOMPARE(ReadPdfWords(plain).count, 2);
}

void TestUncertaintyCli::batchAppendsTheBandColumns()
{
    Tool tool;
    const QByteArray csv = BatchHeader + "\n" +
                           BatchRow("A", "0.0000352", "1e-5,1e-4,60,100,800,1200") + "\n" +
                           BatchRow("B", "0.0000352", ",,,,,") + "\n";
    // The CSV has no columns for draws or seed. The options repeat the 400 and 3 of
    // ExampleRanges(), without which row A would not match EngineResult().
    const Outcome o = tool({"batch", "-", "--uncertainty", "--draws", "400", "--seed", "3"}, csv);
    QCOMPARE(o.status, cli::ExitOk);
    // Splitting at the newline leaves the carriage return of each CSV line in place, which is why
    // the expected endings below finish with \r.
    const QList<QByteArray> lines = o.out.split('\n');
    QVERIFY(lines[0].endsWith("messages,length_ft_p5,length_ft_p50,length_ft_p95,"
                              "expiration_date_p5,expiration_date_p50,expiration_date_p95\r"));
    const model::UncertaintyResult r = EngineResult(ExampleRanges());
    const QByteArray tail =
        "," + QByteArray::number(r.lengthFt->p5) + "," + QByteArray::number(r.lengthFt->p50) + "," +
        QByteArray::number(r.lengthFt->p95) + "," + Iso(r.expiration->p5).toLatin1() + "," +
        Iso(r.expiration->p50).toLatin1() + "," + Iso(r.expiration->p95).toLatin1() + "\r";
    QVERIFY2(lines[1].endsWith(tail), lines[1].constData());
    // Without ranges the band is the RUN's own figure.
    QVERIFY2(lines[2].endsWith(",708,708,708,2012-11-04,2012-11-04,2012-11-04\r"),
             lines[2].constData());
}

// The texts fill the six range cells in the header's order. In ",,60,,," the third cell is
// distance_ft_low and its high end is empty; in ",,,,1100,1200" the fifth is recent_ppb_low, above
// the 1000 in the box.
void TestUncertaintyCli::batchRangeCellsAreChecked_data()
{
    QTest::addColumn<QByteArray>("ranges");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no number") << QByteArray("abc,1e-4,,,,")
                               << "column velocity_low: \"abc\" is not a number";
    QTest::newRow("low only") << QByteArray(",,60,,,")
                              << "column distance_ft_high: a range needs both distance_ft_low and "
                                 "distance_ft_high";
    QTest::newRow("low above likely")
        << QByteArray(",,,,1100,1200")
        << "no uncertainty: The low most recent result must not be greater than its box's value, "
           "1000.";
}

void TestUncertaintyCli::batchRangeCellsAreChecked()
{
    QFETCH(QByteArray, ranges);
    QFETCH(QString, problem);
    Tool tool;
    const Outcome o = tool({"batch", "-", "--uncertainty", "--format", "json", "--draws", "20"},
                           BatchHeader + "\n" + BatchRow("A", "0.0000352", ranges) + "\n");
    // One row with a bad range is enough to give the whole batch the failed status.
    QCOMPARE(o.status, cli::ExitSiteFailed);
    QVERIFY2(QString::fromUtf8(o.err).contains(problem), o.err.constData());
}

void TestUncertaintyCli::jobsGiveTheSameBytes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("csv") << QStringList{};
    QTest::newRow("json") << QStringList{"--format", "json"};
    QTest::newRow("uncertainty") << QStringList{"--uncertainty", "--draws", "30"};
}

void TestUncertaintyCli::jobsGiveTheSameBytes()
{
    QFETCH(QStringList, options);
    // Good, refused and bad rows mixed, more than one chunk of rows per job.
    QByteArray csv = BatchHeader + "\n";
    // Row 0 and each 97th have a velocity that is no number, and other multiples of 89 have 0.01.
    // The rest climb from about 1e-5 to 1.6e-4. Each 131st has a bad range cell instead of its
    // ranges.
    for (int i = 0; i < 1500; ++i) {
        const QByteArray id = "W" + QByteArray::number(i);
        const QByteArray velocity = i % 97 == 0   ? "fast"
                                    : i % 89 == 0 ? "0.01"
                                                  : QByteArray::number(1e-5 + 1e-7 * i, 'g', 8);
        const QByteArray ranges = i % 5 == 0 ? "1e-6,0.01,40,120,500,1500" : ",,,,,";
        csv += (i % 131 == 0 ? BatchRow(id, velocity, "x,,,,,") : BatchRow(id, velocity, ranges)) +
               "\n";
        // This holds for i = 0, 211 and so on to 1477, which adds 8 rows to the 1500, all under
        // the id W0.
        if (i % 211 == 0)
            csv += BatchRow("W0", velocity, ranges) + "\n"; // an id given twice
    }
    Tool tool;
    const Outcome one = tool(QStringList{"batch", "-", "--jobs", "1"} + options, csv);
    const Outcome four = tool(QStringList{"batch", "-", "--jobs", "4"} + options, csv);
    // Without --jobs the tool picks the number of jobs itself, and the bytes must still be the
    // same.
    const Outcome all = tool(QStringList{"batch", "-"} + options, csv);
    QCOMPARE(one.status, cli::ExitSiteFailed);
    // Guards against outputs that agree merely because rows are missing from all of them.
    QVERIFY(one.out.count('\n') > 1500);
    QVERIFY(one.out == four.out);
    QVERIFY(one.err == four.err);
    QVERIFY(one.out == all.out);
    QCOMPARE(one.status, four.status);
}

// The files named here are not written by the test, so each mistake has to be found from the
// arguments, before a missing file could be reported.
void TestUncertaintyCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("draws without uncertainty")
        << QStringList{"run", "s.ombrelix", "--draws", "10"}
        << "--draws is for the uncertainty's draws: give --uncertainty";
    QTest::newRow("no draws") << QStringList{"run", "s.ombrelix", "--uncertainty", "--draws", "0"}
                              << "--draws takes a whole number from 1 to 1000000, not \"0\"";
    // The upper bound is the largest signed 64-bit number. The "-1" must be read as the value of
    // --seed, not as another option, for the message to quote it.
    QTest::newRow("negative seed")
        << QStringList{"run", "s.ombrelix", "--uncertainty", "--seed", "-1"}
        << "--seed takes a whole number from 0 to 9223372036854775807, not \"-1\"";
    QTest::newRow("jobs of run") << QStringList{"run", "s.ombrelix", "--jobs", "2"}
                                 << "--jobs is not an option of run";
    QTest::newRow("no jobs") << QStringList{"batch", "w.csv", "--jobs", "0"}
                             << "--jobs takes a whole number from 1 to 1024, not \"0\"";
}

void TestUncertaintyCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    Tool tool;
    const Outcome o = tool(args);
    QCOMPARE(o.status, cli::ExitUsage);
    // The newline after the message makes it the complete first line; further text may follow on
    // later lines.
    QVERIFY2(QString::fromUtf8(o.err).startsWith("ombrelix-cli: " + message + "\n"),
             o.err.constData());
}

// The class is declared in a .cpp file with Q_OBJECT, so its .moc has to be included after it.
QTEST_MAIN(TestUncertaintyCli)
#include "tst_uncertaintycli.moc"
