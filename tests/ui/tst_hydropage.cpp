/*
 * Each test builds its own PagesFixture, drives the page with clicks, keys and list choices, and
 * then compares three things: the widgets, the shared ModelState and the messages recorded in
 * place of real boxes. Values pass from a box through the rule run on leaving it, and for Option 2
 * on through a calculation started by the button or by choosing a display unit. Many tests
 * therefore copy the state before acting, to prove that a refused or incomplete action stored
 * nothing. Order matters throughout: the Hydro tab is opened and the right option chosen before a
 * box is used.
 */
#include "tests/ui/pagesfixture.h"
#include "ui/pages/hydropage.h"

#include <QGroupBox>

using namespace ombrelix::ui;

// The Hydro page through its widgets: start-up state, the option lists, the unit lists'
// events, the leave rules' reactions and the Option 2 examples.
class TestHydroPage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test: it fills the table for the slot of the same name, which then runs once per
    // row, so the two names must stay in step.
    void startState();
    void optionsSwitchControlsAndStoreNothing();
    void option2Examples_data();
    void option2Examples();
    void typedConductivityUnitConvertsNothing();
    void typedDisplayUnitKeepsTheShownVelocity();
    void typedTextSelectsNoEntry_data();
    void typedTextSelectsNoEntry();
    void conductivityUnitChangesOnlyTheChart();
    void vel1UnitTakesEffectWhenLeft();
    void brokenEntryIsAnnounced_data();
    void brokenEntryIsAnnounced();
    void brokenEntryLeftForAnotherPage();
    void commaLocaleReadsItsOwnFormOnly_data();
    void commaLocaleReadsItsOwnFormOnly();
    void calculationPointsAtTheBox_data();
    void calculationPointsAtTheBox();
    void tooLargeVelocityPointsAtTheConductivity();
};

namespace {

// The order follows the entries of CondUnits: entry 0 shows the first chart and entry 4 the fifth,
// as the tests below check. VisibleCharts also reports in this order, so moving a name changes the
// lists it returns.
const char* Charts[] = {"Conductpicftday", "Conductpicftsec", "Conductpicftyr",
                        "Conductpiccmsec", "Conductpicmsec",  "Conductpicmday"};

// Returns the names of all charts not hidden rather than stopping at the first, so a comparison
// with a one-entry list also fails when an old chart stays up beside the new one.
QStringList VisibleCharts(PagesFixture& f)
{
    QStringList visible;
    for (const char* name : Charts) {
        // isHidden looks at the chart's own flag. isVisible would also be false while another tab
        // is in front, and startState asks before the Hydro tab has been opened.
        if (!f.find(name)->isHidden())
            visible << name;
    }
    return visible;
}

// Fills the three inputs without calculating, so the caller decides what starts the calculation.
// With 10, 0.01 and 0.25 the velocity is 10 * 0.01 / 0.25 = 0.4 ft/day, the figure most tests here
// rely on.
void EnterOption2(PagesFixture& f, const QString& conductivity, const QString& gradient,
                  const QString& porosity)
{
    f.clickTab(HydroTab);
    f.enter("ConductivityBox", conductivity);
    f.enter("GradientBox", gradient);
    f.enter("PorosityBox", porosity);
}

} // namespace

void TestHydroPage::startState()
{
    PagesFixture f;
    ModelState& s = f.state();
    for (const char* list : {"Vel1Units", "CondUnits", "Vel2Units"}) {
        QCOMPARE(f.find<QComboBox>(list)->currentIndex(), 0);
        QCOMPARE(f.find<QComboBox>(list)->count(), 6);
    }
    // The start-up choice in Vel2Units calculated while CondUnits had no entry yet.
    QCOMPARE(s.Gradient.kind(), Value::Kind::Single);
    QCOMPARE(s.Porosity.toSingle(), 1.f);
    QCOMPARE(s.Conductivity.toSingle(), 1.f);
    QCOMPARE(s.VelocityReady.toDouble(), 1.0);
    QCOMPARE(s.CondUnitIndex.toDouble(), 0.0);
    // This is the stored start value, not a conversion. Converting 1 ft/day would give (1 / 86400)
    // * 30.48, about 0.00035278, which this comparison would reject, so it proves that the
    // start-up calculation converted nothing.
    QCOMPARE(s.Vel2CmSec.toDouble(), 0.000352);
    QCOMPARE(f.text("GrdwtrVel2"), QString("1"));
    QCOMPARE(VisibleCharts(f), QStringList{"Conductpicftday"});
    QVERIFY(f.find<QRadioButton>("Option2")->isChecked());
    QVERIFY(!f.find<QRadioButton>("Option1")->isChecked());
    QVERIFY(!f.find("FrmOption1")->isEnabled());
    QVERIFY(f.find("ConductivityBox")->isEnabled());
    QVERIFY(f.find<QLineEdit>("GrdwtrVel2")->isReadOnly());
    QCOMPARE(f.find("Option1")->accessibleName(), QString("Option 1"));
    QCOMPARE(f.find("Option2")->accessibleName(), QString("Option 2"));
}

