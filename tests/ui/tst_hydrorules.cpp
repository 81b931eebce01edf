/*
 * Calls the leave functions of four Hydro boxes directly with a typed text and checks the
 * RuleOutcome they return. One table-driven test covers the reply for each box: the text shown,
 * the message, the tab to bring and the focus. The velocity tests go on to the ModelState, where
 * the entry, its unit and its value in cm/sec are stored, or left alone when the entry is refused.
 * Each row builds its own ModelState, so rows don't depend on their order.
 */
#include "model/base/modelstate.h"
#include "model/rules.h"
#include "ui/base/tabindexes.h"
#include "ui/entry/rules.h"

#include <QtTest>

using namespace ombrelix::model;
using namespace ombrelix::ui;

// The Hydro page's leave rules on their own: what a box shows after it is left, what it says,
// and what reaches the record.
class TestHydroRules : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row,
    // so the two must be renamed together.
    void boxRules_data();
    void boxRules();
    void velocityStoresRewrittenText_data();
    void velocityStoresRewrittenText();
    void refusedVelocityStoresNothing();

private:
    // Fixed, so that the decimal point and exponent are read and written alike whatever the
    // machine's own locale is.
    const QLocale m_locale{QLocale::English, QLocale::UnitedStates};
};

namespace {
const QString NoMessage;
// These texts are compared letter for letter with messageText, so their uneven capitals are part
// of what is tested.
const QString VelocityMessage = "The Ground Water Velocity Must Be a Number";
const QString ConductivityMessage = "Conductivity must be a number";
const QString GradientMessage = "The Hydraulic Gradient must be a number";
const QString PorosityMessage = "Porosity must be a number";
const QString ZeroPorosityMessage =
    "Porosity cannot equal zero. Input a number greater than zero but less than one.";
} // namespace

// A refused entry leaves "shown" empty, since the broken text stays in the box for mending. Zero
// porosity also warns but names its text, because "-0" comes back as "0".
void TestHydroRules::boxRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // empty: the typed text stays
    QTest::addColumn<QString>("message");

    // Velocity is shown with three significant digits in exponent form: 0.123456 becomes 1.23E-01.
    QTest::newRow("velocity small number") << "GrdwtrVel1"
                                           << "0.123456"
                                           << "1.23E-01" << NoMessage;
    // The sign is dropped without a message, here and for conductivity and gradient.
    QTest::newRow("velocity negative") << "GrdwtrVel1"
                                       << "-5"
                                       << "5.00E+00" << NoMessage;
    QTest::newRow("velocity with blanks") << "GrdwtrVel1"
                                          << " 2e-3 "
                                          << "2.00E-03" << NoMessage;
    QTest::newRow("velocity empty") << "GrdwtrVel1"
                                    << ""
                                    << "" << VelocityMessage;
    QTest::newRow("velocity text") << "GrdwtrVel1"
                                   << "fast"
                                   << "" << VelocityMessage;
    // The largest double is about 1.8e308, so 1e400 is refused with the same message as plain
    // text.
    QTest::newRow("velocity beyond double") << "GrdwtrVel1"
                                            << "1e400"
                                            << "" << VelocityMessage;
    QTest::newRow("conductivity negative") << "ConductivityBox"
                                           << "-2.5e-4"
                                           << "2.50E-04" << NoMessage;
    QTest::newRow("conductivity three digits") << "ConductivityBox"
                                               << "0.0012345"
                                               << "1.23E-03" << NoMessage;
    QTest::newRow("conductivity text") << "ConductivityBox"
                                       << "1 ft"
                                       << "" << ConductivityMessage;
    QTest::newRow("conductivity empty") << "ConductivityBox"
                                        << ""
                                        << "" << ConductivityMessage;
    // Gradient loses its sign but isn't put in exponent form, unlike velocity and conductivity.
    QTest::newRow("gradient negative") << "GradientBox"
                                       << "-0.005"
                                       << "0.005" << NoMessage;
    QTest::newRow("gradient zero is quiet") << "GradientBox"
                                            << "0"
                                            << "0" << NoMessage;
    QTest::newRow("gradient text") << "GradientBox"
                                   << "steep"
                                   << "" << GradientMessage;
    QTest::newRow("gradient empty") << "GradientBox"
                                    << ""
                                    << "" << GradientMessage;
    // A porosity above one is taken as a percentage: 25 / 100 = 0.25.
    QTest::newRow("porosity percent") << "PorosityBox"
                                      << "25"
                                      << "0.25" << NoMessage;
    // The boundary: 1 is not above one, so it isn't divided to 0.01.
    QTest::newRow("porosity one stays") << "PorosityBox"
                                        << "1"
                                        << "1" << NoMessage;
    QTest::newRow("porosity just above one") << "PorosityBox"
                                             << "1.5"
                                             << "0.015" << NoMessage;
    // 150 / 100 = 1.5 is still above one, yet it is not divided again to 0.015.
    QTest::newRow("porosity divided once") << "PorosityBox"
                                           << "150"
                                           << "1.5" << NoMessage;
    QTest::newRow("porosity zero") << "PorosityBox"
                                   << "0"
                                   << "0" << ZeroPorosityMessage;
    QTest::newRow("porosity minus zero") << "PorosityBox"
                                         << "-0"
                                         << "0" << ZeroPorosityMessage;
    QTest::newRow("porosity text") << "PorosityBox"
                                   << "half"
                                   << "" << PorosityMessage;
    QTest::newRow("porosity empty") << "PorosityBox"
                                    << ""
                                    << "" << PorosityMessage;
}

