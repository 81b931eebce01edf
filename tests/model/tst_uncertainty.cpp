/*
 * Recomputes the engine's results the long way and compares the two. A drawn number is written as
 * text in the site's locale, put into its box, and run through Site::run; the outcome must match
 * what evaluate or RunUncertainty gave for the same number. The helpers in the unnamed namespace
 * build those texts and runs, and the same fixed day goes to both sides. Other tests check the
 * draws themselves, the percentile ranks, the refusals of prepare and the unit conversion. Qt Test
 * calls a slot once per row where a function of the same name ending in _data fills a table.
 */
#include "model/base/units.h"
#include "model/site.h"
#include "model/text/textnumbers.h"
#include "model/uncertainty/engine.h"
#include "model/uncertainty/typednumbers.h"
#include "tests/support/examplerun.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

using namespace ombrelix::model;

// The uncertainty engine against plain RUNs of typed texts: every draw, the likely case, the
// corners and the tornado's ends are RUNs; and against the model's structure.
class TestUncertainty : public QObject {
    Q_OBJECT
private slots:
    void typedNumbersEqualTheTextRoundTrip_data();
    void typedNumbersEqualTheTextRoundTrip();
    void randomTypedNumbersEqualTheTextRoundTrip();
    void likelyCaseIsTheRun();
    void drawsEqualSiteRun_data();
    void drawsEqualSiteRun();
    void velocityAloneMovesOnlyTheDate();
    void drawsFillEveryStratumOnce();
    void drawsAreReproducibleFromTheSeed();
    void refusedDrawsAreCountedByReason();
    void cornersAndTornadoEndsAreRuns();
    void tornadoIsSortedBySwing();
    void percentileRanks_data();
    void percentileRanks();
    void rangesThatDoNotFitAreRefused_data();
    void rangesThatDoNotFitAreRefused();
    void refusedBoxRefusesTheRun();
    void rangesFollowTheUnitList();
};

namespace {

// The two locales differ in the decimal sign, point against comma, so a text written in one must
// be read back in the same one.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);
// A fixed day keeps the years left from changing with the date of the test. Prepared and PlainRun
// both use it, as their results could not be compared otherwise.
const QDate kToday(2000, 1, 1);

SiteTexts Option2Texts()
{
    // Starts from the worked example, so the distance, dates and concentrations stay as they are
    // there. Clearing option1 makes the site read conductivity, gradient and porosity.
    SiteTexts t = ExampleSiteTexts();
    t.option1 = false;
    t.conductivity = "10";
    t.gradient = "0.005";
    t.porosity = "0.3";
    return t;
}

// For tests whose ranges are meant to fit. A refusal ends the whole program through qFatal, since
// QVERIFY returns without a value and cannot be used in a function that returns an engine. Tests
// that expect a refusal call prepare themselves.
UncertaintyEngine Prepared(const SiteTexts& texts, const UncertaintyRanges& ranges,
                           const QLocale& locale = kUs)
{
    auto prepared = UncertaintyEngine::prepare(texts, locale, {}, kToday, ranges);
    if (auto* refused = std::get_if<UncertaintyRefusal>(&prepared))
        qFatal("refused: %s", qPrintable(refused->message));
    // The variant is moved from, not copied. The check above has ruled out the refusal, so
    // std::get finds an engine here.
    return std::get<UncertaintyEngine>(std::move(prepared));
}

// The site's texts with each value typed as the program writes it.
SiteTexts TypedTexts(SiteTexts texts, const InputValues& typed, const QLocale& locale)
{
    // The index serves both as the RangedInput value and as the position in InputValues, so the
    // enum's order and the array's order must stay the same.
    for (int i = 0; i < kRangedInputCount; ++i) {
        const auto input = RangedInput(i);
        // Boxes of the option not chosen keep their text; the run does not read them.
        if (OptionReads(texts.option1, input))
            texts.setText(FieldOf(input), NumberText(typed[std::size_t(i)], locale));
    }
    return texts;
}

// The locale must be the one the texts were written in: "0,0000352" is a number in kDe, not the
// same one in kUs.
RunResult PlainRun(const SiteTexts& texts, const QLocale& locale = kUs)
{
    return Site::filled(texts, locale).site.run(kToday);
}

// Changes one input and leaves the others at their typed values. The texts come by value, so the
// caller's copy is untouched. The number is written and read in kUs, so the other texts must be in
// that locale too.
RunResult RunWith(SiteTexts texts, RangedInput input, double value)
{
    texts.setText(FieldOf(input), NumberText(value, kUs));
    return PlainRun(texts);
}

} // namespace

