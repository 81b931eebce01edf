// The plume's field against the mathematics of the instantaneous 2-D solution. The reference
// figures of the example site were computed independently, to 30 digits, from the closed forms
// derived for the test: reach sqrt(K g(tau*) / L), width 2 sqrt(0.1332 K / (e L)), area by
// adaptive quadrature of the section widths, the well's fall below L from g(tau) = L / C_peak.
#include "model/plume/plume.h"
#include "model/plume/plumefield.h"
#include "model/runmodel.h"
#include "tests/support/examplerun.h"

#include <QTest>
#include <cmath>

using namespace ombrelix::model;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// The example well: 80 ft, 5000 ppb on 1/15/1995, 1000 ppb on 6/15/1997, MTBE at 70 ppb.
ModelState ExampleSite(double velocity = 3.52e-5)
{
    return ExampleRunState(velocity);
}

PlumeField ExampleField(double velocity = 3.52e-5)
{
    return *PlumeField::fromState(ExampleSite(velocity));
}

// The greatest of f over [lo, hi] by a plain scan refined by ternary search, written apart from
// the code under test.
template <typename F> std::pair<double, double> MaximumOf(F f, double lo, double hi)
{
    const int n = 2000;
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (f(lo + (hi - lo) * i / n) > f(lo + (hi - lo) * best / n))
            best = i;
    double a = lo + (hi - lo) * std::max(best - 1, 0) / n;
    double b = lo + (hi - lo) * std::min(best + 1, n) / n;
    for (int i = 0; i < 200; ++i) {
        const double m1 = a + (b - a) / 3;
        const double m2 = b - (b - a) / 3;
        if (f(m1) < f(m2))
            a = m1;
        else
            b = m2;
    }
    return {0.5 * (a + b), f(0.5 * (a + b))};
}

constexpr double kYear = 365.25 * 86400;

} // namespace

