/*
 * Feeds small CSV texts to the history reader and compares the samples, counts and messages it
 * returns. Most tests go through an in-memory device, while one also reads by path. The outcomes
 * come in three grades: a fatal result that leaves no samples, a problem tied to a row and column
 * while the other rows still count, and a row of another constituent that is kept out and counted
 * without complaint. Values are expected in ppb whatever unit the file uses, and a non-detect
 * carries its detection limit as its value. The table-driven tests wrap a single varying field or
 * row in a fixed file, so that a failure points at that one input.
 */
#include "model/files/historyfile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

// Monitoring histories read from awkward CSV files: both layouts, every unit and spelling, the
// non-detect forms, dates as text and as spreadsheet serials, and every problem by row and
// column.

using namespace ombrelix::model;

// Needed so that a test table can hold the fatal kind as a column and QFETCH can read it back.
Q_DECLARE_METATYPE(HistoryCsvResult::Fatal)

namespace {

// The bytes have to be set before the buffer is opened, since QBuffer ignores setData on an open
// device. With default options no contaminant is given, which a file without a contaminant column
// needs.
HistoryCsvResult Read(const QByteArray& bytes, HistoryCsvOptions options = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadHistoryCsv(buffer, options);
}

// The full sentences with row and column, used both for comparisons and to show unexpected
// problems when a test fails.
QStringList Messages(const HistoryCsvResult& result)
{
    QStringList messages;
    for (const HistoryCsvProblem& p : result.problems)
        messages << p.message();
    return messages;
}

HistorySample Mtbe(const char* well, QDate date, double ppb, bool detected = true)
{
    return {QString::fromUtf8(well), Contaminant::Mtbe, date, ppb, detected};
}

HistorySample Tba(const char* well, QDate date, double ppb, bool detected = true)
{
    return {QString::fromUtf8(well), Contaminant::Tba, date, ppb, detected};
}

// Prints one sample a line for failure messages. Seventeen significant digits tell any two
// different doubles apart, so a difference in the last bit is visible.
QString Describe(const MonitoringHistory& samples)
{
    QStringList lines;
    for (const HistorySample& s : samples)
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(s.well, s.contaminant == Contaminant::Tba ? "TBA" : "MTBE",
                          s.date.toString(Qt::ISODate), QString::number(s.ppb, 'g', 17),
                          s.detected ? "detected" : "ND");
    return lines.join(u'\n');
}

} // namespace

class TestHistoryCsv : public QObject {
    Q_OBJECT
private slots:
    void monitoringToolLayout();
    void unitsMoveTheDecimalPoint_data();
    void unitsMoveTheDecimalPoint();
    void plainLayout();
    void spreadsheetSerials();
    void rowProblems_data();
    void rowProblems();
    void unusableFiles_data();
    void unusableFiles();
    void headerRecognised_data();
    void headerRecognised();
};

