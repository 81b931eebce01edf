// The plume window on its own: what it shows before and after a run, the map's fields, the
// readout and the exports, with the message boxes recorded.
#include "model/plumefigures.h"
#include "tests/support/examplerun.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/charts/chartview.h"
#include "ui/charts/plumewindow.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrelix;
using namespace ombrelix::model;
using namespace ombrelix::ui;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

model::PlumeFigures ExampleFigures()
{
    return ExampleRunFigures();
}

// Typing into a box and leaving it, as the user does.
void TypeAndLeave(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestPlumeWindow : public QObject {
    Q_OBJECT

private slots:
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
        QVERIFY(!w.exportCurves(QStringLiteral("/nonexistent/never.csv")));
        QVERIFY(boxes.shown.isEmpty());
    }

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
        QVERIFY(figures.contains(QStringLiteral("reach 710.7 ft, width 299.3 ft, 3.64 acres")));
        QVERIFY(figures.contains(QStringLiteral("falls below 70 ppb on Nov. 11, 1999")));
        QVERIFY(figures.contains(QStringLiteral("highest result's anchor: Apr. 16, 1999")));
    }

    void readoutUnderTheMouse()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        w.resize(1280, 860);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChartView* plan = w.view(PlumeWindow::Which::Plan);
        const plot::ChartLayout layout(plan->chart(), QRectF(plan->rect()),
                                       plan->logicalDpiY() / 96.0);
        const QPoint at = layout.toPixel({410, 0}).toPoint();
        QTest::mouseMove(plan, at);
        const QString text = w.findChild<QLabel*>(QStringLiteral("PlumeReadout"))->text();
        // "409.7 ft, 0 ft": the pixel's data, to the pixel's size.
        const QStringList parts = text.split(QStringLiteral(" ft, "));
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
        QTest::keyClick(well, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(readout->text() != middle);
        QTest::keyClick(well, Qt::Key_Escape);
        QVERIFY(readout->text().isEmpty());
    }

    // The guide under the pointer is drawn over the chart, never in place of it.
    void chartStaysUnderThePointer_data()
    {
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
            int rows = 0;
            for (int y = 2; y < image.height() - 2; ++y)
                for (int x = 2; x < image.width() - 2; ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        ++rows;
                        break;
                    }
            return rows;
        };
        const int plain = inkedRows(view->grab().toImage());
        const plot::ChartLayout layout(view->chart(), QRectF(view->rect()),
                                       view->logicalDpiY() / 96.0);
        const QRectF plot = layout.plotArea();
        for (const double f : {0.1, 0.35, 0.6, 0.9}) {
            QTest::mouseMove(view,
                             QPointF(plot.left() + f * plot.width(), plot.center().y()).toPoint());
            const int guided = inkedRows(view->grab().toImage());
            QVERIFY2(
                guided >= plain,
                qPrintable(
                    QStringLiteral("%1 of %2 rows inked at %3").arg(guided).arg(plain).arg(f)));
        }
    }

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
        QCOMPARE(w.charts()->plan.northDeg, 135.0);

        // No angle: said beside the box, nothing stored, no message box.
        TypeAndLeave(azimuth, QStringLiteral("400"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.placement().flowAzimuthDeg, 135.0);
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("FlowAzimuthProblem"))->isVisible());
        QVERIFY(boxes.shown.isEmpty());

        // The program's own setting is no user change.
        model::PlumePlacement south;
        south.latitude = model::LatitudeHemisphere::South;
        w.setPlacement(south);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("LatitudeHemisphereBox"))->currentIndex(),
                 1);
        QVERIFY(azimuth->text().isEmpty());
        QVERIFY(!w.charts()->plan.northDeg.has_value());
    }

    void exports()
    {
        FakeMessageBoxes boxes;
        PlumeWindow w(boxes, kUs);
        w.showFigures(ExampleFigures());
        QTemporaryDir dir;
        QVERIFY(w.exportChart(PlumeWindow::Which::Well, plot::ChartFormat::Png,
                              dir.filePath(QStringLiteral("well.png"))));
        QVERIFY(!QImage(dir.filePath(QStringLiteral("well.png"))).isNull());
        QVERIFY(w.exportCurves(dir.filePath(QStringLiteral("curves.csv"))));
        QFile csv(dir.filePath(QStringLiteral("curves.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readLine(), QByteArray("\"chart\",\"series\",\"x\",\"y\"\r\n"));

        // The map is refused, with the reason, until the coordinates and the azimuth are there;
        // no file is asked for meanwhile.
        int asked = 0;
        w.setFileChooser([&](const QString&, const QString& name, const QString&) {
            ++asked;
            return dir.filePath(name);
        });
        w.exportGeoJsonAs();
        QCOMPARE(asked, 0);
        QCOMPARE(boxes.texts(),
                 QStringList{"The map needs the site's latitude degrees: its box on the Admin "
                             "page is empty."});
        w.setCoordinates([] { return geo::CoordinateTexts{"40", "12", "30", "74", "30", "15"}; });
        boxes.clear();
        w.exportGeoJsonAs();
        QCOMPARE(asked, 0);
        QVERIFY(boxes.texts().front().contains(QStringLiteral("flow azimuth")));
        model::PlumePlacement placement;
        placement.flowAzimuthDeg = 90;
        w.setPlacement(placement);
        boxes.clear();
        w.exportGeoJsonAs();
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
        t.write("keep");
        t.close();
        QVERIFY(QFile::link(target, link));
        QVERIFY(w.exportCurves(link));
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
        QVERIFY(!w.printCharts()); // nothing to print before a run
        w.showFigures(ExampleFigures());
        QVERIFY(w.printCharts());
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {chooser.path, QStringLiteral("-")});
        QVERIFY(tool.waitForFinished(30000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        for (const char* title : {"At the well", "Plan view", "Centre line"})
            QVERIFY2(text.contains(QLatin1String(title)), title);
        QCOMPARE(text.count(QChar(u'\f')), 1); // one page
        QVERIFY(boxes.shown.isEmpty());
    }
};

QTEST_MAIN(TestPlumeWindow)
#include "tst_plumewindow.moc"