class TestPlumeField : public QObject {
    Q_OBJECT

private slots:
    void matchesConcentrationAtAtTheWell_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("fraction");
        QTest::newRow("slow, early") << 1e-9 << 0.3;
        QTest::newRow("example, at the peak") << 3.52e-5 << 1.0;
        QTest::newRow("example, late") << 3.52e-5 << 4.7;
        QTest::newRow("fast, late") << 0.005 << 2.2;
    }
    void matchesConcentrationAtAtTheWell()
    {
        QFETCH(double, velocity);
        QFETCH(double, fraction);
        const ModelState s = ExampleSite(velocity);
        const PlumeField field = *PlumeField::fromState(s);
        const double t = fraction * s.PeakTime.toDouble();
        QCOMPARE(field.concentrationCm(s.DistanceCm.toDouble(), 0, t), ConcentrationAt(s, t));
        // The centre-line closed form K / x^2 g(u t / x) anywhere on the line.
        for (double x : {5.0, 80.0, 300.0, 700.0}) {
            const double full = field.concentration(x, 0, t);
            QVERIFY2(std::abs(field.centreLine(x, t) - full) <= 1e-11 * full + 1e-300,
                     qPrintable(QString::number(x)));
        }
        // PeakConc (xw / x)^2 g(tau): twice as far, a quarter at the same tau.
        const double xw = field.wellDistanceFt();
        QVERIFY(std::abs(field.centreLine(2 * xw, 2 * t) - field.centreLine(xw, t) / 4) <
                1e-12 * field.centreLine(xw, t));
    }

    void refusesARecordWithoutARun()
    {
        QVERIFY(!PlumeField::fromState(ModelState()).has_value());
        ModelState s = ExampleSite();
        s.SourceMass = Value::real(0);
        QVERIFY(!PlumeField::fromState(s).has_value());
    }

    // d/dtau ln g = 0 at tau^2 + 0.4 tau - 1 = 0: tau = 0.8198039, g = 1.1048069.
    void wellMaximumIsTheCurvesOwn()
    {
        const ModelState s = ExampleSite();
        const PlumeField field = *PlumeField::fromState(s);
        const double peakTime = s.PeakTime.toDouble();
        const auto [t, c] = MaximumOf([&](double t) { return ConcentrationAt(s, t); },
                                      0.1 * peakTime, 3 * peakTime);
        QVERIFY(std::abs(t / peakTime - 0.8198039027) < 1e-6);
        QVERIFY(std::abs(c / 5000 - 1.1048069311) < 1e-9);
        QVERIFY(std::abs(field.wellMaximumTime() / peakTime - 0.8198039027) < 1e-9);
        QVERIFY(std::abs(field.wellMaximum() - c) < 1e-9 * c);
    }

    void wellFallsBelowTheLevelOnTheSixteenthOfApril()
    {
        const ModelState s = ExampleSite();
        const PlumeField field = *PlumeField::fromState(s);
        const std::optional<double> below = field.wellBelowTime(70);
        QVERIFY(below.has_value());
        QVERIFY(std::abs(ConcentrationAt(s, *below) - 70) < 1e-9);
        // g(tau) = 70 / 5000 at tau = 2.9360593: 1552.2698 days after the peak.
        QVERIFY(std::abs((*below - s.PeakTime.toDouble()) / 86400 - 1552.2698) < 1e-3);
        const TimeAxis axis = *PeakTimeAxis(s, QStringLiteral("1/15/1995"), kUs);
        QCOMPARE(axis.dateAt(*below), QDate(1999, 4, 16));
        QVERIFY(ConcentrationAt(s, axis.timeAt(QDate(1999, 4, 17))) < 70);
        QVERIFY(ConcentrationAt(s, axis.timeAt(QDate(1999, 4, 16))) > 70);
        QVERIFY(!field.wellBelowTime(6000).has_value());
    }

    void exampleEnvelopeFigures()
    {
        const PlumeField field = ExampleField();
        const Envelope env = field.envelope(70);
        QVERIFY(std::abs(env.reachFt - 710.6719335) < 1e-6);
        QVERIFY(std::abs(env.widthFt - 299.3372995) < 1e-6);
        QVERIFY(std::abs(env.widestXFt - 410.0895741) < 1e-6);
        QVERIFY(std::abs(env.widestTime / kYear - 11.25245) < 1e-4);
        QVERIFY(std::abs(env.areaAcres - 3.637685863) < 1e-7);
        // The reported length rule's 708 ft is 0.38 % short of the reach.
        QVERIFY(std::abs((env.reachFt - 708) / env.reachFt - 0.0038) < 0.0001);
    }

    // The reach is where the centre line's maximum over time equals the level, and the width the
    // greatest over time of the section through the widest point, both taken from the full field.
    void envelopeFiguresFromTheField()
    {
        const PlumeField field = ExampleField();
        const Envelope env = field.envelope(70);
        const double tMax = 40 * kYear;
        auto peakOverTime = [&](double x) {
            return MaximumOf([&](double t) { return field.concentration(x, 0, t); }, 1, tMax);
        };
        const auto [tr, cr] = peakOverTime(env.reachFt);
        QVERIFY(std::abs(cr - 70) < 1e-6);
        QVERIFY(std::abs(tr - env.reachTime) < 1e-5 * env.reachTime);
        QVERIFY(peakOverTime(env.reachFt * 1.001).second < 70);
        QVERIFY(peakOverTime(env.reachFt * 0.999).second > 70);

        // Across x the half width y solves C(x, y, t) = 70 for each t.
        auto halfWidth = [&](double x, double t) {
            const double c0 = field.concentration(x, 0, t);
            if (c0 <= 70)
                return 0.0;
            double lo = 0, hi = 1000;
            for (int i = 0; i < 200; ++i) {
                const double mid = 0.5 * (lo + hi);
                (field.concentration(x, mid, t) > 70 ? lo : hi) = mid;
            }
            return lo;
        };
        const auto [tw, yw] =
            MaximumOf([&](double t) { return halfWidth(env.widestXFt, t); }, 1, tMax);
        QVERIFY(std::abs(2 * yw - env.widthFt) < 1e-6 * env.widthFt);
        QVERIFY(std::abs(tw - env.widestTime) < 1e-3 * env.widestTime);
        for (double f : {0.98, 1.02}) {
            const double x = env.widestXFt * f;
            QVERIFY(MaximumOf([&](double t) { return halfWidth(x, t); }, 1, tMax).second < yw);
            QVERIFY(std::abs(field.envelopeHalfWidth(x, 70) -
                             MaximumOf([&](double t) { return halfWidth(x, t); }, 1, tMax).second) <
                    1e-6 * yw);
        }
    }

    // The polygon's own area (shoelace) against the quadrature.
    void envelopeRingEnclosesItsArea()
    {
        const Envelope env = ExampleField().envelope(70, 4000);
        double twice = 0;
        for (size_t i = 0; i < env.ring.size(); ++i) {
            const QPointF& a = env.ring[i];
            const QPointF& b = env.ring[(i + 1) % env.ring.size()];
            twice += a.x() * b.y() - b.x() * a.y();
        }
        QVERIFY(twice > 0); // counter-clockwise
        QVERIFY(std::abs(twice / 2 / 43560 - env.areaAcres) < 1e-5 * env.areaAcres);
    }

    void footprintIsTheContourAndSymmetric_data()
    {
        QTest::addColumn<double>("years");
        QTest::newRow("at the peak") << 2.2;
        QTest::newRow("widest") << 11.25;
        QTest::newRow("farthest") << 15.99;
        QTest::newRow("late") << 19.0;
    }
    void footprintIsTheContourAndSymmetric()
    {
        QFETCH(double, years);
        const PlumeField field = ExampleField();
        const double t = years * kYear;
        const Footprint fp = field.footprint(t, 70);
        QVERIFY(!fp.ring.empty());
        for (const QPointF& p : fp.ring) {
            if (p.y() == 0)
                continue;
            const double c = field.concentration(p.x(), p.y(), t);
            QVERIFY2(std::abs(c - 70) < 1e-8 * 70, qPrintable(QString::number(c)));
        }
        QVERIFY(std::abs(field.concentration(fp.upgradientFt, 0, t) - 70) < 1e-9);
        QVERIFY(std::abs(field.concentration(fp.downgradientFt, 0, t) - 70) < 1e-9);
        QVERIFY(field.concentration(fp.upgradientFt * 0.99, 0, t) < 70);
        QVERIFY(field.concentration(fp.downgradientFt * 1.01, 0, t) < 70);
        QVERIFY(field.concentration(0.5 * (fp.upgradientFt + fp.downgradientFt), 0, t) > 70);
        // Mirror image across the centre line: point k of the lower side is the reflection of the
        // point n - k from the end.
        const size_t n = fp.ring.size();
        for (size_t k = 1; k < n / 2; ++k) {
            QCOMPARE(fp.ring[k].x(), fp.ring[n - k].x());
            QCOMPARE(fp.ring[k].y(), -fp.ring[n - k].y());
        }
        const double y = fp.widthFt / 2;
        QVERIFY(std::abs(field.concentration(fp.widestXFt, y, t) - 70) < 1e-8);
    }

    void footprintEmptyWhereNothingExceeds()
    {
        const PlumeField field = ExampleField();
        QVERIFY(field.footprint(60 * kYear, 70).ring.empty());
        // The centre line's greatest value at time t is K g(1 / tau*) / (tau* u t)^2 = K g(tau*) /
        // (u t)^2, which falls to the level when u t is the reach.
        const Envelope env = field.envelope(70);
        QVERIFY(std::abs(env.lastTime - env.reachFt / field.velocityFtPerSecond()) < 1e-3);
        QVERIFY(!field.footprint(env.lastTime * 0.999, 70).ring.empty());
        QVERIFY(field.footprint(env.lastTime * 1.001, 70).ring.empty());
        QVERIFY(field.footprint(0, 70).ring.empty());
        QVERIFY(field.envelope(0).ring.empty());
    }

    void envelopeContainsEveryFootprint()
    {
        const PlumeField field = ExampleField();
        const Envelope env = field.envelope(70);
        double farthest = 0;
        double widest = 0;
        for (int i = 1; i <= 60; ++i) {
            const double t = i * 0.5 * kYear;
            const Footprint fp = field.footprint(t, 70);
            for (const QPointF& p : fp.ring) {
                QVERIFY(p.x() <= env.reachFt * (1 + 1e-12));
                QVERIFY2(std::abs(p.y()) <= field.envelopeHalfWidth(p.x(), 70) + 1e-9,
                         qPrintable(QStringLiteral("t %1 x %2").arg(t).arg(p.x())));
            }
            farthest = std::max(farthest, fp.downgradientFt);
            widest = std::max(widest, fp.widthFt);
        }
        QVERIFY(farthest < env.reachFt && farthest > 0.999 * env.reachFt);
        QVERIFY(widest < env.widthFt && widest > 0.999 * env.widthFt);
        // The footprints at the reach's and the width's own times touch the envelope.
        QVERIFY(std::abs(field.footprint(env.reachTime, 70).downgradientFt - env.reachFt) <
                1e-6 * env.reachFt);
        QVERIFY(std::abs(field.footprint(env.widestTime, 70).widthFt - env.widthFt) <
                1e-6 * env.widthFt);
    }

    // The example shows the recent anchor's date, Nov. 4, 2012: 5621 days after 6/15/1997 is
    // FinalTime on that axis.
    void displayedAxisFollowsTheShownExpiration()
    {
        const ModelState s = ExampleSite();
        QCOMPARE(s.Expiration.toDate(), QDate(2012, 11, 4));
        const TimeAxis axis = *DisplayedTimeAxis(s, 70, QStringLiteral("1/15/1995"),
                                                 QStringLiteral("6/15/1997"), kUs);
        QVERIFY(axis.recentAnchor);
        QCOMPARE(axis.dateAt(s.FinalTime.toDouble()), QDate(2012, 11, 4));
        QVERIFY(ConcentrationAt(s, axis.anchorTime) > 999);

        ModelState low = s;
        low.RecentConc = Value::single(50.0f);
        const TimeAxis peak = *DisplayedTimeAxis(low, 70, QStringLiteral("1/15/1995"),
                                                 QStringLiteral("6/15/1997"), kUs);
        QVERIFY(!peak.recentAnchor);
        QCOMPARE(peak.dateAt(s.PeakTime.toDouble()), QDate(1995, 1, 15));
        QVERIFY(!DisplayedTimeAxis(low, 70, QString(), QString(), kUs).has_value());
    }
};

QTEST_GUILESS_MAIN(TestPlumeField)
#include "tst_plumefield.moc"
