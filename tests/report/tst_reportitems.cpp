/*
 * Checks the report as plain data, without a window or a printer. ComposeReport turns a set of
 * inputs into numbered items, and EmitReport sends those items to a recording canvas that keeps
 * one line of text per operation. A step keeps its number even when other steps are left out, so
 * the tests find a line by step and not by its position in the list. They cover the complete page,
 * the choices that drop or change lines, the exact blanks around boxes, empty input, the action
 * level's text and a canvas that fails part way.
 */
#include "model/base/modelstate.h"
#include "report/pagecanvas.h"
#include "report/report.h"
#include "tests/report/examplesite.h"
#include "tests/report/recordingcanvas.h"

#include <QLocale>
#include <QtTest>

using namespace ombrelix::model;
using namespace ombrelix::report;

namespace {

// The pointer refers into the caller's list, so that list must stay alive and unchanged while it
// is used; the callers keep it in a local variable. Null means the step is not in the report, as
// with step 32 when no contaminant is selected.
const ReportItem* FindStep(const QList<ReportItem>& items, int step)
{
    for (const ReportItem& item : items)
        if (item.step == step)
            return &item;
    return nullptr;
}

// Order and repeats are kept, so comparing the result with a Range also catches a step that is
// doubled or out of place.
QList<int> Steps(const QList<ReportItem>& items)
{
    QList<int> steps;
    for (const ReportItem& item : items)
        steps << item.step;
    return steps;
}

// Both ends are included: Range(20, 35) gives 16 numbers. A last below first gives an empty list.
QList<int> Range(int first, int last)
{
    QList<int> steps;
    for (int s = first; s <= last; ++s)
        steps << s;
    return steps;
}

} // namespace

class TestReportItems : public QObject {
    Q_OBJECT
private slots:
    void wholeReport_data();
    void wholeReport();
    void variants_data();
    void variants();
    void literalPieces_data();
    void literalPieces();
    void emptyBoxes_data();
    void emptyBoxes();
    void actionLevel_data();
    void actionLevel();
    void failureStops_data();
    void failureStops();
};

