/*
 * Checks the fast search for the recent anchor's time against a literal run of the loops it
 * replaces, asking for the very same double and not a close one. One test compares the closed form
 * of the coarse time values with repeated subtraction; the others build a model state, pick a
 * threshold and run both searches on it. The boundary cases are fixed by hand, while the random
 * ones come from seeded families that aim at places where rounding matters. The literal search has
 * a budget of tries, and a case that exceeds it is passed over uncompared.
 */
#include "model/plume/plume.h"
#include "tests/model/literalsearch.h"

#include <QTest>
#include <cmath>
#include <random>

using namespace ombrelix::model;

namespace {

// The time the concentration peaks at, for a well x cm from the source at u cm/s.
double PeakOf(double x, double u)
{
    // The factor 0.8198039 is the positive root of tau^2 + 0.4 tau - 1 = 0, with tau = u t / x.
    // PeakOf(1, 1) gives the bare factor, which the random cases use to place a peak.
    return x * (std::sqrt(1.04) - 0.2) / u;
}

// A record with what the search reads: distance, velocity, source mass and final time.
ModelState SearchState(double x, double u, double peakConc, double finalTime)
{
    ModelState s;
    s.DistanceCm = Value::real(x);
    s.Velocity = Value::real(u);
    s.PeakConc = Value::single(float(peakConc));
    // This is the plain travel time x / u, at which the concentration equals PeakConc; the curve's
    // maximum comes earlier, at PeakOf(x, u).
    s.PeakTime = Value::real(x / u);
    // The source mass is worked out from the record alone, so distance, velocity and peak must be
    // filled in first.
    ComputeSourceMass(s);
    s.FinalTime = Value::real(finalTime);
    return s;
}

// The state of a worked well run through the model's own steps.
ModelState ModelRunState(double distanceFt, double u, double peakConc, double level)
{
    // 30.48 cm make a foot. The final time of 0 is only a filler until the plume length is known.
    ModelState s = SearchState(distanceFt * 30.48, u, peakConc, 0);
    ComputePlumeExtent(s, Value::real(level));
    // The final time is how long the flow takes to cover the plume's length: 708 ft at 3.52e-5
    // cm/s gives 708 * 30.48 / 3.52e-5 = 613063636.36 s.
    s.FinalTime = Value::real((double(s.PlumeLength) * 30.48) / u);
    return s;
}

QString Describe(const ModelState& s, double threshold)
{
    // Seventeen significant digits restore a double exactly, so a failing case can be rebuilt from
    // the message.
    return QStringLiteral("x=%1 u=%2 M=%3 F=%4 T=%5")
        .arg(s.DistanceCm.toDouble(), 0, 'g', 17)
        .arg(s.Velocity.toDouble(), 0, 'g', 17)
        .arg(s.SourceMass.toDouble(), 0, 'g', 17)
        .arg(s.FinalTime.toDouble(), 0, 'g', 17)
        .arg(threshold, 0, 'g', 17);
}

QString HitText(const std::optional<double>& hit)
{
    return hit ? QString::number(*hit, 'g', 17) : QStringLiteral("none");
}

// The fast search against the literal loops; true without comparing when the literal loops
// would take more tries than the budget.
bool SameAsLiteral(const ModelState& s, double threshold, std::uint64_t budget, QString* why,
                   bool* compared = nullptr)
{
    const LiteralSearchResult literal = LiteralRecentAnchorTime(s, threshold, budget);
    // Set before the early return, so that a caller can tell a real match from a case that was
    // passed over.
    if (compared)
        *compared = !literal.gaveUp;
    if (literal.gaveUp)
        return true;
    const std::optional<double> fast = FindRecentAnchorTime(s, threshold);
    // The searches agree when both find nothing or both find the same time, compared without
    // tolerance; a hit on one side alone is a mismatch.
    if (fast.has_value() == literal.hit.has_value() && (!fast || *fast == *literal.hit))
        return true;
    *why = Describe(s, threshold) +
           QStringLiteral(": fast %1, literal %2").arg(HitText(fast), HitText(literal.hit));
    return false;
}

class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}
    // The top 53 bits of the draw, scaled by 2^-53, give a multiple of 2^-53 from 0 up to but not
    // including 1, each one exact in a double.
    double uniform(double a, double b) { return a + (b - a) * double(m_engine() >> 11) * 0x1p-53; }
    // Spreads the draws evenly over the orders of magnitude; both bounds must be above zero for
    // the logarithm.
    double logUniform(double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); }
    std::int64_t whole(std::int64_t a, std::int64_t b)
    {
        // Both ends are included, so whole(-4, 4) picks among nine values. a must not exceed b.
        return a + std::int64_t(m_engine() % std::uint64_t(b - a + 1));
    }

