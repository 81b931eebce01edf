/*
 * Checks how the model judges a well's monitoring rounds before it trusts them, and how it turns
 * them into calibration input. Short hand-made histories go in and the check results come out,
 * compared by id, outcome and exact wording. Every judgement starts from the highest detected
 * round, so the tables vary what lies before it, after it and at its date. The fit tests build
 * samples from the example run's own curve, which makes the expected factor known in advance. The
 * calibration tests fill one site from the history and a second by hand, then require the same
 * texts, messages and run figures from both.
 */
#include "model/history/calibration.h"
#include "model/history/checks.h"
#include "model/site.h"
#include "tests/support/examplerun.h"

#include <QTest>
#include <cmath>

using namespace ombrelix::model;

// The model's preconditions over a well's history, and the calibration typed from it.
class TestHistoryChecks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot with the _data suffix first and then runs its partner once for each
    // row, so the two names must stay in step.
    void checksOverTheRoundsFromThePeak_data();
    void checksOverTheRoundsFromThePeak();
    void wholeMonths_data();
    void wholeMonths();
    void fitAgainstTheModelsOwnCurve();
    void fitWithoutAModel();
    void calibrationEqualsTypingThePair_data();
    void calibrationEqualsTypingThePair();
    void calibrationWell();
};

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
// A fixed day for the runs, so that their results do not depend on the clock.
const QDate kToday(2000, 1, 1);

using Rounds = std::vector<HistoryRound>;

// Quarterly rounds from a date, each value given; 0 stands for a non-detect at 5 ppb.
Rounds Quarterly(QDate first, const std::vector<double>& ppb)
{
    Rounds rounds;
    // Each date is counted from the first and not from the round before, so a day cut short by a
    // brief month would not carry over to later rounds. A value of 0 becomes {date, 5, false}.
    for (std::size_t i = 0; i < ppb.size(); ++i)
        rounds.push_back({first.addMonths(3 * int(i)), ppb[i] > 0 ? ppb[i] : 5, ppb[i] > 0});
    return rounds;
}

// Joins the outcomes in the order CheckHistory returns them, so a change of order fails the
// comparison too. The fit check is left out because it depends on a model, and the caller tests it
// on its own.
QString Passed(const std::vector<HistoryCheck>& checks)
{
    QStringList out;
    for (const HistoryCheck& c : checks)
        if (c.id != QLatin1String("fit"))
            out << QStringLiteral("%1=%2").arg(c.id).arg(c.passed ? "yes" : "no");
    return out.join(' ');
}

} // namespace

// Lets a test table carry Rounds as a column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Rounds)