// The example site with Option 2 and MTBE, through the recording canvas: for each step the
// state it sets and what it draws.
void TestReportItems::wholeReport_data()
{
    // Each row pairs the operation that sets the font or pen with the one that draws. Both are
    // compared as exact text, so the blanks within the brackets count.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("drawing");

    auto row = [](int step, const char* name, const QString& setting, const QString& drawing) {
        QTest::addRow("%02d %s", step, name) << step << setting << drawing;
    };
    row(1, "title", "font 48", "text 1440 1040 [Ombrelix]");
    row(2, "subtitle", "font 20", "text 1440 2120 [Advection/Dispersion Model For MTBE And TBA]");
    row(3, "rule under title", "pen 8", "line 1350 2600 10000 2600");
    row(4, "admin heading", "font 16 bold", "text 1440 3240 [Administrative Data]");
    // A body line after a bold heading sets its font again without bold, so neither weight nor
    // size carries over from the item before.
    row(5, "site name", "font 10", "text 1440 3870 [Site Name:    Corner Service Station]");
    row(6, "address", "font 10", "text 1470 4110 [   Address:    12 Main Street]");
    row(7, "city", "font 10", "text 1470 4350 [         City:    Springfield]");
    row(8, "county", "font 10", "text 1500 4590 [    County:    Morris]");
    row(9, "lots", "font 10", "text 1500 5070 [      Lot(s):    12, 14]");
    row(10, "blocks", "font 10", "text 1530 5310 [  Block(s):    305]");
    // Steps 11 to 14 form a right-hand column. The height goes back from 5310 to 3870, level with
    // the site name, so step order isn't top-to-bottom order on the page.
    row(11, "case", "font 10", "text 6840 3870 [Case No.:    98-03-11-1342]");
    row(12, "ust", "font 10", "text 6860 4110 [UST No.:    0123456]");
    row(13, "latitude", "font 10",
        QString::fromUtf8("text 6740 5070 [   Latitude:    40° 47' 12.3\"]"));
    row(14, "longitude", "font 10",
        QString::fromUtf8("text 6740 5310 [Longitude:    74° 28' 5.6\"]"));
    row(15, "rule after admin", "pen 2", "line 1350 5890 10000 5890");
    row(16, "hydro heading", "font 16 bold", "text 1440 6140 [Hydrogeologic Data]");
    row(17, "conductivity", "font 10",
        "text 1440 6720 [Hydraulic Conductivity:      2.50E+01   ft/day]");
    row(18, "gradient", "font 10",
        "text 1440 6960 [Hydraulic Gradient:            5.00E-03   ft/ft]");
    row(19, "porosity", "font 10", "text 1440 7200 [Porosity:                             0.25]");
    row(20, "velocity", "font 10", "text 1440 7700 [Ground Water Velocity:      5.00E-01   ft/yr]");
    row(21, "rule after hydro", "pen 2", "line 1350 8280 10000 8280");
    row(22, "well heading", "font 16 bold", "text 1440 8520 [Well Data]");
    row(23, "well name", "font 10",
        "text 1440 9000 [Ground water monitoring well used to calibrate the model: MW-3]");
    row(24, "distance", "font 10", "text 1440 9240 [Distance from well MW-3 to source:   100  ft]");
    row(25, "reliability", "font 10",
        "text 1440 9480 [The reliability of the calibration for your site is:   83%]");
    row(26, "highest level", "font 10",
        "text 1440 9960 [Highest historical level for the contaminant of concern in well MW-3:   "
        "1,200.00 ppb]");
    row(27, "highest date", "font 10",
        "text 1440 10200 [Date for highest historical results:   3/5/1998]");
    row(28, "recent level", "font 10",
        "text 1440 10680 [The most recent results for the contaminant of concern in well MW-3:   "
        "350.00 ppb]");
    row(29, "recent date", "font 10",
        "text 1440 10920 [Date for the most recent results:   6/12/2003]");
    row(30, "rule after well", "pen 2", "line 1350 11400 10000 11400");
    row(31, "results heading", "font 16 bold", "text 1440 11640 [Results]");
    row(32, "contaminant", "font 10",
        "text 1440 12120 [Contaminant modeled: MTBE    Action Level: 70 ppb]");
    row(33, "distance result", "font 10",
        "text 1440 12600 [The plume will travel a maximum distance of 412 feet downgradient of the "
        "source.]");
    row(34, "width result", "font 10",
        "text 1440 12840 [The plume will achieve a maximum width of 96 feet.]");
    row(35, "expiration result", "font 10",
        "text 1440 13080 [The plume will remain above the Action Level until Mar. 5, 2011, which "
        "is 7 "
        "years from Jun. 20, 2004.]");
}

void TestReportItems::wholeReport()
{
    QFETCH(int, step);
    QFETCH(QString, setting);
    QFETCH(QString, drawing);

    const QList<ReportItem> items = ComposeReport(ExampleSite());
    QCOMPARE(Steps(items), Range(1, 35));
    RecordingCanvas canvas;
    QVERIFY(EmitReport(items, canvas));
    const QStringList& ops = canvas.operations();
    // The typeface first, two operations per item, the end of the document last.
    QCOMPARE(ops.size(), 1 + 2 * 35 + 1);
    QCOMPARE(ops.first(), QStringLiteral("typeface Times New Roman"));
    QCOMPARE(ops.last(), QStringLiteral("end"));
    // The typeface is at index 0, so step s has its setting at 2s - 1 and its drawing at 2s: step
    // 1 is at 1 and 2, step 35 at 69 and 70, and the end at 71.
    QCOMPARE(ops.at(2 * step - 1), setting);
    QCOMPARE(ops.at(2 * step), drawing);
}

