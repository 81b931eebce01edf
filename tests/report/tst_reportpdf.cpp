#include "report/pagecanvas.h"
#include "report/pdfdocument.h"
#include "report/report.h"
#include "tests/report/examplesite.h"
#include "tests/report/pdfreader.h"
#include "ui/dialogs/printercanvas.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrelix::report;
using ombrelix::ui::PrinterCanvas;

namespace {

// A print engine that stands in for a printer whose service reports an error after a number
// of texts, to see the canvas abort the job instead of sending the page.
class FailingEngine final : public QPaintEngine, public QPrintEngine {
public:
    explicit FailingEngine(int textsBeforeError) : m_textsBeforeError(textsBeforeError) {}

    int texts = 0;
    bool aborted = false;
    bool sent = false;

    // Paint engine
    bool begin(QPaintDevice*) override
    {
        m_state = QPrinter::Active;
        return true;
    }
    bool end() override
    {
        sent = m_state == QPrinter::Active;
        m_state = QPrinter::Idle;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override
    {
        if (++texts == m_textsBeforeError)
            m_state = QPrinter::Error;
    }
    Type type() const override { return QPaintEngine::User; }

    // Print engine
    void setProperty(PrintEnginePropertyKey, const QVariant&) override {}
    QVariant property(PrintEnginePropertyKey key) const override
    {
        if (key == PPK_Resolution)
            return Resolution;
        if (key == PPK_FullPage)
            return false;
        return {};
    }
    bool newPage() override { return true; }
    bool abort() override
    {
        aborted = true;
        m_state = QPrinter::Aborted;
        return true;
    }
    int metric(QPaintDevice::PaintDeviceMetric id) const override
    {
        switch (id) {
        case QPaintDevice::PdmWidth:
            return 8 * Resolution;
        case QPaintDevice::PdmHeight:
            return 10 * Resolution;
        case QPaintDevice::PdmWidthMM:
            return 203;
        case QPaintDevice::PdmHeightMM:
            return 254;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return Resolution;
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
    QPrinter::PrinterState printerState() const override { return m_state; }

private:
    static constexpr int Resolution = 600;
    int m_textsBeforeError;
    QPrinter::PrinterState m_state = QPrinter::Idle;
};

class FailingPrinter final : public QPrinter {
public:
    explicit FailingPrinter(int textsBeforeError) : engine(textsBeforeError)
    {
        setEngines(&engine, &engine);
    }
    ~FailingPrinter() override { setEngines(nullptr, nullptr); }
    FailingEngine engine;
};

int TextItems(const QList<ReportItem>& items)
{
    int n = 0;
    for (const ReportItem& item : items)
        n += item.kind == ReportItem::Kind::Text;
    return n;
}

struct ExpectedWord {
    QString text;
    double x = 0; // points from the page's left edge
    double y = 0; // points from the page's top edge, top of the line
};

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typeface();
    void onePageWithItsFonts();
    void wordPositions_data();
    void wordPositions();
    void noOtherWords();
    void rules_data();
    void rules();
    void unwritableOutput();
    void serviceErrorAbortsJob_data();
    void serviceErrorAbortsJob();

private:
    QList<ExpectedWord> expectedWords(const ReportItem& item) const;

    QTemporaryDir m_dir;
    QString m_pdf;
    QList<ReportItem> m_items;
    PdfPages m_pages;
    QRectF m_printable; // points, on the page
    int m_resolution = 0;
    QImage m_raster; // the page rendered at RasterDpi
    static constexpr int RasterDpi = 300;
};

void TestReportPdf::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pdf = m_dir.filePath(QStringLiteral("report.pdf"));
    m_items = ComposeReport(ExampleSite());

    // Drawn in memory, as every report PDF is, then written out.
    ReportDocument document;
    document.items = m_items;
    const QPageLayout layout = ReportPageLayout(QPageSize(QPageSize::A4));
    const std::optional<QByteArray> pdf = RenderPdf(document, layout);
    QVERIFY(pdf);
    QFile out(m_pdf);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(*pdf) == pdf->size());
    out.close();
    m_printable = layout.paintRectPoints();
    m_resolution = 1200;
    m_pages = ReadPdfWords(m_pdf);
    QVERIFY2(m_pages.count > 0, "pdftotext (poppler-utils) could not read the report");

    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(RasterDpi), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), m_pdf,
                  m_dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
    QVERIFY(m_raster.load(m_dir.filePath(QStringLiteral("page.png"))));
}

