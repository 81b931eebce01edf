// The example site's charts, curves and map, checked against the field's figures and read back
// through independent parsers (libcsv, QJsonDocument, a JSON Schema validator).
#include "geo/sitemap.h"
#include "model/base/units.h"
#include "model/filing.h"
#include "model/site.h"
#include "model/text/textnumbers.h"
#include "plot/chartfiles.h"
#include "plot/plumecharts.h"
#include "tests/support/examplerun.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <csv.h>
#include <numbers>

using namespace ombrelix;
using namespace ombrelix::model;
using namespace ombrelix::geo;
using namespace ombrelix::plot;

namespace {

// The locale is fixed because the checks compare whole texts such as "5,524 ppb" and "Nov. 4,
// 2012" and type dates such as 1/15/1995; the machine's own locale must not change how these are
// written or read.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// 40 deg 12' 30" N, 74 deg 30' 15" W.
CoordinateTexts ExampleCoordinates()
{
    // Degrees, minutes and seconds carry no sign: the hemisphere comes from PlumePlacement. With
    // its defaults these read as latitude 40.20833 and longitude -74.50417.
    return {QStringLiteral("40"), QStringLiteral("12"), QStringLiteral("30"),
            QStringLiteral("74"), QStringLiteral("30"), QStringLiteral("15")};
}

// The GeoJSON of a run's figures placed at a source, every shape, in WGS 84.
QByteArray MapJson(const PlumeFigures& f, const MapPlacement& place)
{
    // The filing date is a constant, so the output does not depend on the day the test runs. When
    // PlaceFigures refuses, map.map is empty and the caller gets empty bytes, which no JSON parser
    // accepts.
    const SiteMap map = PlaceFigures(f, FilingFactsOf(f, {}, QDate(2000, 1, 1)), place, {}, {});
    return map.map ? PlumeGeoJson(*map.map, map.facts) : QByteArray();
}

// Matches by prefix, so a check may leave out the tail of a long name; the first match in series
// order wins. The result points into the chart, so the chart must outlive it: a temporary chart
// will do only within a single expression.
const Series* Named(const Chart& c, const QString& start)
{
    for (const Series& s : c.series)
        if (s.name.startsWith(start))
            return &s;
    return nullptr;
}

// Gives all rows, the header included, or no rows at all when the bytes are malformed. A caller
// must therefore check for an empty result before it reads the first row.
std::vector<QStringList> ParseCsv(const QByteArray& bytes)
{
    // libcsv hands its callbacks one untyped pointer, so the finished rows and the row being
    // filled travel together in this struct.
    struct Rows {
        std::vector<QStringList> rows;
        QStringList current;
    } rows;
    csv_parser parser;
    // CSV_STRICT refuses stray quotes inside a field instead of tolerating them, and
    // CSV_STRICT_FINI makes a quoted field still open at the end of the data an error.
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    // The lambdas capture nothing, which is what lets them convert to the C function pointers
    // libcsv takes. The field's length has to be passed on, as the bytes are not promised to end
    // in a zero.
    auto field = [](void* s, size_t n, void* data) {
        static_cast<Rows*>(data)->current
            << QString::fromUtf8(static_cast<const char*>(s), qsizetype(n));
    };
    // Called when a row ends. Clearing current is what starts the next row; without it each row
    // would also hold the fields of those before it.
    auto row = [](int, void* data) {
        auto* r = static_cast<Rows*>(data);
        r->rows.push_back(r->current);
        r->current.clear();
    };
    // csv_parse returns how many bytes it consumed and stops at the first error, so a count below
    // the input's size means malformed data.
    const size_t used =
        csv_parse(&parser, bytes.constData(), size_t(bytes.size()), field, row, &rows);
    // Delivers a last row that has no line break after it, and finds a quote left open. It must
    // come before csv_error is read, or that second fault would pass unnoticed.
    csv_fini(&parser, field, row, &rows);
    // Both tests are needed: the count shows an error inside the data, the parser's status one
    // found by csv_fini at its end.
    const bool ok = used == size_t(bytes.size()) && csv_error(&parser) == CSV_SUCCESS;
    csv_free(&parser);
    if (!ok)
        return {};
    return rows.rows;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data first fills a table
// and the slot of the same name then runs once per row. The class has no fields, so each test
// builds its own figures and none depends on another having run. A failed QVERIFY or QCOMPARE
// returns from the slot it stands in, which is why checks on pointers and sizes stand before the
// code that uses them.
class TestPlumeCharts : public QObject {
    Q_OBJECT

private slots:
    void metricChartsAreTheSameChartsInMetres()
    {
        // The same points at 0.3048 m to the foot on the length axes, the concentrations as
        // they are, and every text in metres, hectares and µg/L.
        const PlumeCharts us = BuildPlumeCharts(ExampleRunFigures(), {}, kUs);
        const PlumeCharts metric =
            BuildPlumeCharts(ExampleRunFigures(), {}, kUs, UnitSystem::Metric);
        // kx and ky are the factors from US to metric values on each axis. The well chart has
        // dates against concentrations and keeps both, as 1 ppb is shown as 1 µg/L; the plan has
        // lengths on both axes; the centre line has a length against a concentration.
        struct Pair {
            const Chart *us, *metric;
            double kx, ky;
        };
        for (const Pair& p :
             {Pair{&us.well, &metric.well, 1, 1}, Pair{&us.plan, &metric.plan, 0.3048, 0.3048},
              Pair{&us.centreLine, &metric.centreLine, 0.3048, 1}}) {
            // Equal counts are checked first, here and for the points below, because the metric
            // chart is then indexed with the US chart's indices.
            QCOMPARE(p.metric->series.size(), p.us->series.size());
            // QCOMPARE on doubles allows a relative difference of about one part in 10^12, so a
            // bound rounded to a neat metric number instead of converted would fail here.
            QCOMPARE(p.metric->x.max, p.us->x.max * p.kx);
            QCOMPARE(p.metric->y.min, p.us->y.min * p.ky);
            for (size_t i = 0; i < p.us->series.size(); ++i) {
                const Series& a = p.us->series[i];
                const Series& b = p.metric->series[i];
                QCOMPARE(b.points.size(), a.points.size());
                // The equality of QPointF is approximate as well, so the last bits of the
                // multiplication do not matter.
                for (size_t j = 0; j < a.points.size(); ++j)
                    QVERIFY(b.points[j] == QPointF(a.points[j].x() * p.kx, a.points[j].y() * p.ky));
                // The leading space ties the search to a unit written after a number, so a word
                // that merely contains the letters "ft" does not trip it.
                for (const char* usUnit : {" ft", " acres", " ppb"})
                    QVERIFY2(!b.name.contains(QLatin1String(usUnit)), qPrintable(b.name));
            }
            for (const char* usUnit : {" ft", " acres", " ppb"})
                QVERIFY2(!p.metric->accessibleDescription.contains(QLatin1String(usUnit)),
                         qPrintable(p.metric->accessibleDescription));
        }
        QCOMPARE(metric.plan.x.unit, QStringLiteral("m"));
        QCOMPARE(metric.plan.scaleBarUnit, QStringLiteral("m"));
        QCOMPARE(metric.centreLine.x.unit, QStringLiteral("m"));
        QCOMPARE(metric.well.y.unit, QStringLiteral("µg/L"));
        // 710.67 ft is 216.6 m, 299.34 ft is 91.2 m, 3.6377 acres is 1.47 ha.
        QVERIFY(Named(metric.plan,
                      QStringLiteral("Envelope over all times: reach 216.6 m, width 91.2 m, "
                                     "1.47 ha")));
        // 708 ft x 0.3048 is 215.798 m and 283 ft x 0.3048 is 86.258 m, each rounded to one
        // decimal.
        QVERIFY(Named(metric.plan, QStringLiteral("Reported 215.8 x 86.3 m")));
        QVERIFY(Named(metric.centreLine, QStringLiteral("Reported length 215.8 m")));
        QVERIFY(Named(metric.well, QStringLiteral("Action level 70 µg/L (MTBE)")));
    }

    void chartsCarryBothSetsOfFigures()
    {
        // The empty placement has no flow azimuth, which is why the plan is expected to have no
        // north direction further down.
        const PlumeCharts charts = BuildPlumeCharts(ExampleRunFigures(), {}, kUs);
        QCOMPARE(charts.well.title, QStringLiteral("At the well"));
        QCOMPARE(charts.plan.title, QStringLiteral("Plan view"));
        QCOMPARE(charts.centreLine.title, QStringLiteral("Centre line"));
        QVERIFY(Named(charts.plan,
                      QStringLiteral("Envelope over all times: reach 710.7 ft, width 299.3 ft, "
                                     "3.64 acres")));
        // The reported 708 x 283 ft stand beside the envelope's 710.7 x 299.3 ft: the two sets
        // differ, and the plan must name both.
        QVERIFY(Named(charts.plan, QStringLiteral("Reported 708 x 283 ft")));
        QVERIFY(charts.plan.equalScales);
        QVERIFY(!charts.plan.northDeg.has_value());
        QCOMPARE(charts.well.y.kind, Axis::Kind::Log);
        QVERIFY(Named(charts.well, QStringLiteral("CEA expiration Nov. 4, 2012")));
        // 5,524 / 5,000 is 1.1048, shown as 1.10: the model curve rises above the highest measured
        // result, and does so before the peak time.
        QVERIFY(Named(charts.well, QStringLiteral("Curve's maximum 5,524 ppb (1.10 x highest, "
                                                  "at 0.82 x PeakTime)")));
        for (const Chart* c : {&charts.well, &charts.plan, &charts.centreLine}) {
            QVERIFY(!c->accessibleName.isEmpty());
            QVERIFY(!c->x.title().isEmpty() && !c->y.title().isEmpty());
        }
        QVERIFY(charts.plan.accessibleDescription.contains(QStringLiteral("710.7 ft")));
        QVERIFY(charts.plan.accessibleDescription.contains(QStringLiteral("3.64 acres")));
        QVERIFY(charts.plan.accessibleDescription.contains(QStringLiteral("708 ft long")));
        QVERIFY(charts.well.accessibleDescription.contains(QStringLiteral("Nov. 4, 2012")));

        model::PlumePlacement settings;
        settings.flowAzimuthDeg = 135;
        // With an azimuth given, the plan chart carries it unchanged as its north angle.
        QCOMPARE(PlanChart(ExampleRunFigures(), settings, kUs).northDeg, 135.0);
    }

    // Every sample of the well at its date and value, detected ones filled and non-detects open
    // at their limit, the axes widened to hold them all, and the calibration rounds ringed.
    void wellChartShowsEverySample()
    {
        const auto sample = [](QDate d, double ppb, bool detected) {
            return HistorySample{QStringLiteral("MW-2"), Contaminant::Mtbe, d, ppb, detected};
        };
        WellSamples samples;
        // Three detected samples and two non-detects, so the two series must have different
        // lengths. For a non-detect the value is its limit: 2 ppb in 1996 and 3 ppb in 1998.
        samples.samples = {sample({1980, 3, 1}, 30, true), // before the release
                           sample({1995, 1, 15}, 5000, true), sample({1996, 2, 1}, 2, false),
                           sample({1997, 6, 15}, 1000, true), sample({1998, 1, 5}, 3, false)};
        // Both dates match a detected sample above, of 5000 and 1000 ppb; the ringed points take
        // their values from there.
        samples.calibrationDates = {QDate(1995, 1, 15), QDate(1997, 6, 15)};
        const Chart c = WellChart(ExampleRunFigures(), kUs, UnitSystem::UsCustomary, samples);

        const Series* detected = Named(c, QStringLiteral("Detected samples"));
        const Series* limits = Named(c, QStringLiteral("Non-detects at their limit"));
        const Series* used = Named(c, QStringLiteral("Rounds used for calibration"));
        QVERIFY(detected && limits && used);
        QCOMPARE(detected->points.size(), std::size_t(3));
        // Dates lie on the x axis as Julian day numbers, so a point's x can be compared directly
        // with QDate::toJulianDay().
        QCOMPARE(detected->points[0], QPointF(QDate(1980, 3, 1).toJulianDay(), 30));
        // A fill equal to the line colour is what makes these markers solid, against the open ones
        // of the non-detects.
        QCOMPARE(detected->fill, detected->color);
        QCOMPARE(limits->points,
                 (std::vector<QPointF>{QPointF(QDate(1996, 2, 1).toJulianDay(), 2),
                                       QPointF(QDate(1998, 1, 5).toJulianDay(), 3)}));
        QVERIFY(limits->openMarkers && !detected->openMarkers);
        // The rings are a series of their own over samples already drawn: the same two points are
        // also among the three detected ones.
        QCOMPARE(used->points,
                 (std::vector<QPointF>{QPointF(QDate(1995, 1, 15).toJulianDay(), 5000),
                                       QPointF(QDate(1997, 6, 15).toJulianDay(), 1000)}));
        QVERIFY(c.x.min <= QDate(1980, 3, 1).toJulianDay());
        // The lowest value is the non-detect at 2 ppb. On this logarithmic axis the range has to
        // reach down to 1, the power of ten below it, and up to the 5000 ppb sample.
        QVERIFY(c.y.min <= 1 && c.y.max >= 5000);
        // Non-detects count as samples here: 3 detected and 2 not.
        QVERIFY(c.accessibleDescription.contains(QStringLiteral("the well's 5 samples")));
        // Without samples the chart is the model's alone.
        QVERIFY(!Named(WellChart(ExampleRunFigures(), kUs), QStringLiteral("Detected samples")));
    }

    // A site typed as the user would, then RUN: the same figures as the record's.
    void figuresOfATypedSite()
    {
        SiteTexts t;
        t.option1 = true;
        t.velocity = QStringLiteral("3.52E-05");
        t.velocityUnit = UnitChoice{int(RateUnit::CmPerSec), {}};
        t.distance = QStringLiteral("80");
        t.highest = QStringLiteral("5000");
        t.highestDate = QStringLiteral("1/15/1995");
        t.recent = QStringLiteral("1000");
        t.recentDate = QStringLiteral("6/15/1997");
        // Only the first and the last of the six coordinate boxes are filled. That shows each end
        // of the list being carried through, and leaves the gap that the map export has to refuse
        // further down.
        t.latitudeDegrees = QStringLiteral("40");
        t.longitudeSeconds = QStringLiteral("15");
        FilledSite filled = Site::filled(t, kUs);
        // The run has to come first: ComputePlumeFigures gives nothing for a site that has not
        // been run, as the fresh site below shows.
        QVERIFY(filled.site.run(QDate(2000, 1, 1)).computed);
        const std::optional<PlumeFigures> f = ComputePlumeFigures(filled.site);
        QVERIFY(f.has_value());
        QCOMPARE(f->reportedLengthFt, 708);
        QCOMPARE(f->reportedWidthFt, 283);
        // The model's reach has decimals while the reported length is a whole number of feet, so
        // this one is compared within 0.01 ft.
        QVERIFY(std::abs(f->envelope.reachFt - 710.67) < 0.01);
        QCOMPARE(f->expiration, QDate(2012, 11, 4));
        // The recent result of 1000 ppb lies above the 70 ppb level, so the time axis is anchored
        // on it; wellChartOnThePeakAnchor covers a recent result below the level.
        QVERIFY(f->axis.recentAnchor);
        QCOMPARE(CoordinatesOf(filled.site.texts()).latitudeDegrees, QStringLiteral("40"));
        QCOMPARE(CoordinatesOf(filled.site.texts()).longitudeSeconds, QStringLiteral("15"));
        QVERIFY(!ComputePlumeFigures(Site::fresh(kUs)).has_value());

        // What the command line writes, in one call each.
        PlumePlacement placement;
        QVERIFY(BuildPlumeCharts(filled.site, placement).has_value());
        QVERIFY(!BuildPlumeCharts(Site::fresh(kUs), placement).has_value());
        // Latitude degrees are filled and minutes are not, so the message must name the minutes.
        // The placement has no azimuth yet either, but the missing coordinate is what gets
        // reported.
        SiteGeoJsonResult map = SiteGeoJson(filled.site, placement, QDate(2000, 1, 1));
        QVERIFY(map.geoJson.isEmpty());
        QVERIFY(map.error.contains(QStringLiteral("latitude minutes")));
        // Fills just the four boxes left empty, giving 40 10 10 and 10 10 15. The earlier run
        // still counts after these edits: the export below succeeds without another one.
        for (Field field : {Field::LatitudeMinutes, Field::LatitudeSeconds, Field::LongitudeDegrees,
                            Field::LongitudeMinutes})
            filled.site.setText(field, QStringLiteral("10"));
        placement.flowAzimuthDeg = 90;
        map = SiteGeoJson(filled.site, placement, QDate(2000, 1, 1));
        QVERIFY2(map.error.isEmpty(), qPrintable(map.error));
        QCOMPARE(QJsonDocument::fromJson(map.geoJson)
                     .object()
                     .value(QStringLiteral("features"))
                     .toArray()
                     .size(),
                 5); // the CEA boundary, the envelope, the reported rectangle, source and well
        // The fresh site lacks coordinates as well as a run; the message must send the user to
        // RUN.
        QVERIFY(SiteGeoJson(Site::fresh(kUs), placement, QDate(2000, 1, 1))
                    .error.contains(QStringLiteral("RUN")));
    }

    // On the peak-anchored axis the well falls below 70 ppb during 16 April 1999.
    void wellChartOnThePeakAnchor()
    {
        ModelState s = ExampleRunState();
        s.RecentConc = Value::single(50.0f); // below the level: the peak anchor is shown
        const Chart c = WellChart(ExampleRunFigures(s), kUs);
        const Series* below = Named(c, QStringLiteral("Well below 70 ppb: Apr. 16, 1999"));
        QVERIFY(below);
        // The crossing falls at some time within the day, so x has a fraction. Rounding it down
        // gives the Julian day number of 16 April.
        QCOMPARE(std::floor(below->points[0].x()), double(QDate(1999, 4, 16).toJulianDay()));
        QVERIFY(c.x.label.contains(QStringLiteral("highest result, Jan. 15, 1995")));
    }

    // The readout on a sampled date gives the model's own concentration there.
    void readoutOfTheWellCurve()
    {
        const PlumeFigures f = ExampleRunFigures();
        const Chart c = WellChart(f, kUs);
        const ChartLayout layout(c, QRectF(0, 0, 900, 560), 1);
        const Series& curve = c.series.front();
        // A point a quarter of the way along the curve, away from both ends of the plot.
        const QPointF sample = curve.points[curve.points.size() / 4];
        // Goes from chart values to a pixel and back: the readout has to find the curve again from
        // the position alone.
        const std::optional<Readout> r = ReadoutAt(c, layout, layout.toPixel(sample));
        QVERIFY(r && r->curve);
        // The expected value comes from the model itself, at the whole date under the point, and
        // not from the chart's own points; an error in sampling the curve would therefore show up
        // too.
        const double expected =
            f.field.atWell(f.axis.timeAt(QDate::fromJulianDay(qint64(sample.x()))));
        // The tolerance is relative, one part in a million, since the trip through pixel
        // coordinates loses the last digits.
        QVERIFY2(std::abs(*r->curve - expected) < 1e-6 * expected,
                 qPrintable(QStringLiteral("%1 %2").arg(*r->curve).arg(expected)));
        QVERIFY(r->text.contains(QStringLiteral("Model curve at the well")));
        const QDate day = QDate::fromJulianDay(qint64(std::floor(sample.x())));
        QVERIFY2(r->text.contains(model::LongDateText(day, kUs)), qPrintable(r->text));
    }

    void scaleBarClearOfTheShapes_data()
    {
        QTest::addColumn<bool>("northUp");
        QTest::addColumn<QSizeF>("size");
        // The plan uses equal scales on both axes, so the window's proportions decide how much
        // room is left around the plume. Wide and tall windows therefore test the scale bar's
        // strip in different ways.
        QTest::newRow("along the flow, plume window") << false << QSizeF(500, 360);
        QTest::newRow("along the flow, wide") << false << QSizeF(1000, 300);
        QTest::newRow("along the flow, tall") << false << QSizeF(400, 700);
        QTest::newRow("north up, plume window") << true << QSizeF(500, 360);
        QTest::newRow("north up, wide") << true << QSizeF(1000, 300);
    }

    // The scale bar's box is drawn over the plot's lower left: no shape's vertex may lie in the
    // strip it takes along the plot's bottom, or the box would hide part of the CEA boundary.
    void scaleBarClearOfTheShapes()
    {
        QFETCH(bool, northUp);
        QFETCH(QSizeF, size);
        const PlumeFigures f = ExampleRunFigures();
        model::PlumePlacement settings;
        settings.flowAzimuthDeg = 135;
        const model::MapFrame frame = model::LocalNorthUpFrame(135);
        // A null frame draws the plan along the flow; a frame turns it north up. The frame is made
        // for 135 degrees, the same azimuth as in the settings, so that the two agree.
        const Chart chart =
            PlanChart(f, settings, kUs, model::UnitSystem::UsCustomary, northUp ? &frame : nullptr);
        // The image just gives the painter something to draw on. The test looks at the layout
        // DrawChart returns and never at the pixels.
        QImage image(size.toSize(), QImage::Format_ARGB32);
        QPainter painter(&image);
        const ChartLayout layout = DrawChart(painter, chart, QRectF(QPointF(0, 0), size));
        const QRectF plot = layout.plotArea();
        // The box reaches 14 px above the plot's bottom for the bar, then its 11 px label.
        QFont tickFont;
        tickFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        tickFont.setPixelSize(11);
        // Pixel y grows downwards, so the strip's top is found by subtracting from the plot's
        // bottom. The label's height is measured, as it depends on the fonts installed: at a
        // height of 13 px, for instance, the strip would be 14 + 13 + 8 = 35 px tall.
        const double barTop = plot.bottom() - 14 - QFontMetricsF(tickFont).height() - 8;
        int vertices = 0;
        for (const Series& s : chart.series) {
            // Series of other kinds have no outline that the box could cut, so lines and polygons
            // alone are tested.
            if (s.kind != Series::Kind::Line && s.kind != Series::Kind::Polygon)
                continue;
            for (const QPointF& point : s.points) {
                const QPointF at = layout.toPixel(point);
                ++vertices;
                // Above the strip means a smaller y. The message gives the series, the point and
                // both heights, enough to see which shape came too low in which window.
                QVERIFY2(at.y() < barTop,
                         qPrintable(QStringLiteral("%1: (%2, %3) at %4 px, the bar's box from %5")
                                        .arg(s.name)
                                        .arg(point.x())
                                        .arg(point.y())
                                        .arg(at.y())
                                        .arg(barTop)));
            }
        }
        // Guards against an empty pass: with no line or polygon in the chart, the loop would check
        // nothing and still succeed.
        QVERIFY(vertices > 100);
    }

    void svgOfThePlanHoldsTheShapes()
    {
        const PlumeFigures f = ExampleRunFigures();
        const QByteArray svg = ChartBytes(PlanChart(f, {}, kUs), ChartFormat::Svg);
        QXmlStreamReader xml(svg);
        int polylines = 0, polygons = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString points = xml.attributes().value(QLatin1String("points")).toString();
            // An element without a points attribute gives an empty string and so a count of 0. The
            // limit of 50 keeps short lines out of the count and leaves the long curves.
            const qsizetype n = points.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
            if (xml.name() == QLatin1String("polyline") && n > 50)
                ++polylines;
            // Qt Svg writes a filled polygon as a path of line segments.
            const QString d = xml.attributes().value(QLatin1String("d")).toString();
            // Each straight segment is written with an L command, so the count of that letter
            // stands for the number of edges; more than 300 marks a large shape.
            if (xml.name() == QLatin1String("path") && d.count(QLatin1Char('L')) > 300)
                ++polygons;
        }
        // The reader also reports its end after an error, so without this check a broken file
        // would just look like one with fewer shapes.
        QVERIFY(!xml.hasError());
        QCOMPARE(polylines, int(f.footprints.size()));
        QCOMPARE(polygons, 1);
        // Pins the number itself: the comparison with the polylines above would also hold if there
        // were no footprints and no curves.
        QCOMPARE(int(f.footprints.size()), 4);
    }

    void curvesCsv()
    {
        const PlumeFigures f = ExampleRunFigures();
        const PlumeCharts charts = BuildPlumeCharts(f, {}, kUs);
        const std::vector<QStringList> rows = ParseCsv(CurvesCsv(charts));
        // Also catches malformed output, for which ParseCsv returns no rows, before front() is
        // called.
        QVERIFY(rows.size() > 1000);
        QCOMPARE(rows.front(), (QStringList{"chart", "series", "x", "y"}));
        QSet<QString> chartNames;
        int wellRows = 0;
        // Starts at 1 to pass over the header row.
        for (size_t i = 1; i < rows.size(); ++i) {
            const QStringList& r = rows[i];
            QCOMPARE(r.size(), 4);
            chartNames.insert(r[0]);
            if (r[0] == QLatin1String("At the well") &&
                r[1] == QLatin1String("Model curve at the well")) {
                const QDate d = QDate::fromString(r[2], Qt::ISODate);
                QVERIFY(d.isValid());
                QCOMPARE(r[3].toDouble(), f.field.atWell(f.axis.timeAt(d)));
                ++wellRows;
            }
            // The expiration is a date with no concentration belonging to it, so its y column must
            // be empty and not 0.
            if (r[1].startsWith(QLatin1String("CEA expiration"))) {
                QCOMPARE(r[2], QStringLiteral("2012-11-04"));
                QCOMPARE(r[3], QString());
            }
            // The reported rectangle starts at the source and ends at the reported length, so its
            // corners can have no other x than 0 and 708.
            if (r[1].startsWith(QLatin1String("Reported 708")))
                QVERIFY(r[2].toDouble() == 0 || r[2].toDouble() == 708);
        }
        QCOMPARE(chartNames, (QSet<QString>{"At the well", "Plan view", "Centre line"}));
        // Shows that the branch for the well's curve was really taken; a renamed series would
        // otherwise skip its checks without a word.
        QVERIFY(wellRows > 300);
    }

    void placementRefusals_data()
    {
        // An index into the six coordinate texts, in the order of the parts array below: 0 is
        // latitude degrees, 1 latitude minutes and 5 longitude seconds.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no latitude degrees")
            << 0 << QString()
            << "The map needs the site's latitude degrees: its box on the Admin "
               "page is empty.";
        QTest::newRow("minutes past 60")
            << 1 << QStringLiteral("75")
            << "The site's latitude minutes on the Admin page, \"75\", must be a number from 0 to "
               "60 (not included).";
        QTest::newRow("letters in the seconds")
            << 5 << QStringLiteral("1x")
            << "The site's longitude seconds on the Admin page, \"1x\", must be a number from 0 "
               "to 60 (not included).";
        // 90 is allowed as a number of degrees, but the example's 12 minutes and 30 seconds stay
        // in place and make it 90.208, so it is the sum that gets refused.
        QTest::newRow("latitude beyond the pole")
            << 0 << QStringLiteral("90")
            << "The site's latitude on the Admin page is more than 90 degrees.";
    }
    void placementRefusals()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CoordinateTexts t = ExampleCoordinates();
        // The order here must stay in step with the field numbers in the data rows.
        QString* parts[] = {&t.latitudeDegrees,  &t.latitudeMinutes,  &t.latitudeSeconds,
                            &t.longitudeDegrees, &t.longitudeMinutes, &t.longitudeSeconds};
        *parts[field] = text;
        PlumePlacement settings;
        // A valid azimuth is set so that the altered coordinate is the one thing left to refuse.
        settings.flowAzimuthDeg = 90;
        const PlacementResult r = ReadMapPlacement(t, settings, kUs);
        QVERIFY(!r.placement);
        QCOMPARE(r.error, message);
    }