private:
    std::mt19937_64 m_engine; // its raw output is the same everywhere
};

} // namespace

class TestRecentSearch : public QObject {
    Q_OBJECT

private slots:
    void coarseValuesAreRepeatedSubtraction_data();
    void coarseValuesAreRepeatedSubtraction();
    void matchesLiteralOnBoundaryCases_data();
    void matchesLiteralOnBoundaryCases();
    void matchesLiteralOnRandomCases_data();
    void matchesLiteralOnRandomCases();
};

void TestRecentSearch::coarseValuesAreRepeatedSubtraction_data()
{
    QTest::addColumn<double>("start");
    const double s = kCoarseStep;
    QTest::newRow("below one second") << 0.5;
    QTest::newRow("one second") << 1.0;
    QTest::newRow("one year") << 31536000.0;
    QTest::newRow("one year and a second") << 31536001.0;
    QTest::newRow("fractional") << 613063636.36363637;
    QTest::newRow("around 2^53") << 0x1p53 + 40 * s + 3;
    // A year of 31536000 s is 128 * 246375. Below 2^60 doubles are at most 128 apart, so
    // subtracting a year there is exact.
    QTest::newRow("top of the exact range") << 0x1p60 - 1024;
    QTest::newRow("tie binade odd significand") << 0x1p60 + 256.0 * 24691;
    QTest::newRow("tie binade even significand") << 0x1p60 + 256.0 * 24690;
    // From 2^60 to 2^61 doubles are 256 apart and a year is 123187.5 such gaps, so each
    // subtraction is a tie that goes to the even neighbour. After about 777 steps the values drop
    // into the exact range.
    QTest::newRow("tie binade into exact range") << 0x1p60 + 777 * s + 256;
    QTest::newRow("binade 61 into 60") << 0x1p61 + 5000 * s + 512 * 3;
    QTest::newRow("binade 62 into 61") << 0x1p62 + 20 * s;
    QTest::newRow("binade 65 into 64") << 0x1p65 + 12345 * s + 8192;
    // About 6.5e19 s, between 2^65 and 2^66, where doubles are 8192 apart and a year no longer
    // fits a whole number of gaps.
    QTest::newRow("32-bit length at the slowest velocity") << 2147483647 * 30.48 / 1e-9;
    QTest::newRow("top binade of a run") << 0x1p66 - 8 * 16384.0;
    QTest::newRow("binade 73") << 0x1p73 + 700 * s;
}

void TestRecentSearch::coarseValuesAreRepeatedSubtraction()
{
    QFETCH(double, start);
    const CoarseSearchValues values(start);
    double c = start;
    std::uint64_t k = 0;
    // The cap keeps the large starts affordable: 300000 years are about 9.5e12 s, while the top
    // rows would need far more steps to get down to 1 s.
    for (; k < 300000 && c >= 1.0; ++k, c = c - kCoarseStep) {
        QVERIFY(k < values.count());
        if (values.at(k) != c) {
            QFAIL(qPrintable(QStringLiteral("k=%1: %2 instead of %3")
                                 .arg(k)
                                 .arg(values.at(k), 0, 'g', 17)
                                 .arg(c, 0, 'g', 17)));
        }
    }
    // The count can be checked only if the subtraction ran to its end. A start of 0.5 never enters
    // the loop and so expects a count of 0.
    if (c < 1.0)
        QCOMPARE(values.count(), k);
    // The last value is at least 1 s and one more step would go below it.
    if (values.count() > 0) {
        const double last = values.at(values.count() - 1);
        QVERIFY(last >= 1.0);
        QVERIFY(last - kCoarseStep < 1.0);
    }
}