// Lets the types be columns of a test table: addColumn and QFETCH pass values through Qt's
// metatype system. The declarations must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(SiteTexts)
Q_DECLARE_METATYPE(UncertaintyRanges)
Q_DECLARE_METATYPE(QLocale)

void TestUncertainty::typedNumbersEqualTheTextRoundTrip_data()
{
    QTest::addColumn<double>("x");
    // Whole numbers, values on and next to 15-digit and 3-digit ties, powers of ten at both
    // ends of the exact ones, singles' midpoints, and the tiny and huge beyond the fast path.
    QTest::newRow("whole") << 5000.0;
    QTest::newRow("whole beyond 1e15") << 1234567890123456789.0;
    QTest::newRow("velocity") << 3.52e-5;
    // Halfway between 3.52e-5 and 3.53e-5 in decimal. The next two rows step to the neighbouring
    // doubles, where the rounding must not be decided by the wrong side.
    QTest::newRow("3-digit tie") << 3.525e-5;
    QTest::newRow("3-digit tie above") << std::nextafter(3.525e-5, 1.0);
    QTest::newRow("3-digit tie below") << std::nextafter(3.525e-5, 0.0);
    QTest::newRow("binary 3-digit tie") << 0.125;
    QTest::newRow("15-digit tie") << 1.0000000000000005;
    QTest::newRow("16 digits") << 0.1234567890123456;
    QTest::newRow("17 digits") << 9.999999999999999e-5;
    // Rounding to 15 digits carries through all the nines and gives 1e-4, so the decimal exponent
    // changes as well as the digits.
    QTest::newRow("just under a power of ten") << std::nextafter(1e-4, 0.0);
    QTest::newRow("power of ten") << 1e-8;
    QTest::newRow("below the exact powers") << 1.2345678901234567e-9;
    // This is 2^24 + 1, exactly between the singles 16777216 and 16777218; rounding to even gives
    // the lower one.
    QTest::newRow("single midpoint") << 16777217.0;
    // The double is 1 + 2^-24, the midpoint between 1 and the next single. Cut to 15 digits it
    // reads 1.00000005960464, just below that midpoint, so the digits lost in writing matter to
    // the single.
    QTest::newRow("decimal near a single midpoint") << 1.00000005960464477;
    // The largest single is about 3.4e38, so this value and the next one, below the smallest
    // normal single of about 1.2e-38, lie at the two ends of the format.
    QTest::newRow("beyond the singles") << 1e39;
    QTest::newRow("below the normal singles") << 1e-40;
}

void TestUncertainty::typedNumbersEqualTheTextRoundTrip()
{
    QFETCH(double, x);
    for (const QLocale& locale : {kUs, kDe}) {
        const QString text = NumberText(x, locale);
        QCOMPARE(WrittenAndRead(x), TextToNumber(text, locale));
        const float single = TextToSingle(text, locale);
        const float fast = WrittenAndReadSingle(x);
        // Compares the bits, because QCOMPARE on floats allows a small relative difference and
        // would accept a result that is one last place off.
        QVERIFY2(std::memcmp(&single, &fast, sizeof single) == 0, qPrintable(text));
        const QString scientific = ScientificText(x, locale);
        QCOMPARE(ScientificSingle(x), TextToSingle(scientific, locale));
    }
}