void TestHydroPage::optionsSwitchControlsAndStoreNothing()
{
    PagesFixture f;
    f.clickTab(HydroTab);
    // A copy, so that later changes to the fixture's state do not reach it.
    const ModelState before = f.state();
    const char* option1Side[] = {"FrmOption1", "Label20", "GrdwtrVel1", "Vel1Units", "Label16"};
    const char* option2Side[] = {"Label17",         "Label18",       "Label21",     "Label22",
                                 "Label23",         "Option2Button", "CondUnits",   "Vel2Units",
                                 "ConductivityBox", "GradientBox",   "PorosityBox", "GrdwtrVel2",
                                 "FrmOption2"};
    // Option 2 is the start-up choice, so going to Option 1 first makes both clicks real changes.
    // The last pass also leaves the page on Option 2 for the checks after the loop.
    for (bool option1 : {true, false}) {
        f.click(option1 ? "Option1" : "Option2");
        QCOMPARE(f.window->hydroPage()->option1Selected(), option1);
        for (const char* name : option1Side)
            QVERIFY2(f.find(name)->isEnabled() == option1, name);
        for (const char* name : option2Side)
            QVERIFY2(f.find(name)->isEnabled() == !option1, name);
        if (option1) {
            // The choice puts the focus in the option's first box and stores nothing; leaving
            // that box for Option 2 then runs its rule, as Tab would.
            QCOMPARE(QApplication::focusWidget(), f.find("GrdwtrVel1"));
            QVERIFY(f.state().Vel1CmSec == before.Vel1CmSec);
            QVERIFY(f.state().Vel1Entered == before.Vel1Entered);
        }
    }
    QCOMPARE(QApplication::focusWidget(), f.find("ConductivityBox"));
    QVERIFY(f.state().Vel2CmSec == before.Vel2CmSec);
    // Going back to Option 2 took the focus out of GrdwtrVel1, so its leave rule rewrote the
    // number in scientific form. The calculated velocity beside it keeps its plain start-up text,
    // since switching options does not calculate.
    QCOMPARE(f.text("GrdwtrVel1"), QString("1.00E+00"));
    QCOMPARE(f.text("GrdwtrVel2"), QString("1"));
    QVERIFY(f.messages.shown.isEmpty());
}

void TestHydroPage::option2Examples_data()
{
    QTest::addColumn<int>("shownIn");
    QTest::addColumn<QString>("shown");
    // All rows show the same 0.4 ft/day in another unit: 0.4 * 365 = 146 ft/yr, 0.4 / 86400 *
    // 30.48 = 0.000141 cm/sec and 0.4 * 0.3048 = 0.122 m/day. The number is the entry's position
    // in Vel2Units.
    QTest::newRow("ft/day") << 0 << "4.00E-01";
    QTest::newRow("ft/yr") << 2 << "1.46E+02";
    QTest::newRow("cm/sec") << 3 << "1.41E-04";
    QTest::newRow("m/day") << 5 << "1.22E-01";
}

