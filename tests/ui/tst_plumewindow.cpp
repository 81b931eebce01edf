// The plume window on its own: what it shows before and after a run, the map's fields, the
// readout and the exports, with the message boxes recorded.
#include "geo/northup.h"
#include "model/plumefigures.h"
#include "tests/support/examplerun.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/charts/chartview.h"
#include "ui/charts/plumewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ombrelix;
using namespace ombrelix::model;
using namespace ombrelix::ui;

namespace {

// The locale is fixed so that typed dates and numbers, and the words compared with them, don't
// depend on the machine's settings: "2/24/2004" reads as month, day, year.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// The figures of a finished example run. The numbers and dates expected below, such as 710.7 ft
// and Nov. 11, 1999, belong to that run, so a change to it means a change to those texts too.
model::PlumeFigures ExampleFigures()
{
    return ExampleRunFigures();
}

// Typing into a box and leaving it, as the user does.
void TypeAndLeave(QLineEdit* box, const QString& text)
{
    // Selecting first makes the typed text replace the old one instead of adding to it. With an
    // empty text no key is sent and the old text stays, so a test that empties a box has to clear
    // it itself. Return ends the edit, which is when QLineEdit reports it.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

// Qt Test runs each private slot as a test, with the _data slot feeding rows to the one it is
// named after. A test builds its own recorder and window, the recorder first, because the window
// is handed it and is destroyed before it. Controls are looked up by object name, so renaming one
// in the window breaks the lookups here.
class TestPlumeWindow : public QObject {
    Q_OBJECT

private slots:
    // Walks the window through its states: no run, figures shown, then a message that takes the
    // figures away again.
    void messageUntilARun()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        QCOMPARE(w.objectName(), QStringLiteral("PlumeWindow"));
        QVERIFY(w.windowFlags() & Qt::Window);
        QVERIFY(!w.showsCharts());
        QCOMPARE(w.message(), PlumeWindow::noRunMessage());
        w.showFigures(ExampleFigures());
        QVERIFY(w.showsCharts());
        // Out of date: the words given, and no old curves to export.
        w.showMessage(QStringLiteral("The solutions are out of date."));
        QVERIFY(!w.showsCharts());
        QCOMPARE(w.message(), QStringLiteral("The solutions are out of date."));
        QVERIFY(!w.charts().has_value());
        // The false result comes with no message box. A failed write does raise one, as exports()
        // shows, so this refusal happens for want of curves and not because the folder is missing.
        QVERIFY(!w.exportCurves(QStringLiteral("/nonexistent/never.csv")));
        QVERIFY(boxes.shown.isEmpty());
    }

    // The chart descriptions and the figures label are separate texts built from the same run, so
    // both are checked: 710.7 ft and 708 ft have to turn up in each.
    void chartsAreNamedAndDescribed()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        const ChartView* plan = w.view(PlumeWindow::Which::Plan);
        QCOMPARE(plan->objectName(), QStringLiteral("PlanChart"));
        QCOMPARE(plan->accessibleName(), QStringLiteral("Plan view: the plume's footprint"));
        QVERIFY(plan->accessibleDescription().contains(QStringLiteral("710.7 ft")));
        QVERIFY(plan->accessibleDescription().contains(QStringLiteral("708 ft long")));
        QVERIFY(w.view(PlumeWindow::Which::Well)
                    ->accessibleDescription()
                    .contains(QStringLiteral("Nov. 4, 2012")));
        const QString figures = w.findChild<QLabel*>(QStringLiteral("PlumeFigures"))->text();
        QVERIFY(figures.contains(QStringLiteral("708 x 283 ft")));
        // The area is the plume's own and not that of the box around it: 710.7 x 299.3 ft would be
        // about 212,700 sq ft, or 4.88 acres, against the 3.64 shown.
        QVERIFY(figures.contains(QStringLiteral("reach 710.7 ft, width 299.3 ft, 3.64 acres")));
        QVERIFY(figures.contains(QStringLiteral("falls below 70 ppb on Nov. 11, 1999")));
        QVERIFY(figures.contains(QStringLiteral("highest result's anchor: Apr. 16, 1999")));
    }

