// The filing report: page 1 as the summary report prints it, then the headed and numbered pages
// (fact sheet, north-up map, charts, extra pages, method), read back from a real PDF with
// pdftotext; and the fact sheet's figures from a site placed in New Jersey.
#include "geo/northup.h"
#include "model/plumefigures.h"
#include "ombrelix/version.h"
#include "report/filingpages.h"
#include "report/filingreport.h"
#include "report/pdfdocument.h"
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
// The one day used both for the run and for the "Prepared" header. It lies after the example's
// expiration of Nov. 4, 2012, so a fact sheet that starts on the run's day has no duration left.
const QDate kPrepared(2027, 1, 1);

// The worked example with the Admin page of a station in New Jersey, after its RUN.
Site ExampleSite()
{
    // The name and case number are set before the site is filled, because the page headers checked
    // below print both of them.
    SiteTexts texts = ExampleSiteTexts();
    texts.siteName = QStringLiteral("Corner Service Station");
    texts.caseNumber = QStringLiteral("98-03-11-1342");
    Site site = Site::filled(texts, kUs).site;
    site.run(kPrepared);
    return site;
}

// The start date is left unset, so the fact sheet starts the CEA on the day of the run. West
// longitudes are negative: -74.320833 prints as 74.320833° W. The azimuth of 135 degrees points
// southeast.
PlumePlacement NewJersey(CeaBoundary boundary = CeaBoundary::Cea)
{
    PlumePlacement p;
    p.flowAzimuthDeg = 135;
    p.crs = QStringLiteral("EPSG:3424");
    p.ceaBoundary = boundary;
    p.sourceLatDeg = 40.708333;
    p.sourceLonDeg = -74.320833;
    return p;
}

// The placement must carry a latitude, a longitude, an azimuth and a coordinate system, since all
// four are dereferenced here without a check. The plume figures and the north-up frame are
// dereferenced the same way, so a placement for which no frame can be made doesn't belong in this
// helper.
FilingReport ExampleFiling(const PlumePlacement& placement = NewJersey())
{
    const Site site = ExampleSite();
    const PlumeFigures figures = *ComputePlumeFigures(site);
    const FilingPosition at{*placement.sourceLatDeg, *placement.sourceLonDeg,
                            *placement.flowAzimuthDeg};
    const geo::NorthUpResult frame =
        geo::NorthUpFrame(at.latitudeDeg, at.longitudeDeg, at.flowAzimuthDeg, *placement.crs);
    return FilingReportOf(site, figures, placement, kPrepared, at, *frame.frame);
}

// The words keep the order in which the reader returned them; nothing is sorted here. The phrases
// the tests look for must therefore come out of the PDF in reading order.
QString PageText(const QList<PdfWord>& words)
{
    QStringList out;
    for (const PdfWord& w : words)
        out << w.text;
    return out.join(QLatin1Char(' '));
}

// The document rendered and read back; a count of 0 when pdftotext is missing.
PdfPages Rendered(const ReportDocument& document, const QString& path)
{
    const std::optional<QByteArray> pdf =
        RenderPdf(document, ReportPageLayout(QPageSize(QPageSize::Letter)), nullptr, 300);
    if (!pdf)
        return {};
    QFile file(path);
    // A short write counts as a failure too, so that a truncated PDF is never read back.
    if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return {};
    // Closing flushes the buffered bytes. ReadPdfWords opens the file by its path and would
    // otherwise miss the tail.
    file.close();
    return ReadPdfWords(path);
}