void TestUncertainty::randomTypedNumbersEqualTheTextRoundTrip()
{
    // Values of every magnitude a box may hold, and values built on 15- and 16-digit decimals,
    // where ties and near-ties live.
    QRandomGenerator rng(21);
    for (int i = 0; i < 20000; ++i) {
        const double mantissa = 1 + 9 * rng.generateDouble();
        // The upper bound of bounded is exclusive: exponents run from -12 to 17, and with a
        // mantissa from 1 to below 10 the values span 1e-12 to just under 1e18.
        double x = mantissa * std::pow(10.0, rng.bounded(-12, 18));
        if (i % 3 == 1) {
            // Two draws are joined into up to 15 digits, as 10^15 is more than a 32-bit draw can
            // hold. Appending a 5 puts the number halfway between two 15-digit decimals:
            // 123456789012345 becomes 1234567890123455. The scaling below may then push it
            // slightly to either side.
            const qint64 digits = qint64(rng.bounded(100000000)) * 10000000 + rng.bounded(10000000);
            x = double(digits * 10 + 5) * std::pow(10.0, rng.bounded(-25, -10));
        }
        const QString text = NumberText(x, kUs);
        QCOMPARE(WrittenAndRead(x), TextToNumber(text, kUs));
        QCOMPARE(WrittenAndReadSingle(x), TextToSingle(text, kUs));
        QCOMPARE(ScientificSingle(x), TextToSingle(ScientificText(x, kUs), kUs));
    }
}

void TestUncertainty::likelyCaseIsTheRun()
{
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{1e-5, 1e-4};
    ranges.distanceFt = InputRange{60, 100};
    // A small number is enough, since the likely case alone is checked here.
    ranges.draws = 50;
    const UncertaintyEngine engine = Prepared(ExampleSiteTexts(), ranges);
    const UncertaintyResult r = RunUncertainty(engine);
    // The worked example: 708 x 283 ft until Nov. 4, 2012.
    QVERIFY(!r.likely.refusal);
    // Checked twice, against the literal numbers and against a plain run, so a change that moved
    // the engine and Site::run together would still be noticed.
    QCOMPARE(r.likely.lengthFt, 708);
    QCOMPARE(r.likely.widthFt, 283);
    QCOMPARE(r.likely.expiration, QDate(2012, 11, 4));
    const RunResult run = PlainRun(ExampleSiteTexts());
    QCOMPARE(r.likely.lengthFt, *run.lengthFt);
    QCOMPARE(r.likely.expiration, run.expiration);
    // The engine counts in tenths of a year, so 128 stands for 12.8 years.
    QCOMPARE(*r.likely.yearsLeftTenths / 10.0, *run.yearsLeft);
}

void TestUncertainty::drawsEqualSiteRun_data()
{
    QTest::addColumn<SiteTexts>("texts");
    QTest::addColumn<UncertaintyRanges>("ranges");
    QTest::addColumn<QLocale>("locale");

    // Wide ranges, so that some draws are refused for each reason the fixture can give.
    UncertaintyRanges option1;
    // The high end passes the 5E-03 cm/sec that a run accepts, and below the recent result can
    // reach 2500 while the highest goes down to 2000. So both a velocity refusal and a recent
    // result above the highest can occur.
    option1.velocity = InputRange{1e-6, 0.02};
    option1.distanceFt = InputRange{10, 900};
    option1.highestPpb = InputRange{2000, 9000};
    option1.recentPpb = InputRange{20, 2500};
    QTest::newRow("option 1, cm/sec") << ExampleSiteTexts() << option1 << kUs;
    SiteTexts comma = ExampleSiteTexts("0,0000352");
    // The dates are retyped as well as the velocity, since the German locale also writes the day
    // first, with points.
    comma.highestDate = "15.01.1995";
    comma.recentDate = "15.06.1997";
    QTest::newRow("option 1, comma locale") << comma << option1 << kDe;
    SiteTexts feetPerYear = ExampleSiteTexts("36.4");
    feetPerYear.velocityUnit = UnitChoice{int(RateUnit::FtPerYear), {}};
    UncertaintyRanges ftyr = option1;
    // The range follows the unit: 36.4 ft/yr is about 3.52E-05 cm/sec, and 9000 ft/yr is about
    // 0.0087 cm/sec, again past the accepted limit.
    ftyr.velocity = InputRange{0.5, 9000};
    QTest::newRow("option 1, ft/yr") << feetPerYear << ftyr << kUs;

    UncertaintyRanges option2;
    option2.conductivity = InputRange{0.1, 500};
    option2.gradient = InputRange{0.0005, 0.05};
    option2.porosity = InputRange{0.05, 0.45};
    option2.distanceFt = InputRange{30, 300};
    option2.recentPpb = InputRange{100, 4000};
    QTest::newRow("option 2, ft/day") << Option2Texts() << option2 << kUs;
    SiteTexts cms = Option2Texts();
    cms.conductivity = "3.52E-03";
    cms.conductivityUnit = UnitChoice{int(RateUnit::CmPerSec), {}};
    UncertaintyRanges cmsRanges = option2;
    // In cm/sec like the box: 3.52E-03 is about 9.98 ft/day, and the range is about 0.28 to 850
    // ft/day. Keeping the ft/day range here would leave the likely value outside it.
    cmsRanges.conductivity = InputRange{1e-4, 0.3};
    // The lambda is called on the spot, so the row receives a changed copy and cms itself keeps
    // its contaminant.
    QTest::newRow("option 2, cm/sec, TBA") << [&] {
        SiteTexts t = cms;
        t.contaminant = Contaminant::Tba;
        return t;
    }() << cmsRanges << kUs;
}