    // Checks the readout in three ways: the label after a mouse move, the view asked directly for
    // the same pixel, and the label again as the keys move the point.
    void readoutUnderTheMouse()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        // The size is set and the window exposed before anything is measured, since the chart's
        // rectangle is settled only once the window has been laid out.
        w.resize(1280, 860);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChartView* plan = w.view(PlumeWindow::Which::Plan);
        // The test works out the same layout as the view from its chart, rectangle and scale. The
        // scale is 1 at 96 dpi and 1.5 at 144 dpi; with another one the pixel found below would
        // lie over a different point of the data.
        const plot::ChartLayout layout(plan->chart(), QRectF(plan->rect()),
                                       plan->logicalDpiY() / 96.0);
        // Rounding to a whole pixel moves the point by up to half a pixel each way, so 410 ft may
        // read back as 409.7. The checks below allow 3 ft for that.
        const QPoint at = layout.toPixel({410, 0}).toPoint();
        QTest::mouseMove(plan, at);
        const QString text = w.findChild<QLabel*>(QStringLiteral("PlumeReadout"))->text();
        // "409.7 ft, 0 ft": the pixel's data, to the pixel's size.
        const QStringList parts = text.split(QStringLiteral(" ft, "));
        // Splitting "409.7 ft, 0 ft" at " ft, " leaves "409.7" and "0 ft". The second part still
        // has its unit, which chopped(3) takes off before the number is read.
        QCOMPARE(parts.size(), 2);
        QVERIFY2(std::abs(parts[0].toDouble() - 410) < 3, qPrintable(text));
        QVERIFY2(std::abs(kUs.toDouble(parts[1].chopped(3))) < 3, qPrintable(text));
        const std::optional<plot::Readout> r = plan->readoutAt(at);
        QVERIFY(r && std::abs(r->data.x() - 410) < 3 && std::abs(r->data.y()) < 3);
        QVERIFY(!r->curve); // a footprint's ring is no curve of x

        // From the keyboard: Right puts the point in the middle of the axes, then moves it on.
        ChartView* well = w.view(PlumeWindow::Which::Well);
        well->setFocus();
        auto* readout = w.findChild<QLabel*>(QStringLiteral("PlumeReadout"));
        QTest::keyClick(well, Qt::Key_Right);
        const QString middle = readout->text();
        QVERIFY2(middle.contains(QStringLiteral("Model curve at the well: ")), qPrintable(middle));
        // The text only has to differ from the one before, so the test doesn't depend on how far a
        // Shift step goes.
        QTest::keyClick(well, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(readout->text() != middle);
        // Escape takes the point away, and the label is emptied with it.
        QTest::keyClick(well, Qt::Key_Escape);
        QVERIFY(readout->text().isEmpty());
    }