// Returns the value of the first line with this label. A missing label gives a text that names it,
// so the failed comparison shows which line was absent.
QString LineValue(const std::vector<std::pair<QString, QString>>& lines, const QString& label)
{
    for (const auto& [l, v] : lines)
        if (l == label)
            return v;
    return QStringLiteral("(no line %1)").arg(label);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs each test with the
// slot of the same name ending in _data. Each test builds its own filing, so none depends on
// another having run.
class TestFilingReport : public QObject {
    Q_OBJECT

private slots:
    // A skip in initTestCase skips the whole class. Without pdftotext the pages would be read back
    // as a count of 0 and the page tests would fail for a reason outside the report.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    void pagesAreHeadedNumberedAndTitled_data()
    {
        QTest::addColumn<int>("extraPages");
        QTest::newRow("without evidence or uncertainty") << 0;
        QTest::newRow("with two pages of other parts") << 2;
    }

    // Renders the filing with 0 or 2 extra pages and compares three things that must agree: the
    // pages in the PDF, the count from FilingPageCount, and the "of" number in the headers.
    void pagesAreHeadedNumberedAndTitled()
    {
        QFETCH(int, extraPages);
        FilingReport filing = ExampleFiling();
        // The painters draw nothing and report success, so the words on these pages come from the
        // filing's own header and title.
        for (int i = 0; i < extraPages; ++i)
            filing.extraPages.push_back({QStringLiteral("Extra page %1").arg(i + 1),
                                         [](QPainter&, const QRectF&) { return true; }});
        const Site site = ExampleSite();
        QTemporaryDir dir;
        const PdfPages pages = Rendered(FilingDocument(ComposeReport(ReportInputsOf(site)), filing),
                                        dir.filePath(QStringLiteral("filing.pdf")));
        // The five fixed pages are the summary, the fact sheet, the map, the charts and the
        // method; with two extra pages the count is 7.
        const int count = 5 + extraPages;
        QCOMPARE(pages.count, count);
        QCOMPARE(FilingPageCount(filing), count);

        // Page 1 is the summary report alone, word for word as it prints on its own.
        const PdfPages alone = Rendered(ReportDocument{ComposeReport(ReportInputsOf(site)), {}, {}},
                                        dir.filePath(QStringLiteral("summary.pdf")));
        QCOMPARE(alone.count, 1);
        QCOMPARE(PageText(pages.words[0]), PageText(alone.words[0]));
        // The summary counts as page 1 in the total but shows no number, so the first printed
        // number is 2.
        QVERIFY(!PageText(pages.words[0]).contains(QStringLiteral("Page 1")));

        // Titles start with page 2, so page n has titles[n - 2]. With two extra pages, page 5 is
        // titles[3], "Extra page 1", and the method page 7 is titles[5].
        QStringList titles{QStringLiteral("CEA fact sheet"),
                           QStringLiteral("CEA boundary, north up"),
                           QStringLiteral("Plume charts")};
        for (int i = 0; i < extraPages; ++i)
            titles << QStringLiteral("Extra page %1").arg(i + 1);
        titles << QStringLiteral("Method and assumptions");
        // Here n is the printed page number, while the list of pages starts at 0, hence words[n -
        // 1].
        for (int n = 2; n <= count; ++n) {
            const QString text = PageText(pages.words[n - 1]);
            for (const QString& header :
                 {QStringLiteral("Corner Service Station"),
                  QStringLiteral("Case No. 98-03-11-1342"),
                  QStringLiteral("Prepared Jan. 1, 2027 with Ombrelix " OMBRELIX_VERSION),
                  QStringLiteral("Page %1 of %2").arg(n).arg(count)})
                QVERIFY2(text.contains(header),
                         qPrintable(QStringLiteral("page %1 lacks \"%2\"").arg(n).arg(header)));
            QVERIFY2(text.contains(titles[n - 2]),
                     qPrintable(QStringLiteral("page %1 lacks \"%2\"").arg(n).arg(titles[n - 2])));
            // The header stands above the title.
            double headerBottom = 0, titleTop = 1e9;
            // Heights grow down the page. The start value 1e9 means "not found yet", and the test
            // against 1e8 keeps the first word that equals the title's first word, such as "Plume"
            // of "Plume charts". A page without its title has already failed above.
            for (const PdfWord& w : pages.words[n - 1]) {
                if (w.text == QLatin1String("Prepared"))
                    headerBottom = w.yMax;
                if (titleTop > 1e8 && w.text == titles[n - 2].section(QLatin1Char(' '), 0, 0))
                    titleTop = w.yMin;
            }
            // A header bottom of 0 would mean that "Prepared" was not found as a word of its own.
            QVERIFY2(headerBottom > 0 && headerBottom < titleTop, qPrintable(titles[n - 2]));
        }
        const QString facts = PageText(pages.words[1]);
        QVERIFY(facts.contains(QStringLiteral("This filing covers the site's contaminant, MTBE")));
        QVERIFY(facts.contains(QStringLiteral("NAD83 / New Jersey (ftUS) (EPSG:3424)")));
        QVERIFY(facts.contains(QStringLiteral("40.708333\u00B0 N")));
        QVERIFY(facts.contains(QStringLiteral("74.320833\u00B0 W")));
        QVERIFY(PageText(pages.words[2])
                    .contains(QStringLiteral("CEA boundary: length 710.7 ft, width 299.3 ft")));
        // The method page comes last, after any extra pages, so its index follows from the count.
        const QString method = PageText(pages.words[count - 1]);
        for (const char* words :
             {"instantaneous (slug) release", "calibrated on one monitoring well",
              "at least 50 feet downgradient", "neither degrades significantly nor adsorbs",
              "Ombrelix " OMBRELIX_VERSION})
            QVERIFY2(method.contains(QLatin1String(words)), words);
    }

    // The boundary's figures by the choice, against the worked example's envelope (710.7 ft
    // reach, 299.3 ft wide, 3.64 acres) and the reported 708 x 283 ft rectangle.
    void factSheetFigures_data()
    {
        // The enum travels as an int and is cast back in the test.
        QTest::addColumn<int>("boundary");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::addColumn<double>("acres");
        // The acres are those of the rectangle: 710.7 x 299.3 ft is 212,712.51 square feet, or
        // about 4.88 acres.
        QTest::newRow("cea") << int(CeaBoundary::Cea) << "710.7 ft"
                             << "299.3 ft" << 710.7 * 299.3 / 43560;
        // Length and width equal those of the row above, but the area is the envelope's own: 3.64
        // acres against the 4.88 of the rectangle around it.
        QTest::newRow("envelope") << int(CeaBoundary::Envelope) << "710.7 ft"
                                  << "299.3 ft" << 3.64;
        QTest::newRow("reported") << int(CeaBoundary::Reported) << "708.0 ft"
                                  << "283.0 ft" << 708.0 * 283 / 43560;
    }

    void factSheetFigures()
    {
        QFETCH(int, boundary);
        QFETCH(QString, length);
        QFETCH(QString, width);
        QFETCH(double, acres);
        const FilingReport filing = ExampleFiling(NewJersey(CeaBoundary(boundary)));
        // A reference into the filing, which must stay alive as long as the facts are read.
        const CeaFacts& f = filing.facts;
        const auto lines = FactSheetLines(f, kUs);
        QCOMPARE(LineValue(lines, QStringLiteral("Contaminant")), QStringLiteral("MTBE"));
        QCOMPARE(LineValue(lines, QStringLiteral("Highest concentration")),
                 QStringLiteral("5,000 ppb"));
        QCOMPARE(LineValue(lines, QStringLiteral("Action level")), QStringLiteral("70 ppb"));
        QCOMPARE(LineValue(lines, QStringLiteral("Length")), length);
        QCOMPARE(LineValue(lines, QStringLiteral("Width")), width);
        // The tolerance of 0.005 acres covers the rounding of the expected figures: the envelope's
        // 3.638 acres pass against 3.64.
        QVERIFY2(std::abs(f.areaAcres - acres) < 0.005, qPrintable(QString::number(f.areaAcres)));
        // The run's day starts a CEA that expired in 2012: no time left.
        QCOMPARE(LineValue(lines, QStringLiteral("Start date")), QStringLiteral("Jan. 1, 2027"));
        QCOMPARE(LineValue(lines, QStringLiteral("Expiration date")),
                 QStringLiteral("Nov. 4, 2012"));
        QCOMPARE(LineValue(lines, QStringLiteral("Duration")), QStringLiteral("0 years 0 months"));

        // The four corners lie on the boundary's rectangle: its sides measured on the grid and
        // brought to the ground by the frame's scale agree with its length and width.
        QCOMPARE(int(f.corners.size()), 4);
        const double ftPerUnit = filing.northUpMap.scaleBarPerX;
        // Distance between two corners in grid units, multiplied by the frame's scale to give feet
        // on the ground.
        auto side = [&](int a, int b) {
            return std::hypot(f.corners[a].x() - f.corners[b].x(),
                              f.corners[a].y() - f.corners[b].y()) *
                   ftPerUnit;
        };
        // Corners 0 and 1 end a side along the length, corners 1 and 2 a side across the width, so
        // their order matters. For the envelope only the number of corners is checked.
        if (boundary != int(CeaBoundary::Envelope)) {
            QVERIFY2(std::abs(side(0, 1) - f.lengthFt) < 0.1,
                     qPrintable(QString::number(side(0, 1))));
            QVERIFY2(std::abs(side(1, 2) - f.widthFt) < 0.1,
                     qPrintable(QString::number(side(1, 2))));
        }
    }

    // The duration as a calendar reader counts it from a start date to the expiration.
    void durationInYearsAndMonths_data()
    {
        // The rows count to the expiration of Nov. 4, 2012, and only full months count. From Nov.
        // 5, 1994 the 18th year would be full on Nov. 5, one day too late, which leaves 17 years
        // 11 months.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("duration");
        QTest::newRow("a day short of 18 years") << QDate(1994, 11, 5) << "17 years 11 months";
        QTest::newRow("exactly 10 years") << QDate(2002, 11, 4) << "10 years 0 months";
        QTest::newRow("one month") << QDate(2012, 10, 4) << "0 years 1 month";
        // Thirteen months from Oct. 3, 2011 end on Nov. 3, 2012, and the one day left over is
        // dropped. Both words are singular after a 1, while a 0 takes the plural.
        QTest::newRow("one year one month") << QDate(2011, 10, 3) << "1 year 1 month";
    }

    // This test stands between the duration's rows and the duration's test, which does no harm
    // because Qt Test joins those two by name.
    void metricFactSheetGivesTheFeetBeside()
    {
        // 710.67 ft is 216.6 m, 299.34 ft 91.2 m; the envelope's 3.638 acres are 1.472 ha.
        const FilingReport filing = ExampleFiling(NewJersey(CeaBoundary::Envelope));
        const auto lines = FactSheetLines(filing.facts, kUs, model::UnitSystem::Metric);
        QCOMPARE(LineValue(lines, QStringLiteral("Length")), QStringLiteral("216.6 m (710.7 ft)"));
        QCOMPARE(LineValue(lines, QStringLiteral("Width")), QStringLiteral("91.2 m (299.3 ft)"));
        // Only the beginning is compared, because the line goes on after the acres.
        QVERIFY2(LineValue(lines, QStringLiteral("Area"))
                     .startsWith(QStringLiteral("1.472 ha (3.638 acres")),
                 qPrintable(LineValue(lines, QStringLiteral("Area"))));
        // The number stays as it is and only the unit's name changes, from ppb to µg/L.
        QCOMPARE(LineValue(lines, QStringLiteral("Highest concentration")),
                 QStringLiteral("5,000 µg/L"));
        QCOMPARE(LineValue(lines, QStringLiteral("Action level")), QStringLiteral("70 µg/L"));
        // The other lines are as in US customary units.
        const auto us = FactSheetLines(filing.facts, kUs);
        QCOMPARE(LineValue(lines, QStringLiteral("Expiration date")),
                 LineValue(us, QStringLiteral("Expiration date")));
        // Metric units change the texts of lines but neither add nor drop a line.
        QCOMPARE(lines.size(), us.size());
    }

    void durationInYearsAndMonths()
    {
        QFETCH(QDate, start);
        QFETCH(QString, duration);
        PlumePlacement p = NewJersey();
        // A start date in the placement takes precedence over the day of the run, which otherwise
        // starts the CEA.
        p.ceaStartDate = start;
        const FilingReport filing = ExampleFiling(p);
        QCOMPARE(LineValue(FactSheetLines(filing.facts, kUs), QStringLiteral("Duration")),
                 duration);
    }
};

// The macro supplies main and the application object that text rendering needs. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFilingReport)
#include "tst_filingreport.moc"
