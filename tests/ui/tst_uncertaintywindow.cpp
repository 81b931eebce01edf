// The Uncertainty window in the real main window: opened by Ctrl+U, ranges typed by keyboard,
// the band equal to the engine's on the same texts, refusals at the right box, results taken
// away once the site changes, and ranges that follow the velocity's unit list.
#include "model/base/measures.h"
#include "model/files/sitefile.h"
#include "model/text/textnumbers.h"
#include "model/uncertainty/engine.h"
#include "settings/unitchoice.h"
#include "tests/support/examplerun.h"
#include "tests/ui/pagesfixture.h"
#include "ui/charts/chartview.h"
#include "ui/charts/uncertaintywindow.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Fills in the example site through the controls: option 1 with its velocity on one page, then
// distance, results and dates on the other.
void TypeExample(PagesFixture& f)
{
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    f.enter("GrdwtrVel1", "3.52E-05");
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "80");
    // Each text goes to whichever box Tab has just focused, so the list must stay in the page's
    // tab order.
    for (const char* text : {"5000", "1/15/1995", "1000", "6/15/1997"}) {
        f.pressTab();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Leaves the last box too, so that its text is entered like the others.
    f.pressTab();
}

// Opens the window by its shortcut and returns null if none was made, which callers check or rely
// on not happening. A window that does not become active gives only a warning, though typing and
// focus checks depend on it.
UncertaintyWindow* Open(PagesFixture& f)
{
    QTest::keyClick(f.window.get(), Qt::Key_U, Qt::ControlModifier);
    UncertaintyWindow* w = f.window->uncertaintyWindow();
    if (w && !QTest::qWaitForWindowActive(w))
        qWarning("the Uncertainty window did not become active");
    return w;
}

// Types into a box of the Uncertainty window, over its text.
void TypeRange(UncertaintyWindow* w, RangedInput input, const QString& low, const QString& high)
{
    // The low box is filled before the high one, and each is left by Tab. An empty text just
    // clears the box, since the old text is deleted first and nothing is typed.
    for (auto [box, text] : {std::pair{w->lowBox(input), low}, {w->highBox(input), high}}) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
}