    // The guide under the pointer is drawn over the chart, never in place of it.
    void chartStaysUnderThePointer_data()
    {
        // The enum travels through the table as an int and is cast back in the test, so it needs
        // no metatype of its own. Each row runs the test once, with a new window.
        QTest::addColumn<int>("which");
        QTest::newRow("at the well") << int(PlumeWindow::Which::Well);
        QTest::newRow("plan view") << int(PlumeWindow::Which::Plan);
        QTest::newRow("centre line") << int(PlumeWindow::Which::CentreLine);
    }
    void chartStaysUnderThePointer()
    {
        QFETCH(int, which);
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        w.resize(1280, 860);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChartView* view = w.view(PlumeWindow::Which(which));
        view->setFocus(); // the focus frame is drawn last, over the guide
        // Rows with dark ink inside the focus frame: the chart's text, axes and curves.
        const auto inkedRows = [](const QImage& image) {
            // Counts rows and not pixels, so a thin guide line crossing the text or a curve hardly
            // matters, while a chart that has gone missing takes most of its rows with it.
            int rows = 0;
            // The two outermost pixels on each side are left out because the focus frame is drawn
            // there. Its ink would otherwise count even with no chart inside it.
            for (int y = 2; y < image.height() - 2; ++y)
                for (int x = 2; x < image.width() - 2; ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        // One dark pixel, below 128 on the grey scale of 0 to 255, is enough for a
                        // row. The break leaves the inner loop only, so the count goes on with the
                        // next row.
                        ++rows;
                        break;
                    }
            return rows;
        };
        // The reference count has to be taken before the pointer is moved into the plot, while no
        // guide is drawn. grab() paints the widget into an image, so nothing is read from the
        // screen.
        const int plain = inkedRows(view->grab().toImage());
        const plot::ChartLayout layout(view->chart(), QRectF(view->rect()),
                                       view->logicalDpiY() / 96.0);
        const QRectF plot = layout.plotArea();
        // Four places across the plot at half its height, given as shares of its width so that
        // they fall inside the axes of all three charts.
        for (const double f : {0.1, 0.35, 0.6, 0.9}) {
            QTest::mouseMove(view,
                             QPointF(plot.left() + f * plot.width(), plot.center().y()).toPoint());
            const int guided = inkedRows(view->grab().toImage());
            // The guide may add dark rows but must not take any away, hence "at least" and not
            // "equal".
            QVERIFY2(
                guided >= plain,
                qPrintable(
                    QStringLiteral("%1 of %2 rows inked at %3").arg(guided).arg(plain).arg(f)));
        }
    }

    // Tells the user's edits from the program's own by counting placementChanged: a valid edit
    // adds one, a refused edit and setPlacement() add none.
    void azimuthAndHemispheres()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy changed(&w, &PlumeWindow::placementChanged);
        auto* azimuth = w.findChild<QLineEdit*>(QStringLiteral("FlowAzimuthBox"));
        TypeAndLeave(azimuth, QStringLiteral("135"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.placement().flowAzimuthDeg, 135.0);
        // The angle goes on to the chart as well as into the placement: 135 typed gives 135 as the
        // plan's north.
        QCOMPARE(w.charts()->plan.northDeg, 135.0);

        // No angle: said beside the box, nothing stored, no message box.
        TypeAndLeave(azimuth, QStringLiteral("400"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.placement().flowAzimuthDeg, 135.0);
        // isVisible() is true only when the window itself is shown, which is why this test shows
        // it first.
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("FlowAzimuthProblem"))->isVisible());
        QVERIFY(boxes.shown.isEmpty());