// What changes with the velocity option and the contaminant chosen at printing time.
void TestReportItems::variants_data()
{
    QTest::addColumn<bool>("option1");
    QTest::addColumn<int>("contaminant");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("contaminantLine");

    // The same site prints another number and unit for each option, which shows that the option
    // selects the velocity that is read.
    const QString option1Velocity = "Ground Water Velocity:      3.20E-02   cm/sec";
    const QString option2Velocity = "Ground Water Velocity:      5.00E-01   ft/yr";
    const QString mtbe = "Contaminant modeled: MTBE    Action Level: 70 ppb";
    // The level stays 70 for TBA because the test changes the contaminant and not the level's
    // text, which the inputs hold ready made. The extra blank after TBA makes up for the shorter
    // name: 3 + 5 and 4 + 4 both give 8 characters.
    const QString tba = "Contaminant modeled: TBA     Action Level: 70 ppb";
    const QList<int> all = Range(1, 35);
    // Option 1 drops steps 17, 18 and 19, and the later steps keep their numbers, so the velocity
    // is step 20 either way.
    const QList<int> option1Steps = Range(1, 16) + Range(20, 35);
    QList<int> noContaminant = all;
    noContaminant.removeOne(32);

    QTest::newRow("option 2, MTBE")
        << false << int(ReportContaminant::Mtbe) << all << option2Velocity << mtbe;
    QTest::newRow("option 1, MTBE")
        << true << int(ReportContaminant::Mtbe) << option1Steps << option1Velocity << mtbe;
    QTest::newRow("option 2, TBA")
        << false << int(ReportContaminant::Tba) << all << option2Velocity << tba;
    QTest::newRow("option 1, TBA")
        << true << int(ReportContaminant::Tba) << option1Steps << option1Velocity << tba;
    QTest::newRow("no contaminant selected")
        << false << int(ReportContaminant::None) << noContaminant << option2Velocity << QString();
}

void TestReportItems::variants()
{
    QFETCH(bool, option1);
    QFETCH(int, contaminant);
    QFETCH(QList<int>, steps);
    QFETCH(QString, velocity);
    QFETCH(QString, contaminantLine);

    ReportInputs in = ExampleSite();
    in.Option1 = option1;
    in.Contaminant = ReportContaminant(contaminant);
    const QList<ReportItem> items = ComposeReport(in);
    QCOMPARE(Steps(items), steps);

    const ReportItem* velocityItem = FindStep(items, 20);
    QVERIFY(velocityItem);
    QCOMPARE(velocityItem->text, velocity);
    // The velocity line stays at 7700 for both options instead of moving up into the space Option
    // 1 leaves.
    QCOMPARE(velocityItem->y, 7700);
    // With Option 1 nothing is printed where the conductivity, gradient and porosity lines go.
    for (const ReportItem& item : items)
        if (option1 && item.kind == ReportItem::Kind::Text)
            QVERIFY2(item.y != 6720 && item.y != 6960 && item.y != 7200, qPrintable(item.text));

    const ReportItem* line = FindStep(items, 32);
    // This covers both cases: a missing item compares as an empty text, so an unexpected line
    // fails as well as a lost one.
    QCOMPARE(line ? line->text : QString(), contaminantLine);
    if (line) {
        QCOMPARE(line->y, 12120);
        QCOMPARE(line->points, 10);
    }
}

