/*
 * Tests the chart code from the axis ticks up to the exported files. The tick tests compare label
 * lists for linear, logarithmic and date axes; the layout tests map points between data and pixels
 * and back; the readout test looks up a curve's value under a pixel. The export tests then turn a
 * chart into SVG, PNG and PDF bytes and read these back with Qt's XML and image readers and the
 * pdftotext tool, which must be installed. Most of the layout and export checks start from the
 * chart built by TwoLines, some of them with other axes put in.
 */
#include "plot/chart.h"
#include "plot/chartfiles.h"
#include "plot/ticks.h"

#include <QDate>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace ombrelix::plot;

namespace {

// Fixed, so that labels such as "5,000" and "Jan 1995" don't depend on the machine's settings.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// Minor ticks are left out by default, because on log axes they may have empty labels that would
// clutter the lists compared.
QStringList Labels(const std::vector<Tick>& ticks, bool majorOnly = true)
{
    QStringList out;
    for (const Tick& t : ticks)
        if (t.major || !majorOnly)
            out << t.label;
    return out;
}

// Date axes count in Julian days, one unit to a day, so adding 0.5 moves a limit by half a day.
double Jd(int y, int m, int d)
{
    return double(QDate(y, m, d).toJulianDay());
}

// A line y = 2 x and a second line, on linear axes.
Chart TwoLines()
{
    Chart c;
    c.title = QStringLiteral("Two lines");
    c.x = {Axis::Kind::Linear, 0, 10, QStringLiteral("Distance"), QStringLiteral("ft")};
    c.y = {Axis::Kind::Linear, 0, 20, QStringLiteral("Height"), QStringLiteral("ft")};
    Series a;
    a.name = QStringLiteral("Double");
    // Just this series is marked for the readout, so the text under the pointer names "Double" and
    // not "Square root".
    a.readout = true;
    Series b;
    b.name = QStringLiteral("Square root");
    // Gives 51 points from 0 to 10 in steps of 0.2. The SVG test recognises the two lines by that
    // count, and the readout test relies on 3.1 falling between two samples.
    for (int i = 0; i <= 50; ++i) {
        const double x = i / 5.0;
        a.points.emplace_back(x, 2 * x);
        b.points.emplace_back(x, std::sqrt(x));
    }
    c.series = {a, b};
    return c;
}

} // namespace

