/*
 * Runs RunModel on a prepared ModelState record and checks what it leaves there and what it
 * returns: plume extent, expiration dates, display texts and messages. Helpers build one known
 * well with matching inputs, and a test changes only the fields it is about. RunModel works on the
 * record in place, so the tests of refused runs keep a copy from before the call to compare with.
 * The last tests call the date and text functions directly, without a run.
 */
#include "model/base/units.h"
#include "model/plume/plume.h"
#include "model/runmodel.h"
#include "model/site.h"
#include "model/text/textnumbers.h"

#include <QTest>

using namespace ombrelix::model;

namespace {

// The locale and the day are passed in, never taken from the machine, so date orders, decimal
// signs and years left stay as expected.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);
const QDate kToday(2000, 1, 1);

// The record right after start-up, with the default action levels loaded.
ModelState StartState()
{
    return Site::fresh(kUs, {70, 100}).state();
}

// The worked well: 80 ft from the source, 5000 ppb at its peak, 1000 ppb most recently.
ModelState WellState(double velocity, double distanceFt = 80)
{
    // Only Vel2CmSec is set, because WellInputs leaves option 1 unselected and the run then takes
    // its velocity from there. Vel1CmSec keeps its start value.
    ModelState s = StartState();
    s.Vel2CmSec = Value::real(velocity);
    // The record holds centimetres: 80 ft x 30.48 = 2438.4 cm, so at 0.001 cm/s the peak time is
    // 2438400 s, or 28.2 days.
    s.DistanceCm = Value::real(distanceFt * 30.48);
    s.PeakConc = Value::single(5000.0f);
    s.RecentConc = Value::single(1000.0f);
    return s;
}

RunInputs WellInputs(const QLocale& locale = kUs)
{
    RunInputs in;
    in.option1Selected = false;
    in.contaminant = Contaminant::Mtbe;
    const bool german = locale.language() == QLocale::German;
    in.highestDateText = german ? QStringLiteral("15.01.1995") : QStringLiteral("1/15/1995");
    in.recentDateText = german ? QStringLiteral("15.06.1997") : QStringLiteral("6/15/1997");
    in.today = kToday;
    in.locale = locale;
    return in;
}

RunMessage Warn(const QString& text)
{
    return {RunMessage::Kind::Warn, text};
}

RunMessage InputError(const QString& text)
{
    return {RunMessage::Kind::InputError, text};
}

// The page a run brings to the front, if any.
std::optional<Page> PageInFront(const RunOutcome& out)
{
    if (!out.bringForward)
        return std::nullopt;
    return PageOf(*out.bringForward);
}

bool NoTexts(const RunTexts& t)
{
    // Unset is not the same as set but empty. A refused run leaves the five texts unset, while a
    // completed run whose date steps failed sets the expiration date and years left to empty
    // texts.
    return !t.finalDistance && !t.finalWidth && !t.expirationDate && !t.currentDate && !t.yearsLeft;
}

// The record as a refused run may leave it: every run result emptied, and otherwise only
// Velocity and VelocityRejected differ.
bool OnlyVelocityChanged(ModelState after, ModelState before)
{
    // Both parameters are copies, so the caller's records stay as they are. Callers that care
    // about Velocity or VelocityRejected have to check them separately.
    ClearRunResults(before);
    after.Velocity = before.Velocity;
    after.VelocityRejected = before.VelocityRejected;
    return after == before;
}

} // namespace

// Lets a list of messages be a column of a test table. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::vector<RunMessage>)

class TestRunModel : public QObject {
    Q_OBJECT

private slots:
    void computesExtent_data();
    void computesExtent();
    void computesExpirationExamples_data();
    void computesExpirationExamples();
    void checksVelocity_data();
    void checksVelocity();
    void needsAVelocity();
    void runsRightAfterStartUp();
    void refusesUnusableActionLevel_data();
    void refusesUnusableActionLevel();
    void refusesPlumeTooLong();
    void runsRecentAnchorFromTheActionLevelUp_data();
    void runsRecentAnchorFromTheActionLevelUp();
    void emptiesDatesOfEarlierRun();
    void addsDaysHalfToEven_data();
    void addsDaysHalfToEven();
    void showsYearsLeft_data();
    void showsYearsLeft();
    void peakMessageHasCarriageReturnOnly();
};

