// The plan view north up: the plume's plane turned by the flow's azimuth, carried by PROJ into a
// coordinate system, checked against closed forms of the grid's convergence and scale; the UTM
// zone a source takes; and the CEA boundary named on the plan view by the choice.
#include "geo/northup.h"
#include "model/base/mapframe.h"
#include "plot/plumecharts.h"
#include "tests/support/examplerun.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace ombrelix;
using namespace ombrelix::model;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// WGS84's meridional and prime-vertical radii of curvature at a latitude, in metres.
double MeridionalRadius(double latDeg)
{
    const double a = 6378137, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double s = std::sin(latDeg * kDeg);
    return a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
}

double PrimeVerticalRadius(double latDeg)
{
    const double a = 6378137, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double s = std::sin(latDeg * kDeg);
    return a / std::sqrt(1 - e2 * s * s);
}

const plot::Series* Named(const plot::Chart& chart, const QString& prefix)
{
    for (const plot::Series& s : chart.series)
        if (s.name.startsWith(prefix))
            return &s;
    return nullptr;
}

} // namespace

class TestNorthUp : public QObject {
    Q_OBJECT

private slots:
    // Downgradient is the azimuth's direction, clockwise from north; the left of the flow a
    // quarter turn counter-clockwise from it.
    void localFrameTurnsByTheAzimuth_data()
    {
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<QPointF>("downgradient"); // where 100 ft downgradient goes
        QTest::addColumn<QPointF>("left");         // where 50 ft to the left goes
        QTest::newRow("north") << 0.0 << QPointF(0, 100) << QPointF(-50, 0);
        QTest::newRow("east") << 90.0 << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("south-east") << 135.0 << QPointF(100 / std::sqrt(2), -100 / std::sqrt(2))
                                    << QPointF(50 / std::sqrt(2), 50 / std::sqrt(2));
        QTest::newRow("west") << 270.0 << QPointF(-100, 0) << QPointF(0, -50);
    }

    void localFrameTurnsByTheAzimuth()
    {
        QFETCH(double, azimuth);
        QFETCH(QPointF, downgradient);
        QFETCH(QPointF, left);
        const MapFrame frame = LocalNorthUpFrame(azimuth);
        const QPointF d = frame.fromPlume({100, 0});
        const QPointF l = frame.fromPlume({0, 50});
        QVERIFY(std::abs(d.x() - downgradient.x()) < 1e-9 &&
                std::abs(d.y() - downgradient.y()) < 1e-9);
        QVERIFY(std::abs(l.x() - left.x()) < 1e-9 && std::abs(l.y() - left.y()) < 1e-9);
        QCOMPARE(frame.trueNorthDeg, 90.0);
    }

    // On a transverse Mercator grid true north turns from grid north by the convergence,
    // counter-clockwise east of the central meridian; on the central meridian the scale is the
    // projection's own factor.
    void gridNorthAndScale_data()
    {
        QTest::addColumn<QString>("crs");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("centralMeridian");
        QTest::addColumn<QString>("system");
        QTest::newRow("New Jersey on its meridian")
            << "EPSG:3424" << 40.5 << -74.5 << -74.5 << "NAD83 / New Jersey (ftUS)";
        QTest::newRow("New Jersey east of it")
            << "EPSG:3424" << 40.5 << -74.0 << -74.5 << "NAD83 / New Jersey (ftUS)";
        QTest::newRow("UTM 18N west of its meridian")
            << "utm" << 40.7 << -75.6 << -75.0 << "WGS 84 / UTM zone 18N";
        QTest::newRow("UTM 56S, Sydney")
            << "utm" << -33.87 << 151.21 << 153.0 << "WGS 84 / UTM zone 56S";
        QTest::newRow("UTM 11N, Los Angeles")
            << "utm" << 34.05 << -118.25 << -117.0 << "WGS 84 / UTM zone 11N";
    }