void TestUncertainty::drawsEqualSiteRun()
{
    QFETCH(SiteTexts, texts);
    QFETCH(UncertaintyRanges, ranges);
    QFETCH(QLocale, locale);
    const UncertaintyEngine engine = Prepared(texts, ranges, locale);
    int compared = 0, refused = 0;
    for (const InputValues& draw : engine.draws(300, 7)) {
        const DrawOutcome o = engine.evaluate(draw);
        // The same locale writes the draw here and reads it in PlainRun below; the engine was
        // prepared with it too.
        const SiteTexts typed = TypedTexts(texts, draw, locale);
        const RunResult run = PlainRun(typed, locale);
        // Handled before the general comparison, because such a run may well be computed while the
        // engine refuses the draw. An empty refusal compares unequal here, so accepted draws pass
        // on.
        if (o.refusal == DrawRefusal::RecentAboveHighest) {
            // RUN itself computes then; the band does not count such a well.
            const Site filled = Site::filled(typed, locale).site;
            // The comparison is made on singles, as the site's state holds them: two results that
            // differ as doubles can be equal once stored.
            QVERIFY(filled.state().RecentConc.toSingle() > filled.state().PeakConc.toSingle());
            ++refused;
            continue;
        }
        QCOMPARE(o.refusal.has_value(), !run.computed);
        if (o.refusal) {
            // Of the reasons, this tells an entry refusal from the rest; both sides must agree on
            // which of the two it is.
            QCOMPARE(o.refusal == DrawRefusal::Entry, run.outcome.refusal == Refusal::Entry);
            ++refused;
            continue;
        }
        QCOMPARE(o.lengthFt, *run.lengthFt);
        QCOMPARE(o.widthFt, *run.widthFt);
        QCOMPARE(o.expiration, run.expiration);
        // A computed run need not have a number of years left, so its presence is compared before
        // its value is read.
        QCOMPARE(o.yearsLeftTenths.has_value(), run.yearsLeft.has_value());
        if (run.yearsLeft)
            QCOMPARE(*o.yearsLeftTenths / 10.0, *run.yearsLeft);
        ++compared;
    }
    // Both kinds of draw were met.
    QVERIFY(compared > 100);
    // Without these counts the test could pass with one of the branches above never entered.
    QVERIFY(refused > 0);
}