void TestRunModel::computesExtent_data()
{
    QTest::addColumn<double>("distanceFt");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("tba");
    QTest::addColumn<double>("sourceMass");
    QTest::addColumn<double>("lengthCoef");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("width");

    QTest::newRow("80 ft MTBE") << 80.0 << 0.001 << false << 21.54724 << 151.2772 << 708 << 283;
    QTest::newRow("80 ft MTBE slowest")
        << 80.0 << 1e-9 << false << 21.54724 << 151.2772 << 708 << 283;
    QTest::newRow("80 ft MTBE fastest")
        << 80.0 << 0.005 << false << 21.54724 << 151.2772 << 708 << 283;
    QTest::newRow("60 ft MTBE") << 60.0 << 0.000352 << false << 12.12032 << 151.2772 << 530 << 212;
    QTest::newRow("80 ft TBA") << 80.0 << 0.000352 << true << 21.54724 << 126.3105 << 591 << 236;
}

void TestRunModel::computesExtent()
{
    QFETCH(double, distanceFt);
    QFETCH(double, velocity);
    QFETCH(bool, tba);
    QFETCH(double, sourceMass);
    QFETCH(double, lengthCoef);
    QFETCH(int, length);
    QFETCH(int, width);
    ModelState s = WellState(velocity, distanceFt);
    RunInputs in = WellInputs();
    in.contaminant = tba ? Contaminant::Tba : Contaminant::Mtbe;
    const RunOutcome out = RunModel(s, in);
    QVERIFY(std::abs(s.SourceMass.toDouble() / sourceMass - 1) < 1e-6);
    QVERIFY(std::abs(s.LengthCoef.toDouble() / lengthCoef - 1) < 1e-6);
    QCOMPARE(s.PlumeLength, length);
    QCOMPARE(s.PlumeWidth, width);
    QCOMPARE(out.texts.finalDistance, std::optional<QString>(QString::number(length)));
    QCOMPARE(out.texts.finalWidth, std::optional<QString>(QString::number(width)));
    QVERIFY(!PageInFront(out));
    // The peak comes back from the source mass at the peak time.
    const double back = ConcentrationAt(s, s.PeakTime.toDouble());
    // The margin of 1e-12 covers rounding in doubles only, so a source mass that no longer inverts
    // ConcentrationAt fails here.
    QVERIFY(std::abs(back / 5000.0 - 1) < 1e-12);
}

