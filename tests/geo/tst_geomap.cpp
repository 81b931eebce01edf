// The worked example's shapes placed on the Earth by PROJ, checked against an independent
// construction: each vertex as a geodesic from the source (PROJ's geodesic.h, the algorithms of
// Karney 2013, which use no projection), and each shapefile read back by GDAL's tools with its
// coordinate system and attributes.
#include "geo/crs.h"
#include "geo/placement.h"
#include "geo/plumemap.h"
#include "geo/shapefile.h"
#include "geo/sitemap.h"
#include "model/filing.h"
#include "tests/support/examplerun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <geodesic.h>
#include <numbers>

using namespace ombrelix;
using namespace ombrelix::geo;
using namespace ombrelix::model;

namespace {

// Metres in a foot. geodesic.h works in the unit of the ellipsoid's axis, metres here, so lengths
// are multiplied by this on the way in and divided on the way out, and areas are divided by its
// square.
constexpr double kFoot = 0.3048;

const geod_geodesic& Wgs84()
{
    static const geod_geodesic g = [] {
        geod_geodesic e;
        geod_init(&e, 6378137, 1 / 298.257223563);
        return e;
    }();
    return g;
}

// Where a point x ft downgradient and y ft to the left of the source lies: the geodesic from the
// source of length hypot(x, y) at the flow's azimuth turned by the point's own angle.
GeoPoint Geodesic(const MapPlacement& where, const QPointF& feet)
{
    // Azimuths turn clockwise from north while atan2 turns counterclockwise from the flow, hence
    // the minus. With flow at 135 (southeast), a point straight to the left has atan2 = 90 and a
    // bearing of 45 (northeast). At the source itself the length is 0, so the bearing has no
    // effect.
    const double bearing =
        where.flowAzimuthDeg - std::atan2(feet.y(), feet.x()) * 180 / std::numbers::pi;
    double lat = 0, lon = 0;
    geod_direct(&Wgs84(), where.latitudeDeg, where.longitudeDeg, bearing,
                std::hypot(feet.x(), feet.y()) * kFoot, &lat, &lon, nullptr);
    // GeoPoint takes longitude first, while MapPlacement and geodesic.h take latitude first.
    // Swapping the two would still compile.
    return {lon, lat};
}

// The shortest distance over the ellipsoid, independent of any projection. Longitudes that differ
// by 360 degrees count as the same place, so a range check on longitudes has to be made
// separately.
double DistanceFt(const GeoPoint& a, const GeoPoint& b)
{
    double s = 0;
    geod_inverse(&Wgs84(), a.latitudeDeg, a.longitudeDeg, b.latitudeDeg, b.longitudeDeg, &s,
                 nullptr, nullptr);
    return s / kFoot;
}

// The geodesic area of a ring, in square feet.
double GeodesicAreaSqFt(const std::vector<GeoPoint>& ring)
{
    std::vector<double> lats, lons;
    for (const GeoPoint& p : ring)
        lats.push_back(p.latitudeDeg), lons.push_back(p.longitudeDeg);
    double area = 0;
    // The polygon is closed by the function itself, so the ring must not repeat its first vertex.
    // The area comes back signed, positive for counterclockwise rings; the absolute value below
    // lets the same helper measure the clockwise rings read back from a shapefile.
    geod_polygonarea(&Wgs84(), lats.data(), lons.data(), int(ring.size()), &area, nullptr);
    return std::abs(area) / (kFoot * kFoot);
}

// The worked example's three shapes placed at a source, in a system.
MapResult PlaceExample(const MapPlacement& where, const QString& crs,
                       CeaBoundary filed = CeaBoundary::Cea)
{
    // 708 and 283 are the length and width in feet of the reported rectangle, and come back as
    // LENGTH_FT and WIDTH_FT in the attribute test. The envelope comes from the example run, so
    // its expected figures change if that run does.
    const PlumeFigures f = ExampleRunFigures();
    return PlaceOnMap(MapShapes(ShapesOf(f.envelope, 708, 283, filed), true), filed, 80,
                      QStringLiteral("MW-2"), where, crs);
}

// Facts with a value in each attribute the tests look up. The accented site name shows up any
// wrong text encoding on the way to the file and back, and 35.5 fits a field with one decimal
// without rounding.
FilingFacts ExampleFacts()
{
    FilingFacts facts = FilingFactsOf(ExampleRunFigures(), {}, QDate(2000, 1, 1));
    facts.siteName = QStringLiteral("Café Ñandú station");
    facts.caseNumber = QStringLiteral("NJ-2000-0142");
    facts.ustNumber = QStringLiteral("UST-77");
    facts.depthFt = 35.5;
    return facts;
}

// What a tool left behind. A status of -1 stands for a run that did not start, did not finish in
// time or crashed, so callers need only compare it with 0.
struct Ran {
    int status = -1;
    QString out;
    QString err;
};
Ran RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    Ran r;
    // False both when the program cannot be started and when 30 seconds pass. The default result
    // then goes back with empty texts, and the QProcess destructor kills a process that is still
    // running.
    if (!p.waitForFinished(30000))
        return r;
    // The exit code means something only after a normal exit, so a crash is turned into -1 instead
    // of passing on whatever number is there.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Decoded as UTF-8 whatever the machine's locale, because the accented site name is later
    // searched for in this text.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Returns the error, or nothing on success, so callers check for success with a negation. A
// failure to build the bytes and a failure to write them come back the same way.
std::optional<QString> WriteExampleShapefile(const QTemporaryDir& dir, const PlacedMap& map,
                                             const QString& name = QStringLiteral("cea.shp"))
{
    const ShapefileResult shp = ShapefileBytes(map, ExampleFacts());
    if (!shp.files)
        return shp.error;
    // The last argument refuses to replace existing files, so each call needs a directory where
    // that name is not yet taken.
    if (const auto error = WriteShapefile(dir.filePath(name), *shp.files, false))
        return error;
    return std::nullopt;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. The tests share no state: each places its own
// shapes and writes to its own temporary directory.
class TestGeoMap : public QObject {
    Q_OBJECT
private slots:
    // Each row a site where the example could lie, in the system a filing there would use.
    void verticesAgreeWithGeodesics_data()
    {
        // Names and types here must match the QFETCH lines of the test, and each row must stream
        // its values in this column order; a mismatch shows only at run time.
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<QString>("crs");
        QTest::addColumn<QString>("crsName");
        QTest::newRow("New Jersey state plane") << 40.218 << -74.7584 << 135.0 << "EPSG:3424"
                                                << "NAD83 / New Jersey (ftUS)";
        // Zones are 6 degrees wide, counted from 180 west: (-118.25 + 180) / 6 = 10.29, so the
        // 11th zone. Sydney in the next row gives 55.2, the 56th, and its negative latitude makes
        // it S.
        QTest::newRow("California, UTM") << 34.05 << -118.25 << 200.0 << "utm"
                                         << "WGS 84 / UTM zone 11N";
        QTest::newRow("Australia, UTM") << -33.87 << 151.21 << 45.0 << "utm"
                                        << "WGS 84 / UTM zone 56S";
        QTest::newRow("Australia, MGA") << -33.87 << 151.21 << 300.0 << "EPSG:28356"
                                        << "GDA94 / MGA zone 56";
        // Flow due north gives vertices on the left a negative bearing in the geodesic
        // construction: one straight to the left has 0 - 90 = -90, which is west.
        QTest::newRow("WGS 84, to the north") << 51.5 << -0.12 << 0.0 << ""
                                              << "WGS 84";
    }
    // Every vertex, as placed and as GDAL reads it back from the shapefile to WGS 84, lies within
    // 0.1 ft of the geodesic construction; the areas agree within 0.2 %.
    void verticesAgreeWithGeodesics()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, azimuth);
        QFETCH(QString, crs);
        QFETCH(QString, crsName);
        const MapPlacement where{lat, lon, azimuth};
        const MapResult placed = PlaceExample(where, crs);
        QVERIFY2(placed.map, qPrintable(placed.error));
        const PlacedMap& map = *placed.map;
        QCOMPARE(map.crs.name, crsName);
        // Each row lies inside its system's area of use and has a proper datum operation, so a
        // warning of either kind here means that the wrong system or operation was picked.
        QVERIFY2(map.warnings.isEmpty(), qPrintable(map.warnings.join(u'\n')));
        QVERIFY(!map.operation.isEmpty());
        // The accuracy is optional and is empty for a ballpark operation, so it is tested before
        // it is read.
        QVERIFY2(map.accuracyM && *map.accuracyM <= 4, qPrintable(map.operation));
        QCOMPARE(int(map.shapes.size()), 3);
        QCOMPARE(map.shapes[0].label, QStringLiteral("CEA boundary"));
        for (const PlacedShape& s : map.shapes) {
            // The largest miss is kept over the whole ring and checked once, so that a failure
            // reports how far off the shape is and not just that some vertex missed.
            double worst = 0;
            for (std::size_t i = 0; i < s.shape.ring.size(); ++i)
                worst = std::max(worst, DistanceFt(s.wgs84[i], Geodesic(where, s.shape.ring[i])));
            QVERIFY2(worst < 0.1, qPrintable(QStringLiteral("%1: %2 ft").arg(s.label).arg(worst)));
            const double area = GeodesicAreaSqFt(s.wgs84);
            // The tolerance is relative: for the CEA boundary of 4.884 acres, about 212,700 sq ft,
            // 0.2 % is some 425 sq ft.
            QVERIFY2(std::abs(area / s.shape.areaSqFt - 1) < 0.002,
                     qPrintable(QStringLiteral("%1: %2 against %3 sq ft")
                                    .arg(s.label)
                                    .arg(area)
                                    .arg(s.shape.areaSqFt)));
        }
        // The source and the well lie on the flow axis, so their distance to the left is 0 and
        // their bearing is the flow azimuth itself.
        for (const PlacedPoint& p : map.points)
            QVERIFY(DistanceFt(p.wgs84, Geodesic(where, {p.downgradientFt, 0})) < 0.1);
        // The first point is the source, which must come back where it was put. 1e-9 degree of
        // latitude is about 0.1 mm, far tighter than the 0.1 ft allowed for the vertices.
        QVERIFY(std::abs(map.points[0].wgs84.latitudeDeg - lat) < 1e-9);
        QVERIFY(std::abs(map.points[0].wgs84.longitudeDeg - lon) < 1e-9);

        // Skipping here ends only the current row, and only after the checks on the placement
        // above have run. Moving this to the top would lose them on machines without GDAL.
        if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
            QSKIP("GDAL's ogr2ogr is not installed (gdal-bin): the shapefile is not read back");
        QTemporaryDir dir;
        const auto failed = WriteExampleShapefile(dir, map);
        QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
        // ogr2ogr takes the source system from the shapefile itself and transforms to WGS 84, so a
        // wrong .prj would show as misplaced vertices. Writing to /vsistdout/ puts the GeoJSON
        // where RunTool collects it.
        const Ran back = RunTool(QStringLiteral("ogr2ogr"),
                                 {QStringLiteral("-f"), QStringLiteral("GeoJSON"),
                                  QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"),
                                  QStringLiteral("/vsistdout/"), dir.filePath("cea.shp")});
        QVERIFY2(back.status == 0, qPrintable(back.err));
        const QJsonArray features =
            QJsonDocument::fromJson(back.out.toUtf8())["features"].toArray();
        QCOMPARE(features.size(), 3);
        for (qsizetype k = 0; k < features.size(); ++k) {
            const PlacedShape& s = map.shapes[std::size_t(k)];
            // Checked before the coordinates so that record k is known to be shape k; otherwise a
            // change of order would look like a placement error.
            QCOMPARE(features[k]["properties"]["KIND"].toString(), ShapeKindKey(s.shape.kind));
            const QJsonArray ring = features[k]["geometry"]["coordinates"][0].toArray();
            const std::size_t n = s.shape.ring.size();
            // A GeoJSON ring repeats its first vertex at the end. The loop below stops at n,
            // leaving the repeat out of both the distances and the area, whose helper closes the
            // ring itself.
            QCOMPARE(std::size_t(ring.size()), n + 1); // closed
            std::vector<GeoPoint> read;
            double worst = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // GeoJSON coordinates have longitude first, the same order as GeoPoint.
                const GeoPoint p{ring[qsizetype(i)][0].toDouble(),
                                 ring[qsizetype(i)][1].toDouble()};
                read.push_back(p);
                // The file's outer ring runs clockwise: the shape's vertices in reverse.
                worst = std::max(worst, DistanceFt(p, Geodesic(where, s.shape.ring[n - 1 - i])));
            }
            QVERIFY2(worst < 0.1,
                     qPrintable(QStringLiteral("%1 read back: %2 ft").arg(s.label).arg(worst)));
            QVERIFY(std::abs(GeodesicAreaSqFt(read) / s.shape.areaSqFt - 1) < 0.002);
        }
    }

    // GDAL reads the system from the .prj, the field types and widths from the .dbf, the texts
    // as UTF-8 from the .cpg, and each record's figures.
    void ogrinfoReadsTheAttributes()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
            QSKIP("GDAL's ogrinfo is not installed (gdal-bin)");
        const MapResult placed = PlaceExample({40.218, -74.7584, 135}, QStringLiteral("EPSG:3424"));
        QVERIFY(placed.map);
        QTemporaryDir dir;
        QVERIFY(!WriteExampleShapefile(dir, *placed.map));
        // The five parts that one WriteShapefile call produces. They share the base name, which is
        // how GDAL finds the others from the .shp alone.
        for (const char* suffix : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("cea") + QLatin1String(suffix))));
        QFile cpg(dir.filePath("cea.cpg"));
        QVERIFY(cpg.open(QIODevice::ReadOnly));
        QCOMPARE(cpg.readAll().trimmed(), QByteArray("UTF-8"));
        // Opens read-only and lists every record of every layer. The geometry is left out, since
        // this test reads only the header and the attributes.
        const Ran info = RunTool(QStringLiteral("ogrinfo"),
                                 {QStringLiteral("-ro"), QStringLiteral("-al"),
                                  QStringLiteral("-geom=NO"), dir.filePath("cea.shp")});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        const QString& o = info.out;
        // Each text is looked for anywhere in the output, so the list does not tie a figure to its
        // record; the distinct values do. The reported rectangle's 708 x 283 = 200,364 sq ft over
        // 43,560 gives 4.600 acres. From 1 January 2000 to 4 November 2012 are 12 whole years and
        // 10 whole months; the 3 days over appear in neither duration field.
        for (const char* line :
             {"Geometry: Polygon", "Feature Count: 3", "PROJCRS[\"NAD83 / New Jersey (ftUS)\"",
              "ID[\"EPSG\",3424]", "KIND: String (8.0)", "SITE_NAME: String (254.0)",
              "CASE_NO: String (16.0)", "UST_NO: String (16.0)", "CONTAM: String (4.0)",
              "START_DT: Date (10.0)", "EXPIRES: Date (10.0)", "DUR_YRS: Integer (4.0)",
              "DUR_MOS: Integer (4.0)", "DEPTH_FT: Real (10.1)", "AREA_AC: Real (12.3)",
              "LENGTH_FT: Real (10.1)", "WIDTH_FT: Real (10.1)",
              // The CEA boundary: the envelope's reach and width, their product's acres.
              "KIND (String) = cea", "SITE_NAME (String) = Café Ñandú station",
              "CASE_NO (String) = NJ-2000-0142", "UST_NO (String) = UST-77",
              "CONTAM (String) = MTBE", "START_DT (Date) = 2000/01/01",
              "EXPIRES (Date) = 2012/11/04", "DUR_YRS (Integer) = 12", "DUR_MOS (Integer) = 10",
              "DEPTH_FT (Real) = 35.5", "AREA_AC (Real) = 4.884", "LENGTH_FT (Real) = 710.7",
              "WIDTH_FT (Real) = 299.3",
              // The other two, each with its own figures.
              "KIND (String) = envelope", "AREA_AC (Real) = 3.638", "KIND (String) = reported",
              "AREA_AC (Real) = 4.600", "LENGTH_FT (Real) = 708.0", "WIDTH_FT (Real) = 283.0"})
            QVERIFY2(o.contains(QString::fromUtf8(line)), line);
    }

    // With no expiration and no depth, the duration and depth are null, not zero.
    void nullAttributes()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
            QSKIP("GDAL's ogrinfo is not installed (gdal-bin)");
        const MapResult placed = PlaceExample({40.218, -74.7584, 135}, QString());
        QVERIFY(placed.map);
        // Cleared on a copy of the example's facts and written here directly, because
        // WriteExampleShapefile always uses the full facts.
        FilingFacts facts = ExampleFacts();
        facts.expiration.reset();
        facts.duration.reset();
        facts.depthFt.reset();
        const ShapefileResult shp = ShapefileBytes(*placed.map, facts);
        QVERIFY(shp.files);
        QTemporaryDir dir;
        QVERIFY(!WriteShapefile(dir.filePath("n.shp"), *shp.files, false));
        const Ran info =
            RunTool(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"),
                                                QStringLiteral("-geom=NO"), dir.filePath("n.shp")});
        // ogrinfo prints (null) for an empty field, whereas a stored zero would print as a number,
        // so these lines tell the two apart.
        for (const char* line :
             {"GEOGCRS[\"WGS 84\"", "EXPIRES (Date) = (null)", "DUR_YRS (Integer) = (null)",
              "DUR_MOS (Integer) = (null)", "DEPTH_FT (Real) = (null)"})
            QVERIFY2(info.out.contains(QLatin1String(line)), line);
    }

    void refusedNearPolesAndAcrossTheDateLine_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<QString>("crs");
        QTest::addColumn<QString>("message");
        QTest::newRow("the north pole") << 90.0 << 0.0 << 0.0 << ""
                                        << "pole";
        // From 89.899 to 89.9 is 0.001 degree, about 366 ft, while the shapes reach some 710 ft
        // downgradient. The source itself is within the limit; it is the vertices that are not.
        QTest::newRow("reaching past 89.9 north") << 89.899 << 10.0 << 0.0 << ""
                                                  << "pole";
        QTest::newRow("reaching past 89.9 south") << -89.899 << 10.0 << 180.0 << ""
                                                  << "pole";
        // 0.0005 degree of longitude on the equator is about 183 ft, well short of the plume's
        // length, so the shapes straddle the meridian though the source does not.
        QTest::newRow("crossing the date line eastward") << 0.0 << 179.9995 << 90.0 << ""
                                                         << "180th meridian";
        QTest::newRow("crossing the date line westward") << -16.0 << -179.9995 << 270.0 << ""
                                                         << "180th meridian";
        // A source on the meridian itself once sent PROJ's search for an operation into
        // endless recursion: a crash instead of the refusal.
        QTest::newRow("on the date line, in UTM") << 10.0 << 180.0 << 135.0 << "utm"
                                                  << "180th meridian";
        QTest::newRow("on the date line, in a State Plane system")
            << 10.0 << 180.0 << 135.0 << "EPSG:3424"
            << "180th meridian";
        // UTM covers latitudes from 80 south to 84 north. Both rows sit half a degree outside it
        // but far from 89.9, so the refusal must come from UTM and not from the pole check.
        QTest::newRow("UTM north of 84") << 84.5 << 10.0 << 0.0 << "utm"
                                         << "UTM is not defined";
        QTest::newRow("UTM south of 80") << -80.5 << 10.0 << 0.0 << "utm"
                                         << "UTM is not defined";
    }
    void refusedNearPolesAndAcrossTheDateLine()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, azimuth);
        QFETCH(QString, crs);
        QFETCH(QString, message);
        const MapResult placed = PlaceExample({lat, lon, azimuth}, crs);
        QVERIFY(!placed.map);
        // The reason is checked as well as the refusal, so that a row refused for some other cause
        // does not pass.
        QVERIFY2(placed.error.contains(message), qPrintable(placed.error));
    }

    // A plume reaching beyond 1,000 km is no map to draw with straight edges.
    void refusedWhenTooFarFromTheSource()
    {
        // 3.3e6 ft is 1,005.8 km, just over the limit, and 3.3e6 / 5280 is the 625 miles named in
        // the message.
        const MapResult placed = PlaceOnMap({ReportedRectangle(3.3e6, 1000)}, CeaBoundary::Reported,
                                            80, {}, {40, -74, 90}, QString());
        QVERIFY(!placed.map);
        QVERIFY2(placed.error.contains(QStringLiteral("625 miles from the source, too far")),
                 qPrintable(placed.error));
    }

    // Close to the date line and the poles, but not across: placed, longitudes within 180.
    void placedBesideTheLimits_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("azimuth");
        QTest::newRow("east of the date line, flowing away") << 0.0 << -179.9995 << 90.0;
        // The same source as a refused row, with only the flow turned round: what decides is where
        // the shapes reach, not how near the source is.
        QTest::newRow("west of the date line, flowing away") << 0.0 << 179.9995 << 270.0;
        // Only 0.005 degree, some 1,800 ft, from the 89.9 limit, but the plume runs away from it.
        QTest::newRow("near the pole, flowing south") << 89.895 << 10.0 << 180.0;
    }
    void placedBesideTheLimits()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, azimuth);
        const MapPlacement where{lat, lon, azimuth};
        const MapResult placed = PlaceExample(where, QString());
        QVERIFY2(placed.map, qPrintable(placed.error));
        for (const PlacedShape& s : placed.map->shapes) {
            for (std::size_t i = 0; i < s.wgs84.size(); ++i) {
                // Needed beside the distance check, which would accept a longitude of 180.0003 as
                // the same place as -179.9997.
                QVERIFY(std::abs(s.wgs84[i].longitudeDeg) <= 180);
                QVERIFY(std::abs(s.wgs84[i].latitudeDeg) <= 89.9);
                QVERIFY(DistanceFt(s.wgs84[i], Geodesic(where, s.shape.ring[i])) < 0.1);
            }
        }
    }

    // A figure of fewer than 3 distinct corners or under 1 sq ft is left out with a warning; the
    // others stay.
    void degenerateFiguresLeftOut()
    {
        // With no width the four corners fall together in pairs, leaving only 2 distinct ones.
        PlumeShape point = ReportedRectangle(0.001, 0.0);
        PlumeShape sliver = ReportedRectangle(2, 0.4); // 0.8 sq ft
        // Given another kind so that its warning names a different figure from the first one,
        // which lets the checks below tell the two warnings apart and fix their order.
        sliver.kind = CeaBoundary::Envelope;
        const PlumeShape good = ReportedRectangle(100, 40);
        const MapResult placed = PlaceOnMap({point, sliver, good}, CeaBoundary::Reported, 50, {},
                                            {40, -74, 90}, QString());
        QVERIFY2(placed.map, qPrintable(placed.error));
        QCOMPARE(int(placed.map->shapes.size()), 1);
        // The length identifies the survivor: of the three figures only the good one is 100 ft
        // long.
        QCOMPARE(placed.map->shapes[0].shape.lengthFt, 100.0);
        QCOMPARE(placed.map->warnings.size(), 2);
        QVERIFY(placed.map->warnings[0].contains(QStringLiteral("CEA boundary (reported)")));
        QVERIFY(placed.map->warnings[1].contains(QStringLiteral("model envelope (envelope)")));
        QVERIFY(placed.map->warnings[1].contains(QStringLiteral("left out")));
    }

    void crsChoices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("New Jersey") << "EPSG:3424" << true;
        QTest::newRow("lower case") << "epsg:4326" << true;
        QTest::newRow("utm") << "utm" << true;
        QTest::newRow("UTM") << "UTM" << true;
        // This code and the two after it exist in the EPSG registry, but none is a two-dimensional
        // horizontal system in which a map could be drawn, so knowing the code is not enough.
        QTest::newRow("geocentric") << "EPSG:4978" << false;
        QTest::newRow("geographic 3D") << "EPSG:4979" << false;
        QTest::newRow("vertical") << "EPSG:5703" << false;
        QTest::newRow("unknown code") << "EPSG:99999999" << false;
        QTest::newRow("no authority") << "3424" << false;
        // A valid code followed by a stray letter must be refused as a whole, not read up to the
        // last digit.
        QTest::newRow("trailing text") << "EPSG:3424x" << false;
        QTest::newRow("a PROJ string") << "+proj=merc" << false;
    }
    void crsChoices()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        const std::optional<QString> problem = CrsChoiceProblem(text);
        // CrsChoiceProblem returns a text only when there is a problem, so a usable choice must
        // give no value and an unusable one must give some.
        QVERIFY2(problem.has_value() != usable, qPrintable(problem.value_or(QString())));
    }

    void utmZones_data()
    {
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("zone");
        QTest::newRow("-180") << -180.0 << 1;
        QTest::newRow("Los Angeles") << -118.25 << 11;
        QTest::newRow("just west of Greenwich") << -0.0001 << 30;
        QTest::newRow("Greenwich") << 0.0 << 31;
        QTest::newRow("Sydney") << 151.21 << 56;
        // Counting 6-degree zones from -180 gives 360 / 6 + 1 = 61 here, which does not exist; the
        // eastern edge belongs to zone 60. At 0 the same count gives 31, since a boundary
        // otherwise goes to the zone east of it.
        QTest::newRow("180") << 180.0 << 60;
    }
    void utmZones()
    {
        QFETCH(double, lon);
        QFETCH(int, zone);
        QCOMPARE(UtmZone(lon), zone);
    }

    // A source outside the system's area of use is placed, with a warning naming the area.
    void outsideTheAreaOfUseIsAWarning()
    {
        const MapResult placed = PlaceExample({34.05, -118.25, 200}, QStringLiteral("EPSG:3424"));
        QVERIFY2(placed.map, qPrintable(placed.error));
        // Exactly one: the site is far outside New Jersey, but the datum operation itself must add
        // no warning.
        QCOMPARE(placed.map->warnings.size(), 1);
        QVERIFY(placed.map->warnings[0].contains(QStringLiteral("outside the area of use")));
        QVERIFY(placed.map->warnings[0].contains(QStringLiteral("New Jersey")));

        // Without a datum transformation in the installed data, PROJ's ballpark is said so.
        const MapResult ballpark =
            PlaceExample({40.218, -74.7584, 135}, QStringLiteral("EPSG:6527"));
        QVERIFY(ballpark.map);
        // A ballpark operation has no known accuracy, so the field stays empty instead of holding
        // a number that looks like a promise. The shapes are still placed.
        QVERIFY(!ballpark.map->accuracyM);
        QCOMPARE(ballpark.map->warnings.size(), 1);
        QVERIFY2(ballpark.map->warnings[0].contains(QStringLiteral("ballpark")),
                 qPrintable(ballpark.map->warnings[0]));
    }

    // The GeoJSON's added keys and points; the KML's placemarks carry the same figures.
    void geoJsonAndKml()
    {
        const MapPlacement where{40.218, -74.7584, 135};
        const MapResult placed = PlaceExample(where, QString(), CeaBoundary::Envelope);
        QVERIFY(placed.map);
        const FilingFacts facts = ExampleFacts();
        const QJsonArray features =
            QJsonDocument::fromJson(PlumeGeoJson(*placed.map, facts))["features"].toArray();
        // The envelope filed: it is the CEA boundary, and the rectangle holding both is not shown.
        QCOMPARE(features.size(), 4);
        const QJsonObject first = features[0]["properties"].toObject();
        // The kind says which figure this is and the label says what it is filed as. They differ
        // here because the envelope takes the place of the CEA boundary.
        QCOMPARE(first["kind"].toString(), QStringLiteral("envelope"));
        QCOMPARE(first["label"].toString(), QStringLiteral("CEA boundary"));
        QCOMPARE(first["cea_boundary"].toBool(), true);
        QCOMPARE(first["site_name"].toString(), facts.siteName);
        QCOMPARE(first["case_number"].toString(), facts.caseNumber);
        QCOMPARE(first["ust_number"].toString(), facts.ustNumber);
        QCOMPARE(first["start_date"].toString(), QStringLiteral("2000-01-01"));
        QCOMPARE(first["expiration_date"].toString(), QStringLiteral("2012-11-04"));
        QCOMPARE(first["duration_years"].toInt(), 12);
        QCOMPARE(first["duration_months"].toInt(), 10);
        QCOMPARE(first["depth_ft"].toDouble(), 35.5);
        QCOMPARE(features[1]["properties"]["kind"].toString(), QStringLiteral("reported"));
        QCOMPARE(features[1]["properties"]["cea_boundary"].toBool(), false);
        for (int i : {2, 3}) {
            QCOMPARE(features[i]["geometry"]["type"].toString(), QStringLiteral("Point"));
            const QJsonArray at = features[i]["geometry"]["coordinates"].toArray();
            // The distance is read from the feature itself, so this checks that each point's
            // stated distance and its coordinates agree with each other.
            const double ft = features[i]["properties"]["downgradient_ft"].toDouble();
            QVERIFY(DistanceFt({at[0].toDouble(), at[1].toDouble()}, Geodesic(where, {ft, 0})) <
                    0.1);
        }
        QCOMPARE(features[2]["properties"]["kind"].toString(), QStringLiteral("source"));
        QCOMPARE(features[3]["properties"]["kind"].toString(), QStringLiteral("well"));
        QCOMPARE(features[3]["properties"]["label"].toString(), QStringLiteral("MW-2"));

        QXmlStreamReader kml(PlumeKml(*placed.map, facts));
        QStringList names;
        QMap<QString, QString> firstData;
        QString firstCoordinates;
        bool inPlacemark = false;
        while (!kml.atEnd()) {
            kml.readNext();
            // Names count only once a placemark has begun, which keeps out a name belonging to the
            // document. The flag is not cleared afterwards, so every name element from then on is
            // collected.
            if (kml.isStartElement() && kml.name() == QLatin1String("Placemark"))
                inPlacemark = true;
            else if (kml.isStartElement() && inPlacemark && kml.name() == QLatin1String("name"))
                names << kml.readElementText();
            else if (kml.isStartElement() && names.size() == 1 &&
                     kml.name() == QLatin1String("Data")) {
                // The key is read before moving on, because the attributes belong to the current
                // element and are gone once the reader steps into the child that holds the value.
                const QString key = kml.attributes().value(QLatin1String("name")).toString();
                kml.readNextStartElement();
                firstData[key] = kml.readElementText();
            } else if (kml.isStartElement() && names.size() == 1 &&
                       kml.name() == QLatin1String("coordinates"))
                firstCoordinates = kml.readElementText();
        }
        // The loop also ends on malformed XML, so without this check a broken document would look
        // like one with fewer placemarks.
        QVERIFY2(!kml.hasError(), qPrintable(kml.errorString()));
        QCOMPARE(names, (QStringList{"CEA boundary", "Reported rectangle", "Source", "MW-2"}));
        QCOMPARE(firstData["kind"], QStringLiteral("envelope"));
        QCOMPARE(firstData["duration_months"], QStringLiteral("10"));
        QCOMPARE(firstData["site_name"], facts.siteName);
        const QStringList vertices = firstCoordinates.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(std::size_t(vertices.size()), placed.map->shapes[0].wgs84.size() + 1);
        QCOMPARE(vertices.first(), vertices.last());
        // Vertex 5 is compared with the placed vertex of the same index, so the KML must keep the
        // shape's own order, unlike the shapefile with its reversed ring. The 0.01 ft leaves room
        // for the rounding of printed coordinates.
        const QStringList lonLat = vertices[5].split(u',');
        QVERIFY(DistanceFt({lonLat[0].toDouble(), lonLat[1].toDouble()},
                           placed.map->shapes[0].wgs84[5]) < 0.01);
    }

    // Existing files are kept unless replacing is asked for; the name must end in .shp; a folder
    // that cannot be written leaves nothing.
    void writingTheFiles()
    {
        const MapResult placed = PlaceExample({40.218, -74.7584, 135}, QString());
        QVERIFY(placed.map);
        const ShapefileResult shp = ShapefileBytes(*placed.map, ExampleFacts());
        QVERIFY(shp.files);
        QTemporaryDir dir;
        QVERIFY(ShapefileNameProblem(dir.filePath("cea.txt")));
        QVERIFY(ShapefileNameProblem(dir.filePath(".shp")));
        // Asking to replace does not excuse a bad name: the call must return an error and write
        // nothing.
        QVERIFY(WriteShapefile(dir.filePath("cea.txt"), *shp.files, true));
        // Hidden files are listed too, since a file whose name starts with a dot would otherwise
        // escape the count on Unix.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        // The name taken is the .dbf and not the .shp, so the check for existing files has to
        // cover every part of the shapefile.
        QFile taken(dir.filePath("cea.dbf"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
        taken.close();
        const std::optional<QString> refused =
            WriteShapefile(dir.filePath("cea.shp"), *shp.files, false);
        QVERIFY(refused && refused->contains(QStringLiteral("--force")));
        // Nothing else may have appeared, so all the names must be checked before the first file
        // is written; a refusal halfway would leave a mixed set.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cea.dbf"});
        QVERIFY(!WriteShapefile(dir.filePath("cea.shp"), *shp.files, true));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
        QVERIFY(taken.open(QIODevice::ReadOnly));
        // The bytes must now be the new table's, which shows that the earlier file was replaced
        // and not merely tolerated.
        QCOMPARE(taken.readAll(), shp.files->dbf);

        QVERIFY(WriteShapefile(dir.filePath("missing/cea.shp"), *shp.files, false));
        // A missing folder is an error for the caller to see; it is not created along the way.
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    }

    // A figure too large for its field refuses the shapefile rather than writing asterisks.
    void figuresTooWideForTheirFields()
    {
        // 6e12 sq ft over 43,560 is 137741046.832 acres, 13 characters for a field of 12 with 3
        // decimals. The length, 3000000.0, still fits its 10, and at 914 km it stays under the
        // 1,000 km limit, so the placement succeeds and only the shapefile is refused.
        const MapResult placed =
            PlaceOnMap({ReportedRectangle(3.0e6, 2.0e6)}, CeaBoundary::Reported, 80, {},
                       {40, -74, 90}, QString());
        QVERIFY2(placed.map, qPrintable(placed.error));
        const ShapefileResult shp = ShapefileBytes(*placed.map, ExampleFacts());
        QVERIFY(!shp.files);
        QVERIFY2(shp.error.contains(QStringLiteral("does not fit the shapefile's AREA_AC field")),
                 qPrintable(shp.error));
    }

    // A text longer than its field is cut on a character, with a warning.
    void longTextsAreCutWithAWarning()
    {
        const MapResult placed = PlaceExample({40.218, -74.7584, 135}, QString());
        FilingFacts facts = ExampleFacts();
        facts.caseNumber = QStringLiteral("NJ-ÄÄÄÄÄÄÄ-1234"); // 22 bytes in UTF-8
        const ShapefileResult shp = ShapefileBytes(*placed.map, facts);
        QVERIFY(shp.files);
        QCOMPARE(shp.warnings.size(), 3); // once per record
        // The field holds 16 bytes. "NJ-" takes 3 and each Ä takes 2, so six of them make 15 and a
        // seventh would need 17; the cut falls at 15 bytes and not in the middle of a character.
        QVERIFY2(shp.warnings[0].contains(QStringLiteral("\"NJ-ÄÄÄÄÄÄ\"")),
                 qPrintable(shp.warnings[0]));
    }

    // From a site's boxes: the full-precision position stands before the Admin page's.
    void siteMapUsesTheFullPrecisionPosition()
    {
        SiteTexts t = ExampleSiteTexts();
        t.siteName = QStringLiteral("Example station");
        t.latitudeDegrees = QStringLiteral("40");
        t.latitudeMinutes = QStringLiteral("13");
        t.latitudeSeconds = QStringLiteral("5");
        t.longitudeDegrees = QStringLiteral("74");
        t.longitudeMinutes = QStringLiteral("45");
        t.longitudeSeconds = QStringLiteral("30");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        FilledSite filled = Site::filled(t, us);
        // The run has to give a result before the site is placed; checking it here separates a
        // fault in the example's inputs from one in the placement.
        QVERIFY(filled.site.run(QDate(2000, 1, 1)).computed);
        PlumePlacement placement;
        placement.flowAzimuthDeg = 135;
        SiteMap map = PlaceSite(filled.site, placement, QDate(2000, 1, 1), {});
        QVERIFY2(map.map, qPrintable(map.error));
        // With no position in the placement, the source comes from the degree, minute and second
        // boxes: 40 + 13/60 + 5/3600 = 40.2180556.
        QVERIFY(std::abs(map.map->points[0].wgs84.latitudeDeg - (40 + 13 / 60.0 + 5 / 3600.0)) <
                1e-12);
        QCOMPARE(map.facts.siteName, QStringLiteral("Example station"));
        // About 7.5 m north of the position in the boxes, far beyond the tolerances here, so the
        // result shows which of the two was used.
        placement.sourceLatDeg = 40.2181234567;
        placement.sourceLonDeg = -74.7584321;
        map = PlaceSite(filled.site, placement, QDate(2000, 1, 1), {});
        QVERIFY(map.map);
        QCOMPARE(map.map->points[0].wgs84.latitudeDeg, 40.2181234567);
        QVERIFY(std::abs(map.map->points[0].wgs84.longitudeDeg + 74.7584321) < 1e-12);
        // The position stays set, so the missing azimuth is the only reason left for a refusal,
        // and the error must name it.
        placement.flowAzimuthDeg.reset();
        map = PlaceSite(filled.site, placement, QDate(2000, 1, 1), {});
        QVERIFY(!map.map && map.error.contains(QStringLiteral("flow azimuth")));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file included after
// it is required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestGeoMap)
#include "tst_geomap.moc"