void TestUncertainty::velocityAloneMovesOnlyTheDate()
{
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{1.5e-5, 9e-5};
    // An odd count gives the median a rank that is its own opposite. The ranks come to whole
    // numbers: P5 is 1 + 0.05 * 2000 = 101, P50 is 1001 and P95 is 1901, and 101 + 1901 = 2002 = n
    // + 1.
    ranges.draws = 2001;
    const UncertaintyEngine engine = Prepared(ExampleSiteTexts(), ranges);
    const UncertaintyResult r = RunUncertainty(engine);
    // The highest velocity, 9e-5, is far below the accepted limit, so no draw may drop out; a
    // missing one would shift the ranks compared below.
    QCOMPARE(r.refusedDraws, 0);
    QCOMPARE(r.undatedDraws, 0);
    // The source mass does not depend on the velocity: the extent stays the likely one.
    QCOMPARE(r.lengthFt->min, 708);
    QCOMPARE(r.lengthFt->max, 708);
    QCOMPARE(r.widthFt->min, 283);
    QCOMPARE(r.widthFt->max, 283);
    QVERIFY(r.expiration->min < r.expiration->max);

    // The date falls as the velocity rises: P_q of the date is the run at P_(1-q) of the
    // velocity, the order statistic of the opposite rank.
    std::vector<double> velocities;
    // Asking for the same count and seed gives the draws that RunUncertainty used, so the
    // velocities belong to the dates in r.
    for (const InputValues& draw : engine.draws(ranges.draws, ranges.seed))
        velocities.push_back(draw[std::size_t(RangedInput::Velocity)]);
    std::sort(velocities.begin(), velocities.end());
    const qsizetype n = qsizetype(velocities.size());
    QCOMPARE(PercentileRank(0.05, n) + PercentileRank(0.95, n), n + 1);
    // Ranks count from 1 and the vector from 0. Rank 1 is the slowest velocity, hence the latest
    // date, and rank n the fastest.
    const auto dateAtVelocityRank = [&](qsizetype rank) {
        return RunWith(ExampleSiteTexts(), RangedInput::Velocity, velocities[std::size_t(rank - 1)])
            .expiration;
    };
    QCOMPARE(r.expiration->p5, dateAtVelocityRank(PercentileRank(0.95, n)));
    QCOMPARE(r.expiration->p50, dateAtVelocityRank(n + 1 - PercentileRank(0.5, n)));
    QCOMPARE(r.expiration->p95, dateAtVelocityRank(PercentileRank(0.05, n)));
    QCOMPARE(r.expiration->min, dateAtVelocityRank(n));
    QCOMPARE(r.expiration->max, dateAtVelocityRank(1));
}

void TestUncertainty::drawsFillEveryStratumOnce()
{
    // Each input's draws, through its own distribution function, land one in each of the n
    // equal strata of (0, 1): the triangular CDF, in logarithms for the velocity.
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{1e-5, 2e-4};
    ranges.distanceFt = InputRange{50, 200};
    ranges.highestPpb = InputRange{5000, 7000}; // the likely value at the low end
    const UncertaintyEngine engine = Prepared(ExampleSiteTexts(), ranges);
    const int n = 997;
    const std::vector<InputValues> draws = engine.draws(n, 3);
    // Area under a triangle from a to b with its peak at c. For the distance, 50, 80 and 200, the
    // value at the peak is 30 * 30 / (150 * 30) = 0.2, and the other branch gives 1 - 120 * 120 /
    // (150 * 120) = 0.2 too, so the branches meet.
    const auto cdf = [](double x, double a, double c, double b) {
        return x <= c ? (x - a) * (x - a) / ((b - a) * (c - a))
                      : 1 - (b - x) * (b - x) / ((b - a) * (b - c));
    };
    const struct {
        RangedInput input;
        double a, c, b;
        bool logs;
    } inputs[] = {{RangedInput::Velocity, 1e-5, 3.52e-5, 2e-4, true},
                  {RangedInput::DistanceFt, 50, 80, 200, false},
                  {RangedInput::HighestPpb, 5000, 5000, 7000, false}};
    for (const auto& in : inputs) {
        std::vector<int> hits(n);
        for (const InputValues& d : draws) {
            double x = d[std::size_t(in.input)];
            QVERIFY(x >= in.a && x <= in.b);
            // The velocity's triangle is straight-sided in log x, so the ends and the peak must be
            // taken as logarithms along with x.
            const double u = in.logs
                                 ? cdf(std::log(x), std::log(in.a), std::log(in.c), std::log(in.b))
                                 : cdf(x, in.a, in.c, in.b);
            // A highest result of 6000 gives u = 1 - 1000 * 1000 / (2000 * 2000) = 0.75 and falls
            // in stratum int(747.75) = 747. A draw at the high end gives u = 1 and index n, which
            // the clamp brings back to the last stratum.
            ++hits[std::size_t(std::clamp(int(u * n), 0, n - 1))];
        }
        // Rounding may move a draw next to a stratum's edge into its neighbour; no more.
        QVERIFY(std::count(hits.begin(), hits.end(), 1) >= n - 4);
    }
    // Inputs without a range stay at their likely value.
    for (const InputValues& d : draws)
        QCOMPARE(d[std::size_t(RangedInput::RecentPpb)], 1000.0);
}