// An export as a monitoring-data tool writes one: its header in its own case with blanks, extra
// columns, other constituents, both contaminants under several names, every non-detect form and
// two results on one date.
void TestHistoryCsv::monitoringToolLayout()
{
    // The file starts with the UTF-8 byte order mark, which must not become part of the first
    // column's name. The two spellings of the micro unit are different characters, the micro sign
    // (C2 B5) and the Greek letter mu (CE BC), and both must be read as ug/L. A hex escape runs on
    // through every hex digit after it, so a letter from a to f must not follow one directly
    // within the same literal.
    const QByteArray file =
        "\xEF\xBB\xBF wellname ,Lab,CONSTITUENT,SampleDate,Result,Units,Flags,DetectionLimit\r\n"
        "MW-1 ,A,MTBE,1995-01-15,5000,ug/L,,\r\n"
        "MW-1,A,Benzene,1995-01-15,12,ug/L,,\r\n"
        " MW-1,A,Methyl tert-butyl ether,6/15/1997 10:30,1000,\xC2\xB5g/L,J,0.5\r\n"
        "MW-1,A,MtBE,6/15/1997,0.9,mg/L,,\r\n"
        "MW-1,A,1634-04-4,1998-02-01T09:15:00,ND<0.5,\xCE\xBCg/l,,\r\n"
        "MW-1,A,MTBE,3/2/1999 2:05 PM,<1,ppb,,\r\n"
        "MW-1,A,MTBE,1999-06-01,0.8,ug/l,U,0.5\r\n"
        "MW-1,A,MTBE,1999-09-01,,ug/l,\"J, UJ\",0.7\r\n"
        "MW-1,A,MTBE,1999-12-01,2,ppb,J,\r\n"
        "MW-2,A,tert-Butyl alcohol,2000-01-01,0.25,ppm,,\r\n"
        "MW-2,A,t-Butanol,2000-04-01,250,ppb,,\r\n"
        "MW-2,A,75-65-0,2000-07-01,ND,ug/L,U,10\r\n"
        "MW-2,A,Toluene,2000-07-01,3,ug/L,,\r\n"
        "MW-2,A,Benzene,2000-07-01,1,ug/L,,\r\n";
    const HistoryCsvResult r = Read(file);
    QCOMPARE(r.fatal, HistoryCsvResult::Fatal::None);
    QVERIFY2(r.problems.empty(), qPrintable(Messages(r).join(u'\n')));
    // The 14 data rows are the 11 samples expected below and the 3 of other constituents; the
    // header is not counted.
    QCOMPARE(r.rows, qint64(14));
    QCOMPARE(r.keptOut, qint64(3));
    // Benzene is kept out twice but named once.
    QCOMPARE(r.otherConstituents, QStringList({"Benzene", "Toluene"}));
    // The order is that of the file, and both results of June 15, 1997 stay, the second being 0.9
    // mg/L = 900 ppb. The times of day are dropped. The quoted flags "J, UJ" hold two flags in one
    // field, and the UJ makes that row a non-detect.
    const MonitoringHistory expected{
        Mtbe("MW-1", QDate(1995, 1, 15), 5000),
        Mtbe("MW-1", QDate(1997, 6, 15), 1000),
        Mtbe("MW-1", QDate(1997, 6, 15), 900),
        Mtbe("MW-1", QDate(1998, 2, 1), 0.5, false),
        Mtbe("MW-1", QDate(1999, 3, 2), 1, false),
        Mtbe("MW-1", QDate(1999, 6, 1), 0.8, false), // U: the result is the limit
        Mtbe("MW-1", QDate(1999, 9, 1), 0.7, false), // no result: the detection limit
        Mtbe("MW-1", QDate(1999, 12, 1), 2),         // J alone is detected
        Tba("MW-2", QDate(2000, 1, 1), 250),
        Tba("MW-2", QDate(2000, 4, 1), 250),
        Tba("MW-2", QDate(2000, 7, 1), 10, false),
    };
    QVERIFY2(r.samples == expected, qPrintable(Describe(r.samples)));
}

void TestHistoryCsv::unitsMoveTheDecimalPoint_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("ppb");
    QTest::newRow("0.005 mg/L") << "0.005"
                                << "mg/L" << 5.0;
    // Going from mg/L to ppb moves the point three places right, 0.0012345 to 1.2345. Multiplying
    // the parsed double by 1000 could round a second time.
    QTest::newRow("0.0012345 mg/L") << "0.0012345"
                                    << "MG/L" << 1.2345;
    QTest::newRow("0.1 ppm") << "0.1"
                             << "ppm" << 100.0;
    // For ng/L the point moves three places left, so 1234.5 becomes 1.2345.
    QTest::newRow("1234.5 ng/L") << "1234.5"
                                 << "ng/L" << 1.2345;
    QTest::newRow("0.3 ng/L") << "0.3"
                              << "ng/l" << 0.0003;
    // With an exponent the same three places are added to it: 3.52E-02 becomes 3.52E+01, which is
    // 35.2.
    QTest::newRow("3.52E-02 mg/L") << "3.52E-02"
                                   << "mg/L" << 35.2;
    QTest::newRow("1.5e+3 ug/L") << "1.5e+3"
                                 << "ug/L" << 1500.0;
    // A number may lack digits before the point, or after it as in the next row. The blanks and
    // capitals around the unit do not count either.
    QTest::newRow(".5 ppb") << ".5"
                            << " PPB " << 0.5;
    QTest::newRow("7. ppb") << "7."
                            << "ppb" << 7.0;
    QTest::newRow("0.1 ug/L") << "0.1"
                              << "\xC2\xB5G/L" << 0.1;
}

