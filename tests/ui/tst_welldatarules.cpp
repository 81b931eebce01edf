/*
 * Feeds typed text straight to the functions that run when a box is left, with no window involved,
 * and checks both results of each call: the returned outcome (text, message, focus, tab) and what
 * was written into the model state. Each test function takes its cases from the data function
 * beside it and starts from a new state, so rows do not depend on each other. Accepted, questioned
 * and warned entries are stored; entries that are not usable numbers must leave the state as it
 * was.
 */
#include "model/base/modelstate.h"
#include "model/rules.h"
#include "ui/base/tabindexes.h"
#include "ui/entry/rules.h"

#include <QtTest>
#include <cstdint>
#include <limits>

using namespace ombrelix::model;
using namespace ombrelix::ui;

// The Well Data page's leave rules on their own: the distance bands with their reliability,
// the concentrations' single-precision store and the recent-above-peak check.
class TestWellDataRules : public QObject {
    Q_OBJECT
private slots:
    void distance_data();
    void distance();
    void refusedDistanceKeepsEverything_data();
    void refusedDistanceKeepsEverything();
    void concentration_data();
    void concentration();

private:
    // Fixed to US English so that the decimal point and the thousands comma in the expected texts
    // do not depend on the machine's settings.
    const QLocale m_locale{QLocale::English, QLocale::UnitedStates};
};

namespace {
using M = RuleOutcome::Message;
using F = RuleOutcome::FocusBack;
// These texts are compared character for character with what the rules return, so a change of
// wording has to be made in both places.
const QString Under20 = "The well must be at least 20 feet from the source";
const QString Question =
    "The reliability of the calibration is less than 75%. Are you sure you want to use this well?";
const QString Over1000 = "The calibration well must be less then 1000 feet from the source";
const QString NotNumber = "Concentration Must Be a Number";
const QString RecentAbovePeak =
    "Most Recent Concentration must be lower than highest Historic Concentration";
} // namespace

// The rows sit on the edges of the bands: a warning below 20 ft, a question from 20 ft, silence
// from 58 to 1000 ft, a warning above. The last column is the feet times 30.48, and it is expected
// in the state even when a message is shown.
void TestWellDataRules::distance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focusBack");
    QTest::addColumn<int>("reliability");
    QTest::addColumn<double>("cm");

    const int no = int(F::No), yes = int(F::Yes), onNo = int(F::OnNo);
    QTest::newRow("58 quiet") << "58"
                              << "58"
                              << "" << no << 75 << 58 * 30.48;
    // Stores the same 75 % as 58 ft, yet the question appears. The choice therefore cannot rest on
    // the rounded percentage.
    QTest::newRow("57.9 asks") << "57.9"
                               << "57.9" << Question << onNo << 75 << 57.9 * 30.48;
    QTest::newRow("20 asks") << "20"
                             << "20" << Question << onNo << 46 << 20 * 30.48;
    // Just below the edge the question turns into a warning and the focus goes back without a
    // choice; the percentage still rounds to 46 as at 20 ft.
    QTest::newRow("19.99 under 20") << "19.99"
                                    << "19.99" << Under20 << yes << 46 << 19.99 * 30.48;
    QTest::newRow("1000 quiet") << "1000"
                                << "1000"
                                << "" << no << 97 << 1000 * 30.48;
    QTest::newRow("1000.1 over") << "1000.1"
                                 << "1000.1" << Over1000 << yes << 97 << 1000.1 * 30.48;
    QTest::newRow("100") << "100"
                         << "100"
                         << "" << no << 83 << 3048.0;
    QTest::newRow("200") << "200"
                         << "200"
                         << "" << no << 90 << 200 * 30.48;
    // The 0 is replaced by 1 before the bands are applied, so the entry is judged and stored as 1
    // ft: under 20, 30.48 cm.
    QTest::newRow("zero becomes one") << "0"
                                      << "1" << Under20 << yes << 0 << 30.48;
    // Where the formula falls below 0 (under about 8.5 ft) the reliability is 0 %.
    QTest::newRow("8 ft") << "8"
                          << "8" << Under20 << yes << 0 << 8 * 30.48;
    QTest::newRow("9 ft") << "9"
                          << "9" << Under20 << yes << 4 << 9 * 30.48;
    // The sign is dropped first: -75 becomes 75 ft, which lies in the quiet band, so no message
    // appears.
    QTest::newRow("negative") << "-75"
                              << "75"
                              << "" << no << 79 << 75 * 30.48;
    QTest::newRow("exponent") << "8E1"
                              << "80"
                              << "" << no << 80 << 80 * 30.48;
    // Tiny but not zero, so it is not replaced by 1; it is stored as it is and its reliability
    // stops at 0.
    QTest::newRow("tiny distance") << "1e-300"
                                   << "1E-300" << Under20 << yes << 0 << 1e-300 * 30.48;
}