class TestPlotCanvas : public QObject {
    Q_OBJECT

private slots:
    void linearTicks_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // In these rows "most" limits the steps that fit the range, not the labels: 0 to 1 with 5
        // gives steps of 0.2 and so six labels.
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("plume length")
            << 0.0 << 708.0 << 8
            << QStringList{"0", "100", "200", "300", "400", "500", "600", "700"};
        QTest::newRow("unit interval")
            << 0.0 << 1.0 << 5 << QStringList{"0", "0.2", "0.4", "0.6", "0.8", "1.0"};
        // Ticks are multiples of the step inside the range, so they begin at -2 and not at the
        // lower limit of -3.
        QTest::newRow("across zero") << -3.0 << 7.0 << 5 << QStringList{"-2", "0", "2", "4", "6"};
        QTest::newRow("small") << 0.0013 << 0.0087 << 4
                               << QStringList{"0.002", "0.004", "0.006", "0.008"};
        // Steps of 2,000 would fit six times into the range, above the 3 allowed, so the step
        // becomes 5,000 and the last label stays short of 12,000.
        QTest::newRow("thousands") << 0.0 << 12000.0 << 3 << QStringList{"0", "5,000", "10,000"};
        QTest::newRow("across the plume")
            << -160.0 << 160.0 << 7 << QStringList{"-150", "-100", "-50", "0", "50", "100", "150"};
    }
    void linearTicks()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, most);
        QFETCH(QStringList, labels);
        QCOMPARE(Labels(LinearTicks(min, max, most, kUs)), labels);
    }

    void niceRange()
    {
        // The limits move outwards to multiples of the step: 696 units in at most 8 steps needs a
        // step of 100, so 12 to 708 becomes 0 to 800.
        QCOMPARE(NiceRange(12, 708, 8), std::make_pair(0.0, 800.0));
        // Even a small overshoot below zero costs a whole step: with steps of 50, -0.3 goes down
        // to -50.
        QCOMPARE(NiceRange(-0.3, 299.3, 6), std::make_pair(-50.0, 300.0));
        // A step of 0.2 would fit five times into 1, one more than allowed, so 0.5 is next.
        QCOMPARE(NiceStep(1, 4), 0.5);
        // A range without width has no step to divide it by and gives no ticks.
        QVERIFY(LinearTicks(5, 5, 4, kUs).empty());
    }

    void logTicks()
    {
        const std::vector<Tick> wide = LogTicks(10, 10000, kUs);
        QCOMPARE(Labels(wide), (QStringList{"10", "100", "1,000", "10,000"}));
        // One tick for each of the 4 powers of ten, and between them 3 decades with 8 minor ticks
        // each, at 2 to 9 times the power: 28 in all.
        QCOMPARE(int(wide.size()), 4 + 3 * 8);
        QCOMPARE(wide[1].value, 20.0);
        QVERIFY(!wide[1].major && wide[1].label.isEmpty());
        QCOMPARE(Labels(LogTicks(0.01, 1, kUs)), (QStringList{"0.01", "0.1", "1"}));
        // Within less than a decade 2 and 5 carry labels as well.
        QCOMPARE(Labels(LogTicks(0.5, 3, kUs)), (QStringList{"0.5", "1", "2"}));
        // Zero has no logarithm, so a range starting there gives no ticks.
        QVERIFY(LogTicks(0, 10, kUs).empty());
    }

    void dateTicks_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("labels");
        // The range is about 18.6 years. Steps of two years would fit 9.3 times, too many for 8
        // but allowed for 10 in the next row; here the step grows to five years.
        QTest::newRow("eighteen years")
            << Jd(1994, 6, 1) << Jd(2013, 1, 1) << 8 << QStringList{"1995", "2000", "2005", "2010"};
        QTest::newRow("eighteen years, many")
            << Jd(1994, 6, 1) << Jd(2013, 1, 1) << 10
            << QStringList{"1996", "1998", "2000", "2002", "2004", "2006", "2008", "2010", "2012"};
        QTest::newRow("one year") << Jd(1995, 1, 1) << Jd(1996, 1, 1) << 6
                                  << QStringList{"Jan 1995", "Mar 1995", "May 1995", "Jul 1995",
                                                 "Sep 1995", "Nov 1995", "Jan 1996"};
        // The range opens half a day into April 14, so that day's own tick falls outside, while
        // the one exactly on the upper limit is kept.
        QTest::newRow("days") << Jd(1999, 4, 14) + 0.5 << Jd(1999, 4, 18) << 8
                              << QStringList{"Apr 15", "Apr 16", "Apr 17", "Apr 18"};
    }
    void dateTicks()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, most);
        QFETCH(QStringList, labels);
        const std::vector<Tick> ticks = DateTicks(min, max, most, kUs);
        QCOMPARE(Labels(ticks), labels);
        // Labels alone wouldn't show a tick that lies slightly outside the plot.
        for (const Tick& t : ticks)
            QVERIFY(t.value >= min && t.value <= max);
    }

    void pixelDataRoundTrip_data()
    {
        QTest::addColumn<int>("xKind");
        QTest::addColumn<int>("yKind");
        // The factor by which the whole drawing is enlarged. At 12.5 the area is 7500 x 5000, and
        // the tolerances for the plot's edges grow with it.
        QTest::addColumn<double>("unit");
        QTest::newRow("linear") << int(Axis::Kind::Linear) << int(Axis::Kind::Linear) << 1.0;
        QTest::newRow("date and log") << int(Axis::Kind::Date) << int(Axis::Kind::Log) << 1.0;
        QTest::newRow("date and log on a printer")
            << int(Axis::Kind::Date) << int(Axis::Kind::Log) << 12.5;
    }
    void pixelDataRoundTrip()
    {
        QFETCH(int, xKind);
        QFETCH(int, yKind);
        QFETCH(double, unit);
        Chart c = TwoLines();
        // The series keep their old points, far outside these axes; that doesn't matter, since
        // only the mapping is tested.
        c.x = {Axis::Kind(xKind), Jd(1995, 1, 1), Jd(2013, 1, 1), QStringLiteral("x"), {}};
        c.y = {Axis::Kind(yKind), 10, 10000, QStringLiteral("y"), QStringLiteral("ppb")};
        const ChartLayout layout(c, QRectF(0, 0, 600 * unit, 400 * unit), unit);
        const QRectF plot = layout.plotArea();
        QVERIFY(plot.width() > 400 * unit && plot.height() > 200 * unit);
        // Pixel y grows downwards, so the smallest data values belong at the bottom left of the
        // plot.
        const QPointF corner = layout.toPixel({c.x.min, c.y.min});
        QVERIFY(std::abs(corner.x() - plot.left()) < 1e-9 * unit);
        QVERIFY(std::abs(corner.y() - plot.bottom()) < 1e-9 * unit);
        const QPointF far = layout.toPixel({c.x.max, c.y.max});
        QVERIFY(std::abs(far.x() - plot.right()) < 1e-9 * unit);
        QVERIFY(std::abs(far.y() - plot.top()) < 1e-9 * unit);
        for (const QPointF& px : {QPointF(plot.left() + 17.25 * unit, plot.top() + 3.5 * unit),
                                  plot.center(), QPointF(plot.right() - 1, plot.bottom() - 1)}) {
            const QPointF back = layout.toPixel(layout.toData(px));
            QVERIFY(std::abs(back.x() - px.x()) < 1e-7 && std::abs(back.y() - px.y()) < 1e-7);
        }
        if (yKind == int(Axis::Kind::Log)) {
            // A decade takes the same height wherever it lies.
            const double d1 =
                layout.toPixel({c.x.min, 10}).y() - layout.toPixel({c.x.min, 100}).y();
            // The axis runs from 10 to 10,000, three decades, so each must take a third of the
            // plot's height.
            const double d2 =
                layout.toPixel({c.x.min, 1000}).y() - layout.toPixel({c.x.min, 10000}).y();
            QVERIFY(std::abs(d1 - d2) < 1e-9 * unit &&
                    std::abs(d1 - plot.height() / 3) < 1e-9 * unit);
        }
    }

    void equalScalesWidenOneAxis()
    {
        Chart c = TwoLines();
        c.equalScales = true;
        c.x = {Axis::Kind::Linear, 0, 710, QStringLiteral("x"), QStringLiteral("ft")};
        c.y = {Axis::Kind::Linear, -150, 150, QStringLiteral("y"), QStringLiteral("ft")};
        const ChartLayout layout(c, QRectF(0, 0, 500, 500), 1);
        // Data units per pixel along each axis; the two must agree for shapes to keep their
        // proportions.
        const double sx = (layout.x().max - layout.x().min) / layout.plotArea().width();
        const double sy = (layout.y().max - layout.y().min) / layout.plotArea().height();
        QVERIFY(std::abs(sx - sy) < 1e-12 * sx);
        // The 710 ft across need more room than the 300 ft up, so x keeps its range and sets the
        // scale. The y range is widened by the same amount at both ends, which leaves its middle
        // at 0.
        QCOMPARE(layout.x().min, 0.0);
        QVERIFY(layout.y().min < -150 && std::abs(layout.y().min + layout.y().max) < 1e-9);
    }

    void readoutGivesTheDataAndTheCurve()
    {
        const Chart c = TwoLines();
        const ChartLayout layout(c, QRectF(0, 0, 640, 400), 1);
        // 3.1 lies midway between the samples at 3.0 and 3.2, so the curve's value is interpolated
        // between 6.0 and 6.4. The pointer's own height, 5, has no influence on it.
        const QPointF px = layout.toPixel({3.1, 5});
        const std::optional<Readout> r = ReadoutAt(c, layout, px);
        QVERIFY(r.has_value());
        QVERIFY(std::abs(r->data.x() - 3.1) < 1e-9 && std::abs(r->data.y() - 5) < 1e-9);
        QVERIFY(r->curve && std::abs(*r->curve - 6.2) < 1e-9);
        QCOMPARE(r->text, QStringLiteral("3.10 ft, 5.00 ft; Double: 6.20 ft"));
        // This pixel lies in the margin outside the plot area, where there is nothing to read.
        QVERIFY(!ReadoutAt(c, layout, QPointF(1, 1)).has_value());
        // On a log axis the curve is interpolated in log y.
        QCOMPARE(*InterpolateAt({{0, 10}, {2, 1000}}, 1, true), 100.0);
    }

    void svgHoldsThePolylines()
    {
        const Chart c = TwoLines();
        const QByteArray svg = ChartBytes(c, ChartFormat::Svg);
        QXmlStreamReader xml(svg);
        int longLines = 0;
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("polyline")) {
                const QStringList pts = xml.attributes()
                                            .value(QLatin1String("points"))
                                            .toString()
                                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                // Counting only lines of 51 points keeps shorter polylines, if the drawing holds
                // any, out of the result.
                if (pts.size() == 51)
                    ++longLines;
            } else if (xml.name() == QLatin1String("text")) {
                // Child elements are included because a label's text may sit in nested elements.
                // The call also moves the reader on to the end of the text element.
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        }
        // Has to follow the loop, as the reader also reports its end when it stops at an error.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(longLines, 2);
        QVERIFY(texts.contains(QStringLiteral("Two lines")));
        QVERIFY(texts.contains(QStringLiteral("Distance (ft)")));
        QVERIFY(texts.contains(QStringLiteral("Square root")));
    }

    void pngAndPdfAreWhatIsDrawn()
    {
        const Chart c = TwoLines();
        QImage png;
        QVERIFY(png.loadFromData(ChartBytes(c, ChartFormat::Png), "PNG"));
        QCOMPARE(png.size(), QSize(1440, 960));
        // The first line series is drawn in black: some pixel in the plot is dark.
        bool dark = false;
        for (int y = 100; y < 800 && !dark; y += 2)
            for (int x = 200; x < 1300 && !dark; x += 2)
                dark = qGray(png.pixel(x, y)) < 60;
        QVERIFY(dark);

        const QByteArray pdf = ChartBytes(c, ChartFormat::Pdf);
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        // Closed before the tool starts, so that the bytes still buffered have reached the disk.
        f.close();
        QProcess tool;
        // The "-" sends the extracted text to standard output, where the test picks it up.
        tool.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // Also false when the program can't be started, so a machine without pdftotext fails here.
        QVERIFY(tool.waitForFinished(30000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Two lines")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Height (ft)")));
    }

    void formatFromSuffix()
    {
        // The suffix is matched without regard to case; an unknown one gives no format rather than
        // a default.
        QCOMPARE(ChartFormatOf(QStringLiteral("a/b.PNG")), ChartFormat::Png);
        QCOMPARE(ChartFormatOf(QStringLiteral("b.svg")), ChartFormat::Svg);
        QCOMPARE(ChartFormatOf(QStringLiteral("b.pdf")), ChartFormat::Pdf);
        QVERIFY(!ChartFormatOf(QStringLiteral("b.jpg")).has_value());
    }
};

QTEST_MAIN(TestPlotCanvas)
#include "tst_plotcanvas.moc"