void TestUncertainty::drawsAreReproducibleFromTheSeed()
{
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{1e-5, 2e-4};
    ranges.recentPpb = InputRange{500, 2000};
    const UncertaintyEngine engine = Prepared(ExampleSiteTexts(), ranges);
    const std::vector<InputValues> a = engine.draws(200, 42);
    // The second call is made on the same engine, so it also shows that drawing leaves nothing
    // behind that alters later draws.
    QVERIFY(a == engine.draws(200, 42));
    QVERIFY(a != engine.draws(200, 43));
    // The generator and the mapping are the program's own, so these hold on every platform.
    QCOMPARE(a[0][0], 0.00011292871302075225);
    QCOMPARE(a[0][6], 688.43114921846188);
    QCOMPARE(a[199][0], 1.4043821572032108e-05);
}

void TestUncertainty::refusedDrawsAreCountedByReason()
{
    // The velocity's range reaches beyond the 5E-03 cm/sec RUN accepts, the recent result's
    // beyond the highest: each draw is counted once, by its own reason.
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{1e-5, 0.02};
    ranges.recentPpb = InputRange{500, 6000};
    ranges.draws = 3000;
    const UncertaintyEngine engine = Prepared(ExampleSiteTexts(), ranges);
    const UncertaintyResult r = RunUncertainty(engine);
    int fast = 0, aboveHighest = 0;
    // Counts the reasons afresh from the same draws, reading each number back from its text as a
    // box would.
    for (const InputValues& d : engine.draws(ranges.draws, ranges.seed)) {
        const double recent = TextToSingle(NumberText(d[6], kUs), kUs);
        // The order matters: a draw that breaks both limits counts as above the highest, not as
        // too fast, and the engine must sort it the same way. 5000 is the example's highest
        // result, which has no range here.
        if (recent > 5000)
            ++aboveHighest;
        else if (TextToNumber(NumberText(d[0], kUs), kUs) > 0.005)
            ++fast;
    }
    QVERIFY(fast > 100 && aboveHighest > 100);
    QCOMPARE(r.refusedBy[std::size_t(DrawRefusal::VelocityTooHigh)], fast);
    QCOMPARE(r.refusedBy[std::size_t(DrawRefusal::RecentAboveHighest)], aboveHighest);
    QCOMPARE(r.refusedDraws, fast + aboveHighest);
    // The lengths hold one entry for each accepted draw, so refused draws leave no placeholder in
    // them.
    QCOMPARE(qsizetype(r.lengths.size()), ranges.draws - r.refusedDraws);
}

void TestUncertainty::cornersAndTornadoEndsAreRuns()
{
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{2e-5, 8e-3}; // the high end refused
    ranges.distanceFt = InputRange{60, 150};
    ranges.highestPpb = InputRange{4000, 5000};
    ranges.recentPpb = InputRange{1000, 1000}; // fixed
    ranges.draws = 10;
    const UncertaintyEngine engine = Prepared(ExampleSiteTexts(), ranges);
    const UncertaintyResult r = RunUncertainty(engine);
    // The recent result has equal ends and so is not counted as ranged. Three inputs remain,
    // giving 2^3 = 8 corners, and the refused high velocity occurs in half of them, 4.
    QCOMPARE(r.ranged.size(), std::size_t(3));
    QCOMPARE(r.cornerRuns, 8);
    QCOMPARE(r.refusedCorners, 4);

    int longest = 0;
    std::uint32_t longestCorner = 0;
    for (std::uint32_t corner = 0; corner < 8; ++corner) {
        SiteTexts t = ExampleSiteTexts();
        for (std::size_t i = 0; i < r.ranged.size(); ++i) {
            // Bit i of the corner number picks the end of the i-th ranged input, 1 for high.
            // Corner 5, binary 101, has the first and third inputs high and the second low.
            const InputRange range = *RangeOf(ranges, r.ranged[i]);
            t.setText(FieldOf(r.ranged[i]),
                      NumberText((corner >> i & 1) ? range.high : range.low, kUs));
        }
        const RunResult run = PlainRun(t);
        // The strict comparison keeps the lowest corner number among equal lengths, so the engine
        // must settle ties in the same way for maxCorner to match.
        if (run.computed && *run.lengthFt > longest) {
            longest = *run.lengthFt;
            longestCorner = corner;
        }
    }
    QCOMPARE(r.cornerLength->max, longest);
    QCOMPARE(r.cornerLength->maxCorner, longestCorner);

    // A bar moves one input to its two ends while the others stay at their typed values, which is
    // what RunWith does.
    for (const TornadoBar& bar : r.tornado) {
        const RunResult low = RunWith(ExampleSiteTexts(), bar.input, bar.range.low);
        const RunResult high = RunWith(ExampleSiteTexts(), bar.input, bar.range.high);
        QCOMPARE(bar.atLow.refusal.has_value(), !low.computed);
        QCOMPARE(bar.atHigh.refusal.has_value(), !high.computed);
        // Dates are compared for refused ends as well, so those must agree in having none. The
        // lengths below are read from the run just when it was computed.
        QCOMPARE(bar.atLow.expiration, low.expiration);
        QCOMPARE(bar.atHigh.expiration, high.expiration);
        if (low.computed)
            QCOMPARE(bar.atLow.lengthFt, *low.lengthFt);
        if (high.computed)
            QCOMPARE(bar.atHigh.lengthFt, *high.lengthFt);
    }
}