        // The program's own setting is no user change.
        model::PlumePlacement south;
        // Only the hemisphere is set, so this placement has no azimuth. Handing it over must empty
        // the box that still holds "400" and take the north off the plan, not just move the
        // hemisphere box.
        south.latitude = model::LatitudeHemisphere::South;
        w.setPlacement(south);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("LatitudeHemisphereBox"))->currentIndex(),
                 1);
        QVERIFY(azimuth->text().isEmpty());
        QVERIFY(!w.charts()->plan.northDeg.has_value());
    }

    // Each choice of the map panel is the user's change of the site's placement; a text that is
    // no date or depth is said beside its box and changes nothing.
    void mapPanelChoices()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy changed(&w, &PlumeWindow::placementChanged);
        // QComboBox sends activated() only for a choice made by the user, and setCurrentIndex()
        // doesn't count as one. The signal is therefore sent by hand after the index is set.
        auto choose = [&](const char* name, int index) {
            auto* box = w.findChild<QComboBox*>(QLatin1String(name));
            box->setCurrentIndex(index);
            emit box->activated(index);
        };
        choose("CeaBoundaryBox", 2);
        QCOMPARE(w.placement().ceaBoundary, CeaBoundary::Reported);
        choose("CoordinateSystemBox", 0);
        QCOMPARE(w.placement().crs, QStringLiteral("EPSG:3424"));
        // Two choices, two signals: setting the index and sending activated() must not be counted
        // as two changes.
        QCOMPARE(changed.count(), 2);

        auto* start = w.findChild<QLineEdit*>(QStringLiteral("CeaStartDateBox"));
        auto* depth = w.findChild<QLineEdit*>(QStringLiteral("CeaDepthBox"));
        auto* problem = w.findChild<QLabel*>(QStringLiteral("CeaFilingProblem"));
        TypeAndLeave(start, QStringLiteral("2/24/2004"));
        QCOMPARE(w.placement().ceaStartDate, QDate(2004, 2, 24));
        TypeAndLeave(depth, QStringLiteral("25.5"));
        QCOMPARE(w.placement().ceaDepthFt, 25.5);
        QCOMPARE(changed.count(), 4);
        // February 30 is no date, not even in the leap year 2004, so the date stored before has to
        // stay.
        TypeAndLeave(start, QStringLiteral("2/30/2004"));
        QVERIFY(problem->isVisible());
        TypeAndLeave(depth, QStringLiteral("-3"));
        // The date and the depth share one problem label. With both texts wrong it has to quote
        // the depth just typed, not only the date refused before it.
        QVERIFY(problem->text().contains(QStringLiteral("\"-3\"")));
        QCOMPARE(w.placement().ceaStartDate, QDate(2004, 2, 24));
        QCOMPARE(w.placement().ceaDepthFt, 25.5);
        // An empty box is a valid answer: the depth goes from 25.5 to not set, and the problem
        // label is hidden. The box is cleared directly because TypeAndLeave() with no text would
        // leave "-3" in it.
        depth->clear();
        QTest::keyClick(depth, Qt::Key_Return);
        QVERIFY(!problem->isVisible());
        QVERIFY(!w.placement().ceaDepthFt);

        w.findChild<QCheckBox*>(QStringLiteral("AllShapesBox"))->click();
        QCOMPARE(w.placement().allShapes, true);
        QVERIFY(boxes.shown.isEmpty());

        // The program's own setting shows the choices and is no user change.
        const int before = changed.count();
        // Everything but the coordinate system is left at its default, so the checks also show
        // that setPlacement() resets the date and the tick left from the choices above.
        PlumePlacement p;
        p.crs = QStringLiteral("EPSG:32618");
        w.setPlacement(p);
        QCOMPARE(changed.count(), before);
        auto* crs = w.findChild<QComboBox*>(QStringLiteral("CoordinateSystemBox"));
        // The code is read from the item's data, so the check doesn't depend on the wording shown
        // in the list.
        QCOMPARE(crs->currentData().toString(), QStringLiteral("EPSG:32618"));
        QVERIFY(start->text().isEmpty());
        QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("AllShapesBox"))->isChecked());
    }

    // A position typed as decimal degrees or as an easting and northing is kept at full
    // precision, signs giving the hemispheres, and told to the Admin page; once the azimuth is
    // known the plan view is north up in the chosen system, and the flow-aligned one a click
    // away.
    void positionAndNorthUp()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        PlumePlacement p;
        p.crs = QStringLiteral("EPSG:3424");
        w.setPlacement(p);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.showsNorthUp());
        QSignalSpy typed(&w, &PlumeWindow::sourcePositionTyped);

        auto* kind = w.findChild<QComboBox*>(QStringLiteral("SourcePositionKindBox"));
        auto* first = w.findChild<QLineEdit*>(QStringLiteral("SourcePositionFirstBox"));
        auto* second = w.findChild<QLineEdit*>(QStringLiteral("SourcePositionSecondBox"));
        // Entry 1 of the kind box takes decimal degrees, and entry 2, used further down, an
        // easting and a northing. The kind is chosen before typing because it decides how the two
        // texts are read.
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        TypeAndLeave(first, QStringLiteral("-33.8688123"));
        TypeAndLeave(second, QStringLiteral("151.2093456"));
        QCOMPARE(w.placement().sourceLatDeg, -33.8688123);
        QCOMPARE(w.placement().sourceLonDeg, 151.2093456);
        QCOMPARE(w.placement().latitude, LatitudeHemisphere::South);
        QCOMPARE(w.placement().longitude, LongitudeHemisphere::East);
        // Two boxes were filled but one signal came: a latitude without its longitude isn't yet a
        // position to pass on.
        QCOMPARE(typed.count(), 1);
        QCOMPARE(typed.front().at(0).toDouble(), -33.8688123);

        // Easting and northing of the New Jersey grid, from the grid's own transformation.
        const geo::NorthUpResult nj =
            geo::NorthUpFrame(40.7083333, -74.3208333, 0, QStringLiteral("EPSG:3424"));
        QVERIFY(nj.frame);
        // The frame's origin is the source, so the plume point (0, 0) gives the source's own
        // easting and northing. The azimuth of 0 passed above makes no difference there, as
        // turning about the origin leaves it in place.
        const QPointF en = nj.frame->fromPlume({0, 0});
        kind->setCurrentIndex(2);
        emit kind->activated(2);
        // Four decimals are enough for the check below: rounding is off by at most 0.00005 ft,
        // roughly 1.4e-10 of a degree of latitude, well under the 1e-8 allowed. The US format also
        // puts commas between the thousands, so the box has to read those too.
        TypeAndLeave(first, kUs.toString(en.x(), 'f', 4));
        TypeAndLeave(second, kUs.toString(en.y(), 'f', 4));
        QVERIFY(std::abs(*w.placement().sourceLatDeg - 40.7083333) < 1e-8);
        // The longitude is west and so negative; adding 74.3208333 gives its distance from the
        // expected value.
        QVERIFY(std::abs(*w.placement().sourceLonDeg + 74.3208333) < 1e-8);
        QCOMPARE(w.placement().longitude, LongitudeHemisphere::West);
        QCOMPARE(typed.count(), 2);

        auto* azimuth = w.findChild<QLineEdit*>(QStringLiteral("FlowAzimuthBox"));
        // The azimuth was the last thing wanting: the position and the system were there already,
        // and the view turns north up without a click on the box.
        TypeAndLeave(azimuth, QStringLiteral("135"));
        QVERIFY(w.showsNorthUp());
        QVERIFY(w.mapProblem().isEmpty());
        QCOMPARE(w.shownPlan()->title,
                 QStringLiteral("Plan view, north up: NAD83 / New Jersey (ftUS)"));
        // The plan the window reports and the chart the view draws are asked for separately, so
        // the two can't drift apart unnoticed.
        QCOMPARE(w.view(PlumeWindow::Which::Plan)->chart().title, w.shownPlan()->title);
        auto* northUp = w.findChild<QCheckBox*>(QStringLiteral("NorthUpBox"));
        northUp->click();
        QVERIFY(!w.showsNorthUp());
        QCOMPARE(w.view(PlumeWindow::Which::Plan)->chart().title, QStringLiteral("Plan view"));
        northUp->click();
        QVERIFY(w.showsNorthUp());

        // Without a position the view is north up around the source, and says why.
        w.setPlacement([] {
            // The placement has an azimuth but no position. The azimuth alone is enough to turn
            // the view, which then measures from the source instead of in grid coordinates.
            PlumePlacement q;
            q.flowAzimuthDeg = 135;
            return q;
        }());
        QVERIFY(w.showsNorthUp());
        QCOMPARE(w.shownPlan()->x.label, QStringLiteral("East of the source"));
        QVERIFY(w.mapProblem().contains(QStringLiteral("latitude")));
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("MapNotice"))->text().contains(w.mapProblem()));
        QVERIFY(boxes.shown.isEmpty());
    }

    // The Shapefile and KML buttons write the placed boundary through the geo layer.
    void mapFiles()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        QTemporaryDir dir;
        QVERIFY(!w.exportShapefile(dir.filePath(QStringLiteral("cea.shp"))));
        QVERIFY(boxes.texts().front().contains(QStringLiteral("latitude")));
        boxes.clear();
        PlumePlacement p;
        p.flowAzimuthDeg = 135;
        p.crs = QStringLiteral("EPSG:3424");
        p.sourceLatDeg = 40.7083333;
        p.sourceLonDeg = -74.3208333;
        w.setPlacement(p);
        // The position is complete by now, so it is the name's wrong extension that gets this
        // export refused.
        QVERIFY(!w.exportShapefile(dir.filePath(QStringLiteral("cea.txt"))));
        boxes.clear();
        QVERIFY2(w.exportShapefile(dir.filePath(QStringLiteral("cea.shp"))),
                 qPrintable(boxes.texts().join('|')));
        // A Shapefile is a set of files sharing one base name, so all five have to be there and
        // not just the .shp.
        for (const char* suffix : {"shp", "shx", "dbf", "prj", "cpg"})
            QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("cea.") + QLatin1String(suffix))),
                     suffix);
        QFile prj(dir.filePath(QStringLiteral("cea.prj")));
        QVERIFY(prj.open(QIODevice::ReadOnly));
        // The grid's name in the .prj shows that the system chosen in the placement, EPSG:3424,
        // reached the file.
        QVERIFY(prj.readAll().contains("New_Jersey"));
        QVERIFY(w.exportKml(dir.filePath(QStringLiteral("cea.kml"))));
        QFile kml(dir.filePath(QStringLiteral("cea.kml")));
        QVERIFY(kml.open(QIODevice::ReadOnly));
        QVERIFY(kml.readAll().contains("CEA boundary"));
        QVERIFY(boxes.shown.isEmpty());

        // A FIFO in a companion file's place is refused at once, never waited on: a watchdog
        // opens it for reading if the export is still waiting after five seconds.
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("piped.dbf")));
        // Opening a FIFO for writing normally waits until someone opens it for reading. An export
        // that simply opened piped.dbf would hang the whole test run here.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Both flags are shared by the two threads, hence atomic: finished is set by the test once
        // the export returns, rescued by the watchdog if it had to step in.
        std::atomic<bool> finished{false}, rescued{false};
        std::thread watchdog([&] {
            // 100 waits of 50 ms make the five seconds, and the loop ends early once the export
            // has returned.
            for (int i = 0; i < 100 && !finished; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (finished)
                return;
            // Recorded before the FIFO is opened, so that the test fails even though the export
            // then gets away. O_NONBLOCK keeps the watchdog from waiting in turn for a writer.
            rescued = true;
            const int fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
            // The reading end stays open until the export is over; closing it sooner could end the
            // process with SIGPIPE on the export's next write.
            while (!finished)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::close(fd);
        });
        const bool written = w.exportShapefile(dir.filePath(QStringLiteral("piped.shp")));
        // This has to come before join(), since a watchdog that stepped in waits for it. The
        // checks come after join() because a failed one returns from the function, and destroying
        // a thread not yet joined ends the program.
        finished = true;
        watchdog.join();
        QVERIFY2(!rescued, "the export waited for a reader of the FIFO");
        QVERIFY(!written);
        QCOMPARE(boxes.texts().size(), 1);
        // Refusing the .dbf refuses the whole set: no .shp may be left behind without its
        // companions.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("piped.shp"))));
    }

    // The map files name the site, its case and UST numbers and the well as the Admin and Well
    // Data pages give them, as the command line's do.
    void mapFilesNameTheSite()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        PlumePlacement p;
        p.flowAzimuthDeg = 135;
        p.sourceLatDeg = 40.7083333;
        p.sourceLonDeg = -74.3208333;
        w.setPlacement(p);
        // The texts are handed over as a function, not as values. The é in the name also checks
        // that text outside ASCII comes through the JSON unharmed.
        w.setSiteTexts([] {
            SiteTexts t;
            t.siteName = QStringLiteral("Café station");
            t.caseNumber = QStringLiteral("NJ-2000-0142");
            t.ustNumber = QStringLiteral("UST-77");
            t.wellName = QStringLiteral("MW-2");
            return t;
        });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plume.geojson"));
        QVERIFY2(w.exportGeoJson(path), qPrintable(boxes.texts().join('|')));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray features = QJsonDocument::fromJson(file.readAll())["features"].toArray();
        // Without this an empty collection would pass, as the loop below would have nothing to
        // check.
        QVERIFY(!features.isEmpty());
        for (const QJsonValue& f : features) {
            const QJsonObject props = f["properties"].toObject();
            // The site's name is wanted on each feature, the well's name on the well, and the case
            // and UST numbers on the CEA boundary.
            QCOMPARE(props["site_name"].toString(), QStringLiteral("Café station"));
            if (props["kind"] == QStringLiteral("well"))
                QCOMPARE(props["label"].toString(), QStringLiteral("MW-2"));
            if (props["kind"] == QStringLiteral("cea")) {
                QCOMPARE(props["case_number"].toString(), QStringLiteral("NJ-2000-0142"));
                QCOMPARE(props["ust_number"].toString(), QStringLiteral("UST-77"));
            }
        }
    }

    // A name typed in the export dialog without its extension gets the one of the file's type,
    // as in the program's other save dialogs, rather than a refusal or a file no tool opens.
    void typedNameGetsTheExtension()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        PlumePlacement p;
        p.flowAzimuthDeg = 135;
        p.sourceLatDeg = 40.7083333;
        p.sourceLonDeg = -74.3208333;
        w.setPlacement(p);
        QTemporaryDir dir;
        bool answered = false;
        // Has to be called before the export: the dialog blocks its caller in an event loop of its
        // own, and the timer set here fires inside that loop. The name is captured by value
        // because answer() has returned by then; dir and answered outlive the dialog.
        const auto answer = [&](const QString& name) {
            QTimer::singleShot(0, [&, name] {
                // If something other than a file dialog is in front, answered stays false, and the
                // check after the export tells that apart from a wrong file name.
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                answered = true;
                dialog->selectFile(dir.filePath(name));
                // QFileDialog makes accept() protected, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };
        answer(QStringLiteral("cea"));
        w.exportShapefileAs();
        QVERIFY(answered);
        QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("cea.shp"))),
                 qPrintable(boxes.texts().join('|')));
        // Reset so that the first dialog's answer can't stand in for the second's.
        answered = false;
        answer(QStringLiteral("boundary"));
        w.exportKmlAs();
        QVERIFY(answered);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("boundary.kml"))));
        // The extension has to be part of the one file written; a file under the bare name beside
        // it would be wrong too.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("boundary"))));
        QVERIFY(boxes.shown.isEmpty());
    }

    // Charts and curves first, then the map's refusals in the order they are met, then a path that
    // can't be written and a symbolic link.
    void exports()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        QTemporaryDir dir;
        QVERIFY(w.exportChart(PlumeWindow::Which::Well, plot::ChartFormat::Png,
                              dir.filePath(QStringLiteral("well.png"))));
        // Reading the image back shows that the file is a picture Qt can decode and not merely
        // that it exists.
        QVERIFY(!QImage(dir.filePath(QStringLiteral("well.png"))).isNull());
        QVERIFY(w.exportCurves(dir.filePath(QStringLiteral("curves.csv"))));
        QFile csv(dir.filePath(QStringLiteral("curves.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readLine(), QByteArray("\"chart\",\"series\",\"x\",\"y\"\r\n"));

        // The map is refused, with the reason, until the coordinates and the azimuth are there;
        // no file is asked for meanwhile.
        int asked = 0;
        // Stands in for the save dialog: it counts how often a name is asked for and accepts the
        // suggested one inside the temporary folder. That is where plume.geojson comes from below.
        w.setFileChooser([&](const QString&, const QString& name, const QString&) {
            ++asked;
            return dir.filePath(name);
        });
        w.exportGeoJsonAs();
        QCOMPARE(asked, 0);
        QCOMPARE(boxes.texts(),
                 QStringList{"The map needs the site's latitude degrees: its box on the Admin "
                             "page is empty."});
        // With the coordinates in place the next refusal has to be about the azimuth, so the
        // message names what is still wanting and not what was already supplied.
        w.setCoordinates([] { return geo::CoordinateTexts{"40", "12", "30", "74", "30", "15"}; });
        boxes.clear();
        w.exportGeoJsonAs();
        QCOMPARE(asked, 0);
        QVERIFY(boxes.texts().front().contains(QStringLiteral("flow azimuth")));
        model::PlumePlacement placement;
        // This placement has an azimuth but no position of its own, so the map's position comes
        // from the coordinate texts set above.
        placement.flowAzimuthDeg = 90;
        w.setPlacement(placement);
        boxes.clear();
        w.exportGeoJsonAs();
        // The count of 1 belongs to this export alone: the two refusals before it asked for no
        // name.
        QCOMPARE(asked, 1);
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("plume.geojson"))));

        // A file that cannot be written is said so.
        const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/curves.csv"));
        QVERIFY(!w.exportCurves(nowhere));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().front().startsWith(
            QStringLiteral("Could not write \"%1\"").arg(nowhere)));
        QVERIFY(boxes.texts().front().endsWith(QStringLiteral("No file was written.")));

        // A link is followed: its target gets the export, the link stays.
        const QString target = dir.filePath(QStringLiteral("target.csv"));
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // The old content shows afterwards whether the target was really rewritten. The file is
        // closed before the export so that these bytes are on disk first.
        t.write("keep");
        t.close();
        QVERIFY(QFile::link(target, link));
        QVERIFY(w.exportCurves(link));
        // Both halves matter: putting a new file in the link's place would leave "keep" in the
        // target, and the path would no longer be a link.
        QVERIFY(QFileInfo(link).isSymLink());
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray curves = written.readAll();
        QVERIFY2(curves != "keep" && curves.startsWith("\"chart\",\"series\",\"x\",\"y\""),
                 curves.left(80));
    }

    // Print puts the three charts on one page of the chosen printer, as they are drawn here.
    void printsTheChartsOnOnePage()
    {
        // Stands in for the print dialog: it turns the printer to a PDF file and answers as if the
        // user had agreed. It is declared before the window, which holds on to it by pointer, and
        // so outlives it.
        struct PdfChooser : PrinterChooser {
            QString path;
            bool choose(QPrinter& printer, QWidget*) override
            {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                return true;
            }
        } chooser;
        QTemporaryDir dir;
        chooser.path = dir.filePath(QStringLiteral("charts.pdf"));
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.setPrinterChooser(&chooser);
        // Returns false without a message box; the check at the end covers this call as well.
        QVERIFY(!w.printCharts()); // nothing to print before a run
        w.showFigures(ExampleFigures());
        QVERIFY(w.printCharts());
        QProcess tool;
        // The "-" sends the text to standard output. The test needs pdftotext on the path: if it
        // can't be started, waitForFinished() returns false and the test fails there.
        tool.start(QStringLiteral("pdftotext"), {chooser.path, QStringLiteral("-")});
        QVERIFY(tool.waitForFinished(30000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        for (const char* title : {"At the well", "Plan view", "Centre line"})
            QVERIFY2(text.contains(QLatin1String(title)), title);
        // pdftotext ends each page with a form feed, so three charts on three pages would give 3
        // here.
        QCOMPARE(text.count(QChar(u'\f')), 1); // one page
        QVERIFY(boxes.shown.isEmpty());
    }
};

// Makes a main() with the application object that widgets need. The .moc is included below because
// a class with Q_OBJECT declared in a .cpp file needs its generated code in that same file.
QTEST_MAIN(TestPlumeWindow)
#include "tst_plumewindow.moc"