// The runs of blanks of the literal pieces. Every box holds "#" and every list "<unit>", so a
// piece's blanks are counted up to the neighbouring box text or the end of the line.
void TestReportItems::literalPieces_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("piece");
    // Before and after count the blanks around the piece, and length is the total. Address is 3 +
    // 8 + 4 = 15.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("length");

    auto row = [](const char* name, int step, const char* piece, int before, int after,
                  int length) {
        QTest::newRow(name) << step << QString::fromLatin1(piece) << before << after << length;
    };
    row("Site Name", 5, "Site Name:", 0, 4, 14);
    row("Address", 6, "Address:", 3, 4, 15);
    row("City", 7, "City:", 9, 4, 18);
    row("County", 8, "County:", 4, 4, 15);
    row("Lot(s)", 9, "Lot(s):", 6, 4, 17);
    row("Block(s)", 10, "Block(s):", 2, 4, 15);
    row("Case No.", 11, "Case No.:", 0, 4, 13);
    row("UST No.", 12, "UST No.:", 0, 4, 12);
    row("Latitude", 13, "Latitude:", 3, 4, 16);
    row("Longitude", 14, "Longitude:", 0, 4, 14);
    row("Hydraulic Conductivity", 17, "Hydraulic Conductivity:", 0, 6, 29);
    row("Hydraulic Gradient", 18, "Hydraulic Gradient:", 0, 12, 31);
    row("Porosity", 19, "Porosity:", 0, 29, 38);
    row("Ground Water Velocity", 20, "Ground Water Velocity:", 0, 6, 28);
    row("separator before the conductivity unit", 17, "<unit>", 3, 0, 9);
    row("separator before the velocity unit", 20, "<unit>", 3, 0, 9);
    row("ft/ft", 18, "ft/ft", 3, 0, 8);
    row("to source", 24, "to source:", 1, 3, 14);
    row("ft after the distance", 24, "ft", 2, 0, 4);
    row("reliability", 25, "The reliability of the calibration for your site is:", 0, 3, 55);
    row("colon before the highest level", 26, ":", 0, 3, 4);
    row("colon before the recent level", 28, ":", 0, 3, 4);
    row("highest date", 27, "Date for highest historical results:", 0, 3, 39);
    row("recent date", 29, "Date for the most recent results:", 0, 3, 36);
    row("MTBE line", 32, "Contaminant modeled: MTBE    Action Level:", 0, 1, 43);
}

void TestReportItems::literalPieces()
{
    QFETCH(int, step);
    QFETCH(QString, piece);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, length);
    // Checks the row against itself, so a miscounted number is reported before the report is
    // composed.
    QCOMPARE(before + piece.size() + after, length);

    // Option and contaminant are left at their defaults, and the table depends on them: steps 17
    // to 19 need Option 2, and the row for step 32 needs MTBE.
    ReportInputs in;
    // The marks contain no blanks, so a run of blanks ends at them. With a box left empty, the
    // blanks on its two sides would merge into one count.
    for (QString* box :
         {&in.Text1,         &in.Text2,          &in.Text3,          &in.Text4,
          &in.Text5,         &in.Text6,          &in.Text7,          &in.Text8,
          &in.Text9,         &in.Text10,         &in.Text11,         &in.Text20,
          &in.Text12,        &in.Text13,         &in.GrdwtrVel1,     &in.ConductivityBox,
          &in.GradientBox,   &in.PorosityBox,    &in.GrdwtrVel2,     &in.WellName,
          &in.DistanceBox,   &in.HistoricalBox,  &in.HighestDateBox, &in.RecentResultsBox,
          &in.RecentDateBox, &in.RelyNumber,     &in.ActionLevel,    &in.FinalDistance,
          &in.FinalWidth,    &in.ExpirationDate, &in.YearsLeft,      &in.CurrentDate})
        *box = "#";
    in.Vel1Units = in.CondUnits = in.Vel2Units = "<unit>";

    const QList<ReportItem> items = ComposeReport(in);
    const ReportItem* item = FindStep(items, step);
    QVERIFY(item);
    const QString& text = item->text;
    // The first match is used, so a piece must not occur earlier in its line; the colon of steps
    // 26 and 28 is the first one there.
    const qsizetype at = text.indexOf(piece);
    QVERIFY2(at >= 0, qPrintable(text));
    // For the Address line the piece begins at 3 and start walks back to 0, giving 3 blanks. The
    // end starts at 11 and walks to 15, the box mark, giving 15 - 3 - 8 = 4.
    qsizetype start = at;
    while (start > 0 && text.at(start - 1) == u' ')
        --start;
    qsizetype end = at + piece.size();
    while (end < text.size() && text.at(end) == u' ')
        ++end;
    QCOMPARE(at - start, qsizetype(before));
    QCOMPARE(end - at - piece.size(), qsizetype(after));
}