// The peak date is the highest sample's date plus FinalTime less PeakTime: at 0.001 cm/s,
// (21579840 - 2438400) / 86400 = 221.54, so 222 days after 15 January 1995. The recent date adds
// FinalTime less the time found by the search to the recent sample's date. The short search steps
// by 315360 s, or 3.65 days, and 55 steps make the 200.75.
void TestRunModel::computesExpirationExamples_data()
{
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("german");
    QTest::addColumn<double>("hit"); // 0: no time passes
    QTest::addColumn<QDate>("peakDate");
    QTest::addColumn<QDate>("recentDate"); // invalid: none
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("yearsLeft");
    QTest::addColumn<std::vector<RunMessage>>("messages");

    // FinalTime 21579840 s: the 56th short-search value passes, n = 200.75 days.
    QTest::newRow("short search") << 0.001 << false << 21579840.0 - 55 * 315360.0
                                  << QDate(1995, 8, 25) << QDate(1998, 1, 2) << "Jan. 2, 1998"
                                  << "-2" << std::vector<RunMessage>{};
    // The coarse search passes at FinalTime - 16 years, the fine search at its fifth value.
    const double finalTime = 708 * 30.48 / 0.0000352;
    // The fine search starts one year after the coarse hit and steps back by 3153600 s, a tenth of
    // a year, so its fifth value is four steps down. FinalTime less this time is 15.4 years of 365
    // days, or 5621 days, which lead from 15 June 1997 to 4 November 2012.
    const double fineHit = (finalTime - 16 * 31536000.0) + 31536000.0 - 4 * 3153600.0;
    QTest::newRow("coarse and fine search") << 0.0000352 << false << fineHit << QDate(2012, 4, 9)
                                            << QDate(2012, 11, 4) << "Nov. 4, 2012"
                                            << "12.9" << std::vector<RunMessage>{};
    // With no hit the recent step reports its message and the peak date is shown instead. It lies
    // 1183 days before the fixed day, and 1183 / 365 = 3.24 gives -3.2.
    QTest::newRow("failed search")
        << 0.000352 << false << 0.0 << QDate(1996, 10, 5) << QDate() << "Oct. 5, 1996"
        << "-3.2" << std::vector<RunMessage>{InputError(RecentExpirationMessage())};
    QTest::newRow("de coarse and fine search")
        << 0.0000352 << true << fineHit << QDate(2012, 4, 9) << QDate(2012, 11, 4) << "Nov. 4, 2012"
        << "12,9" << std::vector<RunMessage>{};
}

void TestRunModel::computesExpirationExamples()
{
    QFETCH(double, velocity);
    QFETCH(bool, german);
    QFETCH(double, hit);
    QFETCH(QDate, peakDate);
    QFETCH(QDate, recentDate);
    QFETCH(QString, shown);
    QFETCH(QString, yearsLeft);
    QFETCH(std::vector<RunMessage>, messages);
    const QLocale locale = german ? kDe : kUs;
    ModelState s = WellState(velocity);
    const RunOutcome out = RunModel(s, WellInputs(locale));

    QCOMPARE(s.PlumeLength, 708);
    // The search is repeated by itself on the record the run has just filled, with 999, one below
    // the recent sample's 1000 ppb. QCOMPARE allows doubles a small relative difference, so the
    // expected time may come from different arithmetic.
    const std::optional<double> found = FindRecentAnchorTime(s, 999.0);
    QCOMPARE(found.has_value(), hit != 0.0);
    if (found)
        QCOMPARE(*found, hit);
    QCOMPARE(s.PeakExpiration, Value::date(peakDate));
    QCOMPARE(s.RecentExpiration, recentDate.isValid() ? Value::date(recentDate) : Value());
    QCOMPARE(out.messages, messages);
    QCOMPARE(out.texts.expirationDate, std::optional<QString>(shown));
    QCOMPARE(out.texts.currentDate, std::optional<QString>(LongDateText(kToday, locale)));
    QCOMPARE(out.texts.yearsLeft, std::optional<QString>(yearsLeft));
    QVERIFY(!PageInFront(out));
}

// The accepted range is 1e-9 to 0.005 cm/s, both ends included. Zero and an empty value share a
// message of their own, so a negative velocity gets the one for too low. Only the selected
// option's value is judged: with option 1 selected, a Vel2CmSec of 1 does no harm.
void TestRunModel::checksVelocity_data()
{
    QTest::addColumn<bool>("option1");
    QTest::addColumn<Value>("vel1");
    QTest::addColumn<Value>("vel2");
    QTest::addColumn<QString>("message"); // empty: accepted

    const Value ok = Value::real(0.001);
    QTest::newRow("lower bound accepted") << false << ok << Value::real(0.000000001) << "";
    QTest::newRow("upper bound accepted") << false << ok << Value::real(0.005) << "";
    // As a float 0.005 is about 0.00499999989, just inside the limit.
    QTest::newRow("single upper bound accepted") << false << ok << Value::single(0.005f) << "";
    QTest::newRow("option 1 upper bound") << true << Value::real(0.005) << Value::real(1) << "";
    QTest::newRow("below lower bound")
        << false << ok << Value::real(0.99e-9) << LowVelocityMessage();
    // The excess is only 1e-13. Rounded to a float this value would fall below the limit and pass,
    // so the comparison has to be made in double.
    QTest::newRow("above upper bound")
        << false << ok << Value::real(0.0050000000001) << HighVelocityMessage();
    QTest::newRow("negative") << false << ok << Value::real(-0.001) << LowVelocityMessage();
    QTest::newRow("zero") << false << ok << Value::real(0) << ZeroVelocityMessage();
    QTest::newRow("option 1 zero") << true << Value::real(0) << ok << ZeroVelocityMessage();
    QTest::newRow("option 2 empty") << false << ok << Value() << ZeroVelocityMessage();
}