// The result's text with its decimal point moved gives exactly the double of the ppb figure
// written out, so that 0.0012345 mg/L equals 1.2345 ug/L to the last bit.
void TestHistoryCsv::unitsMoveTheDecimalPoint()
{
    QFETCH(QString, result);
    QFETCH(QString, unit);
    QFETCH(double, ppb);
    const QByteArray file = "WellName,Constituent,SampleDate,Result,Units\nW,MTBE,2001-01-01," +
                            result.toUtf8() + "," + unit.toUtf8() + "\n";
    const HistoryCsvResult r = Read(file);
    QVERIFY2(r.problems.empty(), qPrintable(Messages(r).join(u'\n')));
    // Settles that there is a sample before the first one is read.
    QCOMPARE(r.samples.size(), std::size_t(1));
    QCOMPARE(r.samples[0].ppb, ppb);
}

void TestHistoryCsv::plainLayout()
{
    // One contaminant, given for the file; no unit column means ppb.
    const QByteArray single = "Well,Date,Result,Flag\n"
                              "MW-7,1/5/2003,40,\n"
                              "MW-7,2003-04-05,<2,\n"
                              "MW-7,7/5/2003,3,U\n";
    // The option supplies the contaminant that this file does not name in any column.
    HistoryCsvOptions tba;
    tba.contaminant = Contaminant::Tba;
    const HistoryCsvResult one = Read(single, tba);
    QVERIFY2(one.problems.empty(), qPrintable(Messages(one).join(u'\n')));
    // The 40 without a unit stays 40 ppb. Both ways of marking a non-detect work in this layout
    // too: <2 gives the limit 2, and the flag U makes the result 3 the limit.
    const MonitoringHistory expected{Tba("MW-7", QDate(2003, 1, 5), 40),
                                     Tba("MW-7", QDate(2003, 4, 5), 2, false),
                                     Tba("MW-7", QDate(2003, 7, 5), 3, false)};
    QVERIFY2(one.samples == expected, qPrintable(Describe(one.samples)));
    // The same file without the option is refused as a whole: the reader does not fall back to
    // either contaminant.
    QCOMPARE(Read(single).fatal, HistoryCsvResult::Fatal::NoContaminant);

    // A contaminant column decides each row, over the option.
    const QByteArray mixed = "well,date,result,unit,flag,contaminant\n"
                             "A,2010-01-01,1,mg/L,,MTBE\n"
                             "A,2010-01-01,30,ug/L,,tba\n"
                             "A,2010-01-01,30,ug/L,,xylenes\n";
    // TBA is still given as the option, yet the first row must come out as MTBE, and the xylenes
    // row must be kept out and not be taken for TBA.
    const HistoryCsvResult two = Read(mixed, tba);
    QVERIFY2(two.problems.empty(), qPrintable(Messages(two).join(u'\n')));
    QVERIFY(two.samples == MonitoringHistory({Mtbe("A", QDate(2010, 1, 1), 1000),
                                              Tba("A", QDate(2010, 1, 1), 30)}));
    QCOMPARE(two.keptOut, qint64(1));

    // The other layout's names of the optional columns count too, so that no unit or flag is
    // passed over: mg/L stays a thousand ppb, U a non-detect, benzene out.
    const QByteArray otherNames = "well,date,result,Units,Flags,Constituent\n"
                                  "B,2010-01-01,0.5,mg/L,,MTBE\n"
                                  "B,2010-04-01,0.2,mg/L,U,MTBE\n"
                                  "B,2010-04-01,7,ug/L,,Benzene\n";
    // No option is passed here, so the file can be read just because Constituent is accepted as
    // the contaminant column.
    const HistoryCsvResult three = Read(otherNames);
    QVERIFY2(three.problems.empty(), qPrintable(Messages(three).join(u'\n')));
    // 0.5 mg/L is 500 ppb. Missing the Units column would give 0.5, and missing the Flags column
    // would turn the 200 into a detected result.
    QVERIFY2(three.samples == MonitoringHistory({Mtbe("B", QDate(2010, 1, 1), 500),
                                                 Mtbe("B", QDate(2010, 4, 1), 200, false)}),
             qPrintable(Describe(three.samples)));
    QCOMPARE(three.keptOut, qint64(1));
}

