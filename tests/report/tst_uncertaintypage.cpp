// The printed uncertainty page: read back from a PDF, it says what the band is and shows the
// band's figures as the engine gives them, every word on the page.
#include "model/text/textnumbers.h"
#include "model/uncertainty/engine.h"
#include "report/evidencepage.h"
#include "report/pdfdocument.h"
#include "report/uncertaintypage.h"
#include "tests/report/pdfreader.h"
#include "tests/support/examplerun.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrelix;

namespace {

// One locale serves for reading the example's texts, writing the page and forming the expected
// strings, so numbers and dates can be compared as text.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// Joins the words with single spaces, so a phrase that wraps over two lines of the page is still
// found by contains(), as long as its words follow each other in the list.
QString PageText(const QList<PdfWord>& words)
{
    QStringList texts;
    for (const PdfWord& w : words)
        texts << w.text;
    return texts.join(u' ');
}

} // namespace

class TestUncertaintyPage : public QObject {
    Q_OBJECT
private slots:
    void pageShowsTheBandAndWhatItIs_data()
    {
        QTest::addColumn<bool>("ranged");
        QTest::newRow("four ranged inputs") << true;
        QTest::newRow("no range") << false;
    }

    // Runs the engine on the example site, prints the result to a PDF and reads the words back.
    // The expected figures come from the ranges set here and from the result itself.
    void pageShowsTheBandAndWhatItIs()
    {
        QFETCH(bool, ranged);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        model::UncertaintyRanges ranges;
        if (ranged) {
            ranges.velocity = model::InputRange{1e-5, 2e-4};
            ranges.distanceFt = model::InputRange{50, 150};
            ranges.highestPpb = model::InputRange{3000, 9000};
            ranges.recentPpb = model::InputRange{500, 1500};
        }
        // The count has to match the "3000 Latin-hypercube draws" looked for below.
        ranges.draws = 3000;
        const auto prepared = model::UncertaintyEngine::prepare(ExampleSiteTexts(), kUs, {},
                                                                QDate(2000, 1, 1), ranges);
        // std::get throws if prepare() returned anything but an engine, which fails the row here.
        // The reference points into prepared, which has to outlive it.
        const auto& engine = std::get<model::UncertaintyEngine>(prepared);
        const model::UncertaintyResult result = model::RunUncertainty(engine);

        report::ReportDocument document;
        document.addPage(report::UncertaintyPage(report::UncertaintyPageOf(engine, result, kUs),
                                                 report::ReportAreaPoints()));
        QString error;
        const std::optional<QByteArray> pdf = report::RenderPdf(
            document, report::ReportPageLayout(QPageSize(QPageSize::Letter)), &error, 300);
        QVERIFY2(pdf, qPrintable(error));
        QTemporaryDir dir;
        const QString path = dir.filePath("u.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*pdf);
        // Closing flushes the bytes to disk before the file is read back through its path.
        file.close();

        const PdfPages pages = ReadPdfWords(path);
        QCOMPARE(pages.count, 1);
        const QString text = PageText(pages.words[0]);
        QVERIFY2(text.contains("it is not a confidence in the model itself"), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("3000 Latin-hypercube draws from seed 1")));
        // Taken from the same result the page was built from, so no fixed date has to be kept
        // here.
        QVERIFY(text.contains(model::LongDateText(result.expiration->p50, kUs)));
        QVERIFY(
            text.contains(QStringLiteral("Expiration date at each input's low and high value")));
        // The copy is made while the temporary directory still exists. QFile::copy does not
        // replace a file that is already there.
        if (qEnvironmentVariableIsSet("OMBRELIX_UNCERTAINTY_PDF"))
            QFile::copy(path, qEnvironmentVariable("OMBRELIX_UNCERTAINTY_PDF"));
        // The ranges' table: the velocity's low, box and high values and unit.
        if (ranged) {
            // The first and third numbers are the bounds set above, 1e-5 and 2e-4, in the page's
            // number form.
            for (const char* word :
                 {"ground water velocity", "1E-05", "3.52E-05", "0.0002", "cm/sec"})
                QVERIFY2(text.contains(QLatin1String(word)), word);
        }
        // Nothing runs off the page.
        for (const PdfWord& w : pages.words[0]) {
            QVERIFY2(w.xMin >= 0 && w.xMax <= pages.sizes[0].width(), qPrintable(w.text));
            QVERIFY2(w.yMin >= 0 && w.yMax <= pages.sizes[0].height(), qPrintable(w.text));
        }
    }
};

QTEST_MAIN(TestUncertaintyPage)
#include "tst_uncertaintypage.moc"