void TestRunModel::checksVelocity()
{
    QFETCH(bool, option1);
    QFETCH(Value, vel1);
    QFETCH(Value, vel2);
    QFETCH(QString, message);
    ModelState s = WellState(0.001);
    s.Vel1CmSec = vel1;
    s.Vel2CmSec = vel2;
    // Results of an earlier run stay when the run is refused.
    s.PlumeLength = 12;
    s.PlumeWidth = 5;
    // Copied after the last change to the record, since the comparison after a refusal covers the
    // fields set above too.
    const ModelState before = s;
    RunInputs in = WellInputs();
    in.option1Selected = option1;
    const RunOutcome out = RunModel(s, in);

    QCOMPARE(s.Velocity, option1 ? vel1 : vel2);
    if (message.isEmpty()) {
        QCOMPARE(s.VelocityRejected, Value::whole16(0));
        QVERIFY(!PageInFront(out));
        QVERIFY(out.texts.finalDistance.has_value());
        QCOMPARE(s.PlumeLength, 708);
        return;
    }
    QCOMPARE(out.messages, std::vector<RunMessage>{Warn(message)});
    QCOMPARE(PageInFront(out), std::optional<Page>(Page::Hydro));
    QCOMPARE(s.VelocityRejected, Value::whole16(1));
    QVERIFY(NoTexts(out.texts));
    QVERIFY(OnlyVelocityChanged(s, before));
}

void TestRunModel::needsAVelocity()
{
    ModelState s = WellState(0.001);
    // The flag is emptied while Vel2CmSec holds a usable 0.001, so only the flag can cause the
    // refusal. VelocityRejected stays 0 here, unlike after a velocity out of range, though both
    // cases bring the Hydro page forward.
    s.VelocityReady = Value();
    const ModelState before = s;
    const RunOutcome out = RunModel(s, WellInputs());
    QCOMPARE(out.messages, std::vector<RunMessage>{Warn(NoVelocityMessage())});
    QCOMPARE(PageInFront(out), std::optional<Page>(Page::Hydro));
    QCOMPARE(s.VelocityRejected, Value::whole16(0));
    QVERIFY(NoTexts(out.texts));
    QVERIFY(OnlyVelocityChanged(s, before));
}