void TestWellDataRules::distance()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(int, focusBack);
    QFETCH(int, reliability);
    QFETCH(double, cm);

    ModelState state;
    const DistanceOutcome out = LeaveDistanceBox(typed, state, m_locale);
    // The box ends with the text set after the message if there is one, else the text set before
    // it, else what was typed.
    QCOMPARE(out.rule.textAfter.value_or(out.rule.text.value_or(typed)), shown);
    QCOMPARE(out.rule.messageText, message);
    // The kind of message follows from its text: none when empty, a question for the 75 % text, a
    // warning for the other two.
    QCOMPARE(out.rule.message,
             message.isEmpty() ? M::None : (message == Question ? M::Question : M::Warn));
    QCOMPARE(int(out.rule.focusBack), focusBack);
    if (!message.isEmpty())
        QCOMPARE(TabToFront(out.rule), std::optional<int>(WellDataTab));
    QCOMPARE(state.Reliability, reliability);
    QCOMPARE(out.relyCaption, std::optional<QString>(QString::number(reliability)));
    // The distance is kept in double precision, unlike the concentrations, which are kept in
    // single.
    QCOMPARE(state.DistanceCm.kind(), Value::Kind::Double);
    QCOMPARE(state.DistanceCm.toDouble(), cm);
}

void TestWellDataRules::refusedDistanceKeepsEverything_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("text") << "abc";
    QTest::newRow("empty") << "";
    // Its centimetres would not fit a double.
    QTest::newRow("beyond the double range in cm") << "1e308";
}

void TestWellDataRules::refusedDistanceKeepsEverything()
{
    QFETCH(QString, typed);
    ModelState state;
    // The state as an accepted 80 ft would leave it: 80 x 30.48 = 2438.4 cm and 80 %. A refusal
    // must not disturb either value.
    state.DistanceCm = Value::real(2438.4);
    state.Reliability = 80;
    const DistanceOutcome out = LeaveDistanceBox(typed, state, m_locale);
    QCOMPARE(out.rule.messageText, QString("Distance Must Be a Number"));
    QCOMPARE(TabToFront(out.rule), std::optional<int>(WellDataTab));
    QCOMPARE(out.rule.focusBack, F::Yes);
    // With no replacement text and no caption, the box keeps what was typed and the page keeps the
    // reliability it showed.
    QVERIFY(!out.rule.text && !out.rule.textAfter && !out.relyCaption);
    QCOMPARE(state.DistanceCm.toDouble(), 2438.4);
    QCOMPARE(state.Reliability, 80);
}

