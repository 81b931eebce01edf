// The CEA boundary of the worked example against its published figures, and the filing's
// duration in whole years then months against a calendar count.
#include "model/filing.h"
#include "model/plume/ceaboundary.h"
#include "tests/support/examplerun.h"

#include <QTest>
#include <cmath>

using namespace ombrelix::model;

namespace {

bool Inside(const QPointF& p, const PlumeShape& rectangle)
{
    const double slack = 1e-9;
    return p.x() >= -slack && p.x() <= rectangle.lengthFt + slack &&
           std::abs(p.y()) <= rectangle.widthFt / 2 + slack;
}

} // namespace

class TestCeaBoundary : public QObject {
    Q_OBJECT
private slots:
    // Reported 708 x 283 ft, the envelope 710.7 ft long and 299.3 ft wide: the boundary takes the
    // envelope's reach and width, holds every vertex of both, and covers their product.
    void workedExample()
    {
        const PlumeFigures f = ExampleRunFigures();
        const PlumeShapes shapes = ShapesOf(f.envelope, f.reportedLengthFt, f.reportedWidthFt);
        const PlumeShape& cea = shapes.boundary();
        QCOMPARE(cea.kind, CeaBoundary::Cea);
        QVERIFY(std::abs(cea.lengthFt - 710.67) < 0.01);
        QVERIFY(std::abs(cea.widthFt - 299.34) < 0.01);
        QVERIFY(std::abs(cea.areaSqFt - cea.lengthFt * cea.widthFt) < 1e-6);
        QVERIFY(std::abs(cea.areaAcres() - 710.6719 * 299.3373 / 43560) < 1e-4);
        QVERIFY(std::abs(RingArea(cea.ring) - cea.areaSqFt) < 1e-6);
        for (const PlumeShape* other : {&shapes.envelope, &shapes.reported}) {
            QVERIFY(!other->ring.empty());
            for (const QPointF& p : other->ring)
                QVERIFY2(Inside(p, cea), qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
        }
        QCOMPARE(shapes.reported.lengthFt, 708.0);
        QCOMPARE(shapes.reported.widthFt, 283.0);
        QCOMPARE(shapes.reported.areaSqFt, 708.0 * 283.0);
        QVERIFY(std::abs(shapes.envelope.areaAcres() - 3.64) < 0.005);
        QCOMPARE(ShapeLabel(cea.kind), QStringLiteral("CEA boundary"));
    }

    // Where the reported rectangle is the larger in both directions, the boundary is it; where
    // each is larger one way, the boundary takes the larger of each.
    void largerOfEachSide_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("expectedLength");
        QTest::addColumn<double>("expectedWidth");
        const Envelope e = ExampleRunFigures().envelope;
        QTest::newRow("reported larger") << 900.0 << 400.0 << 900.0 << 400.0;
        QTest::newRow("longer but narrower") << 900.0 << 200.0 << 900.0 << e.widthFt;
        QTest::newRow("shorter but wider") << 500.0 << 400.0 << e.reachFt << 400.0;
    }
    void largerOfEachSide()
    {
        QFETCH(double, length);
        QFETCH(double, width);
        QFETCH(double, expectedLength);
        QFETCH(double, expectedWidth);
        const PlumeShape cea = CeaRectangle(ExampleRunFigures().envelope, length, width);
        QCOMPARE(cea.lengthFt, expectedLength);
        QCOMPARE(cea.widthFt, expectedWidth);
    }

    // The choice of boundary picks the shape filed; the names files use read back.
    void chosenBoundary()
    {
        const PlumeFigures f = ExampleRunFigures();
        for (CeaBoundary kind : {CeaBoundary::Cea, CeaBoundary::Envelope, CeaBoundary::Reported}) {
            const PlumeShapes shapes = ShapesOf(f.envelope, 708, 283, kind);
            QCOMPARE(shapes.boundary().kind, kind);
            QCOMPARE(ShapeKindNamed(ShapeKindKey(kind)), std::optional<CeaBoundary>(kind));
        }
        QCOMPARE(ShapeKindNamed(QStringLiteral("CEA")), std::nullopt);
        // An envelope that never reaches the level leaves the reported rectangle as it is.
        const PlumeShape cea = CeaRectangle(Envelope{}, 100, 40);
        QCOMPARE(cea.lengthFt, 100.0);
        QCOMPARE(cea.widthFt, 40.0);
    }

    void duration_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("expiration");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("months");
        QTest::newRow("worked example") << QDate(2000, 1, 1) << QDate(2012, 11, 4) << 12 << 10;
        QTest::newRow("to the day") << QDate(2001, 3, 15) << QDate(2006, 3, 15) << 5 << 0;
        QTest::newRow("a day short of a year")
            << QDate(2000, 1, 15) << QDate(2001, 1, 14) << 0 << 11;
        QTest::newRow("end of January plus a month")
            << QDate(2001, 1, 31) << QDate(2001, 2, 28) << 0 << 1;
        QTest::newRow("leap day plus a year") << QDate(2000, 2, 29) << QDate(2001, 2, 28) << 1 << 0;
        QTest::newRow("less than a month") << QDate(2000, 5, 1) << QDate(2000, 5, 30) << 0 << 0;
        QTest::newRow("same day") << QDate(2000, 5, 1) << QDate(2000, 5, 1) << 0 << 0;
        QTest::newRow("already expired") << QDate(2013, 1, 1) << QDate(2012, 11, 4) << 0 << 0;
    }
    void duration()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, expiration);
        QFETCH(int, years);
        QFETCH(int, months);
        const std::optional<CeaDuration> d = DurationOf(start, expiration);
        QVERIFY(d);
        QCOMPARE(d->years, years);
        QCOMPARE(d->months, months);
        // The largest: one month more passes the expiration (unless nothing had passed at all).
        if (expiration > start) {
            QVERIFY(start.addYears(years).addMonths(months) <= expiration);
            QVERIFY(start.addYears(years).addMonths(months + 1) > expiration);
        }
    }

    void durationWithoutExpiration()
    {
        QCOMPARE(DurationOf(QDate(2000, 1, 1), std::nullopt), std::nullopt);
        const PlumeFigures f = ExampleRunFigures();
        PlumePlacement placement;
        placement.ceaDepthFt = 25;
        FilingFacts facts = FilingFactsOf(f, placement, QDate(2000, 1, 1));
        QCOMPARE(facts.startDate, QDate(2000, 1, 1));
        QCOMPARE(facts.expiration, std::optional<QDate>(QDate(2012, 11, 4)));
        QCOMPARE(facts.duration, std::optional<CeaDuration>(CeaDuration{12, 10}));
        QCOMPARE(facts.depthFt, std::optional<double>(25));
        placement.ceaStartDate = QDate(2005, 6, 1);
        facts = FilingFactsOf(f, placement, QDate(2000, 1, 1));
        QCOMPARE(facts.duration, std::optional<CeaDuration>(CeaDuration{7, 5}));
    }
};

QTEST_GUILESS_MAIN(TestCeaBoundary)
#include "tst_ceaboundary.moc"
