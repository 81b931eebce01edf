// The plume window in the real main window: opened by Ctrl+G and by CHARTS, drawn after a RUN
// that computed, saying so before one and while the solutions are out of date.
#include "report/pdfdocument.h"
#include "tests/ui/pagesfixture.h"
#include "ui/charts/chartview.h"
#include "ui/charts/plumewindow.h"
#include "ui/pages/resultspage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The example site typed as the user does: Option 1 at 3.52E-05 cm/sec, the well 80 ft from the
// source, 5000 ppb on 1/15/1995 and 1000 ppb on 6/15/1997.
void TypeExampleAndRun(PagesFixture& f)
{
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    f.enter("GrdwtrVel1", "3.52E-05");
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "80");
    for (const char* text : {"5000", "1/15/1995", "1000", "6/15/1997"}) {
        f.pressTab();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    f.pressTab();
    f.clickTab(ResultsTab);
    f.click("BtnRun");
}

} // namespace

class TestPlumeCommand : public QObject {
    Q_OBJECT

private slots:
    void ctrlGOpensTheWindowWhichSaysWhatItWaitsFor()
    {
        PagesFixture f;
        QCOMPARE(f.window->plumeChartsAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QTest::keyClick(f.window.get(), Qt::Key_G, Qt::ControlModifier);
        PlumeWindow* plume = f.window->commands()->plumeWindow();
        QVERIFY(plume);
        QVERIFY(plume->isVisible());
        QVERIFY(!plume->isModal());
        QVERIFY(!plume->showsCharts());
        QCOMPARE(plume->message(), PlumeWindow::noRunMessage());

        // The window stays usable: a RUN draws the charts in the open plume window.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        TypeExampleAndRun(f);
        QCOMPARE(f.text("FinalDistance"), QStringLiteral("708"));
        QVERIFY(plume->showsCharts());
        QVERIFY(plume->view(PlumeWindow::Which::Plan)
                    ->accessibleDescription()
                    .contains(QStringLiteral("reaches 710.7 ft")));

        f.window->commands()->markSolutionsOutOfDate(QStringLiteral("Press RUN again."));
        QVERIFY(!plume->showsCharts());
        QCOMPARE(plume->message(), QStringLiteral("Press RUN again."));
        f.window->commands()->markSolutionsCurrent(); // the change undone
        QVERIFY(plume->showsCharts());
        f.window->commands()->markSolutionsOutOfDate(QStringLiteral("Press RUN again."));
        f.click("BtnRun");
        QVERIFY(plume->showsCharts());
    }

    void chartsButtonOpensTheSameWindow()
    {
        PagesFixture f;
        TypeExampleAndRun(f);
        f.click("BtnCharts");
        PlumeWindow* plume = f.window->commands()->plumeWindow();
        QVERIFY(plume && plume->isVisible() && plume->showsCharts());
        f.window->activateWindow();
        f.click("BtnCharts");
        QCOMPARE(f.window->commands()->plumeWindow(), plume);
        // Alt+T, the button's letter, opens it from the keyboard too.
        plume->close();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTest::keyClick(f.window.get(), Qt::Key_T, Qt::AltModifier);
        QVERIFY(plume->isVisible());
    }

    // Editing an input after the RUN puts the Results page's words in place of the charts; the
    // input typed back brings them back.
    void editedInputsHideTheCharts()
    {
        PagesFixture f;
        TypeExampleAndRun(f);
        f.window->commands()->OpenPlumeCharts();
        PlumeWindow* plume = f.window->commands()->plumeWindow();
        QVERIFY(plume->showsCharts());
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.clickTab(WellDataTab);
        f.enter("DistanceBox", "90");
        QVERIFY(!plume->showsCharts());
        QCOMPARE(plume->message(), ResultsPage::staleNoticeText());
        f.enter("DistanceBox", "80");
        QVERIFY(plume->showsCharts());
    }

    // The program builds the pages behind the Intro after its first paint; Ctrl+G before then
    // builds them and opens the window.
    void actionBeforeThePagesAreBuilt()
    {
        QTemporaryDir dir;
        FakeMessageBoxes boxes;
        MainWindow window(
            boxes, [] { return QDate(2000, 1, 1); },
            ombrelix::settings::ActionLevelFile(dir.filePath(QStringLiteral("Sav.txt"))),
            QLocale(QLocale::English, QLocale::UnitedStates), nullptr,
            MainWindow::Pages::AfterFirstPaint);
        QVERIFY(!window.pagesBuilt());
        QVERIFY(window.plumeChartsAction());
        window.plumeChartsAction()->trigger();
        QVERIFY(window.pagesBuilt());
        QVERIFY(window.commands()->plumeWindow()->isVisible());
        QCOMPARE(window.commands()->plumeWindow()->message(), PlumeWindow::noRunMessage());
    }

    // "Export Report as PDF..." adds the charts on a second page while the solutions are current;
    // PRINT's report stays one page.
    void exportedReportHasTheChartsPage()
    {
        PagesFixture f;
        QTemporaryDir dir;
        auto pages = [&](bool exported, const QString& name) {
            bool painted;
            if (exported) {
                const std::optional<QByteArray> pdf = ombrelix::report::RenderPdf(
                    f.window->exportedReport(),
                    ombrelix::report::ReportPageLayout(QPageSize(QPageSize::Letter)));
                QFile file(dir.filePath(name));
                painted = pdf && file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size();
            } else {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(dir.filePath(name));
                painted = f.window->paintReport(printer);
            }
            if (!painted)
                return QString();
            QProcess tool;
            tool.start(QStringLiteral("pdftotext"), {dir.filePath(name), QStringLiteral("-")});
            tool.waitForFinished(30000);
            return QString::fromUtf8(tool.readAllStandardOutput());
        };
        QCOMPARE(pages(true, "before.pdf").count(QChar(u'\f')), 1);
        TypeExampleAndRun(f);
        const QString exported = pages(true, "exported.pdf");
        QCOMPARE(exported.count(QChar(u'\f')), 2);
        for (const char* title : {"At the well", "Plan view", "Centre line"})
            QVERIFY2(exported.section(QChar(u'\f'), 1).contains(QLatin1String(title)), title);
        QCOMPARE(pages(false, "printed.pdf").count(QChar(u'\f')), 1);
        // Out of date: the charts stay out of the report.
        f.clickTab(WellDataTab);
        f.enter("DistanceBox", "90");
        QCOMPARE(pages(true, "stale.pdf").count(QChar(u'\f')), 1);
    }

    // CHARTS sits in the page's free corner: inside the page, clear of every other control.
    void chartsButtonMovesNothing()
    {
        PagesFixture f;
        f.clickTab(ResultsTab);
        ResultsPage* page = f.window->resultsPage();
        const QRect charts = page->chartsButton()->geometry();
        QVERIFY(page->rect().contains(charts));
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == page->chartsButton() || !child->isVisible())
                continue;
            QVERIFY2(!child->geometry().intersects(charts), qPrintable(child->objectName()));
        }
        QCOMPARE(page->chartsButton()->focusPolicy(), Qt::ClickFocus);
    }

    // A position typed in the plume window shows rounded to the seconds box's four characters on
    // the Admin page and is saved at full precision; typing in an
    // Admin coordinate box gives the position back to the Admin page's boxes.
    void typedPositionAndTheAdminPage()
    {
        PagesFixture f;
        f.window->commands()->OpenPlumeCharts();
        PlumeWindow* plume = f.window->commands()->plumeWindow();
        auto* kind = plume->findChild<QComboBox*>(QStringLiteral("SourcePositionKindBox"));
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        auto* first = plume->findChild<QLineEdit*>(QStringLiteral("SourcePositionFirstBox"));
        auto* second = plume->findChild<QLineEdit*>(QStringLiteral("SourcePositionSecondBox"));
        // 40 deg 42 min 29.999 s and 74 deg 19 min 14.996 s.
        first->setText(QStringLiteral("40.708333055"));
        emit first->editingFinished();
        second->setText(QStringLiteral("-74.320832222"));
        emit second->editingFinished();
        QCOMPARE(f.text("Text9"), QStringLiteral("40"));
        QCOMPARE(f.text("Text10"), QStringLiteral("42"));
        QCOMPARE(f.text("Text11"), QStringLiteral("30.0"));
        QCOMPARE(f.text("Text20"), QStringLiteral("74"));
        QCOMPARE(f.text("Text12"), QStringLiteral("19"));
        QCOMPARE(f.text("Text13"), QStringLiteral("15.0"));
        QCOMPARE(f.window->document().plume.sourceLatDeg, 40.708333055);
        QCOMPARE(f.window->document().plume.longitude, LongitudeHemisphere::West);
        QVERIFY(f.window->isWindowModified());

        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.clickTab(AdminTab);
        f.typeInto("Text11", "31");
        QVERIFY(!f.window->document().plume.sourceLatDeg);
        QVERIFY(!f.window->document().plume.sourceLonDeg);
        QVERIFY(!plume->placement().sourceLatDeg);
    }

    // The rounded seconds fit the Admin box's four characters: passing through the box keeps
    // the typed position, and the site saves what the box holds.
    void typedPositionFitsTheAdminBoxes()
    {
        PagesFixture f;
        f.window->commands()->OpenPlumeCharts();
        PlumeWindow* plume = f.window->commands()->plumeWindow();
        auto* kind = plume->findChild<QComboBox*>(QStringLiteral("SourcePositionKindBox"));
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        auto* first = plume->findChild<QLineEdit*>(QStringLiteral("SourcePositionFirstBox"));
        auto* second = plume->findChild<QLineEdit*>(QStringLiteral("SourcePositionSecondBox"));
        // 40 deg 12 min 30.25 s and 74 deg 30 min 5.5 s.
        first->setText(QStringLiteral("40.2084027778"));
        emit first->editingFinished();
        second->setText(QStringLiteral("-74.5015277778"));
        emit second->editingFinished();
        QCOMPARE(f.text("Text11"), QStringLiteral("30.3"));
        QCOMPARE(f.text("Text13"), QStringLiteral("5.50"));

        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.clickTab(AdminTab);
        auto* seconds = f.find<QLineEdit>(QStringLiteral("Text11"));
        QTest::mouseClick(seconds, Qt::LeftButton);
        QTest::keyClick(seconds, Qt::Key_Tab);
        QCOMPARE(f.text("Text11"), QStringLiteral("30.3"));
        QCOMPARE(f.window->document().plume.sourceLatDeg, 40.2084027778);
        QCOMPARE(f.window->document().latitudeSeconds, QStringLiteral("30.3"));
        QCOMPARE(f.window->document().longitudeSeconds, QStringLiteral("5.50"));
    }

    // File > Export Filing Report as PDF... says what the filing lacks before asking for a file;
    // with a RUN, a position and an azimuth the report has the summary and the filing's pages.
    void filingReportFromTheWindow()
    {
        PagesFixture f;
        QAction* action = f.window->findChild<QAction*>(QStringLiteral("actionExportFilingPdf"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Export &Filing Report as PDF..."));
        QVERIFY(f.window->filingProblem().contains(QStringLiteral("RUN")));
        TypeExampleAndRun(f);
        QVERIFY(f.window->filingProblem().contains(QStringLiteral("latitude")));
        f.messages.clear();
        action->trigger();
        QCOMPARE(f.messages.texts().size(), 1);
        QVERIFY(f.messages.texts().front().contains(QStringLiteral("latitude")));
        PlumePlacement p;
        p.flowAzimuthDeg = 135;
        p.crs = QStringLiteral("EPSG:3424");
        p.sourceLatDeg = 40.7083333;
        p.sourceLonDeg = -74.3208333;
        f.window->setPlumePlacement(p);
        QVERIFY(f.window->filingProblem().isEmpty());
        const std::optional<QByteArray> pdf = ombrelix::report::RenderPdf(
            f.window->filingReport(),
            ombrelix::report::ReportPageLayout(QPageSize(QPageSize::Letter)), nullptr, 300);
        QVERIFY(pdf);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("filing.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size());
        file.close();
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
        if (!tool.waitForStarted(10000))
            QSKIP("pdftotext (poppler-utils) is not installed");
        tool.waitForFinished(30000);
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        QCOMPARE(text.count(QChar(u'\f')), 5);
        QVERIFY(text.section(QChar(u'\f'), 1, 1).contains(QStringLiteral("CEA fact sheet")));
        QVERIFY(text.section(QChar(u'\f'), 1, 1).contains(QStringLiteral("Page 2 of 5")));
        QVERIFY(
            text.section(QChar(u'\f'), 4, 4).contains(QStringLiteral("Method and assumptions")));

        // The site's input ranges add the uncertainty page before the method.
        SiteDocument document = f.window->document();
        UncertaintyRanges ranges;
        ranges.highestPpb = InputRange{4000, 6000};
        ranges.draws = 200;
        document.uncertainty = ranges;
        f.window->showDocument(document);
        f.messages.clear();
        f.clickTab(ResultsTab);
        f.click("BtnRun");
        QVERIFY(f.window->filingProblem().isEmpty());
        const std::optional<QByteArray> ranged = ombrelix::report::RenderPdf(
            f.window->filingReport(),
            ombrelix::report::ReportPageLayout(QPageSize(QPageSize::Letter)), nullptr, 300);
        QVERIFY(ranged);
        QFile rangedFile(dir.filePath(QStringLiteral("ranged.pdf")));
        QVERIFY(rangedFile.open(QIODevice::WriteOnly) &&
                rangedFile.write(*ranged) == ranged->size());
        rangedFile.close();
        QProcess again;
        again.start(QStringLiteral("pdftotext"), {rangedFile.fileName(), QStringLiteral("-")});
        again.waitForFinished(30000);
        const QString withBand = QString::fromUtf8(again.readAllStandardOutput());
        QCOMPARE(withBand.count(QChar(u'\f')), 6);
        QVERIFY(withBand.section(QChar(u'\f'), 4, 4).contains(QStringLiteral("Page 5 of 6")));
        QVERIFY(withBand.section(QChar(u'\f'), 5, 5)
                    .contains(QStringLiteral("Method and assumptions")));
    }

    void placementComesAndGoes()
    {
        PagesFixture f;
        QSignalSpy changed(f.window->commands(), &Commands::plumePlacementChanged);
        PlumePlacement p;
        p.flowAzimuthDeg = 200;
        f.window->commands()->setPlumePlacement(p);
        f.window->commands()->OpenPlumeCharts();
        PlumeWindow* plume = f.window->commands()->plumeWindow();
        QCOMPARE(plume->placement(), p);
        QCOMPARE(changed.count(), 0);
        auto* azimuth = plume->findChild<QLineEdit*>(QStringLiteral("FlowAzimuthBox"));
        azimuth->setFocus();
        azimuth->selectAll();
        QTest::keyClicks(azimuth, QStringLiteral("45"));
        QTest::keyClick(azimuth, Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.window->commands()->plumePlacement().flowAzimuthDeg, 45.0);
    }
};

QTEST_MAIN(TestPlumeCommand)
#include "tst_plumecommand.moc"