void TestHistoryChecks::checksOverTheRoundsFromThePeak_data()
{
    QTest::addColumn<Rounds>("rounds");
    QTest::addColumn<QString>("passed");
    QTest::addColumn<QString>("recordText");

    // With eight quarterly rounds the last one falls on October 15, 1996, which is 7 x 3 = 21
    // months later.
    const QDate jan95(1995, 1, 15);
    // Eight falling rounds, seven quarters: exactly 21 months.
    QTest::newRow("eight falling rounds over 21 months")
        << Quarterly(jan95, {5000, 4000, 3100, 2500, 2000, 1500, 1200, 1000})
        << "rounds=yes trend_after_peak=yes record_length=yes"
        << "8 rounds over 21 months from the highest result on (at least 8 rounds over 21 "
           "months are needed)";
    // The rising rounds before the highest do not count.
    QTest::newRow("rising rounds before the peak left out")
        << Quarterly(jan95.addYears(-1), {100, 900, 2000, 3000, 5000, 4000, 3100, 2500})
        << "rounds=yes trend_after_peak=yes record_length=no"
        << "4 rounds over 9 months from the highest result on (at least 8 rounds over 21 "
           "months are needed)";
    // Four falling rounds: S = -6, Var = 4 x 3 x 13 / 18, Z = -5 / 2.944, confidence 0.955.
    QTest::newRow("four falling rounds, just decreasing")
        << Quarterly(jan95, {5000, 4000, 3000, 2000})
        << "rounds=yes trend_after_peak=yes record_length=no"
        << "4 rounds over 9 months from the highest result on (at least 8 rounds over 21 months "
           "are needed)";
    // One round fewer than the row above turns both the rounds and the trend check to no, although
    // all three results fall. The two rows together hold the lower limit at four rounds.
    QTest::newRow("three rounds")
        << Quarterly(jan95, {5000, 4000, 3000}) << "rounds=no trend_after_peak=no record_length=no"
        << "3 rounds over 6 months from the highest result on (at least 8 rounds over 21 months "
           "are needed)";
    // Non-detects are rounds too, below every detected result.
    QTest::newRow("non-detects after the peak")
        << Quarterly(jan95, {5000, 3000, 0, 800, 0, 0, 0, 0, 0})
        << "rounds=yes trend_after_peak=yes record_length=yes"
        << "9 rounds over 24 months from the highest result on (at least 8 rounds over 21 "
           "months are needed)";
    // Up and down around a level: no decline, however long the record.
    QTest::newRow("no decline")
        << Quarterly(jan95, {5000, 1000, 4000, 1200, 3900, 1100, 4100, 1000, 4000})
        << "rounds=yes trend_after_peak=no record_length=yes"
        << "9 rounds over 24 months from the highest result on (at least 8 rounds over 21 "
           "months are needed)";
    // Without a detected result there is no highest one to start from, so none of the five rounds
    // counts and the record has no length.
    QTest::newRow("nothing detected")
        << Quarterly(jan95, {0, 0, 0, 0, 0}) << "rounds=no trend_after_peak=no record_length=no"
        << "0 rounds over 0 months from the highest result on (at least 8 rounds over 21 months "
           "are needed)";
    Rounds month20 = Quarterly(jan95, {5000, 4000, 3100, 2500, 2000, 1500, 1200, 1000});
    // The last round moves from October 15 to October 14, 1996. The 21st month is then not
    // complete, and the length drops to 20 while the count stays at 8.
    month20.back().date = month20.back().date.addDays(-1);
    QTest::newRow("a day short of 21 months")
        << month20 << "rounds=yes trend_after_peak=yes record_length=no"
        << "8 rounds over 20 months from the highest result on (at least 8 rounds over 21 "
           "months are needed)";
}

void TestHistoryChecks::checksOverTheRoundsFromThePeak()
{
    QFETCH(Rounds, rounds);
    QFETCH(QString, passed);
    QFETCH(QString, recordText);

    // No figures are passed, so the fit check cannot pass in any row, as the last line of this
    // test requires.
    const std::vector<HistoryCheck> checks = CheckHistory(rounds, 70, nullptr, kUs);
    // QCOMPARE leaves the test when it fails, so the size is settled before checks[2] and
    // checks[3] are read.
    QCOMPARE(checks.size(), std::size_t(4));
    QCOMPARE(Passed(checks), passed);
    QCOMPARE(checks[2].text, recordText);
    QCOMPARE(checks[3].id, QString("fit"));
    QVERIFY(!checks[3].passed);
}

void TestHistoryChecks::wholeMonths_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("months");
    QTest::newRow("same day") << QDate(1995, 1, 15) << QDate(1995, 1, 15) << 0;
    QTest::newRow("to the day a year") << QDate(1995, 1, 15) << QDate(1996, 1, 15) << 12;
    // A month counts once its day is reached: the 14th comes before the 15th, so the twelfth month
    // is still open.
    QTest::newRow("a day short") << QDate(1995, 1, 15) << QDate(1996, 1, 14) << 11;
    // February has no 31st, and its last day does not stand in for it: 28 is less than 31, so no
    // month is complete. QDate::addMonths would land on February 28 here, so the two do not mirror
    // each other at month ends.
    QTest::newRow("Jan. 31 to Feb. 28") << QDate(1995, 1, 31) << QDate(1995, 2, 28) << 0;
    // The short February in between costs nothing, because the day is compared at the end date
    // alone.
    QTest::newRow("Jan. 31 to Mar. 31") << QDate(1995, 1, 31) << QDate(1995, 3, 31) << 2;
}