    void azimuthAndHemispheres()
    {
        PlumePlacement settings;
        PlacementResult r = ReadMapPlacement(ExampleCoordinates(), settings, kUs);
        // The coordinates are complete at this point, so the missing azimuth alone causes the
        // refusal.
        QVERIFY(!r.placement && r.error.contains(QStringLiteral("flow azimuth")));
        QVERIFY(!ReadAzimuth(QStringLiteral("400"), kUs));
        QVERIFY(!ReadAzimuth(QStringLiteral("-5"), kUs));
        QVERIFY(!ReadAzimuth(QStringLiteral("east"), kUs));
        // Blanks around the number are accepted.
        QCOMPARE(*ReadAzimuth(QStringLiteral(" 135.5 "), kUs), 135.5);
        settings.flowAzimuthDeg = 135;
        r = ReadMapPlacement(ExampleCoordinates(), settings, kUs);
        QVERIFY(r.placement);
        QVERIFY(std::abs(r.placement->latitudeDeg - (40 + 12 / 60.0 + 30 / 3600.0)) < 1e-12);
        // West is negative, so the sum of the result and 74.50417 has to come out near zero. The
        // tolerance of 1e-12 degrees leaves room for rounding in the last digits and nothing more.
        QVERIFY(std::abs(r.placement->longitudeDeg + (74 + 30 / 60.0 + 15 / 3600.0)) < 1e-12);
        settings.latitude = LatitudeHemisphere::South;
        settings.longitude = LongitudeHemisphere::East;
        r = ReadMapPlacement(ExampleCoordinates(), settings, kUs);
        QVERIFY(r.placement->latitudeDeg < 0 && r.placement->longitudeDeg > 0);
        // Set directly, without going through ReadAzimuth, so this shows that ReadMapPlacement
        // checks the range for itself.
        settings.flowAzimuthDeg = 361;
        r = ReadMapPlacement(ExampleCoordinates(), settings, kUs);
        QVERIFY(!r.placement && r.error.contains(QStringLiteral("from 0 to 360")));
    }

