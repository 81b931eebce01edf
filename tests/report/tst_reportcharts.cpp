// The report with charts: the summary report on page 1, the three plume charts on page 2, read
// back from a real PDF with pdftotext; PRINT's one-page report is unchanged.
#include "model/plumefigures.h"
#include "plot/plumecharts.h"
#include "report/chartspage.h"
#include "report/printercanvas.h"
#include "tests/report/examplesite.h"
#include "tests/report/pdfreader.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrelix;
using namespace ombrelix::model;
using namespace ombrelix::report;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

plot::PlumeCharts ExampleCharts()
{
    ModelState s;
    s.Vel2CmSec = Value::real(3.52e-5);
    s.VelocityReady = Value::whole16(1);
    s.DistanceCm = Value::real(80 * 30.48);
    s.PeakConc = Value::single(5000.0f);
    s.RecentConc = Value::single(1000.0f);
    s.MtbeActionLevel = Value::real(70);
    s.TbaActionLevel = Value::real(100);
    RunInputs in;
    in.highestDateText = QStringLiteral("1/15/1995");
    in.recentDateText = QStringLiteral("6/15/1997");
    in.today = QDate(2000, 1, 1);
    in.locale = kUs;
    RunModel(s, in);
    const model::PlumeFigures f = *model::ComputePlumeFigures(
        s, Contaminant::Mtbe, in.highestDateText, in.recentDateText, kUs);
    return plot::BuildPlumeCharts(f, {}, kUs);
}

QString PageText(const QList<PdfWord>& words)
{
    QStringList out;
    for (const PdfWord& w : words)
        out << w.text;
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestReportCharts : public QObject {
    Q_OBJECT

private slots:
    void secondPageHoldsTheCharts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QVERIFY(
            report::PrintReportWithCharts(ComposeReport(ExampleSite()), printer, ExampleCharts()));
        const PdfPages pages = ReadPdfWords(path);
        QCOMPARE(pages.count, 2);
        const QString first = PageText(pages.words[0]);
        const QString second = PageText(pages.words[1]);
        QVERIFY(first.contains(QStringLiteral("Corner Service Station")));
        QVERIFY(!first.contains(QStringLiteral("Centre line")));
        for (const char* title : {"At the well", "Plan view", "Centre line"})
            QVERIFY2(second.contains(QLatin1String(title)), title);
        QVERIFY(second.contains(QStringLiteral("710.7 ft")));
        QVERIFY(second.contains(QStringLiteral("Reported 708 x 283 ft")));
        // The charts stack from the top of the page in their order.
        double well = 0, plan = 0, centre = 0;
        for (const PdfWord& w : pages.words[1]) {
            if (w.text == QLatin1String("well") && well == 0)
                well = w.yMin;
            if (w.text == QLatin1String("Plan") && plan == 0)
                plan = w.yMin;
            if (w.text == QLatin1String("Centre") && centre == 0)
                centre = w.yMin;
        }
        QVERIFY(well < plan && plan < centre);
    }

    void withoutChartsTheReportStaysOnePage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrinterCanvas canvas(printer);
        QVERIFY(EmitReport(ComposeReport(ExampleSite()), canvas));
        QCOMPARE(ReadPdfWords(path).count, 1);
    }
};

QTEST_MAIN(TestReportCharts)
#include "tst_reportcharts.moc"