void TestRunModel::runsRightAfterStartUp()
{
    ModelState s = StartState();
    RunInputs in;
    in.today = kToday;
    in.locale = kUs;
    const RunOutcome out = RunModel(s, in);
    QCOMPARE(s.Velocity, Value::real(0.000352));
    QCOMPARE(s.PlumeLength, 0);
    QCOMPARE(s.PlumeWidth, 0);
    QCOMPARE(s.SourceMass, Value::real(0));
    QCOMPARE(s.FinalTime, Value::real(0));
    // One message only: the peak step fails on its empty date text, and the recent step, whose
    // date text is empty too, does not run. The extent and the current date are shown all the
    // same.
    QCOMPARE(out.messages, std::vector<RunMessage>{InputError(PeakExpirationMessage())});
    QVERIFY(!PageInFront(out));
    QCOMPARE(out.texts.finalDistance, std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(out.texts.finalWidth, std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(out.texts.expirationDate, std::optional<QString>(QString()));
    QCOMPARE(out.texts.yearsLeft, std::optional<QString>(QString()));
    QCOMPARE(out.texts.currentDate, std::optional<QString>(QStringLiteral("Jan. 1, 2000")));
    QVERIFY(s.Expiration.isEmpty());

    // A plume of length 0 gives a date before the highest result: n is -PeakTime in days,
    // 80 ft at 0.000352 cm/s taking 80.2 days.
    s.DistanceCm = Value::real(80 * 30.48);
    in.highestDateText = QStringLiteral("1/15/1995");
    // The shift is -2438.4 / 0.000352 / 86400 = -80.18 days, rounded to -80, which leads back to
    // 27 October 1994.
    const RunOutcome dated = RunModel(s, in);
    QVERIFY(dated.messages.empty());
    QCOMPARE(s.PlumeLength, 0);
    QCOMPARE(s.PeakExpiration, Value::date(QDate(1995, 1, 15).addDays(-80)));
}

// Zero, a negative number and an empty value are refused alike, but only for the contaminant being
// run: a TBA level of 0 does not stop an MTBE run. No page is brought forward, unlike for a
// refused velocity.
void TestRunModel::refusesUnusableActionLevel_data()
{
    QTest::addColumn<bool>("tba");
    QTest::addColumn<Value>("mtbeLevel");
    QTest::addColumn<Value>("tbaLevel");
    QTest::addColumn<bool>("refused");

    QTest::newRow("MTBE zero") << false << Value::real(0) << Value::real(100) << true;
    QTest::newRow("MTBE negative") << false << Value::real(-70) << Value::real(100) << true;
    QTest::newRow("MTBE never loaded") << false << Value() << Value::real(100) << true;
    QTest::newRow("TBA zero") << true << Value::real(70) << Value::real(0) << true;
    QTest::newRow("TBA zero unused") << false << Value::real(70) << Value::real(0) << false;
    QTest::newRow("MTBE small but usable")
        << false << Value::real(0.001) << Value::real(100) << false;
}

void TestRunModel::refusesUnusableActionLevel()
{
    QFETCH(bool, tba);
    QFETCH(Value, mtbeLevel);
    QFETCH(Value, tbaLevel);
    QFETCH(bool, refused);
    ModelState s = WellState(0.001);
    s.MtbeActionLevel = mtbeLevel;
    s.TbaActionLevel = tbaLevel;
    const ModelState before = s;
    RunInputs in = WellInputs();
    in.contaminant = tba ? Contaminant::Tba : Contaminant::Mtbe;
    const RunOutcome out = RunModel(s, in);
    if (!refused) {
        QVERIFY(out.texts.finalDistance.has_value());
        return;
    }
    const QString name = tba ? QStringLiteral("TBA") : QStringLiteral("MTBE");
    QCOMPARE(out.messages.size(), std::size_t(1));
    QCOMPARE(out.messages[0].kind, RunMessage::Kind::Warn);
    QVERIFY(out.messages[0].text.contains(QStringLiteral("Action Level for ") + name));
    QVERIFY(out.messages[0].text.contains(QStringLiteral("CUSTOMIZE")));
    QVERIFY(!PageInFront(out));
    QVERIFY(NoTexts(out.texts));
    QVERIFY(OnlyVelocityChanged(s, before));
}

void TestRunModel::refusesPlumeTooLong()
{
    // 1E-300 ppb as the action level makes the length rule give about 10^154 ft.
    ModelState s = WellState(0.001);
    s.MtbeActionLevel = Value::real(1e-300);
    s.PlumeLength = 12;
    s.PlumeWidth = 5;
    const ModelState before = s;
    const RunOutcome out = RunModel(s, WellInputs());
    QCOMPARE(out.messages, std::vector<RunMessage>{Warn(PlumeTooLongMessage())});
    QVERIFY(!PageInFront(out));
    QVERIFY(NoTexts(out.texts));
    QVERIFY(OnlyVelocityChanged(s, before));

    // Just inside the 32-bit range the run completes, at the slowest velocity too.
    ModelState edge = WellState(1e-9);
    edge.PeakConc = Value::single(3.8e16f);
    const RunOutcome done = RunModel(edge, WellInputs());
    QVERIFY(done.texts.finalDistance.has_value());
    // The largest 32-bit length, 2147483647 ft, lies between the results for 3.8e16 and 3.9e16
    // ppb, so a small change to the length rule can upset this pair.
    QVERIFY2(edge.PlumeLength > 2100000000, qPrintable(QString::number(edge.PlumeLength)));
    edge.PeakConc = Value::single(3.9e16f);
    QCOMPARE(RunModel(edge, WellInputs()).messages,
             std::vector<RunMessage>{Warn(PlumeTooLongMessage())});
}

void TestRunModel::runsRecentAnchorFromTheActionLevelUp_data()
{
    QTest::addColumn<float>("recent");
    QTest::addColumn<bool>("recentRuns");
    QTest::addRow("equal to the action level") << 70.0f << true;
    // nextafter gives the largest float below 70, about 69.9999924. A test with > in place of >=,
    // or one with a margin, fails one of the two rows.
    QTest::addRow("just below the action level") << std::nextafter(70.0f, 0.0f) << false;
}

void TestRunModel::runsRecentAnchorFromTheActionLevelUp()
{
    QFETCH(float, recent);
    QFETCH(bool, recentRuns);
    ModelState s = WellState(0.001);
    s.RecentConc = Value::single(recent);
    RunInputs in = WellInputs();
    in.recentDateText = QString(); // the recent anchor then reports its failure
    const RunOutcome out = RunModel(s, in);
    const std::vector<RunMessage> expected =
        recentRuns ? std::vector<RunMessage>{InputError(RecentExpirationMessage())}
                   : std::vector<RunMessage>{};
    QCOMPARE(out.messages, expected);
    QCOMPARE(s.Expiration, s.PeakExpiration);
}

void TestRunModel::emptiesDatesOfEarlierRun()
{
    ModelState s = WellState(0.001);
    RunModel(s, WellInputs());
    QCOMPARE(s.RecentExpiration, Value::date(QDate(1998, 1, 2)));

    // Both date boxes emptied: both steps fail, in order, and no date of the earlier run stands
    // in for theirs.
    RunInputs in = WellInputs();
    in.highestDateText = QString();
    in.recentDateText = QStringLiteral("next week");
    const RunOutcome out = RunModel(s, in);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(out.messages, (std::vector<RunMessage>{InputError(PeakExpirationMessage()),
                                                    InputError(RecentExpirationMessage())}));
    QCOMPARE(s.PeakExpiration, Value());
    QCOMPARE(s.RecentExpiration, Value());
    QCOMPARE(s.Expiration, Value());
    QCOMPARE(out.texts.expirationDate, std::optional<QString>(QString()));
    QCOMPARE(out.texts.yearsLeft, std::optional<QString>(QString()));
}

// The days are rounded to a whole number, a half going to the even neighbour: 0.5 to 0, 1.5 to 2,
// and -2.5 to -2, which gives 30 December 1999. Results run from 1 January 100 to 31 December
// 9999, ends included. The -0.6 of one row rounds to -1 and so falls a day before the first date.
void TestRunModel::addsDaysHalfToEven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("days");
    QTest::addColumn<QDate>("date"); // invalid: the step fails

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("half down to even") << "1/1/2000" << 0.5 << QDate(2000, 1, 1);
    QTest::newRow("half up to even") << "1/1/2000" << 1.5 << QDate(2000, 1, 3);
    QTest::newRow("recent example") << "6/15/1997" << 200.75 << QDate(1998, 1, 2);
    QTest::newRow("negative half") << "1/1/2000" << -2.5 << QDate(1999, 12, 30);
    QTest::newRow("last date") << "12/30/9999" << 1.0 << QDate(9999, 12, 31);
    QTest::newRow("beyond last date") << "12/31/9999" << 1.0 << QDate();
    QTest::newRow("first date") << "1/2/0100" << -1.0 << QDate(100, 1, 1);
    QTest::newRow("before first date") << "1/1/0100" << -0.6 << QDate();
    // Converting 1e300, infinity or NaN to an integer is undefined in C++, so these rows pass only
    // if the value is tested before it is converted.
    QTest::newRow("far beyond") << "1/1/2000" << 1e300 << QDate();
    QTest::newRow("not finite") << "1/1/2000" << inf << QDate();
    QTest::newRow("not a number") << "1/1/2000" << std::nan("") << QDate();
    QTest::newRow("empty box") << "" << 1.0 << QDate();
}

void TestRunModel::addsDaysHalfToEven()
{
    QFETCH(QString, text);
    QFETCH(double, days);
    QFETCH(QDate, date);
    const std::optional<QDate> result = AddDaysToDateText(text, days, kUs);
    QCOMPARE(result.has_value(), date.isValid());
    if (result)
        QCOMPARE(*result, date);
}

// Years are days / 365 to one decimal, with no trailing zero: 4691 / 365 = 12.852 shows 12.9, and
// 729 / 365 = 1.997 shows 2.
void TestRunModel::showsYearsLeft_data()
{
    QTest::addColumn<qint64>("days");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("yearsLeft");

    const QDate t(2000, 1, 1);
    QTest::newRow("example") << qint64(4691) << t << "12.9";
    QTest::newRow("729 days past") << qint64(-729) << t << "-2";
    QTest::newRow("today") << qint64(0) << t << "0";
    QTest::newRow("half a year") << qint64(182) << t << "0.5";
    // 1196013 / 365 = 3276.748 and 1196014 / 365 = 3276.751 fall on either side of 32767 tenths,
    // the largest signed 16-bit number.
    QTest::newRow("16-bit top") << qint64(1196013) << QDate(1000, 1, 1) << "3276.7";
    QTest::newRow("beyond 16 bits") << qint64(1196014) << QDate(1000, 1, 1) << "3276.8";
    QTest::newRow("whole range") << qint64(QDate(100, 1, 1).daysTo(QDate(9999, 12, 31)))
                                 << QDate(100, 1, 1) << "9906.6";
    QTest::newRow("whole range back") << -qint64(QDate(100, 1, 1).daysTo(QDate(9999, 12, 31)))
                                      << QDate(9999, 12, 31) << "-9906.6";
}

void TestRunModel::showsYearsLeft()
{
    QFETCH(qint64, days);
    QFETCH(QDate, today);
    QFETCH(QString, yearsLeft);
    ModelState s;
    s.Expiration = Value::date(today.addDays(days));
    const RunTexts texts = ShowExpiration(s, today, kUs);
    QCOMPARE(texts.yearsLeft, std::optional<QString>(yearsLeft));
    QCOMPARE(texts.expirationDate, std::optional<QString>(LongDateText(today.addDays(days), kUs)));
    QCOMPARE(texts.currentDate, std::optional<QString>(LongDateText(today, kUs)));
}

void TestRunModel::peakMessageHasCarriageReturnOnly()
{
    const QString text = PeakExpirationMessage();
    QVERIFY(text.startsWith(QStringLiteral("        The Expiration")));
    // Nine spaces must not match, so with the check above the text starts with exactly eight.
    QVERIFY(!text.startsWith(QStringLiteral("         ")));
    // 13 is a carriage return and 10 a line feed. The message breaks its line with the first
    // alone, so turning it into a CR LF pair fails here.
    QCOMPARE(text.count(QChar(13)), 1);
    QVERIFY(!text.contains(QChar(10)));
    QCOMPARE(text.section(QChar(13), 1),
             QStringLiteral("Please review all your input data and/or Action Level value."));
}

// The test class is defined in a source file, so the moc output has to be included below for its
// slots to link.
QTEST_GUILESS_MAIN(TestRunModel)
#include "tst_runmodel.moc"
