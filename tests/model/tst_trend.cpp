#include "model/history/trend.h"

#include <QTest>
#include <cmath>

// The trend statistics against figures worked by hand from their definitions (the pairwise
// signs and slopes listed, the least-squares sums written out), not against the code's own
// arithmetic.

using namespace ombrelix::model;

Q_DECLARE_METATYPE(std::vector<HistoryRound>)

namespace {

HistorySample Sample(const char* well, QDate date, double ppb, bool detected = true,
                     Contaminant contaminant = Contaminant::Mtbe)
{
    return {QString::fromLatin1(well), contaminant, date, ppb, detected};
}

std::vector<HistoryRound> Rounds(QDate first, std::initializer_list<std::pair<int, double>> days,
                                 std::initializer_list<int> nonDetects = {})
{
    std::vector<HistoryRound> rounds;
    int i = 0;
    for (const auto& [day, ppb] : days) {
        const bool detected =
            std::find(nonDetects.begin(), nonDetects.end(), i) == nonDetects.end();
        rounds.push_back({first.addDays(day), ppb, detected});
        ++i;
    }
    return rounds;
}

bool Near(std::optional<double> value, double expected, double tolerance = 1e-12)
{
    return value && std::fabs(*value - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

QString Shown(std::optional<double> value)
{
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("null");
}

// The small series of the tests: 100 ppb, two results of 90 and 70 on one date, 80, a date of
// two non-detects (<5 and <3), a detected 50 beside a <10, and a <2.
MonitoringHistory SmallHistory()
{
    return {
        Sample("MW-1", QDate(2020, 1, 1), 100),
        Sample("MW-1", QDate(2020, 4, 1), 90),
        Sample("MW-1", QDate(2020, 10, 1), 5, false),
        Sample("MW-2", QDate(2020, 1, 1), 7),
        Sample("MW-1", QDate(2020, 7, 1), 80),
        Sample("MW-1", QDate(2020, 4, 1), 70),
        Sample("MW-1", QDate(2020, 10, 1), 3, false),
        Sample("MW-1", QDate(2021, 1, 1), 10, false),
        Sample("MW-1", QDate(2021, 1, 1), 50),
        Sample("mw-1", QDate(2021, 2, 1), 999),
        Sample("MW-1", QDate(2021, 3, 1), 999, true, Contaminant::Tba),
        Sample("MW-1", QDate(2021, 4, 1), 2, false),
    };
}

} // namespace

class TestTrend : public QObject {
    Q_OBJECT
private slots:
    void roundsMergeEachDate();
    void seriesInOrderOfFirstSample();
    void mannKendallWithTiesAndNonDetects();
    void sensSlopeFromTheRanks();
    void declineFromTheLeastSquaresSums();
    void exactExponentialDecline_data();
    void exactExponentialDecline();
    void boundsThatNeverReachTheLevel();
    void verdicts_data();
    void verdicts();
    void tooFewRounds();
};

void TestTrend::roundsMergeEachDate()
{
    const std::vector<HistoryRound> rounds =
        RoundsOf(SmallHistory(), QStringLiteral("MW-1"), Contaminant::Mtbe);
    const std::vector<HistoryRound> expected{
        {QDate(2020, 1, 1), 100, true}, {QDate(2020, 4, 1), 80, true},
        {QDate(2020, 7, 1), 80, true},  {QDate(2020, 10, 1), 3, false},
        {QDate(2021, 1, 1), 50, true},  {QDate(2021, 4, 1), 2, false},
    };
    QVERIFY(rounds == expected);
    // Three equal results on one date stay that result, though 0.1 * 3 / 3 is not 0.1.
    const MonitoringHistory tenths{Sample("A", QDate(2001, 1, 1), 0.1),
                                   Sample("A", QDate(2001, 1, 1), 0.1),
                                   Sample("A", QDate(2001, 1, 1), 0.1)};
    QCOMPARE(RoundsOf(tenths, QStringLiteral("A"), Contaminant::Mtbe).front().ppb, 0.1);
    QVERIFY(RoundsOf(tenths, QStringLiteral("A"), Contaminant::Tba).empty());
}

void TestTrend::seriesInOrderOfFirstSample()
{
    const std::vector<HistorySeries> series = SeriesOf(SmallHistory());
    QCOMPARE(series.size(), std::size_t(4));
    QCOMPARE(series[0].well, QStringLiteral("MW-1"));
    QCOMPARE(series[0].contaminant, Contaminant::Mtbe);
    QVERIFY(series[0].rounds ==
            RoundsOf(SmallHistory(), QStringLiteral("MW-1"), Contaminant::Mtbe));
    QCOMPARE(series[1].well, QStringLiteral("MW-2"));
    QCOMPARE(series[2].well, QStringLiteral("mw-1")); // names keep their case
    QCOMPARE(series[3].well, QStringLiteral("MW-1"));
    QCOMPARE(series[3].contaminant, Contaminant::Tba);
}

// Rounds 100, 80, 80, ND, 50, ND. Signs of later minus earlier, row by row: 100: -5; 80: 0 -1
// -1 -1 = -3; 80: -3; ND: +1 0 = +1; 50: -1; S = -11. Ties: the two 80s and the two
// non-detects, each t = 2 giving 2*1*9 = 18; Var = (6*5*17 - 36)/18 = 474/18.
void TestTrend::mannKendallWithTiesAndNonDetects()
{
    const TrendStatistics t =
        ComputeTrend(RoundsOf(SmallHistory(), QStringLiteral("MW-1"), Contaminant::Mtbe), 70);
    QCOMPARE(t.n, 6);
    QCOMPARE(t.detected, 4);
    QCOMPARE(t.firstDate, QDate(2020, 1, 1));
    QCOMPARE(t.lastDate, QDate(2021, 4, 1));
    QCOMPARE(t.mkS, std::optional<double>(-11));
    QVERIFY2(Near(t.mkVarS, 474.0 / 18), qPrintable(Shown(t.mkVarS)));
    // Z = (S + 1)/sqrt(Var) = -10/sqrt(26.333...) = -1.94870940738489; Phi(1.9487...) from erf.
    QVERIFY2(Near(t.mkZ, -1.9487094073848927), qPrintable(Shown(t.mkZ)));
    QVERIFY2(Near(t.confidence, 0.9743349311498405, 1e-14), qPrintable(Shown(t.confidence)));
    QVERIFY2(Near(t.mkP, 0.05133013770031902, 1e-10), qPrintable(Shown(t.mkP)));
    QVERIFY2(Near(t.mkTau, -11.0 / 15), qPrintable(Shown(t.mkTau)));
    // Detected 100, 80, 80, 50: mean 77.5, squares 1275, sd sqrt(1275/3).
    QVERIFY2(Near(t.cov, std::sqrt(425.0) / 77.5), qPrintable(Shown(t.cov)));
    QCOMPARE(t.verdictKind, TrendVerdict::Decreasing);
    QCOMPARE(t.verdict, QStringLiteral("decreasing"));

    // Days 0, 91, 182 and 366 from the first round; the six slopes in ascending order are
    // -20/(91 d), -30/(184 d), -50/(366 d), -20/(182 d), -30/(275 d) and 0, per 365.25 days.
    const double y = 365.25;
    const double slopes[] = {-20 * y / 91,  -30 * y / 184, -50 * y / 366,
                             -20 * y / 182, -30 * y / 275, 0};
    QVERIFY(std::is_sorted(std::begin(slopes), std::end(slopes)));
    QVERIFY2(Near(t.senSlopePpbPerYear, (slopes[2] + slopes[3]) / 2),
             qPrintable(Shown(t.senSlopePpbPerYear)));
    // Var(S) of 100, 80, 80, 50 = (4*3*13 - 18)/18; C = 1.6449 * 2.7689 = 4.554; M1 = 0.72 gives
    // rank 1, M2 = 5.28 gives rank 5 + 1.
    QVERIFY2(Near(t.senCi90Low, slopes[0]), qPrintable(Shown(t.senCi90Low)));
    QVERIFY2(Near(t.senCi90High, slopes[5]), qPrintable(Shown(t.senCi90High)));
}

// Eight detected rounds with a tie: N = 28 slopes, Var(S) = (8*7*21 - 18)/18 = 64.33,
// C = 13.193, M1 = 7.40 and M2 = 20.60, so ranks 7 and 21 + 1; the median is the mean of
// ranks 14 and 15. Values listed by hand from the slope table.
void TestTrend::sensSlopeFromTheRanks()
{
    const std::vector<HistoryRound> rounds = Rounds(QDate(2018, 1, 10), {{0, 400},
                                                                         {95, 380},
                                                                         {170, 300},
                                                                         {260, 300},
                                                                         {370, 250},
                                                                         {455, 260},
                                                                         {530, 180},
                                                                         {640, 120}});
    const TrendStatistics t = ComputeTrend(rounds, 70);
    QCOMPARE(t.mkS, std::optional<double>(-25));
    QVERIFY2(Near(t.mkVarS, 1158.0 / 18), qPrintable(Shown(t.mkVarS)));
    QVERIFY2(Near(t.senSlopePpbPerYear, -159.796875), qPrintable(Shown(t.senSlopePpbPerYear)));
    // Rank 7 of the slope table is 250 -> 120 over 270 days, rank 22 is 400 -> 260 over 455;
    // ranks 14 and 15 are equal (400 -> 120 over 640 days, 250 -> 180 over 160).
    QVERIFY2(Near(t.senCi90Low, -130 * 365.25 / 270), qPrintable(Shown(t.senCi90Low)));
    QVERIFY2(Near(t.senCi90High, -140 * 365.25 / 455), qPrintable(Shown(t.senCi90High)));
    QVERIFY2(Near(t.senSlopePpbPerYear, -280 * 365.25 / 640), "");
}

// The small series from its highest round on: ln of 100, 80, 80, 50 at 0, 91, 182 and 366 days.
// Least squares: k = -Sxy/Sxx; SE = sqrt(SSE/(m-2)/Sxx); t(0.95, 2) = 0.9/sqrt(0.095).
void TestTrend::declineFromTheLeastSquaresSums()
{
    const double x[] = {0, 91 / 365.25, 182 / 365.25, 366 / 365.25};
    const double y[] = {std::log(100.0), std::log(80.0), std::log(80.0), std::log(50.0)};
    double mx = 0, my = 0;
    for (int i = 0; i < 4; ++i) {
        mx += x[i] / 4;
        my += y[i] / 4;
    }
    double sxx = 0, sxy = 0;
    for (int i = 0; i < 4; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    const double b = sxy / sxx;
    double sse = 0;
    for (int i = 0; i < 4; ++i)
        sse += std::pow(y[i] - my - b * (x[i] - mx), 2);
    const double spread = 0.9 / std::sqrt(0.095) * std::sqrt(sse / 2 / sxx);

    const TrendStatistics t =
        ComputeTrend(RoundsOf(SmallHistory(), QStringLiteral("MW-1"), Contaminant::Mtbe), 70);
    QCOMPARE(t.fitRounds, 4);
    QVERIFY2(Near(t.kPointPerYear, 0.6608396969130581, 1e-12), qPrintable(Shown(t.kPointPerYear)));
    QVERIFY2(Near(t.kPointPerYear, -b), qPrintable(Shown(t.kPointPerYear)));
    QVERIFY2(Near(t.kCi90Low, -b - spread, 1e-9), qPrintable(Shown(t.kCi90Low)));
    QVERIFY2(Near(t.kCi90High, -b + spread, 1e-9), qPrintable(Shown(t.kCi90High)));
    QVERIFY2(Near(t.halfLifeYears, std::log(2.0) / -b), qPrintable(Shown(t.halfLifeYears)));
    // t* = mean(t) + (ln 70 - mean(ln ppb))/slope = 0.546 years: 199 days after 2020-01-01.
    QCOMPARE(t.actionLevelDate, std::optional<QDate>(QDate(2020, 7, 18)));
    QCOMPARE(t.actionLevelDateCi90Low, std::optional<QDate>(QDate(2020, 7, 5)));
    QCOMPARE(t.actionLevelDateCi90High, std::optional<QDate>(QDate(2020, 9, 1)));
    const TrendStatistics ten =
        ComputeTrend(RoundsOf(SmallHistory(), QStringLiteral("MW-1"), Contaminant::Mtbe), 10);
    QCOMPARE(ten.actionLevelDate, std::optional<QDate>(QDate(2023, 6, 29)));
    QCOMPARE(ten.actionLevelDateCi90Low, std::optional<QDate>(QDate(2022, 6, 9)));
    QCOMPARE(ten.actionLevelDateCi90High, std::optional<QDate>(QDate(2026, 11, 18)));
}

void TestTrend::exactExponentialDecline_data()
{
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("peak");
    QTest::newRow("k 0.35 from 5000 ppb") << 0.35 << 5000.0;
    QTest::newRow("k 0.02 from 120 ppb") << 0.02 << 120.0;
    QTest::newRow("k 3.1 from 2e6 ppb") << 3.1 << 2e6;
}

// c(t) = peak * exp(-k t) on irregular dates after a rising start and with a non-detect among
// them: the fit starts at the peak, passes over the non-detect and finds k with no spread.
void TestTrend::exactExponentialDecline()
{
    QFETCH(double, k);
    QFETCH(double, peak);
    const QDate first(1995, 1, 15);
    std::vector<HistoryRound> rounds{{first, peak / 4, true}, {first.addDays(40), peak / 2, true}};
    const QDate top = first.addDays(101);
    for (int day : {0, 88, 190, 300, 395, 470, 600, 731, 1000}) {
        const double years = double(day) / 365.25;
        rounds.push_back({top.addDays(day), peak * std::exp(-k * years), true});
    }
    rounds.insert(rounds.begin() + 5, {top.addDays(250), 0.001, false});
    const TrendStatistics t = ComputeTrend(rounds, 70);
    QCOMPARE(t.fitRounds, 9);
    QVERIFY2(Near(t.kPointPerYear, k, 1e-9), qPrintable(Shown(t.kPointPerYear)));
    QVERIFY2(Near(t.kCi90Low, k, 1e-9), qPrintable(Shown(t.kCi90Low)));
    QVERIFY2(Near(t.kCi90High, k, 1e-9), qPrintable(Shown(t.kCi90High)));
    QVERIFY2(Near(t.halfLifeYears, std::log(2.0) / k, 1e-9), qPrintable(Shown(t.halfLifeYears)));
    // The fit reaches 70 ppb ln(peak/70)/k years after the peak, before it when peak < 70.
    // Dates count from the first round, 101 days before the peak.
    const double years = 101 / 365.25 + std::log(peak / 70) / k;
    QCOMPARE(t.actionLevelDate, std::optional<QDate>(first.addDays(std::llround(years * 365.25))));
    QCOMPARE(t.actionLevelDateCi90Low, t.actionLevelDate);
    QCOMPARE(t.actionLevelDateCi90High, t.actionLevelDate);
}

// 30 ppb rising to a peak of 100, then 40, a non-detect and 60: the three rounds of the fit
// (t = 90, 273, 455 days) leave the slope's upper bound above 0 with t(0.95, 1) = 6.3138.
void TestTrend::boundsThatNeverReachTheLevel()
{
    const std::vector<HistoryRound> rounds =
        Rounds(QDate(2015, 3, 1), {{0, 30}, {90, 100}, {273, 40}, {365, 5}, {455, 60}}, {3});
    const TrendStatistics below = ComputeTrend(rounds, 20);
    QCOMPARE(below.fitRounds, 3);
    QVERIFY2(Near(below.kPointPerYear, 0.5123821320612998, 1e-12),
             qPrintable(Shown(below.kPointPerYear)));
    QVERIFY2(Near(below.kCi90Low, -4.303926175113627, 1e-9), qPrintable(Shown(below.kCi90Low)));
    QVERIFY2(Near(below.kCi90High, 5.328690439236226, 1e-9), qPrintable(Shown(below.kCi90High)));
    QCOMPARE(below.actionLevelDate, std::optional<QDate>(QDate(2018, 2, 14)));
    QCOMPARE(below.actionLevelDateCi90Low, std::optional<QDate>(QDate(2016, 2, 14)));
    QCOMPARE(below.actionLevelDateCi90High, std::nullopt);
    // A level above the fit's mean was reached before the first round by the fit's line.
    const TrendStatistics above = ComputeTrend(rounds, 500);
    QCOMPARE(above.actionLevelDate, std::optional<QDate>(QDate(2011, 11, 3)));
    QCOMPARE(above.actionLevelDateCi90Low, std::nullopt);
    QCOMPARE(above.actionLevelDateCi90High, std::optional<QDate>(QDate(2015, 7, 9)));
    // A rising fit has no half-life and no date; its bound below 0 still gives an end.
    const std::vector<HistoryRound> rising =
        Rounds(QDate(2015, 3, 1), {{0, 100}, {90, 20}, {200, 50}, {400, 90}});
    const TrendStatistics up = ComputeTrend(rising, 20);
    QVERIFY(up.kPointPerYear && *up.kPointPerYear < 0);
    QCOMPARE(up.halfLifeYears, std::nullopt);
    QCOMPARE(up.actionLevelDate, std::nullopt);
}

void TestTrend::verdicts_data()
{
    QTest::addColumn<std::vector<HistoryRound>>("rounds");
    QTest::addColumn<QString>("verdict");
    const QDate d(2010, 1, 1);
    QTest::newRow("three rounds falling")
        << Rounds(d, {{0, 9}, {90, 5}, {180, 1}}) << "too few samples";
    const auto series = [&](std::initializer_list<double> values) {
        std::vector<HistoryRound> rounds;
        int day = 0;
        for (const double v : values)
            rounds.push_back({d.addDays(day += 91), v, true});
        return rounds;
    };
    // S, Phi(|Z|) and the CoV worked out for each: 1 2 3 4 5: S = 10, Z = 9/sqrt(50/3).
    QTest::newRow("rising") << series({1, 2, 3, 4, 5}) << "increasing";
    QTest::newRow("probably rising, S 9, 0.934")
        << series({1, 4, 2, 5, 3, 6}) << "probably increasing";
    QTest::newRow("rising weakly, S 6, 0.831") << series({2, 5, 3, 6, 4, 5}) << "no trend";
    QTest::newRow("falling") << series({5, 4, 3, 2, 1}) << "decreasing";
    QTest::newRow("probably falling, S -9, 0.934")
        << series({6, 3, 5, 2, 4, 1}) << "probably decreasing";
    QTest::newRow("falling weakly, S -6, 0.831, CoV 0.35")
        << series({5, 4, 6, 3, 5, 2}) << "stable";
    QTest::newRow("falling weakly, S -7, 0.870, CoV 1.16")
        << series({500, 3, 600, 2, 300, 1}) << "no trend";
    QTest::newRow("probably falling though scattered, CoV 1.13")
        << series({500, 3, 400, 2, 300, 1}) << "probably decreasing";
    QTest::newRow("flat, S 0, CoV 0.10") << series({5, 6, 6, 5}) << "stable";
    QTest::newRow("flat, S 0, CoV 1.15") << series({1, 300, 300, 1}) << "no trend";
    QTest::newRow("flat, one detected round")
        << Rounds(d, {{0, 5}, {90, 5}, {180, 7}, {270, 5}}, {0, 1, 3}) << "no trend";
    QTest::newRow("only non-detects")
        << Rounds(d, {{0, 5}, {90, 5}, {180, 2}, {270, 5}}, {0, 1, 2, 3}) << "no trend";
}

void TestTrend::verdicts()
{
    QFETCH(std::vector<HistoryRound>, rounds);
    QFETCH(QString, verdict);
    const TrendStatistics t = ComputeTrend(rounds, 70);
    QCOMPARE(t.verdict, verdict);
    QCOMPARE(t.verdict, VerdictText(t.verdictKind));
}

void TestTrend::tooFewRounds()
{
    const TrendStatistics none = ComputeTrend({}, 70);
    QCOMPARE(none.n, 0);
    QVERIFY(!none.firstDate.isValid());
    QCOMPARE(none.verdict, QStringLiteral("too few samples"));
    const TrendStatistics one = ComputeTrend(Rounds(QDate(2010, 1, 1), {{0, 9}}), 70);
    QCOMPARE(one.n, 1);
    for (const std::optional<double>& figure :
         {one.mkS, one.mkVarS, one.mkZ, one.mkP, one.mkTau, one.confidence, one.cov,
          one.senSlopePpbPerYear, one.kPointPerYear})
        QVERIFY(!figure);
    // Two detected rounds: every Mann-Kendall figure, the CoV and Sen's slope, but no fit.
    const TrendStatistics two = ComputeTrend(Rounds(QDate(2010, 1, 1), {{0, 9}, {365, 7}}), 70);
    QCOMPARE(two.mkS, std::optional<double>(-1));
    QCOMPARE(two.mkZ, std::optional<double>(0));
    QVERIFY2(Near(two.senSlopePpbPerYear, -2 * 365.25 / 365),
             qPrintable(Shown(two.senSlopePpbPerYear)));
    QCOMPARE(two.senCi90Low, two.senSlopePpbPerYear);
    QCOMPARE(two.fitRounds, 0);
    QVERIFY(!two.kPointPerYear && !two.actionLevelDate);
}

QTEST_GUILESS_MAIN(TestTrend)
#include "tst_trend.moc"