// A cell without an item reads as empty text, so a comparison fails instead of dereferencing null.
QString Cell(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// Every test makes its own PagesFixture and types the same example into it, so no test depends on
// the site another one left behind.
class TestUncertaintyWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs the band through the window, then runs the engine directly with the same ranges, draws
    // and site texts, and compares the two. Afterwards it edits the site to see the results
    // withdrawn.
    void rangesTypedGiveTheEnginesBand()
    {
        PagesFixture f;
        TypeExample(f);
        UncertaintyWindow* w = Open(f);
        QVERIFY(w);
        QVERIFY(!w->isModal());
        QCOMPARE(w->message(), UncertaintyWindow::noResultMessage());
        // Only the chosen option's inputs are offered.
        QVERIFY(w->lowBox(RangedInput::Velocity)->isVisible());
        // The example chose option 1, which takes the velocity itself, so the conductivity has no
        // box in view.
        QVERIFY(!w->lowBox(RangedInput::Conductivity)->isVisible());

        TypeRange(w, RangedInput::Velocity, "1E-05", "1E-04");
        TypeRange(w, RangedInput::DistanceFt, "60", "100");
        w->findChild<QLineEdit*>("uncertaintyDraws")->setText("2000");
        // Space presses the button, so the run is started from the keyboard as well.
        QTest::keyClick(w->findChild<QPushButton*>("uncertaintyRun"), Qt::Key_Space);
        QVERIFY(w->showsResults());

        // The same band as the engine gives on the texts the site file would keep.
        UncertaintyRanges ranges;
        // These figures must match the texts typed above, or the two bands would differ for that
        // reason alone.
        ranges.velocity = InputRange{1e-5, 1e-4};
        ranges.distanceFt = InputRange{60, 100};
        ranges.draws = 2000;
        const auto prepared = UncertaintyEngine::prepare(
            TextsOfDocument(f.window->document(), f.window->context().locale),
            f.window->context().locale, {}, QDate(2000, 1, 1), ranges);
        // std::get throws if prepare gave back anything but an engine, so a refusal ends the test
        // here.
        const UncertaintyResult expected = RunUncertainty(std::get<UncertaintyEngine>(prepared));
        QCOMPARE(w->result()->likely.lengthFt, 708);
        // The percentiles are compared for equality, with no tolerance, so the window and the
        // engine must arrive at the same draws.
        QCOMPARE(w->result()->expiration->p50, expected.expiration->p50);
        QCOMPARE(w->result()->lengthFt->p95, expected.lengthFt->p95);
        // Row 3 holds the expiration date and column 1 its P50, shown as a long date in the
        // window's locale.
        QCOMPARE(Cell(w->bandTable(), 3, 1),
                 LongDateText(expected.expiration->p50, f.window->context().locale));
        // One row for each range given, here velocity and distance.
        QCOMPARE(w->tornadoTable()->rowCount(), 2);
        QCOMPARE(w->cornersTable()->rowCount(), 8);
        QVERIFY(w->expirationChart()->chart().series.size() >= 4); // bars and P5, P50, P95

        // The site keeps the ranges, for its file.
        QCOMPARE(f.window->document().uncertainty->velocity, ranges.velocity);
        QCOMPARE(f.window->document().uncertainty->draws, 2000);

        // A change of the site takes the band away.
        f.window->activateWindow();
        // The main window has to be active again before its boxes can take the typing.
        f.clickTab(WellDataTab);
        f.enter("DistanceBox", "90");
        QVERIFY(!w->showsResults());
        QCOMPARE(w->message(), UncertaintyWindow::staleMessage());
    }

    // Goes through three refusals in one window: a low value above the site's own, half a range,
    // and a site box that is not a number. The first two are reported in the window with the focus
    // on the box to correct; the last comes as a message box.
    void refusalsPointAtTheirBox()
    {
        PagesFixture f;
        TypeExample(f);
        UncertaintyWindow* w = Open(f);
        TypeRange(w, RangedInput::Velocity, "4E-05", "1E-04"); // above the box's 3.52E-05
        QVERIFY(!w->runUncertainty());
        QCOMPARE(w->problem(), "The low ground water velocity must not be greater than its "
                               "box's value, 3.52E-05.");
        QCOMPARE(w->focusWidget(), w->lowBox(RangedInput::Velocity));
        QVERIFY(!w->showsResults());

        // With the high box emptied the range is half given, and the focus must go to the empty
        // box, not to the one just filled.
        TypeRange(w, RangedInput::Velocity, "1E-05", "");
        QVERIFY(!w->runUncertainty());
        QCOMPARE(w->problem(), "Enter both the low and the high ground water velocity, or "
                               "neither.");
        QCOMPARE(w->focusWidget(), w->highBox(RangedInput::Velocity));

        // A box of the site that RUN refuses refuses the band with its own message.
        TypeRange(w, RangedInput::Velocity, "", "");
        // Both range boxes are empty now, which counts as no range, so the only thing left to
        // refuse is the site's distance.
        f.window->activateWindow();
        f.clickTab(WellDataTab);
        f.typeInto("DistanceBox", "far");
        // Drops whatever was said while typing, so that the list below holds only what the run
        // itself reports.
        f.messages.clear();
        QVERIFY(!w->runUncertainty());
        QCOMPARE(f.messages.texts(), QStringList{"Distance Must Be a Number"});
    }

    // Changing the unit of the site's velocity must convert the ranges the site holds and the
    // texts in the open window, so that they still mean the same speeds.
    void rangesFollowTheVelocitysUnitList()
    {
        PagesFixture f;
        TypeExample(f);
        UncertaintyWindow* w = Open(f);
        TypeRange(w, RangedInput::Velocity, "1E-05", "1E-04");
        // The run comes first because the site's ranges are dereferenced below and must exist by
        // then.
        QVERIFY(w->runUncertainty());
        f.window->activateWindow();
        f.clickTab(HydroTab);
        f.choose("Vel1Units", 0); // ft/day
        const InputRange inFeet = *f.window->uncertainty()->velocity;
        // From cm/sec to ft/day: 86400 seconds in a day and 30.48 cm in a foot, so 1E-05 becomes
        // about 0.0283.
        QCOMPARE(inFeet.low, 1e-5 * 86400 / 30.48);
        QCOMPARE(inFeet.high, 1e-4 * 86400 / 30.48);
        QCOMPARE(w->lowBox(RangedInput::Velocity)->text(),
                 NumberText(inFeet.low, f.window->context().locale));
    }

    // Sets the ranges on the main window directly, without opening the Uncertainty window, and
    // counts the report's pages before and after.
    void exportedReportGetsTheUncertaintyPage()
    {
        PagesFixture f;
        TypeExample(f);
        f.clickTab(ResultsTab);
        f.click("BtnRun");
        // Counted after the RUN, so the difference below comes from the ranges alone.
        const qsizetype without = f.window->exportedReport().pages.size();
        UncertaintyRanges ranges;
        ranges.velocity = InputRange{1e-5, 1e-4};
        ranges.draws = 100;
        f.window->setUncertainty(ranges);
        QCOMPARE(f.window->exportedReport().pages.size(), without + 1);
        // Not once the inputs changed since the RUN.
        f.clickTab(WellDataTab);
        f.enter("DistanceBox", "90");
        // The whole report is empty then, not just short of the uncertainty page.
        QCOMPARE(f.window->exportedReport().pages.size(), 0);
    }

    void tablesShowEveryRowAndColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("preferred") << UncertaintyWindow::kPreferredSize;
        QTest::newRow("smallest") << UncertaintyWindow::kMinimumSize;
    }

    // Every row of the band and tornado tables is in view at any size the window takes; at its
    // preferred size (within a 1366 x 768 screen) every column of the tornado's too.
    void tablesShowEveryRowAndColumn()
    {
        QFETCH(QSize, size);
        PagesFixture f;
        TypeExample(f);
        UncertaintyWindow* w = Open(f);
        // All four ranges are given so that the tornado table has its four rows, the fullest case
        // this test lays out.
        TypeRange(w, RangedInput::Velocity, "1.5E-05", "9E-05");
        TypeRange(w, RangedInput::DistanceFt, "60", "120");
        TypeRange(w, RangedInput::HighestPpb, "3000", "8000");
        TypeRange(w, RangedInput::RecentPpb, "600", "1500");
        w->findChild<QLineEdit*>("uncertaintyDraws")->setText("200");
        QVERIFY(w->runUncertainty());
        w->resize(size);
        for (QTableWidget* table : {w->bandTable(), w->tornadoTable()}) {
            // The table's page is brought to the front first, so that it is laid out at the new
            // size before it is measured.
            w->tabs()->setCurrentWidget(table->parentWidget());
            QCoreApplication::processEvents();
            // A scroll bar whose maximum is 0 has nothing to scroll. The check is retried because
            // the layout may settle only after further events.
            QTRY_COMPARE(table->verticalScrollBar()->maximum(), 0);
            QCOMPARE(table->rowCount(), 4);
            const int last = table->rowCount() - 1;
            // Looks at the last row itself as well: its first cell must lie wholly inside the
            // visible area.
            QVERIFY2(
                table->viewport()->rect().contains(table->visualItemRect(table->item(last, 0))),
                qPrintable(table->objectName()));
        }
        if (size == UncertaintyWindow::kPreferredSize)
            QCOMPARE(w->tornadoTable()->horizontalScrollBar()->maximum(), 0);
    }

    // Under metric units the band's lengths are metres in the table and in the chart alike.
    void metricUnitsReachTheLengthChart()
    {
        PagesFixture f;
        TypeExample(f);
        UncertaintyWindow* w = Open(f);
        TypeRange(w, RangedInput::DistanceFt, "60", "120");
        w->findChild<QLineEdit*>("uncertaintyDraws")->setText("300");
        QVERIFY(w->runUncertainty());
        // The units change after the run, so results already on show have to be redrawn in metres.
        ombrelix::settings::UnitChoice::instance().choose(ombrelix::model::UnitSystem::Metric);
        // The unit choice is shared by the whole process. The guard puts it back even when a
        // failing check returns early, so later tests still see US units.
        const auto back = qScopeGuard([] {
            ombrelix::settings::UnitChoice::instance().choose(
                ombrelix::model::UnitSystem::UsCustomary);
        });
        const ombrelix::plot::Chart& chart = w->lengthChart()->chart();
        QCOMPARE(chart.x.unit, "m");
        // The result itself stays in feet under metric units; only what is shown is converted.
        const int p50 = w->result()->lengthFt->p50;
        // The check below leaves room for rounding to one decimal: 708 ft is 215.7984 m, and 215.8
        // would pass.
        const double metres = ReportedMetres(p50);
        // 1 ft is 0.3048 m exactly; the mark stands where the table's figure says.
        QVERIFY(std::fabs(metres - p50 * 0.3048) <= 0.05);
        QCOMPARE(Cell(w->bandTable(), 0, 1), f.window->context().locale.toString(metres, 'f', 1));
        // The mark is found by the start of its name, so its place among the series does not
        // matter.
        const auto mark = std::find_if(chart.series.begin(), chart.series.end(),
                                       [](const auto& s) { return s.name.startsWith("P50 "); });
        QVERIFY(mark != chart.series.end());
        QCOMPARE(mark->points.front().x(), metres);
        QVERIFY2(mark->name.endsWith(" m"), qPrintable(mark->name));
        // Lengths left in feet would be over three times too large and run past this limit; the
        // extra metre is leeway.
        for (const QPointF& p : chart.series.front().points)
            QVERIFY(p.x() <= ReportedMetres(w->result()->lengthFt->max) + 1);
    }

    // OMBRELIX_UNCERTAINTY_SHOTS=<folder> keeps a picture of each tab, to look at.
    void pictures()
    {
        // The folder must exist already, because saving a picture does not create it.
        const QString folder = qEnvironmentVariable("OMBRELIX_UNCERTAINTY_SHOTS");
        if (folder.isEmpty())
            QSKIP("OMBRELIX_UNCERTAINTY_SHOTS is not set");
        PagesFixture f;
        TypeExample(f);
        UncertaintyWindow* w = Open(f);
        TypeRange(w, RangedInput::Velocity, "1E-05", "2E-04");
        TypeRange(w, RangedInput::DistanceFt, "50", "150");
        TypeRange(w, RangedInput::HighestPpb, "3000", "9000");
        TypeRange(w, RangedInput::RecentPpb, "500", "1500");
        QVERIFY(w->runUncertainty());
        w->resize(1366, 740);
        for (int i = 0; i < w->tabs()->count(); ++i) {
            w->tabs()->setCurrentIndex(i);
            // Lets events run for a moment so that the tab is laid out and painted before it is
            // grabbed.
            QTest::qWait(50);
            // Files are numbered by tab from 0, as in uncertainty-0.png, and a later run writes
            // over them.
            w->grab().save(QStringLiteral("%1/uncertainty-%2.png").arg(folder).arg(i));
        }
    }
};

QTEST_MAIN(TestUncertaintyWindow)
#include "tst_uncertaintywindow.moc"