void TestHistoryChecks::wholeMonths()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, months);
    QCOMPARE(WholeMonthsBetween(from, to), months);
}

// Samples read off the model's own curve fit it exactly; the sample farthest off the curve, above
// or below it, sets the factor.
void TestHistoryChecks::fitAgainstTheModelsOwnCurve()
{
    const PlumeFigures figures = ExampleRunFigures();
    // Turns a date into the model's time and reads the concentration at the well there.
    const auto model = [&](QDate d) { return figures.field.atWell(figures.axis.timeAt(d)); };
    // Index 0 lies before the peak and index 1 is the peak. The loop below adds indices 2 to 9,
    // from April 1995 to January 1997, and the changes further down rely on these positions.
    Rounds rounds{{QDate(1994, 6, 1), 300, true}, {QDate(1995, 1, 15), 5000, true}};
    for (int q = 1; q <= 8; ++q) {
        const QDate d = QDate(1995, 1, 15).addMonths(3 * q);
        rounds.push_back({d, model(d), true});
    }
    rounds.push_back({QDate(1997, 6, 1), 5, false}); // a non-detect is not compared
    // The tolerance allows for rounding in the division of two nearly equal values.
    QVERIFY(std::abs(*ModelFitFactor(rounds, figures) - 1) < 1e-9);
    std::vector<HistoryCheck> checks = CheckHistory(rounds, 70, &figures, kUs);
    QCOMPARE(checks[3], (HistoryCheck{"fit", true,
                                      "the model is within a factor 1.00 of every sample after "
                                      "the peak"}));

    // The three samples are now off by 3 below, 2.5 below and 2 above the curve. The largest ratio
    // counts whatever its direction, so the factor is 3. The doubled value must stay under 5000,
    // or it would become the highest round itself.
    rounds[4].ppb /= 3;
    rounds[6].ppb /= 2.5;
    rounds[8].ppb *= 2;
    QVERIFY(std::abs(*ModelFitFactor(rounds, figures) - 3) < 1e-9);
    // The German locale shows that the factor is written with the reader's decimal mark, 3,00. The
    // sentence is the same as for a pass; the flag alone tells them apart.
    checks = CheckHistory(rounds, 70, &figures, QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(checks[3], (HistoryCheck{"fit", false,
                                      "the model is within a factor 3,00 of every sample after "
                                      "the peak"}));
    // Only the rounds after the highest count: one far off before it changes nothing.
    rounds[0].ppb = 1;
    QVERIFY(std::abs(*ModelFitFactor(rounds, figures) - 3) < 1e-9);
}

void TestHistoryChecks::fitWithoutAModel()
{
    // After the peak there is just a non-detect, which is not compared, so the factor is empty and
    // not 1.
    const Rounds peakOnly{{QDate(1995, 1, 15), 5000, true}, {QDate(1996, 1, 15), 5, false}};
    const PlumeFigures figures = ExampleRunFigures();
    QVERIFY(!ModelFitFactor(peakOnly, figures));
    QCOMPARE(CheckHistory(peakOnly, 70, &figures, kUs)[3].text,
             QString("no detected sample after the peak to compare the model with"));
    // The same rounds without figures give the other sentence: a missing model is reported ahead
    // of missing samples.
    QCOMPARE(CheckHistory(peakOnly, 70, nullptr, kUs)[3].text,
             QString("no model to compare the samples with: RUN computed no plume"));
}

void TestHistoryChecks::calibrationEqualsTypingThePair_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Rounds>("rounds");
    QTest::addColumn<QStringList>("typed");

    const Rounds example{{QDate(1994, 6, 1), 1000, true},
                         {QDate(1995, 1, 15), 5000, true},
                         {QDate(1996, 3, 1), 5000, true}, // equal highest: the first counts
                         {QDate(1997, 6, 15), 1000, true}};
    QTest::newRow("en_US example")
        << kUs << example << QStringList{"5000", "1/15/1995", "1000", "6/15/1997"};
    QTest::newRow("de_DE example") << QLocale(QLocale::German, QLocale::Germany) << example
                                   << QStringList{"5000", "15.01.1995", "1000", "15.06.1997"};
    // The second 5000 has to go down as well, or it would be the highest. That leaves 1234.5 as
    // the peak, and the last round gives its limit of 0.25 although it is a non-detect, unlike in
    // the fit.
    Rounds fractions = example;
    fractions[1].ppb = 1234.5;
    fractions[2].ppb = 12;
    fractions[3] = {QDate(1997, 6, 15), 0.25, false}; // a non-detect: its limit
    QTest::newRow("de_DE fractions, non-detect last")
        << QLocale(QLocale::German, QLocale::Germany) << fractions
        << QStringList{"1234,5", "15.01.1995", "0,25", "15.06.1997"};
}