    // Runs at the ends of the accepted inputs still give charts that draw, and exports that
    // parse.
    void extremeRunsDraw_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<float>("peak");
        QTest::addColumn<float>("recent");
        // For comparison, the example site has a velocity of 3.52e-5; the first two rows go far
        // below and above it with the example's concentrations.
        QTest::newRow("slowest") << 1e-9 << 5000.0f << 1000.0f;
        QTest::newRow("fastest") << 0.005 << 5000.0f << 1000.0f;
        QTest::newRow("peak below the level") << 3.52e-5 << 50.0f << 10.0f;
        // Just over the 70 ppb level in both results, where the row before has both of them under
        // it.
        QTest::newRow("peak just above the level") << 3.52e-5 << 70.5f << 70.2f;
        QTest::newRow("huge peak") << 1e-9 << 3.8e16f << 1000.0f;
    }
    void extremeRunsDraw()
    {
        QFETCH(double, velocity);
        QFETCH(float, peak);
        QFETCH(float, recent);
        const std::optional<PlumeFigures> f =
            ComputePlumeFigures(ExampleRunState(velocity, peak, recent), Contaminant::Mtbe,
                                QStringLiteral("1/15/1995"), QStringLiteral("6/15/1997"), kUs);
        QVERIFY(f.has_value());
        model::PlumePlacement placement;
        placement.flowAzimuthDeg = 30;
        const PlumeCharts charts = BuildPlumeCharts(*f, placement, kUs);
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        for (const Chart* c : {&charts.well, &charts.plan, &charts.centreLine}) {
            // The painter is made anew in each pass and ends with it, as an image can be painted
            // by one active painter at a time.
            QPainter painter(&image);
            DrawChart(painter, *c, QRectF(0, 0, 600, 400));
            // An axis whose ends coincide could not be mapped to pixels, so each range must have
            // some length even for the smallest plume.
            QVERIFY(c->x.max > c->x.min && c->y.max > c->y.min);
        }
        QVERIFY(!ParseCsv(CurvesCsv(charts)).empty());
        // The result is used without a check because the example coordinates and an azimuth of 30
        // degrees are valid; the velocity and concentrations play no part in reading a placement.
        const MapPlacement place =
            *ReadMapPlacement(ExampleCoordinates(), placement, kUs).placement;
        // A plume too large for the Earth's map is refused with its reason, never written wrong.
        const SiteMap map =
            PlaceFigures(*f, FilingFactsOf(*f, {}, QDate(2000, 1, 1)), place, {}, {});
        if (!map.map)
            QVERIFY2(map.error.contains(QStringLiteral("too far for a map")),
                     qPrintable(map.error));
        QJsonParseError error;
        // A refused plume has no map to write, so an empty object stands in and the parse check
        // below holds for both outcomes.
        QJsonDocument::fromJson(map.map ? PlumeGeoJson(*map.map, map.facts) : QByteArray("{}"),
                                &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    void geoJsonIsValidAndMeasuresThePlume_data()
    {
        QTest::addColumn<double>("azimuth");
        // An oblique direction and two along the compass axes, so that a swapped sine and cosine
        // or a wrong sign in turning the shapes cannot cancel out in all of them.
        QTest::newRow("to the south-east") << 135.0;
        QTest::newRow("to the north") << 0.0;
        QTest::newRow("to the west") << 270.0;
    }
    void geoJsonIsValidAndMeasuresThePlume()
    {
        QFETCH(double, azimuth);
        const PlumeFigures f = ExampleRunFigures();
        PlumePlacement settings;
        settings.flowAzimuthDeg = azimuth;
        const MapPlacement place = *ReadMapPlacement(ExampleCoordinates(), settings, kUs).placement;
        const QByteArray json = MapJson(f, place);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plume.geojson"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing writes out what is still buffered; the validator is another process and reads
        // the file from disk.
        file.close();
        QProcess validator;
        // With -c, Python's sys.argv[0] is "-c" itself, so the file to check is argv[1] and the
        // schema argv[2]. A document that breaks the schema raises an exception, which gives an
        // exit code other than 0 and puts the reason on standard error.
        validator.start(QStringLiteral("python3"),
                        {QStringLiteral("-c"),
                         QStringLiteral("import json, sys, jsonschema\n"
                                        "jsonschema.validate(json.load(open(sys.argv[1])), "
                                        "json.load(open(sys.argv[2])))"),
                         path, QStringLiteral(OMBRELIX_GEOJSON_SCHEMA)});
        // Also fails when python3 cannot be started, so a missing interpreter does not pass for a
        // valid file.
        QVERIFY(validator.waitForFinished(30000));
        QVERIFY2(validator.exitCode() == 0, validator.readAllStandardError().constData());

        const QJsonArray features =
            QJsonDocument::fromJson(json).object().value(QStringLiteral("features")).toArray();
        QCOMPARE(features.size(), 5);
        // Back to feet with the ellipsoid's radii at the source, written out afresh here.
        const double a = 6378137, fl = 1 / 298.257223563, e2 = fl * (2 - fl);
        const double phi = place.latitudeDeg * std::numbers::pi / 180;
        const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
        // m is the radius of curvature along the meridian and n the one across it, used for north
        // and east distances. At the example's latitude they are about 6,362 km and 6,387 km; one
        // radius for both would bend the shapes slightly.
        const double m = a * (1 - e2) / std::pow(w, 1.5), n = a / std::sqrt(w);
        const double az = azimuth * std::numbers::pi / 180;
        for (const QJsonValue& v : features) {
            const QJsonObject feature = v.toObject();
            const QJsonObject props = feature.value(QStringLiteral("properties")).toObject();
            if (feature.value(QStringLiteral("geometry"))
                    .toObject()
                    .value(QStringLiteral("type")) == QLatin1String("Point"))
                continue; // the source and the well, checked in the map's own tests
            const QJsonArray ring = feature.value(QStringLiteral("geometry"))
                                        .toObject()
                                        .value(QStringLiteral("coordinates"))
                                        .toArray()
                                        .at(0)
                                        .toArray();
            // GeoJSON wants the first position of a ring repeated at its end. The area sum below
            // relies on it too, since it has no separate step for the closing edge.
            QCOMPARE(ring.first(), ring.last());
            double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9, twice = 0, farthest = 0;
            QPointF previous;
            for (qsizetype i = 0; i < ring.size(); ++i) {
                // GeoJSON puts longitude before latitude.
                const double lon = ring[i].toArray()[0].toDouble();
                const double lat = ring[i].toArray()[1].toDouble();
                // Angle in radians times radius gives metres, and the division by 0.3048 gives
                // feet. Treating the ground as flat is close enough over a few hundred feet.
                const double east = (lon - place.longitudeDeg) * std::numbers::pi / 180 * n *
                                    std::cos(phi) / 0.3048;
                const double north =
                    (lat - place.latitudeDeg) * std::numbers::pi / 180 * m / 0.3048;
                // Turns east and north into x along the flow and y to its left. For an azimuth of
                // 135 and a point 100 ft east and 100 ft south, x is 70.7 + 70.7 = 141.4 and y is
                // 70.7 - 70.7 = 0: the point lies on the centre line.
                const double x = east * std::sin(az) + north * std::cos(az);
                const double y = -east * std::cos(az) + north * std::sin(az);
                xMin = std::min(xMin, x), xMax = std::max(xMax, x);
                yMin = std::min(yMin, y), yMax = std::max(yMax, y);
                // Adds up twice the signed area, one edge at a time, starting with the second
                // vertex because an edge needs the one before it. The sign tells which way the
                // ring runs.
                if (i > 0)
                    twice += previous.x() * north - east * previous.y();
                previous = {east, north};
                // Haversine on the mean sphere, independent of the radii above.
                const double dphi = (lat - place.latitudeDeg) * std::numbers::pi / 180;
                const double dl = (lon - place.longitudeDeg) * std::numbers::pi / 180;
                const double h = std::pow(std::sin(dphi / 2), 2) +
                                 std::cos(phi) * std::cos(lat * std::numbers::pi / 180) *
                                     std::pow(std::sin(dl / 2), 2);
                farthest = std::max(farthest, 2 * 6371008.8 * std::asin(std::sqrt(h)) / 0.3048);
            }
            const double reach = props.value(QStringLiteral("reach_ft")).toDouble();
            const double width = props.value(QStringLiteral("width_ft")).toDouble();
            const QString kind = props.value(QStringLiteral("kind")).toString();
            QVERIFY(twice > 0); // counter-clockwise, as RFC 7946 asks of an outer ring
            // The shape has to start at the source. The 0.5 percent allowed is about 3.6 ft on a
            // reach of 710.67 ft.
            QVERIFY(std::abs(xMin) < 0.005 * reach);
            QVERIFY2(std::abs(xMax - reach) < 0.005 * reach, qPrintable(kind));
            QVERIFY2(std::abs((yMax - yMin) - width) < 0.005 * width, qPrintable(kind));
            // The envelope narrows to a tip on the centre line, so its farthest point lies at the
            // reach itself. A rectangle's is a far corner: for 708 x 283 ft, the root of 708² +
            // 141.5² is 722.0 ft. The 14 ft between the two is well over the tolerance, so one
            // shape written for the other is noticed.
            QVERIFY(std::abs(farthest - std::hypot(reach, kind != QLatin1String("envelope")
                                                              ? width / 2
                                                              : 0.0)) < 0.005 * reach);
            if (kind == QLatin1String("envelope")) {
                QVERIFY(std::abs(reach - 710.67) < 0.01 && std::abs(width - 299.34) < 0.01);
                QVERIFY(std::abs(props.value(QStringLiteral("area_acres")).toDouble() - 3.6377) <
                        1e-4);
            } else if (kind == QLatin1String("reported")) {
                QCOMPARE(reach, 708.0);
                QCOMPARE(width, 283.0);
            } else {
                // The branch takes whatever is left, so the kind is checked by name. The boundary
                // has the envelope's reach and width but is expected to be a rectangle, as the
                // corner distance above shows.
                QCOMPARE(kind, QStringLiteral("cea"));
                QVERIFY(std::abs(reach - 710.67) < 0.01 && std::abs(width - 299.34) < 0.01);
            }
        }
    }
};

// QTEST_MAIN also creates the application object, which has to exist before the tests measure
// fonts and paint text. The moc output is included after it because the Q_OBJECT class is declared
// in a source file and not in a header.
QTEST_MAIN(TestPlumeCharts)
#include "tst_plumecharts.moc"