void TestHydroPage::option2Examples()
{
    QFETCH(int, shownIn);
    QFETCH(QString, shown);

    PagesFixture f;
    EnterOption2(f, "10", "0.01", "0.25");
    QCOMPARE(f.text("ConductivityBox"), QString("1.00E+01"));
    // Choosing an entry, the one already chosen included, calculates.
    f.choose("Vel2Units", shownIn);
    QCOMPARE(f.text("GrdwtrVel2"), shown);
    // Whatever display unit is chosen, the stored velocities stay the same. The quotient is worked
    // out in single precision and lands just below 0.4. QCOMPARE is lenient enough with floats to
    // accept 0.4f here, but the double comparison on the next line is not, so the expected value
    // there must start from the same float.
    QCOMPARE(f.state().Vel2CondUnits.toSingle(), 0.39999998f);
    QCOMPARE(f.state().Vel2CmSec.toDouble(), (0.39999998f / 86400.0) * 30.48);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestHydroPage::typedConductivityUnitConvertsNothing()
{
    PagesFixture f;
    EnterOption2(f, "10", "0.01", "0.25");
    // Typed text leaves the list without a current entry, so the calculation has no unit to
    // convert from.
    f.typeIntoList("CondUnits", "furlongs");
    f.click("Option2Button");
    ModelState& s = f.state();
    // The calculation gets as far as storing the inputs and their quotient, with -1 for the
    // missing unit. The steps that need a unit are left out: the cm/sec value is still the
    // start-up 0.000352 and the shown velocity is still 1.
    QCOMPARE(s.Gradient.toSingle(), 0.01f);
    QCOMPARE(s.Porosity.toSingle(), 0.25f);
    QCOMPARE(s.Conductivity.toSingle(), 10.f);
    QCOMPARE(s.Vel2CondUnits.toSingle(), 0.39999998f);
    QCOMPARE(s.CondUnitIndex.toDouble(), -1.0);
    QCOMPARE(s.Vel2CmSec.toDouble(), 0.000352);
    QCOMPARE(f.text("GrdwtrVel2"), QString("1"));
    QCOMPARE(s.VelocityReady.toDouble(), 1.0);
    QCOMPARE(f.find<QComboBox>("CondUnits")->currentText(), QString("furlongs"));
}

void TestHydroPage::typedDisplayUnitKeepsTheShownVelocity()
{
    PagesFixture f;
    EnterOption2(f, "10", "0.01", "0.25");
    f.typeIntoList("Vel2Units", "knots");
    f.click("Option2Button");
    // Here the conductivity unit is known, so the cm/sec value is calculated as usual. Only the
    // display lacks a unit and keeps its old text, which means that the box and the stored
    // velocity differ after this.
    QCOMPARE(f.state().Vel2CmSec.toDouble(), (0.39999998f / 86400.0) * 30.48);
    QCOMPARE(f.text("GrdwtrVel2"), QString("1"));
    QCOMPARE(f.find<QComboBox>("Vel2Units")->currentText(), QString("knots"));
}

void TestHydroPage::typedTextSelectsNoEntry_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // 0: leave with Tab
    // The first two rows type the exact text of an existing entry, and the last one the start of
    // several. An editable QComboBox would by default select a match on Enter and complete a
    // prefix, so these rows fail if that behaviour comes back.
    QTest::newRow("entry text, Enter") << "Vel2Units"
                                       << "ft/yr" << int(Qt::Key_Return);
    QTest::newRow("entry text, Tab") << "CondUnits"
                                     << "m/sec" << 0;
    QTest::newRow("other text, Enter") << "Vel1Units"
                                       << "miles/hour" << int(Qt::Key_Enter);
    QTest::newRow("prefix of an entry") << "Vel2Units"
                                        << "ft" << 0;
}

void TestHydroPage::typedTextSelectsNoEntry()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(int, key);

    PagesFixture f;
    f.clickTab(HydroTab);
    // Vel1Units is disabled while Option 2 is chosen and would take no keys.
    if (list == "Vel1Units")
        f.click("Option1");
    const QString before = f.text("GrdwtrVel2");
    f.typeIntoList(list, typed);
    auto* combo = f.find<QComboBox>(list);
    QTest::keyClick(combo, key ? Qt::Key(key) : Qt::Key_Tab);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), typed);
    // By default Enter adds unknown text to an editable list as a new entry, which would make the
    // count 7 and shift what the stored positions rely on.
    QCOMPARE(combo->count(), 6);
    // Nothing was chosen, so nothing was calculated or switched.
    QCOMPARE(f.text("GrdwtrVel2"), before);
    QCOMPARE(VisibleCharts(f), QStringList{"Conductpicftday"});
    QVERIFY(f.messages.shown.isEmpty());
}

void TestHydroPage::conductivityUnitChangesOnlyTheChart()
{
    PagesFixture f;
    EnterOption2(f, "10", "0.01", "0.25");
    f.click("Option2Button");
    const Value vel2 = f.state().Vel2CmSec;
    // Entry 4 is m/sec. The chart and the stored position follow at once, but the velocity
    // calculated from ft/day stands until the next calculation, so the result may belong to a unit
    // no longer selected.
    f.choose("CondUnits", 4);
    QCOMPARE(VisibleCharts(f), QStringList{"Conductpicmsec"});
    QCOMPARE(f.state().CondUnitIndex.toDouble(), 4.0);
    QVERIFY(f.state().Vel2CmSec == vel2);
    QCOMPARE(f.text("GrdwtrVel2"), QString("4.00E-01"));
    // Typed text matches no chart, and the last one stays up rather than all being hidden.
    f.typeIntoList("CondUnits", "typed");
    QCOMPARE(VisibleCharts(f), QStringList{"Conductpicmsec"});
}

