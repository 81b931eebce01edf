// The report with charts: the summary report on page 1, the three plume charts on page 2, read
// back from a real PDF with pdftotext; PRINT's one-page report is unchanged.
#include "model/plumefigures.h"
#include "plot/plumecharts.h"
#include "report/chartspage.h"
#include "report/pdfdocument.h"
#include "tests/report/examplesite.h"
#include "tests/report/pdfreader.h"
#include "tests/support/examplerun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrelix;
using namespace ombrelix::model;
using namespace ombrelix::report;

namespace {

// Fixed so that numbers in the charts, such as 710.7, keep a decimal point on machines with
// another locale.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

plot::PlumeCharts ExampleCharts()
{
    return plot::BuildPlumeCharts(ExampleRunFigures(), {}, kUs);
}

// The document drawn in memory, as the tool and the window's export draw it, in a file.
bool WritePdf(const ReportDocument& document, const QString& path)
{
    const std::optional<QByteArray> pdf =
        RenderPdf(document, ReportPageLayout(QPageSize(QPageSize::Letter)));
    QFile file(path);
    return pdf && file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size();
}

// The PDF gives separate words; joining them with single blanks lets a test look for phrases such
// as "710.7 ft", whatever the spacing on the page.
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
        ReportDocument document;
        document.items = ComposeReport(ExampleSite());
        document.addPage(ChartsPage(ExampleCharts()));
        QVERIFY(WritePdf(document, path));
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
        ReportDocument document;
        document.items = ComposeReport(ExampleSite());
        QVERIFY(WritePdf(document, path));
        QCOMPARE(ReadPdfWords(path).count, 1);
    }
};

QTEST_MAIN(TestReportCharts)
#include "tst_reportcharts.moc"