// A negative number can stand for "nothing" in the float columns because the rules drop the sign
// of a concentration, as the row with -2 shows. The two boxes differ in timing: the historical one
// is formatted before a message could appear, the recent one after.
void TestWellDataRules::concentration_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<float>("peakBefore"); // negative: never stored
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("during"); // the text while the message is up
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<float>("stored"); // negative: nothing stored

    QTest::newRow("historical separators") << "HistoricalBox" << -1.f << "1234.5"
                                           << "1,234.50"
                                           << "1,234.50"
                                           << "" << 1234.5f;
    // The formatted text must read back as the same number, so that leaving the box a second time
    // changes nothing.
    QTest::newRow("historical read back") << "HistoricalBox" << -1.f << "1,234.50"
                                          << "1,234.50"
                                          << "1,234.50"
                                          << "" << 1234.5f;
    QTest::newRow("historical negative") << "HistoricalBox" << -1.f << "-2"
                                         << "2.00"
                                         << "2.00"
                                         << "" << 2.f;
    // The expected value is 0.1f, the nearest single to 0.1, which is not the same number as the
    // double 0.1.
    QTest::newRow("historical single rounding") << "HistoricalBox" << -1.f << "0.1"
                                                << "0.10"
                                                << "0.10"
                                                << "" << 0.1f;
    QTest::newRow("historical text") << "HistoricalBox" << -1.f << "lots"
                                     << "lots"
                                     << "lots" << NotNumber << -1.f;
    // A fine double, but beyond the largest single, about 3.4e38, so it is refused like text.
    QTest::newRow("historical beyond single") << "HistoricalBox" << -1.f << "1e39"
                                              << "1e39"
                                              << "1e39" << NotNumber << -1.f;
    QTest::newRow("recent below peak") << "RecentResultsBox" << 5000.f << "1000"
                                       << "1000"
                                       << "1,000.00"
                                       << "" << 1000.f;
    // Equality is allowed; the warning needs a recent value strictly above the peak.
    QTest::newRow("recent equal to peak") << "RecentResultsBox" << 5000.f << "5000"
                                          << "5000"
                                          << "5,000.00"
                                          << "" << 5000.f;
    // The warning does not refuse the entry: 5000.5 is stored and formatted all the same.
    QTest::newRow("recent above peak") << "RecentResultsBox" << 5000.f << "5000.5"
                                       << "5000.5"
                                       << "5,000.50" << RecentAbovePeak << 5000.5f;
    // With no peak stored, even 1 counts as above it.
    QTest::newRow("recent before any peak") << "RecentResultsBox" << -1.f << "1"
                                            << "1"
                                            << "1.00" << RecentAbovePeak << 1.f;
    QTest::newRow("recent empty") << "RecentResultsBox" << 5000.f << ""
                                  << ""
                                  << "" << NotNumber << -1.f;
    QTest::newRow("recent beyond single") << "RecentResultsBox" << 5000.f << "-4e38"
                                          << "-4e38"
                                          << "-4e38" << NotNumber << -1.f;
}

void TestWellDataRules::concentration()
{
    QFETCH(QString, box);
    QFETCH(float, peakBefore);
    QFETCH(QString, typed);
    QFETCH(QString, during);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(float, stored);

    ModelState state;
    // A negative peakBefore leaves the peak empty, which is a different case from a stored 0.
    if (peakBefore >= 0)
        state.PeakConc = Value::single(peakBefore);
    const bool recent = box == "RecentResultsBox";
    const RuleOutcome out = recent ? LeaveRecentResultsBox(typed, state, m_locale)
                                   : LeaveHistoricalBox(typed, state, m_locale);

    QCOMPARE(out.text.value_or(typed), during);
    QCOMPARE(out.textAfter.value_or(out.text.value_or(typed)), shown);
    QCOMPARE(out.messageText, message);
    if (!message.isEmpty()) {
        QCOMPARE(out.message, M::Warn);
        QCOMPARE(out.focusBack, F::Yes);
        // Only the recent-above-peak warning leaves the page in front alone.
        QCOMPARE(TabToFront(out).has_value(), message == NotNumber);
    }
    const Value& field = recent ? state.RecentConc : state.PeakConc;
    // Rows that store nothing start with this field empty, so finding it still empty proves the
    // refusal wrote nothing to it.
    if (stored < 0) {
        QVERIFY(field.isEmpty());
    } else {
        QCOMPARE(field.kind(), Value::Kind::Single);
        QCOMPARE(field.toSingle(), stored);
    }
}

// No application object is created; the rules work on text and state without widgets or an event
// loop.
QTEST_APPLESS_MAIN(TestWellDataRules)
#include "tst_welldatarules.moc"