void TestHydroPage::vel1UnitTakesEffectWhenLeft()
{
    PagesFixture f;
    f.clickTab(HydroTab);
    f.click("Option1");
    f.enter("GrdwtrVel1", "2");
    // The velocity is still in ft/day here, so 2 becomes 2 / 86400 * 30.48, about 0.000706 cm/sec.
    QCOMPARE(f.state().Vel1CmSec.toDouble(), (2 / 86400.0) * 30.48);
    // Choosing cm/sec alone must change nothing: the list keeps the focus, and its leave rule does
    // the conversion. After Tab the same 2 counts as cm/sec and is stored unconverted.
    f.choose("Vel1Units", 3);
    QCOMPARE(f.state().Vel1CmSec.toDouble(), (2 / 86400.0) * 30.48);
    QCOMPARE(QApplication::focusWidget(), f.find("Vel1Units"));
    f.pressTab();
    QCOMPARE(f.state().Vel1CmSec.toDouble(), 2.0);
    QCOMPARE(f.state().Vel1UnitIndex.toDouble(), 3.0);
}

void TestHydroPage::brokenEntryIsAnnounced_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("velocity empty") << "GrdwtrVel1"
                                    << ""
                                    << ""
                                    << "The Ground Water Velocity Must Be a Number";
    QTest::newRow("conductivity text") << "ConductivityBox"
                                       << "1 ft"
                                       << "1 ft"
                                       << "Conductivity must be a number";
    QTest::newRow("gradient text") << "GradientBox"
                                   << "steep"
                                   << "steep"
                                   << "The Hydraulic Gradient must be a number";
    QTest::newRow("porosity text") << "PorosityBox"
                                   << "half"
                                   << "half"
                                   << "Porosity must be a number";
    // Minus zero is a readable number, so this row gets past the number check and meets the zero
    // check. The box is rewritten as 0 before the message, unlike the unreadable texts, which stay
    // as typed.
    QTest::newRow("porosity zero")
        << "PorosityBox"
        << "-0"
        << "0"
        << "Porosity cannot equal zero. Input a number greater than zero but less than one.";
}

void TestHydroPage::brokenEntryIsAnnounced()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    PagesFixture f;
    f.clickTab(HydroTab);
    if (box == "GrdwtrVel1")
        f.click("Option1");
    const ModelState before = f.state();
    f.enter(box, typed);
    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.messages.shown.first().kind, FakeMessageBoxes::Kind::Warn);
    auto* edit = f.find<QLineEdit>(box);
    QCOMPARE(edit->text(), shown);
    // Focus returns to the refused box with its whole text selected, so the next key typed
    // replaces it.
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), shown);
    QVERIFY(f.state().Vel1Entered == before.Vel1Entered);
    QVERIFY(f.state().Vel1CmSec == before.Vel1CmSec);
    QVERIFY(f.state().Gradient == before.Gradient);
}

void TestHydroPage::brokenEntryLeftForAnotherPage()
{
    PagesFixture f;
    f.clickTab(HydroTab);
    f.typeInto("GradientBox", "steep");
    // No tab has the position -1, so the comparison below also fails if the hook never ran.
    int tabWhileShown = -1;
    f.messages.whileShown = [&](const FakeMessageBoxes::Shown&) { tabWhileShown = f.currentTab(); };
    f.clickTab(ResultsTab);
    // The message may come only after the click has returned, so this keeps the event loop running
    // until it appears. The hook then shows that the Hydro page was already back in front while
    // the message was up, not just afterwards.
    QTRY_COMPARE(f.messages.texts(), QStringList{"The Hydraulic Gradient must be a number"});
    QCOMPARE(tabWhileShown, int(HydroTab));
    QCOMPARE(f.currentTab(), int(HydroTab));
    QCOMPARE(QApplication::focusWidget(), f.find("GradientBox"));
}