// A column of nothing but numbers holds a spreadsheet's serials (1899-12-30 + n, a fraction
// being the time of day); one date written out among them makes every number an error.
void TestHistoryCsv::spreadsheetSerials()
{
    const QByteArray serials = "WellName,Constituent,SampleDate,Result,Units\n"
                               "W,MTBE,34714,5000,ug/L\n"
                               "W,MTBE,35596,1000,ug/L\n"
                               "W,Benzene,36000.75,3,ug/L\n"
                               "W,MTBE,36000.75,800,ug/L\n";
    const HistoryCsvResult r = Read(serials);
    QVERIFY2(r.problems.empty(), qPrintable(Messages(r).join(u'\n')));
    // Counted from December 30, 1899, day 34714 is January 15, 1995 and day 35596 is June 15,
    // 1997. The .75 of 36000.75 is 18:00, which is dropped and does not round the date up to the
    // next day.
    QVERIFY(r.samples == MonitoringHistory({Mtbe("W", QDate(1995, 1, 15), 5000),
                                            Mtbe("W", QDate(1997, 6, 15), 1000),
                                            Mtbe("W", QDate(1998, 7, 24), 800)}));

    // One written date means the column is not a spreadsheet's serials, so 34714 is refused here
    // although it was a date in the file above.
    const QByteArray mixed = "WellName,Constituent,SampleDate,Result,Units\n"
                             "W,MTBE,34714,5000,ug/L\n"
                             "W,MTBE,1997-06-15,1000,ug/L\n"
                             "W,MTBE,0,1000,ug/L\n";
    const HistoryCsvResult m = Read(mixed);
    QCOMPARE(m.samples.size(), std::size_t(1));
    // Both numbers are reported, the one before the written date as well as the one after it, so
    // the whole column has to be looked at before any number in it is judged.
    QCOMPARE(m.problems.size(), std::size_t(2));
    // Rows are counted with the header as row 1, so the first data row is row 2.
    QCOMPARE(m.problems[0].row, qint64(2));
    QCOMPARE(m.problems[0].column, QStringLiteral("SampleDate"));
    QVERIFY2(m.problems[0].text.contains("only when it holds nothing else"),
             qPrintable(m.problems[0].text));
    QCOMPARE(m.problems[1].row, qint64(4));

    // A column of numbers alone still has limits. Serial 0 is refused, and so is 2958466, one day
    // past December 31, 9999, the last date with a four-digit year.
    const HistoryCsvResult zero = Read("WellName,Constituent,SampleDate,Result,Units\n"
                                       "W,MTBE,0,5000,ug/L\nW,MTBE,2958466,5000,ug/L\n");
    QCOMPARE(Messages(zero).size(), 2);
    QVERIFY(Messages(zero)[0].startsWith("row 2: column SampleDate: \"0\" is not a date"));
}