void TestUncertainty::tornadoIsSortedBySwing()
{
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{3e-5, 1e-2}; // its high end refused: no date, so last
    ranges.distanceFt = InputRange{79, 81};
    ranges.highestPpb = InputRange{2000, 50000};
    ranges.recentPpb = InputRange{999, 1001};
    const UncertaintyResult r = RunUncertainty(Prepared(ExampleSiteTexts(), ranges), 10, 1);
    QCOMPARE(r.tornado.size(), std::size_t(4));
    QCOMPARE(r.tornado.back().input, RangedInput::Velocity);
    QVERIFY(!r.tornado.back().swingDays);
    // With four bars this compares the first with the second and the second with the third. The
    // last pair is left out because the velocity's bar has no swing to read.
    for (std::size_t i = 0; i + 2 < r.tornado.size(); ++i)
        QVERIFY(*r.tornado[i].swingDays >= *r.tornado[i + 1].swingDays);
    QCOMPARE(r.tornado.front().input, RangedInput::HighestPpb);
    const TornadoBar& top = r.tornado.front();
    // The swing is the number of days between the dates at the two ends, without a sign, so it
    // does not matter which end gives the later date.
    QCOMPARE(*top.swingDays, std::abs(top.atLow.expiration->daysTo(*top.atHigh.expiration)));
}

void TestUncertainty::percentileRanks_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<qsizetype>("n");
    QTest::addColumn<qsizetype>("rank");
    // The rank is 1 + q * (n - 1) rounded to the nearest whole number, halves upward: 500.95 gives
    // 501, 5000.5 gives 5001 and 9500.05 gives 9500. A single value always has rank 1.
    QTest::newRow("one value") << 0.95 << qsizetype(1) << qsizetype(1);
    QTest::newRow("P5 of 10000") << 0.05 << qsizetype(10000) << qsizetype(501);   // 1 + 499.95
    QTest::newRow("P50 of 10000") << 0.5 << qsizetype(10000) << qsizetype(5001);  // 1 + 4999.5
    QTest::newRow("P95 of 10000") << 0.95 << qsizetype(10000) << qsizetype(9500); // 1 + 9499.05
    QTest::newRow("P50 of 3") << 0.5 << qsizetype(3) << qsizetype(2);
    QTest::newRow("P95 of 21") << 0.95 << qsizetype(21) << qsizetype(20);
}

void TestUncertainty::percentileRanks()
{
    QFETCH(double, q);
    QFETCH(qsizetype, n);
    QFETCH(qsizetype, rank);
    QCOMPARE(PercentileRank(q, n), rank);
}