void TestRecentSearch::matchesLiteralOnBoundaryCases_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("peakConc");
    QTest::addColumn<double>("finalTime"); // 0 with distanceFt > 0: the model's own
    QTest::addColumn<double>("threshold");
    QTest::addColumn<double>("distanceFt");

    const double s = kCoarseStep;
    for (double u : {0.001, 0.0000352, 0.000352, 1e-9, 0.005}) {
        // A distance above zero makes the test derive the final time from the plume, so the zeros
        // for x and the final time are not used.
        QTest::addRow("worked well at %g cm/s", u) << 0.0 << u << 5000.0 << 0.0 << 999.0 << 80.0;
    }
    QTest::newRow("final time one year")
        << 2438.4 << 0.0001 << 5000.0 << 31536000.0 << 999.0 << 0.0;
    QTest::newRow("final time one year and a second")
        << 2438.4 << 0.0001 << 5000.0 << 31536001.0 << 999.0 << 0.0;
    QTest::newRow("final time one year less a second")
        << 2438.4 << 0.0001 << 5000.0 << 31535999.0 << 999.0 << 0.0;
    // No concentration is below zero, so with a threshold of -1 the outcome hangs on the times
    // alone.
    QTest::newRow("final time below a second") << 2438.4 << 0.001 << 5000.0 << 0.999 << -1.0 << 0.0;
    QTest::newRow("final time zero") << 2438.4 << 0.001 << 5000.0 << 0.0 << -1.0 << 0.0;
    QTest::newRow("final time one second") << 2438.4 << 0.001 << 5000.0 << 1.0 << -1.0 << 0.0;
    QTest::newRow("empty recent passes at once")
        << 2438.4 << 1e-9 << 5000.0 << 6.5e19 << -1.0 << 0.0;
    // The peak lies beyond FinalTime: c = FinalTime passes and the fine search starts a year
    // above it, where the concentration is higher still.
    QTest::newRow("hit above final time") << 2438.4 << 1e-6 << 5000.0 << 1e9 << 100.0 << 0.0;
    // The peak is at about 164 s, but the coarse values stop at one year and half a second, since
    // the next would be 0.5 s.
    QTest::newRow("peak before the last coarse value")
        << 1.0 << 0.005 << 5000.0 << 5 * s + 0.5 << 0.0 << 0.0;
    // The curve's maximum is about 1.105 times PeakConc, here some 5524, so 6000 is never reached
    // and the coarse search has to run through about 95000 years.
    QTest::newRow("nothing passes, many years")
        << 2438.4 << 1e-7 << 5000.0 << 3e12 << 6000.0 << 0.0;
    QTest::newRow("nothing passes, tenths") << 2438.4 << 0.001 << 5000.0 << 2e7 << 6000.0 << 0.0;
    QTest::newRow("zero source mass") << 2438.4 << 0.001 << 0.0 << 4e8 << 0.0 << 0.0;
    QTest::newRow("zero source mass, empty recent") << 2438.4 << 0.001 << 0.0 << 4e8 << -1.0 << 0.0;
}

void TestRecentSearch::matchesLiteralOnBoundaryCases()
{
    QFETCH(double, x);
    QFETCH(double, u);
    QFETCH(double, peakConc);
    QFETCH(double, finalTime);
    QFETCH(double, threshold);
    QFETCH(double, distanceFt);
    const ModelState s = distanceFt > 0 ? ModelRunState(distanceFt, u, peakConc, 70)
                                        : SearchState(x, u, peakConc, finalTime);
    QString why;
    const LiteralSearchResult literal = LiteralRecentAnchorTime(s, threshold, 50000000);
    // SameAsLiteral returns true when the budget runs out, so this makes sure that each boundary
    // case is really compared.
    QVERIFY(!literal.gaveUp);
    QVERIFY2(SameAsLiteral(s, threshold, 50000000, &why), qPrintable(why));
}

void TestRecentSearch::matchesLiteralOnRandomCases_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("cases");

    QTest::newRow("model runs") << "model" << quint64(1) << 1500;
    QTest::newRow("around one year") << "year" << quint64(2) << 1000;
    QTest::newRow("around 2^53") << "2^53" << quint64(3) << 500;
    QTest::newRow("32-bit length limit") << "limit" << quint64(4) << 500;
    QTest::newRow("binade edges") << "edges" << quint64(5) << 500;
    QTest::newRow("fine loop misses") << "miss" << quint64(6) << 300;
    QTest::newRow("crossing near the peak") << "peak" << quint64(7) << 500;
}