void TestHistoryCsv::rowProblems_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("message");
    // Each after the header WellName,Constituent,SampleDate,Result,Units,Flags,DetectionLimit.
    QTest::newRow("a result of 0") << QByteArray("W,MTBE,2001-01-01,0,ug/L,,")
                                   << "row 2: column Result: a detected result of 0 or less";
    QTest::newRow("a negative result") << QByteArray("W,MTBE,2001-01-01,-4,ug/L,,")
                                       << "row 2: column Result: a detected result of 0 or less";
    // A limit gets its own sentence, so the reader can tell a bad <x from a bad detected result.
    QTest::newRow("a limit of 0") << QByteArray("W,MTBE,2001-01-01,<0,ug/L,,")
                                  << "row 2: column Result: a detection limit of 0 or less";
    QTest::newRow("a result in words")
        << QByteArray("W,MTBE,2001-01-01,trace,ug/L,,")
        << "row 2: column Result: \"trace\" is not a result: a number, <x or ND<x";
    // The quotes keep the comma inside the field; without them the row would have eight fields and
    // fail for another reason. The number is refused, not read as 1000 or as 1.
    QTest::newRow("a thousands separator")
        << QByteArray("W,MTBE,2001-01-01,\"1,000\",ug/L,,") << "row 2: column Result: \"1,000\"";
    // J alone does not make a non-detect, so an empty result is simply missing. With U, as in the
    // next row, the complaint is about the limit.
    QTest::newRow("no result") << QByteArray("W,MTBE,2001-01-01,,ug/L,J,")
                               << "row 2: column Result: the result is missing";
    QTest::newRow("a non-detect without a limit")
        << QByteArray("W,MTBE,2001-01-01,,ug/L,U,")
        << "row 2: column Result: a non-detect without a value needs a detection limit";
    // The problem is placed in the column that holds the bad text, not in Result, where the ND is
    // correct.
    QTest::newRow("a limit in words") << QByteArray("W,MTBE,2001-01-01,ND,ug/L,,half")
                                      << "row 2: column DetectionLimit: \"half\" is not a number";
    QTest::newRow("February 30th") << QByteArray("W,MTBE,2/30/2001,5,ug/L,,")
                                   << "row 2: column SampleDate: \"2/30/2001\" is not a date";
    // Dates with slashes are read month first. A 13 in that place is an error and is not taken for
    // a day, since guessing the order row by row would mix two readings in one file.
    QTest::newRow("month 13") << QByteArray("W,MTBE,13/1/2001,5,ug/L,,")
                              << "row 2: column SampleDate: \"13/1/2001\" is not a date";
    // The century is not guessed.
    QTest::newRow("a two-digit year") << QByteArray("W,MTBE,1/15/95,5,ug/L,,")
                                      << "row 2: column SampleDate: \"1/15/95\" is not a date";
    QTest::newRow("day first ISO") << QByteArray("W,MTBE,15-01-1995,5,ug/L,,")
                                   << "row 2: column SampleDate: \"15-01-1995\" is not a date";
    QTest::newRow("a time of 25 o'clock")
        << QByteArray("W,MTBE,1/15/1995 25:00,5,ug/L,,")
        << "row 2: column SampleDate: \"1/15/1995 25:00\" is not a date";
    QTest::newRow("text after the date") << QByteArray("W,MTBE,1/15/1995 approx,5,ug/L,,")
                                         << "row 2: column SampleDate: \"1/15/1995 approx\"";
    // A field of blanks counts as empty, so it is reported as missing and not as a bad date.
    QTest::newRow("no date") << QByteArray("W,MTBE, ,5,ug/L,,")
                             << "row 2: column SampleDate: the date is missing";
    QTest::newRow("a soil unit")
        << QByteArray("W,MTBE,2001-01-01,5,ug/kg,,")
        << "row 2: column Units: \"ug/kg\" is not a unit of ppb, ug/L, mg/L, ppm or ng/L";
    // In this layout an empty unit is an error, while the plain layout without a unit column means
    // ppb.
    QTest::newRow("no unit") << QByteArray("W,MTBE,2001-01-01,5,,,")
                             << "row 2: column Units: the unit is missing";
    QTest::newRow("no well") << QByteArray("  ,MTBE,2001-01-01,5,ug/L,,")
                             << "row 2: column WellName: the well's name is missing";
    QTest::newRow("no constituent") << QByteArray("W,,2001-01-01,5,ug/L,,")
                                    << "row 2: column Constituent: the constituent is missing";
    // The row ends after the comma that follows ug/L, which leaves an empty sixth field and no
    // seventh.
    QTest::newRow("a field short")
        << QByteArray("W,MTBE,2001-01-01,5,ug/L,") << "row 2: the row has 6 fields, the header 7";
    // The byte FF cannot occur in UTF-8. The field is refused instead of being kept with a
    // replacement character in the well's name.
    QTest::newRow("bytes not UTF-8") << QByteArray("W\xff,MTBE,2001-01-01,5,ug/L,,")
                                     << "row 2: column WellName: the text is not UTF-8";
    // The first line is good; the second opens a quote that takes in everything up to the end of
    // the file, the row added by the test included. That must give one problem, not one for each
    // lost row.
    QTest::newRow("a broken quote")
        << QByteArray("W,MTBE,2001-01-01,5,ug/L,,\nW,MTBE,\"2002-01-01,5,ug/L,,\n")
        << "a quoted field is not closed; the rows after it are not read";
}

