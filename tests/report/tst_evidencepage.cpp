// The printed evidence of a well's history, read back from a real PDF with pdftotext: the
// statistics, the checks and the chart on its first page, then the samples table over as many
// pages as it needs.
#include "model/history/checks.h"
#include "model/history/evidencetexts.h"
#include "model/text/textnumbers.h"
#include "plot/plumecharts.h"
#include "report/evidencepage.h"
#include "report/pdfdocument.h"
#include "tests/report/examplesite.h"
#include "tests/report/pdfreader.h"
#include "tests/support/examplerun.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrelix;
using namespace ombrelix::model;
using namespace ombrelix::report;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// n monthly samples of MW-2 falling from 5000 ppb on Jan. 15, 1995, the last a non-detect.
EvidencePageInputs Evidence(int n, bool chart)
{
    MonitoringHistory history;
    for (int i = 0; i < n; ++i)
        history.push_back({"MW-2", Contaminant::Mtbe, QDate(1995, 1, 15).addMonths(i),
                           i + 1 < n ? 5000 * std::pow(0.97, i) : 5, i + 1 < n});
    SiteTexts texts = ExampleSiteTexts();
    texts.wellName = "MW-2";
    Site site = Site::filled(texts, kUs).site;
    site.run(QDate(2000, 1, 1));
    const PlumeFigures figures = ExampleRunFigures();
    plot::WellSamples samples{history, {QDate(1995, 1, 15), history.back().date}};
    std::optional<EvidencePageInputs> in = EvidenceOfSite(
        history, CalibrationSource{"MW-2", true}, site, chart ? &figures : nullptr,
        chart ? std::optional(plot::WellChart(figures, kUs, UnitSystem::UsCustomary, samples))
              : std::nullopt);
    return *in;
}

PdfPages Printed(const EvidencePageInputs& in, QTemporaryDir& dir)
{
    ReportDocument document;
    document.items = ComposeReport(ExampleSite());
    for (const PagePainter& page : EvidencePages(in, ReportAreaPoints()))
        document.addPage(page);
    const std::optional<QByteArray> pdf =
        RenderPdf(document, ReportPageLayout(QPageSize(QPageSize::Letter)));
    const QString path = dir.filePath("evidence.pdf");
    QFile file(path);
    if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return {};
    file.close();
    return ReadPdfWords(path);
}

// The page's words line by line, left to right, as a reader reads them.
QString PageText(QList<PdfWord> words)
{
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        const double ya = std::round(a.yMax), yb = std::round(b.yMax);
        return ya != yb ? ya < yb : a.xMin < b.xMin;
    });
    QStringList out;
    for (const PdfWord& w : words)
        out << w.text;
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestEvidencePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // The first page: what the Evidence window says, and the chart beside it.
    void firstPageHoldsTheStatisticsChecksAndChart()
    {
        QTemporaryDir dir;
        const EvidencePageInputs in = Evidence(12, true);
        const PdfPages pages = Printed(in, dir);
        QCOMPARE(pages.count, 1 + 2); // the report, the evidence, one page of samples
        const QString first = PageText(pages.words[1]);
        QVERIFY2(first.contains("Evidence from the monitoring history"), qPrintable(first));
        QVERIFY(first.contains("MW-2, MTBE: 12 rounds (11 detected) from Jan. 15, 1995 to "
                               "Dec. 15, 1995"));
        QVERIFY(first.contains("Trend over the whole record: decreasing"));
        QVERIFY(first.contains("Mann-Kendall S -66"));
        for (const HistoryCheck& check : in.checks)
            QVERIFY2(first.contains(CheckResultText(check) + ": " + check.text.left(30)),
                     qPrintable(check.text));
        QVERIFY(first.contains("At the well"));
        QVERIFY(first.contains("Detected samples"));
    }

    // 150 samples run over three pages of 56 rows, each headed, each sample once, in order.
    void samplesContinueOverAsManyPagesAsTheyNeed()
    {
        QTemporaryDir dir;
        const EvidencePageInputs in = Evidence(150, false);
        QCOMPARE(EvidencePageCount(in, ReportAreaPoints()), 1 + 3);
        const PdfPages pages = Printed(in, dir);
        QCOMPARE(pages.count, 1 + 4);
        QVERIFY(PageText(pages.words[1]).contains("the model is not drawn"));
        QString samples;
        for (int p = 2; p < pages.count; ++p) {
            const QString text = PageText(pages.words[p]);
            QVERIFY2(text.startsWith(QStringLiteral("Samples of MW-2, MTBE (%1 of 3) Date Result "
                                                    "Kind Calibration")
                                         .arg(p - 1)),
                     qPrintable(text.left(80)));
            samples += text + ' ';
        }
        int from = 0;
        for (const HistorySample& s : in.samples) {
            const QString date = LongDateText(s.date, kUs);
            const int at = int(samples.indexOf(date, from));
            QVERIFY2(at >= 0, qPrintable(date));
            from = at + int(date.size());
        }
        QCOMPARE(samples.count("Jan. 15, 1995"), 1);
        QVERIFY(samples.contains("Jan. 15, 1995 5000 ppb detected highest"));
        QVERIFY(samples.contains("< 5 ppb non-detect most recent"));
    }
};

QTEST_MAIN(TestEvidencePage)
#include "tst_evidencepage.moc"