// Times New Roman where it is installed, else its metric twin, else some serif face.
void TestReportPdf::typeface()
{
    const QString used =
        QFontInfo(ReportFont(QStringLiteral("Times New Roman"), 10, false)).family();
    QVERIFY2(used == QLatin1String("Times New Roman") || used == QLatin1String("Liberation Serif"),
             qPrintable(used));

    const QString missing = QStringLiteral("Ombrelix No Such Face");
    QFont sans(missing);
    sans.setStyleHint(QFont::SansSerif);
    const QString fallback = QFontInfo(ReportFont(missing, 10, false)).family();
    QVERIFY(fallback != missing);
    QVERIFY2(fallback != QFontInfo(sans).family(), qPrintable(fallback));
}

void TestReportPdf::onePageWithItsFonts()
{
    QCOMPARE(m_pages.count, 1);

    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {m_pdf});
    QVERIFY(fonts.waitForFinished(60000) && fonts.exitCode() == 0);
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n');
    QStringList names;
    for (const QString& line : lines.mid(2))
        if (!line.trimmed().isEmpty())
            names << line.section(' ', 0, 0, QString::SectionSkipEmpty).section('+', -1);
    names.sort();
    // The regular face for the body and the title, the bold one for the four headings.
    const QStringList times{QStringLiteral("TimesNewRomanPS-BoldMT"),
                            QStringLiteral("TimesNewRomanPSMT")};
    const QStringList liberation{QStringLiteral("LiberationSerif"),
                                 QStringLiteral("LiberationSerif-Bold")};
    QVERIFY2(names == times || names == liberation, qPrintable(names.join(", ")));
}

// Where each word of an item starts: the item's position plus the advance of the text before
// the word, in the printer's own font metrics.
QList<ExpectedWord> TestReportPdf::expectedWords(const ReportItem& item) const
{
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setResolution(m_resolution);
    const QFontMetricsF metrics(
        ReportFont(QString::fromLatin1(ReportTypeface), item.points, item.bold), &writer);
    QList<ExpectedWord> words;
    const QString& text = item.text;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == u' ') {
            ++i;
            continue;
        }
        qsizetype end = text.indexOf(u' ', i);
        if (end < 0)
            end = text.size();
        const double advance = metrics.horizontalAdvance(text.left(i)) * 72.0 / m_resolution;
        words << ExpectedWord{text.mid(i, end - i), m_printable.left() + item.x / 20.0 + advance,
                              m_printable.top() + item.y / 20.0};
        i = end;
    }
    return words;
}

void TestReportPdf::wordPositions_data()
{
    QTest::addColumn<int>("step");
    for (const ReportItem& item : ComposeReport(ExampleSite()))
        if (item.kind == ReportItem::Kind::Text)
            QTest::addRow("step %02d %s", item.step, qPrintable(item.text.simplified().left(24)))
                << item.step;
}

// pdftotext gives a word's box from its origin on the baseline: xMin is where the word's first
// glyph starts and yMin lies one font ascent above the baseline, which is exactly the top of
// the character cell the report places. Measured on this layout the differences are about
// 0.02 pt (rounding to device pixels and to the PDF's text matrix); one point is the tolerance.
void TestReportPdf::wordPositions()
{
    QFETCH(int, step);
    const ReportItem* item = nullptr;
    for (const ReportItem& candidate : m_items)
        if (candidate.step == step)
            item = &candidate;
    QVERIFY(item);

    const QList<PdfWord>& page = m_pages.words.value(0);
    for (const ExpectedWord& want : expectedWords(*item)) {
        bool found = false;
        for (const PdfWord& got : page)
            if (got.text == want.text && qAbs(got.xMin - want.x) <= 1.0 &&
                qAbs(got.yMin - want.y) <= 1.0)
                found = true;
        QVERIFY2(found, qPrintable(QStringLiteral("\"%1\" not at x %2, y %3 pt")
                                       .arg(want.text)
                                       .arg(want.x)
                                       .arg(want.y)));
    }
}