// Each problem names its row and column; the good row beside it still counts.
void TestHistoryCsv::rowProblems()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, message);
    // The row under test is row 2, and a good row dated May 5, 2005 follows it to show that
    // reading goes on.
    const QByteArray file = "WellName,Constituent,SampleDate,Result,Units,Flags,DetectionLimit\n" +
                            row + "\nW,MTBE,2005-05-05,9,ug/L,,\n";
    const HistoryCsvResult r = Read(file);
    QCOMPARE(r.fatal, HistoryCsvResult::Fatal::None);
    const QStringList messages = Messages(r);
    QCOMPARE(messages.size(), 1);
    // The table may give just a part of the sentence, and the message of an open quote need not
    // begin with a row number, so a match anywhere in the text is enough.
    QVERIFY2(messages[0].startsWith(message) || messages[0].contains(message),
             qPrintable(messages[0]));
    // Rows with a quote are left out, because an open quote swallows the good row as well.
    if (!row.contains('"'))
        QVERIFY(!r.samples.empty() && r.samples.back().date == QDate(2005, 5, 5));
}

void TestHistoryCsv::unusableFiles_data()
{
    using F = HistoryCsvResult::Fatal;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<F>("fatal");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << F::NoHeader << "the file is empty";
    // Blank lines do not make a header, so this file counts as empty too.
    QTest::newRow("blank lines only")
        << QByteArray("\n\n\r\n") << F::NoHeader << "the file is empty";
    QTest::newRow("a batch CSV") << QByteArray("id,well_name,distance_ft\n1,MW-1,80\n")
                                 << F::NotHistory << "not a monitoring history's";
    // A header of the tool's layout needs its Units column, and the message names what is missing.
    // The value 5 is not taken as ppb.
    QTest::newRow("no Units column")
        << QByteArray("WellName,Constituent,SampleDate,Result\nW,MTBE,2001-01-01,5\n")
        << F::NotHistory << "row 1: the header has no Units column";
    QTest::newRow("no date column") << QByteArray("well,result\nW,5\n") << F::NotHistory
                                    << "row 1: the header has no date column";
    // Names are compared without regard to case, so Result and result clash, and the file is
    // refused instead of one of the two being picked.
    QTest::newRow("Result twice") << QByteArray(
                                         "WellName,Constituent,SampleDate,Result,Units,result\n")
                                  << F::NotHistory << "row 1: the column Result is named twice";
    // The two layouts' names for one column are the same column here, so having both is as
    // ambiguous as naming one twice.
    QTest::newRow("unit and units") << QByteArray("well,date,result,unit,units\n") << F::NotHistory
                                    << "row 1: the columns unit and units are the same column";
    QTest::newRow("no contaminant") << QByteArray("well,date,result\nW,2001-01-01,5\n")
                                    << F::NoContaminant << "no contaminant column";
    // The quote opens in the header itself, so no row can be trusted and the problem becomes fatal
    // instead of being listed.
    QTest::newRow("a broken header")
        << QByteArray("\"well,date\n") << F::Unreadable << "a quoted field is not closed";
}

void TestHistoryCsv::unusableFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(HistoryCsvResult::Fatal, fatal);
    QFETCH(QString, text);
    const HistoryCsvResult r = Read(file);
    QCOMPARE(r.fatal, fatal);
    QVERIFY2(r.fatalText.contains(text), qPrintable(r.fatalText));
    QVERIFY(r.samples.empty());

    // A folder cannot be read as a file. Reading by path must give a fatal result with a sentence,
    // not an empty history.
    QTemporaryDir dir;
    const HistoryCsvResult folder = ReadHistoryCsvFile(dir.path());
    QCOMPARE(folder.fatal, HistoryCsvResult::Fatal::Unreadable);
    QVERIFY(!folder.fatalText.isEmpty());
}

void TestHistoryCsv::headerRecognised_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("history");
    // Two of the tool's columns are enough to recognise its layout, whatever their case and the
    // blanks around them.
    QTest::newRow("tool layout") << " WELLNAME,Constituent" << true;
    QTest::newRow("plain layout") << "date,Result , well" << true;
    // Well and date alone could belong to many tables, so the plain layout is not recognised from
    // them without the result.
    QTest::newRow("plain without a result") << "well,date" << false;
    QTest::newRow("batch") << "id,well_name,highest_date" << false;
}

void TestHistoryCsv::headerRecognised()
{
    QFETCH(QString, header);
    QFETCH(bool, history);
    // The split keeps the blanks around each name, so the trimming is left to the function under
    // test.
    QCOMPARE(IsHistoryHeader(header.split(u',')), history);
}

// The tests need an application object but no windows. The moc output is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHistoryCsv)
#include "tst_historycsv.moc"