void TestUncertainty::rangesThatDoNotFitAreRefused_data()
{
    QTest::addColumn<SiteTexts>("texts");
    QTest::addColumn<UncertaintyRanges>("ranges");
    QTest::addColumn<QString>("message");
    // Reused for all rows and emptied between them, so that each row holds one setting at odds
    // with the texts; the table keeps its own copy.
    UncertaintyRanges r;
    r.velocity = InputRange{4e-5, 1e-4};
    QTest::newRow("low above likely")
        << ExampleSiteTexts() << r
        << "The low ground water velocity must not be greater than its box's value, 3.52E-05.";
    r = {};
    r.distanceFt = InputRange{50, 70};
    QTest::newRow("high below likely")
        << ExampleSiteTexts() << r
        << "The high distance from the source must not be less than its box's value, 80.";
    r = {};
    // Zero is refused for the velocity, whose draws are spread in logarithms, as zero has none.
    // The gradient row below tests a negative number instead.
    r.velocity = InputRange{0, 1e-4};
    QTest::newRow("zero velocity")
        << ExampleSiteTexts() << r << "The low ground water velocity must be greater than zero.";
    r = {};
    r.gradient = InputRange{-0.001, 0.01};
    QTest::newRow("negative gradient")
        << Option2Texts() << r << "The low hydraulic gradient cannot be negative.";
    r = {};
    r.draws = 0;
    QTest::newRow("no draws") << ExampleSiteTexts() << r
                              << "The number of draws must be from 1 to 1000000.";
    // The ranges of the option not chosen are kept and ignored.
    r = {};
    r.conductivity = InputRange{50, 60};
    QTest::newRow("option not chosen") << ExampleSiteTexts() << r << QString();
}

void TestUncertainty::rangesThatDoNotFitAreRefused()
{
    QFETCH(SiteTexts, texts);
    QFETCH(UncertaintyRanges, ranges);
    QFETCH(QString, message);
    // Called directly, because Prepared would end the program at the refusals looked for here.
    const auto prepared = UncertaintyEngine::prepare(texts, kUs, {}, kToday, ranges);
    const auto* refused = std::get_if<UncertaintyRefusal>(&prepared);
    // An accepted range has no message and is compared as an empty one, so a single check serves
    // both kinds of row.
    QCOMPARE(refused ? refused->message : QString(), message);
}

void TestUncertainty::refusedBoxRefusesTheRun()
{
    // The text is not a number, while the range itself is in order, so the refusal can come from
    // the box alone.
    SiteTexts t = ExampleSiteTexts("fast");
    UncertaintyRanges ranges;
    ranges.velocity = InputRange{1e-5, 1e-4};
    const auto prepared = UncertaintyEngine::prepare(t, kUs, {}, kToday, ranges);
    const auto* refused = std::get_if<UncertaintyRefusal>(&prepared);
    QVERIFY(refused);
    QCOMPARE(refused->field, Field::Velocity);
    // The engine reports one refusal where a run keeps a list; it must be the first of that list,
    // word for word.
    QCOMPARE(refused->message, PlainRun(t).outcome.messages.front().text);
    QCOMPARE(refused->message, "The Ground Water Velocity Must Be a Number");
}

void TestUncertainty::rangesFollowTheUnitList()
{
    // 1 ft/day is 30.48 / 86400 cm/sec; 1 m/day is 100 / 86400 cm/sec.
    const InputRange ftDay{1, 10};
    const InputRange cms = ConvertRange(ftDay, RateUnit::FtPerDay, RateUnit::CmPerSec);
    QCOMPARE(cms.low, 30.48 / 86400);
    QCOMPARE(cms.high, 304.8 / 86400);
    const InputRange mDay = ConvertRange(ftDay, RateUnit::FtPerDay, RateUnit::MPerDay);
    QCOMPARE(mDay.low, 0.3048);
    QCOMPARE(mDay.high, 3.048);
    // Back again gives the numbers typed, to the 15 digits a box writes.
    const InputRange back = ConvertRange(cms, RateUnit::CmPerSec, RateUnit::FtPerDay);
    QCOMPARE(back.low, 1.0);
    QCOMPARE(back.high, 10.0);
    // Equal units must leave the numbers as they are.
    QCOMPARE(ConvertRange({3, 300}, RateUnit::FtPerYear, RateUnit::FtPerYear).high, 300.0);
}

// Runs the slots without a GUI application, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestUncertainty)
#include "tst_uncertainty.moc"