// Nothing is printed but the report's own words: no duplicate, no stray text.
void TestReportPdf::noOtherWords()
{
    QStringList want;
    for (const ReportItem& item : m_items)
        if (item.kind == ReportItem::Kind::Text)
            for (const ExpectedWord& word : expectedWords(item))
                want << word.text;
    QStringList got;
    for (const PdfWord& word : m_pages.words.value(0))
        got << word.text;
    want.sort();
    got.sort();
    QCOMPARE(got, want);
}

void TestReportPdf::rules_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("penWidth");
    for (const ReportItem& item : ComposeReport(ExampleSite()))
        if (item.kind == ReportItem::Kind::Rule)
            QTest::addRow("step %02d at %d", item.step, item.y) << item.y << item.penWidth;
}

// Each rule is a black line from 1350 to 10000 twips at its height, as thick as its pen.
void TestReportPdf::rules()
{
    QFETCH(int, y);
    QFETCH(int, penWidth);
    const double scale = RasterDpi / 72.0; // raster pixels per point
    const int row = qRound((m_printable.top() + y / 20.0) * scale);
    const int left = qRound((m_printable.left() + 1350 / 20.0) * scale);
    const int right = qRound((m_printable.left() + 10000 / 20.0) * scale);
    auto dark = [&](int x, int r) { return qGray(m_raster.pixel(x, r)) < 160; };

    // The darkest row near the rule's height, found on the rule's middle column.
    int best = -1;
    for (int r = row - 3; r <= row + 3; ++r)
        if (dark((left + right) / 2, r) &&
            (best < 0 || qGray(m_raster.pixel((left + right) / 2, r)) <
                             qGray(m_raster.pixel((left + right) / 2, best))))
            best = r;
    QVERIFY2(best >= 0, "no rule at its height");
    for (int x = left + 2; x <= right - 2; x += 7)
        QVERIFY2(dark(x, best), qPrintable(QStringLiteral("gap at x = %1").arg(x)));
    QVERIFY(!dark(left - 4, best));
    QVERIFY(!dark(right + 4, best));

    // Thickness in raster rows: the 8-dot rule is clearly thicker than the 2-dot ones.
    int thickness = 0;
    for (int r = best - 6; r <= best + 6; ++r)
        thickness += qGray(m_raster.pixel((left + right) / 2, r)) < 200;
    const double expected = penWidth * RasterDpi / double(m_resolution);
    QVERIFY2(qAbs(thickness - expected) <= 1.5,
             qPrintable(QStringLiteral("%1 rows for %2").arg(thickness).arg(expected)));
}

// A printer that cannot be opened reports it at the first operation: nothing is written.
void TestReportPdf::unwritableOutput()
{
    const QString path = m_dir.filePath(QStringLiteral("no such folder/report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
        PrinterCanvas canvas(printer);
        QVERIFY(!EmitReport(m_items, canvas));
    }
    QVERIFY(!QFile::exists(path));
}

// An error the printing service reports while the page is composed ends the page there and
// aborts the job; the partial page is not sent.
void TestReportPdf::serviceErrorAbortsJob_data()
{
    QTest::addColumn<int>("textsBeforeError");
    QTest::addColumn<bool>("sent");

    QTest::newRow("error at the title") << 1 << false;
    QTest::newRow("error in the admin section") << 7 << false;
    QTest::newRow("error at the last line") << TextItems(ComposeReport(ExampleSite())) << false;
    QTest::newRow("no error") << 0 << true;
}

void TestReportPdf::serviceErrorAbortsJob()
{
    QFETCH(int, textsBeforeError);
    QFETCH(bool, sent);

    FailingPrinter printer(textsBeforeError);
    bool emitted = false;
    {
        PrinterCanvas canvas(printer);
        emitted = EmitReport(m_items, canvas);
    }
    QCOMPARE(emitted, sent);
    QCOMPARE(printer.engine.sent, sent);
    QCOMPARE(printer.engine.aborted, !sent);
    QCOMPARE(printer.engine.texts, sent ? TextItems(m_items) : textsBeforeError);
}

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