void TestHydroPage::calculationPointsAtTheBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("gradient") << "GradientBox"
                              << "x"
                              << "The Hydraulic Gradient must be a number";
    QTest::newRow("porosity text") << "PorosityBox"
                                   << "x"
                                   << "Porosity must be a number";
    QTest::newRow("porosity zero")
        << "PorosityBox"
        << "0"
        << "Porosity cannot equal zero. Input a number greater than zero but less than one.";
    QTest::newRow("conductivity") << "ConductivityBox"
                                  << "x"
                                  << "Conductivity must be a number";
}

void TestHydroPage::calculationPointsAtTheBox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    PagesFixture f;
    f.clickTab(HydroTab);
    f.enter(box, typed);
    // Left again unchanged, the box lets the focus go without a second message.
    f.pressTab();
    QCOMPARE(f.messages.texts(), QStringList{message});
    const ModelState before = f.state();
    // Entering the text already gave one message. Clearing the list makes sure that the next one
    // counted comes from the button.
    f.messages.clear();
    // The calculation cannot run on such a box: it points at it and stores nothing.
    f.click("Option2Button");
    QCOMPARE(f.messages.texts(), QStringList{message});
    auto* edit = f.find<QLineEdit>(box);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), edit->text());
    ModelState& s = f.state();
    QVERIFY(s.Gradient == before.Gradient && s.Porosity == before.Porosity &&
            s.Conductivity == before.Conductivity && s.Vel2CondUnits == before.Vel2CondUnits &&
            s.Vel2CmSec == before.Vel2CmSec);
    QCOMPARE(f.text("GrdwtrVel2"), QString("1"));
}

// Each box holds a number, but their quotient leaves single precision: the message says so
// rather than calling the conductivity no number.
void TestHydroPage::tooLargeVelocityPointsAtTheConductivity()
{
    PagesFixture f;
    f.clickTab(HydroTab);
    // Each number fits single precision, whose limit is about 3.4E+38, so neither leave rule
    // objects. With the start-up porosity of 1 the result would be 1E+60, which does not fit.
    f.enter("ConductivityBox", "1E+30");
    f.enter("GradientBox", "1E+30");
    f.pressTab();
    QVERIFY(f.messages.shown.isEmpty());
    const ModelState before = f.state();
    f.click("Option2Button");
    QCOMPARE(f.messages.texts(),
             QStringList{"The calculated ground water velocity is too large. Please review the "
                         "hydraulic conductivity, hydraulic gradient and porosity."});
    QCOMPARE(QApplication::focusWidget(), f.find<QLineEdit>("ConductivityBox"));
    QVERIFY(f.state().Vel2CondUnits == before.Vel2CondUnits);
    QVERIFY(f.state().Vel2CmSec == before.Vel2CmSec);
}

void TestHydroPage::commaLocaleReadsItsOwnFormOnly_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    // A full stop groups thousands under de_DE: the C form is ambiguous and refused, never
    // read as 352.
    QTest::newRow("velocity c form") << "GrdwtrVel1"
                                     << "0.0000352"
                                     << "0.0000352"
                                     << "The Ground Water Velocity Must Be a Number";
    QTest::newRow("velocity own form") << "GrdwtrVel1"
                                       << "0,0000352"
                                       << "3,52E-05" << QString();
    // Dropping the full stop as a group separator would turn 1.0E-3 into 10E-3, ten times the
    // value meant, so this form is refused as well.
    QTest::newRow("conductivity c exponent") << "ConductivityBox"
                                             << "1.0E-3"
                                             << "1.0E-3"
                                             << "Conductivity must be a number";
    QTest::newRow("conductivity own exponent") << "ConductivityBox"
                                               << "1,0E-3"
                                               << "1,00E-03" << QString();
}

void TestHydroPage::commaLocaleReadsItsOwnFormOnly()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    // The locale is given to the fixture, so only this test's pages use the decimal comma and the
    // others keep the full stop.
    PagesFixture f({}, false, QLocale(QLocale::German, QLocale::Germany));
    f.clickTab(HydroTab);
    if (box == "GrdwtrVel1")
        f.click("Option1");
    else
        f.click("Option2");
    auto* edit = f.find<QLineEdit>(box);
    // The tooltip's example is one the box takes.
    QVERIFY2(edit->toolTip().endsWith(QStringLiteral("Scientific Notation:  1,0E-3")),
             qPrintable(edit->toolTip()));
    f.enter(box, typed);
    // A row without a message expects the entry to be accepted, so no message at all may have
    // appeared, and the box then shows the number rewritten with a comma.
    QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(edit->text(), shown);
}

// Supplies main with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestHydroPage)
#include "tst_hydropage.moc"