    void gridNorthAndScale()
    {
        QFETCH(QString, crs);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, centralMeridian);
        QFETCH(QString, system);
        const geo::NorthUpResult r = geo::NorthUpFrame(lat, lon, 0, crs);
        QVERIFY2(r.frame, qPrintable(r.error));
        QCOMPARE(r.frame->systemName, system);
        // The series to its third-order term: dlon sin(lat) (1 + dlon^2 cos^2(lat) (1 + 3 eta^2 +
        // 2 eta^4) / 3), eta^2 = e'^2 cos^2(lat); the next term is under 1e-7 degrees here.
        const double f = 1 / 298.257223563, e2 = f * (2 - f), ep2 = e2 / (1 - e2);
        const double c2 = std::pow(std::cos(lat * kDeg), 2);
        const double dl = (lon - centralMeridian) * kDeg;
        const double eta2 = ep2 * c2;
        const double gamma = dl * std::sin(lat * kDeg) *
                             (1 + dl * dl * c2 * (1 + 3 * eta2 + 2 * eta2 * eta2) / 3) / kDeg;
        QVERIFY2(std::abs(r.frame->trueNorthDeg - (90 + gamma)) < 1e-5,
                 qPrintable(QString::number(r.frame->trueNorthDeg - 90 - gamma)));
        if (lon == centralMeridian) {
            // US survey feet of the grid per foot on the ground, at the factor 0.9999.
            const double feetPerUsFoot = 1200.0 / 3937 / 0.3048;
            QVERIFY2(std::abs(r.frame->feetPerUnitY - feetPerUsFoot / 0.9999) < 1e-6,
                     qPrintable(QString::number(r.frame->feetPerUnitY, 'g', 12)));
        }
        // UTM is on WGS84 (exact); New Jersey's NAD83 takes a datum change PROJ rates.
        QVERIFY(r.frame->accuracyM.has_value());
        if (crs == QLatin1String("utm"))
            QCOMPARE(*r.frame->accuracyM, 0.0);
        else
            QVERIFY(*r.frame->accuracyM > 0);
        QVERIFY(!r.frame->operation.isEmpty());
        // The source's grid position taken back gives the source.
        const QPointF en = r.frame->fromPlume({0, 0});
        const geo::PositionResult back = geo::Wgs84OfProjected(en.x(), en.y(), crs, lon, lat);
        QVERIFY2(back.lonLat, qPrintable(back.error));
        QVERIFY(std::abs(back.lonLat->x() - lon) < 1e-9 && std::abs(back.lonLat->y() - lat) < 1e-9);
    }

    // In longitude and latitude a degree of longitude is N cos(lat) / M of a degree of latitude,
    // and a degree of latitude M pi / 180 metres.
    void geographicUnits()
    {
        const double lat = 40.5;
        const geo::NorthUpResult r = geo::NorthUpFrame(lat, -74.5, 0, QStringLiteral("EPSG:4326"));
        QVERIFY2(r.frame, qPrintable(r.error));
        QVERIFY(r.frame->geographic);
        const double ratio =
            PrimeVerticalRadius(lat) * std::cos(lat * kDeg) / MeridionalRadius(lat);
        QVERIFY(std::abs(r.frame->xUnitOverYUnit - ratio) < 1e-6);
        const double feetPerDegree = MeridionalRadius(lat) * kDeg / 0.3048;
        QVERIFY(std::abs(r.frame->feetPerUnitY / feetPerDegree - 1) < 1e-6);
        QCOMPARE(r.frame->trueNorthDeg, 90.0);
        // On WGS84 itself nothing changes datum: the operation is exact.
        QCOMPARE(r.frame->accuracyM, std::optional<double>(0.0));
    }

    void systemsRefused_data()
    {
        QTest::addColumn<QString>("crs");
        QTest::addColumn<double>("lat");
        QTest::newRow("no such code") << "EPSG:99999999" << 40.0;
        QTest::newRow("a vertical system") << "EPSG:5703" << 40.0;
        QTest::newRow("UTM beyond 84 north") << "utm" << 84.5;
        QTest::newRow("UTM beyond 80 south") << "utm" << -80.5;
    }

    void systemsRefused()
    {
        QFETCH(QString, crs);
        QFETCH(double, lat);
        const geo::NorthUpResult r = geo::NorthUpFrame(lat, 10, 45, crs);
        QVERIFY(!r.frame);
        QVERIFY(!r.error.isEmpty());
    }

    // A plume across the 180th meridian keeps its longitudes beside the source's.
    void acrossTheDateLine()
    {
        const geo::NorthUpResult r =
            geo::NorthUpFrame(-17.0, 179.999, 90, QStringLiteral("EPSG:4326"));
        QVERIFY2(r.frame, qPrintable(r.error));
        const QPointF east = r.frame->fromPlume({1000, 0}); // 1000 ft east, past the meridian
        QVERIFY2(east.x() > 180 && east.x() < 180.01,
                 qPrintable(QString::number(east.x(), 'g', 10)));
    }

    // An easting and northing belong to a projected system; in longitude and latitude they are
    // refused rather than read as degrees.
    void eastingAndNorthingNeedAProjectedSystem()
    {
        const geo::PositionResult r =
            geo::Wgs84OfProjected(-74.3, 40.7, QStringLiteral("EPSG:4326"), -74.3, 40.7);
        QVERIFY(!r.lonLat);
        QVERIFY(r.error.contains(QStringLiteral("projected")));
    }

    void utmZones_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("code");
        QTest::newRow("New Jersey") << 40.7 << -74.3 << "EPSG:32618";
        QTest::newRow("Sydney") << -33.87 << 151.21 << "EPSG:32756";
        QTest::newRow("the equator, south of nothing") << 0.0 << 3.0 << "EPSG:32631";
        QTest::newRow("180 degrees east is zone 60") << 10.0 << 180.0 << "EPSG:32660";
        QTest::newRow("180 degrees west is zone 1") << 10.0 << -180.0 << "EPSG:32601";
    }

    void utmZones()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, code);
        QCOMPARE(geo::CrsCodeAt(QStringLiteral("utm"), lat, lon).value_or(QString()), code);
    }

    // The plan view names the boundary chosen "CEA boundary" with its figures, keeps the other
    // two shapes under their own names, and north up (a flow to the south) puts the well 80 ft
    // south of the source and the boundary's far side beyond the reach.
    void planViewNamesTheBoundary_data()
    {
        QTest::addColumn<int>("boundary");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("envelope");
        QTest::addColumn<QString>("reported");
        QTest::newRow("cea") << int(CeaBoundary::Cea)
                             << "CEA boundary: length 710.7 ft, width 299.3 ft, 4.88 acres"
                             << "Envelope over all times"
                             << "Reported 708 x 283 ft";
        QTest::newRow("envelope") << int(CeaBoundary::Envelope)
                                  << "CEA boundary (the envelope): length 710.7 ft, width 299.3 "
                                     "ft, 3.64 acres"
                                  << "CEA boundary (the envelope)"
                                  << "Reported 708 x 283 ft";
        QTest::newRow("reported") << int(CeaBoundary::Reported)
                                  << "CEA boundary (the reported rectangle): length 708 ft, "
                                     "width 283 ft, 4.60 acres"
                                  << "Envelope over all times"
                                  << "CEA boundary (the reported";
    }

    void planViewNamesTheBoundary()
    {
        QFETCH(int, boundary);
        QFETCH(QString, named);
        QFETCH(QString, envelope);
        QFETCH(QString, reported);
        PlumePlacement placement;
        placement.flowAzimuthDeg = 180;
        placement.ceaBoundary = CeaBoundary(boundary);
        const PlumeFigures figures = ExampleRunFigures();
        const plot::Chart along = plot::PlanChart(figures, placement, kUs);
        int boundaries = 0;
        for (const plot::Series& s : along.series)
            boundaries += s.name.startsWith(QLatin1String("CEA boundary"));
        QCOMPARE(boundaries, 1);
        QVERIFY2(Named(along, named), qPrintable(named));
        QVERIFY(Named(along, envelope));
        QVERIFY(Named(along, reported));

        const MapFrame frame = LocalNorthUpFrame(180);
        const plot::Chart north =
            plot::PlanChart(figures, placement, kUs, UnitSystem::UsCustomary, &frame);
        const plot::Series* well = Named(north, QStringLiteral("Well"));
        QVERIFY(well);
        QVERIFY(std::abs(well->points[0].x()) < 1e-9 && std::abs(well->points[0].y() + 80) < 1e-9);
        const plot::Series* cea = Named(north, named);
        QVERIFY(cea);
        double south = 0;
        for (const QPointF& p : cea->points)
            south = std::min(south, p.y());
        const double length = boundary == int(CeaBoundary::Reported) ? 708 : 710.7;
        QVERIFY2(std::abs(south + length) < 0.06, qPrintable(QString::number(south)));
        QCOMPARE(north.x.label, QStringLiteral("East of the source"));
        QCOMPARE(*north.northDeg, 90.0);
    }
};

QTEST_MAIN(TestNorthUp)
#include "tst_northup.moc"