// Typing the history's pair gives the boxes and the RUN that typing it by hand gives.
void TestHistoryChecks::calibrationEqualsTypingThePair()
{
    QFETCH(QLocale, locale);
    QFETCH(Rounds, rounds);
    QFETCH(QStringList, typed);

    const std::optional<CalibrationRounds> pair = CalibrationRoundsOf(rounds);
    QVERIFY(pair);
    const CalibrationTexts texts = CalibrationTextsOf(*pair, locale);
    QCOMPARE((QStringList{texts.highest, texts.highestDate, texts.recent, texts.recentDate}),
             typed);

    SiteTexts byHand = ExampleSiteTexts();
    // The texts are read in the row's locale, so the velocity must be written with that locale's
    // decimal mark.
    byHand.velocity = locale.decimalPoint() == QLatin1String(",") ? "0,0000352" : "0.0000352";
    SiteTexts start = byHand;
    // The two sites differ in these four boxes alone, so whatever differs after TypeCalibration
    // comes from the typing.
    start.highest = start.highestDate = start.recent = start.recentDate = QString();
    Site fromHistory = Site::filled(start, locale).site;
    const std::vector<FieldMessage> said = TypeCalibration(fromHistory, texts);

    byHand.highest = typed[0];
    byHand.highestDate = typed[1];
    byHand.recent = typed[2];
    byHand.recentDate = typed[3];
    FilledSite filled = Site::filled(byHand, locale);
    // The messages given while typing the pair must be those of filling the whole site at once.
    QCOMPARE(said, filled.messages);
    QCOMPARE(fromHistory.texts(), filled.site.texts());
    const RunResult a = fromHistory.run(kToday);
    const RunResult b = filled.site.run(kToday);
    QCOMPARE(a.lengthFt, b.lengthFt);
    QCOMPARE(a.expiration, b.expiration);
    QCOMPARE(a.outcome.messages, b.outcome.messages);
    QCOMPARE(fromHistory.state().PeakConc, filled.site.state().PeakConc);
    QCOMPARE(fromHistory.state().RecentConc, filled.site.state().RecentConc);
}

void TestHistoryChecks::calibrationWell()
{
    const MonitoringHistory history{{"MW-1", Contaminant::Mtbe, QDate(1995, 1, 1), 10, true},
                                    {"MW-2", Contaminant::Mtbe, QDate(1995, 1, 1), 20, true}};
    // A recorded source wins over the name passed last. Without one, that name is used with its
    // blanks trimmed if the history has such a well; otherwise the choice falls back to MW-1, the
    // first in the history. An empty history gives an empty name.
    QCOMPARE(CalibrationWell(history, CalibrationSource{"MW-2", true}, "MW-1"), QString("MW-2"));
    QCOMPARE(CalibrationWell(history, std::nullopt, " MW-2 "), QString("MW-2"));
    QCOMPARE(CalibrationWell(history, std::nullopt, "MW-9"), QString("MW-1"));
    QCOMPARE(CalibrationWell({}, std::nullopt, "MW-9"), QString());
}

QTEST_GUILESS_MAIN(TestHistoryChecks)
#include "tst_historychecks.moc"