void TestRecentSearch::matchesLiteralOnRandomCases()
{
    QFETCH(QString, family);
    QFETCH(quint64, seed);
    QFETCH(int, cases);
    Random rnd(seed);
    const double s = kCoarseStep;
    int compared = 0;
    for (int i = 0; i < cases; ++i) {
        const double u = rnd.logUniform(1e-9, 5e-3);
        const double peakConc = rnd.logUniform(1, 1e5);
        ModelState state;
        double threshold = 0;
        // A threshold met on the falling side at tt: the passing interval ends there.
        auto endAt = [&](double tt) { threshold = ConcentrationAt(state, tt); };
        if (family == QLatin1String("model")) {
            state = ModelRunState(rnd.logUniform(20, 1000), u, peakConc, rnd.uniform(1, 200));
            // A recent concentration less 1, rounded to float at each stage. The factor of up to
            // 1.1 reaches above PeakConc, close to the curve's maximum of about 1.105 times.
            threshold = float(float(peakConc * rnd.uniform(0, 1.1)) - 1.0f);
        } else if (family == QLatin1String("year")) {
            const double f = 31536000.0 + double(rnd.whole(-4, 4)) +
                             (rnd.whole(0, 1) ? rnd.uniform(-1, 1) : 0.0);
            // Solved from PeakOf(x, u) = r f, which puts the peak at r times the final time. With
            // r up to 3 it often lies beyond the final time.
            const double x = f * rnd.uniform(0.01, 3) * u / PeakOf(1, 1);
            state = SearchState(x, u, peakConc, f);
            threshold = ConcentrationAt(state, rnd.uniform(1, 1.5 * f)) * rnd.uniform(0.9, 1.1);
        } else if (family == QLatin1String("2^53") || family == QLatin1String("limit") ||
                   family == QLatin1String("edges")) {
            double f;
            if (family == QLatin1String("2^53"))
                f = 0x1p53 + double(rnd.whole(-5 * 31536000, 5 * 31536000));
            else if (family == QLatin1String("limit"))
                f = double(rnd.whole(2147483647 - 1000000, 2147483647)) * 30.48 /
                    rnd.logUniform(1e-9, 1e-8);
            else
                f = std::ldexp(1.0, int(rnd.whole(53, 66))) + double(rnd.whole(-1000, 1000)) * s +
                    rnd.uniform(0, s);
            const double x = f * rnd.uniform(0.05, 0.95) * u / PeakOf(1, 1);
            state = SearchState(x, u, peakConc, f);
            // state must be filled before this call, which reads it by reference. The peak is at
            // most 0.95 f and 1500 years are tiny beside f, so the chosen time is on the falling
            // side.
            endAt(f - double(rnd.whole(0, 1500)) * s - rnd.uniform(0, s));
        } else if (family == QLatin1String("miss")) {
            // The interval ends between a coarse value and the lowest fine value above it,
            // where rounding keeps the fine loop from reaching the coarse value itself.
            const double f = std::ldexp(1.0, int(rnd.whole(60, 66))) * rnd.uniform(1, 1.9);
            const double x = f * rnd.uniform(0.05, 0.5) * u / PeakOf(1, 1);
            state = SearchState(x, u, peakConc, f);
            const CoarseSearchValues coarse(f);
            const double c = coarse.at(std::uint64_t(rnd.whole(0, 50)));
            double lowest = c + kCoarseStep;
            // Walks down from a year above c and keeps the last value not below c. It ends only
            // because kFineStep is large enough to change g even where doubles are up to 16384
            // apart.
            for (double g = lowest; g >= c; g = g - kFineStep)
                lowest = g;
            // If the fine steps land on c exactly there is no gap to aim at, and the interval ends
            // at c itself.
            endAt(lowest > c ? rnd.uniform(c, lowest) : c);
        } else {
            // A threshold just below the peak: a narrow interval, often between two values.
            const double f = rnd.logUniform(1e8, 1e12);
            const double x = f * rnd.uniform(0.05, 0.95) * u / PeakOf(1, 1);
            state = SearchState(x, u, peakConc, f);
            threshold = ConcentrationAt(state, PeakOf(x, u)) * (1 - rnd.logUniform(1e-16, 1e-3));
        }
        QString why;
        bool within = false;
        // The budget is much smaller than for the boundary cases, because thousands of states are
        // tried; longer searches count as passed but not as compared.
        if (!SameAsLiteral(state, threshold, 200000, &why, &within))
            QFAIL(qPrintable(QStringLiteral("case %1: ").arg(i) + why));
        compared += within ? 1 : 0;
    }
    // Shows how much of a family was really compared, which a pass alone does not tell.
    qInfo("%s: %d of %d cases within the literal loops' budget", qPrintable(family), compared,
          cases);
}

QTEST_GUILESS_MAIN(TestRecentSearch)
#include "tst_recentsearch.moc"