// Printing before any RUN and with the Admin page left empty: every box prints as empty text.
void TestReportItems::emptyBoxes_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");

    // The double blank is where the box was: one blank comes from the words before it and one from
    // the words after.
    QTest::newRow("distance before RUN")
        << 33 << "The plume will travel a maximum distance of  feet downgradient of the source.";
    QTest::newRow("width before RUN") << 34 << "The plume will achieve a maximum width of  feet.";
    QTest::newRow("expiration before RUN")
        << 35 << "The plume will remain above the Action Level until , which is  years from .";
    QTest::newRow("latitude empty") << 13 << QString::fromUtf8("   Latitude:    ° ' \"");
    QTest::newRow("longitude empty") << 14 << QString::fromUtf8("Longitude:    ° ' \"");
    QTest::newRow("site name empty") << 5 << "Site Name:    ";
    QTest::newRow("block empty") << 10 << "  Block(s):    ";
    // Five blanks remain before ft: the 3 after the colon and the 2 before the unit, with nothing
    // between them.
    QTest::newRow("well name empty") << 24 << "Distance from well  to source:     ft";
}

void TestReportItems::emptyBoxes()
{
    QFETCH(int, step);
    QFETCH(QString, text);
    const QList<ReportItem> items = ComposeReport(ReportInputs{});
    const ReportItem* item = FindStep(items, step);
    QVERIFY(item);
    QCOMPARE(item->text, text);
}

// The level comes from the record as its number text, in the locale's form.
void TestReportItems::actionLevel_data()
{
    QTest::addColumn<double>("mtbe");
    QTest::addColumn<double>("tba");
    QTest::addColumn<int>("contaminant");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("MTBE default") << 70.0 << 100.0 << int(ReportContaminant::Mtbe) << "en_US"
                                  << "70";
    QTest::newRow("TBA default") << 70.0 << 100.0 << int(ReportContaminant::Tba) << "en_US"
                                 << "100";
    // The two levels differ in each row, so reading the wrong one fails. Here 0.2 prints with the
    // decimal comma of the de_DE locale.
    QTest::newRow("fraction, comma locale") << 12.5 << 0.2 << int(ReportContaminant::Tba) << "de_DE"
                                            << "0,2";
    // Without a contaminant the text is empty even though both levels are set.
    QTest::newRow("no contaminant")
        << 70.0 << 100.0 << int(ReportContaminant::None) << "en_US" << QString();
}

void TestReportItems::actionLevel()
{
    QFETCH(double, mtbe);
    QFETCH(double, tba);
    QFETCH(int, contaminant);
    QFETCH(QString, locale);
    QFETCH(QString, text);

    ModelState state;
    state.MtbeActionLevel = Value::real(mtbe);
    state.TbaActionLevel = Value::real(tba);
    QCOMPARE(ActionLevelText(state, ReportContaminant(contaminant), QLocale(locale)), text);
    // A record that has not been loaded yet prints no level rather than a made-up 0.
    QCOMPARE(ActionLevelText(ModelState{}, ReportContaminant(contaminant), QLocale(locale)),
             QString());
}

// The first failure ends the page: nothing after it is emitted and the page is not ended.
void TestReportItems::failureStops_data()
{
    QTest::addColumn<int>("failAt");

    // Operations are counted from 1 here, one more than their list index: step s has its setting
    // at 2s and its drawing at 2s + 1. The first rule, step 3, is therefore at 6 and 7, the last
    // text, step 35, at 71, and the end at 72.
    QTest::newRow("typeface") << 1;
    QTest::newRow("title font") << 2;
    QTest::newRow("title text") << 3;
    QTest::newRow("first rule's pen") << 6;
    QTest::newRow("first rule's line") << 7;
    QTest::newRow("last text") << 71;
    QTest::newRow("end of document") << 72;
}

void TestReportItems::failureStops()
{
    QFETCH(int, failAt);
    RecordingCanvas canvas(failAt);
    QVERIFY(!EmitReport(ComposeReport(ExampleSite()), canvas));
    // The failing operation is recorded too, so the list stops at exactly failAt entries; one more
    // would mean that drawing went on.
    QCOMPARE(canvas.operations().size(), failAt);
    QCOMPARE(canvas.operations().count(QStringLiteral("end")), failAt == 72 ? 1 : 0);
}

// No GUI application is created, so these tests run without a display and must not create widgets.
QTEST_GUILESS_MAIN(TestReportItems)
#include "tst_reportitems.moc"