// Picks the rule by the box's name. A new box needs a branch of its own, because names not listed
// fall through to the porosity rule.
void TestHydroRules::boxRules()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    ModelState state;
    RuleOutcome out;
    if (box == "GrdwtrVel1")
        out = LeaveGrdwtrVel1(typed, state, 0, m_locale);
    else if (box == "ConductivityBox")
        out = LeaveConductivityBox(typed, m_locale);
    else if (box == "GradientBox")
        out = LeaveGradientBox(typed, m_locale);
    else
        out = LeavePorosityBox(typed, m_locale);

    // An unset text means the rule leaves the box as typed, so value_or gives what the user sees
    // in either case.
    QCOMPARE(out.text.value_or(typed), shown.isEmpty() ? typed : shown);
    QVERIFY(!out.textAfter);
    QCOMPARE(out.messageText, message);
    // Message, warning and focus go together: a quiet outcome must not pull the focus back, and a
    // warning must do so with the Hydro tab in front.
    if (message.isEmpty()) {
        QCOMPARE(out.message, RuleOutcome::Message::None);
        QCOMPARE(out.focusBack, RuleOutcome::FocusBack::No);
    } else {
        QCOMPARE(out.message, RuleOutcome::Message::Warn);
        // Wrapped in an optional because QCOMPARE wants the same type on both sides.
        QCOMPARE(TabToFront(out), std::optional<int>(HydroTab));
        QCOMPARE(out.focusBack, RuleOutcome::FocusBack::Yes);
    }
}

// The expected speeds are worked out from 30.48 cm to the foot and the seconds in a day or a year,
// so they check the conversion independently of the rule.
void TestHydroRules::velocityStoresRewrittenText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<double>("cmPerSec");

    // 1 / 86400 * 30.48 is about 0.000353 cm/sec.
    QTest::newRow("one ft/day") << "1" << 0 << "1" << (1.0 / 86400) * 30.48;
    // Index 3 is stored unconverted. The record keeps all six digits although the box then shows
    // 1.23E-01.
    QTest::newRow("full digits kept") << "0.123456" << 3 << "0.123456" << 0.123456;
    // Leaving the box a second time reads back its three-digit form.
    QTest::newRow("second leave") << "1.23E-01" << 3 << "0.123" << 0.123;
    // 5170 * 30.48 / 31536000 is about 0.0050 cm/sec, with a year of 365 days.
    QTest::newRow("5170 ft/yr") << "5170" << 2 << "5170" << (5170 * 30.48) / 31536000;
}

void TestHydroRules::velocityStoresRewrittenText()
{
    QFETCH(QString, typed);
    QFETCH(int, unitIndex);
    QFETCH(QString, entered);
    QFETCH(double, cmPerSec);

    ModelState state;
    // The outcome is dropped here; boxRules covers it, and this test looks at the record alone.
    LeaveGrdwtrVel1(typed, state, unitIndex, m_locale);
    QCOMPARE(state.Vel1Entered.toText(), entered);
    QCOMPARE(state.Vel1UnitIndex.toDouble(), double(unitIndex));
    // QCOMPARE allows doubles a tiny relative difference, so the order of multiplying and dividing
    // need not match the rule's.
    QCOMPARE(state.Vel1CmSec.toDouble(), cmPerSec);
    QCOMPARE(state.VelocityReady.toDouble(), 1.0);
}

// The record is filled first, so that clearing a field would show as clearly as overwriting it.
void TestHydroRules::refusedVelocityStoresNothing()
{
    ModelState state;
    state.Vel1Entered = Value::text("7");
    state.Vel1CmSec = Value::real(0.000352);
    const ModelState before = state;
    LeaveGrdwtrVel1("seven", state, 0, m_locale);
    QVERIFY(state.Vel1Entered == before.Vel1Entered);
    QVERIFY(state.Vel1CmSec == before.Vel1CmSec);
    // VelocityReady was never set on this fresh state, so a refusal must leave it empty, where an
    // accepted entry sets it to 1.
    QVERIFY(state.VelocityReady.isEmpty());
}

// Runs without an application object, which the rules don't need as they take plain text and a
// state.
QTEST_APPLESS_MAIN(TestHydroRules)
#include "tst_hydrorules.moc"
