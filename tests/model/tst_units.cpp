/*
 * Checks the velocity arithmetic of two options against worked figures. ConvertVel1 turns one
 * entered velocity into cm/s, while CalculateVel2 reads gradient, porosity and conductivity as
 * texts, works out a seepage velocity, converts it to cm/s and returns a text for display. Both
 * write their results into a ModelState passed by reference, so a test first builds a record, then
 * calls the function and compares the fields afterwards. Units travel as list indexes from 0 to 5,
 * with -1 for no selection. Expected numbers are exact to the last digit, because the mix of
 * single and double precision is part of what is tested.
 */
#include "model/base/units.h"
#include "model/site.h"

#include <QTest>

using namespace ombrelix::model;

namespace {

// The locales are fixed here so that decimal point and comma do not depend on the machine that
// runs the tests.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

// The record as the window leaves it after start-up.
ModelState StartState()
{
    // Returned by value, so a test may change its record without affecting the next one.
    return Site::fresh(kUs).state();
}

// Exact comparison, needed because QCOMPARE on doubles accepts a small relative difference and
// would hide a step done in the wrong precision. Two NaNs count as equal, and so do 0.0 and -0.0.
bool SameBits(double a, double b)
{
    // Only a NaN differs from itself, so the second half is true when both are NaN.
    return a == b || (a != a && b != b);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot with a _data partner runs once for
// each row the partner adds, and its QFETCH names and types must match the columns there.
class TestUnits : public QObject {
    Q_OBJECT

private slots:
    void startValues();
    void convertsOption1_data();
    void convertsOption1();
    void option1WithoutUnitKeepsVelocity();
    void calculatesOption2Precision_data();
    void calculatesOption2Precision();
    void showsEveryDisplayCell_data();
    void showsEveryDisplayCell();
    void showsSeepageExample_data();
    void showsSeepageExample();
    void option2WithoutUnits();
    void calculationDependsOnItsInputsOnly();
    void option2RefusesUnusableBoxes_data();
    void option2RefusesUnusableBoxes();
};

void TestUnits::startValues()
{
    // The start velocity is 0.000352, not the 0.00035277... that converting 1 ft/day gives. A
    // conversion that did nothing therefore shows up in convertsOption1.
    const ModelState s = StartState();
    QCOMPARE(s.Vel1CmSec, Value::real(0.000352));
    QCOMPARE(s.Vel2CmSec, Value::real(0.000352));
    QCOMPARE(s.Vel1Entered, Value::whole16(1));
    QCOMPARE(s.Vel2CondUnits, Value::whole16(1));
    QCOMPARE(s.Gradient, Value::single(1.0f));
    QCOMPARE(s.Porosity, Value::single(1.0f));
    QCOMPARE(s.Conductivity, Value::single(1.0f));
    QCOMPARE(s.VelocityReady, Value::whole16(1));
    QCOMPARE(s.CondUnitIndex, Value::whole16(0));
    QVERIFY(s.Velocity.isEmpty());
}

void TestUnits::convertsOption1_data()
{
    QTest::addColumn<QString>("entered"); // empty: the start value, the whole number 1
    QTest::addColumn<bool>("german");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("cmPerSec");

    // ft/day is 30.48 cm over 86400 s: 1 x 30.48 / 86400 = 0.000352777...
    QTest::newRow("ft/day") << "1" << false << 0 << 0.00035277777777777776;
    QTest::newRow("start value ft/day") << "" << false << 0 << 0.00035277777777777776;
    QTest::newRow("ft/sec") << "2" << false << 1 << 60.96;
    // The year has 365 days: 5170 x 30.48 / (365 x 86400) = 0.00499688. With 365.25 days the
    // result would be 0.00499346 and the row would fail.
    QTest::newRow("ft/yr upper bound") << "5170" << false << 2 << 0.004996879756468797;
    QTest::newRow("cm/sec exactly") << "1" << false << 3 << 1.0;
    QTest::newRow("m/sec") << "0.5" << false << 4 << 50.0;
    // Chosen to come out even: 864 x 100 / 86400 = 1.
    QTest::newRow("m/day") << "864" << false << 5 << 1.0;
    QTest::newRow("de decimal comma") << "0,5" << true << 4 << 50.0;
    // The comma must also be understood in front of an exponent, not just in plain decimals.
    QTest::newRow("de exponent") << "3,52E-04" << true << 3 << 0.000352;
}

void TestUnits::convertsOption1()
{
    QFETCH(QString, entered);
    QFETCH(bool, german);
    QFETCH(int, unit);
    QFETCH(double, cmPerSec);
    ModelState s = StartState();
    // An empty cell leaves the whole number 1 of the start record in place, so ConvertVel1 is also
    // run on a numeric Value and not on texts alone.
    if (!entered.isEmpty())
        s.Vel1Entered = Value::text(entered);
    ConvertVel1(s, unit, german ? kDe : kUs);
    // Option 1 gives a Double in these rows even for cm/sec, where nothing is converted. Option 2
    // keeps a Single there.
    QCOMPARE(s.Vel1CmSec.kind(), Value::Kind::Double);
    // 17 significant digits identify a double uniquely, so a failure message shows even a
    // difference in the last bit.
    QVERIFY2(SameBits(s.Vel1CmSec.toDouble(), cmPerSec),
             qPrintable(QString::number(s.Vel1CmSec.toDouble(), 'g', 17)));
    QCOMPARE(s.Vel1UnitIndex, Value::whole16(std::int16_t(unit)));
    QCOMPARE(s.VelocityReady, Value::whole16(1));
}

void TestUnits::option1WithoutUnitKeepsVelocity()
{
    // With index -1 there is no factor to convert 7 with, so the velocity stays at the 0.002 set
    // here, a figure that differs from the start value. The index and VelocityReady are written
    // all the same.
    ModelState s;
    s.Vel1CmSec = Value::real(0.002);
    s.Vel1Entered = Value::text(QStringLiteral("7"));
    ConvertVel1(s, -1, kUs);
    QCOMPARE(s.Vel1CmSec, Value::real(0.002));
    QCOMPARE(s.Vel1UnitIndex, Value::whole16(-1));
    QCOMPARE(s.VelocityReady, Value::whole16(1));
}

void TestUnits::calculatesOption2Precision_data()
{
    QTest::addColumn<int>("unit");
    // True where the stored cm/s value must still be a Single, that is, where no step has widened
    // it to Double.
    QTest::addColumn<bool>("single");
    QTest::addColumn<double>("cmPerSec");

    // Conductivity 10, gradient 0.01, porosity 0.25: the seepage velocity is 0.39999998.
    QTest::newRow("ft/day") << 0 << false << 0.00014111110270023346;
    // Factors for feet are applied in double to the single velocity: 0.3999999761581421 x 30.48 =
    // 12.1919992733. Starting from an exact 0.4 would give 12.192.
    QTest::newRow("ft/sec") << 1 << false << 12.191999273300171;
    QTest::newRow("ft/yr") << 2 << false << 3.866057608225574e-07;
    // The velocity is already in cm/s and is stored unchanged, so its kind stays Single.
    QTest::newRow("cm/sec stays single") << 3 << true << 0.3999999761581421;
    // V x 100 is rounded to single: 39.999996, not 39.9999976.
    QTest::newRow("m/sec stays single") << 4 << true << 39.999996185302734;
    // V x 100 is first rounded to single, 39.999996185, and then divided by 86400 in double,
    // giving 0.000462962918. Doing both steps in double would give 0.000462962935, so the order
    // and the precision of the steps both count.
    QTest::newRow("m/day single product first") << 5 << false << 0.00046296291881137424;
}

void TestUnits::calculatesOption2Precision()
{
    QFETCH(int, unit);
    QFETCH(bool, single);
    QFETCH(double, cmPerSec);
    ModelState s = StartState();
    const Vel2Outcome out = CalculateVel2(s, QStringLiteral("0.01"), QStringLiteral("0.25"),
                                          QStringLiteral("10"), unit, 0, kUs);
    QCOMPARE(out.problem, Vel2Problem::None);
    // This field holds the velocity in the conductivity's own unit, before any conversion, so the
    // expected value is the same for all six units. In single precision 10 x 0.01 / 0.25 lands
    // just below 0.4.
    QCOMPARE(s.Vel2CondUnits, Value::single(0.39999998f));
    QCOMPARE(s.Gradient, Value::single(0.01f));
    QCOMPARE(s.Porosity, Value::single(0.25f));
    QCOMPARE(s.Conductivity, Value::single(10.0f));
    QCOMPARE(s.CondUnitIndex, Value::whole16(std::int16_t(unit)));
    QCOMPARE(s.Vel2CmSec.kind(), single ? Value::Kind::Single : Value::Kind::Double);
    QVERIFY2(SameBits(s.Vel2CmSec.toDouble(), cmPerSec),
             qPrintable(QString::number(s.Vel2CmSec.toDouble(), 'g', 17)));
}

void TestUnits::showsEveryDisplayCell_data()
{
    // Both are indexes into the same unit list: the row of the table is the conductivity's unit,
    // the column the unit shown.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");

    // A seepage velocity of 2.5 in each conductivity unit, shown in each unit.
    const char* cells[6][6] = {
        {"2.50E+00", "2.89E-05", "9.12E+02", "8.82E-04", "8.82E-06", "7.62E-01"},
        {"2.16E+05", "2.50E+00", "7.88E+07", "7.62E+01", "7.62E-01", "6.58E+04"},
        {"6.85E-03", "7.93E-08", "2.50E+00", "2.42E-06", "2.42E-08", "2.09E-03"},
        {"7.09E+03", "8.20E-02", "2.59E+06", "2.50E+00", "2.50E-02", "2.16E+03"},
        {"7.09E+05", "8.20E+00", "2.59E+08", "2.50E+02", "2.50E+00", "2.16E+05"},
        {"8.20E+00", "9.49E-05", "2.99E+03", "2.89E-03", "2.89E-05", "2.50E+00"},
    };
    // The names must stand in the same order as the rows and columns of the table, or the test
    // rows would be labelled with the wrong units. For example, ft/day in ft/yr is cells[0][2]:
    // 2.5 x 365 = 912.5, expected as 9.12E+02 and not 9.13E+02.
    const QStringList names = RateUnitTexts();
    for (int from = 0; from < 6; ++from) {
        for (int to = 0; to < 6; ++to) {
            QTest::addRow("%s in %s", qPrintable(names[from]), qPrintable(names[to]))
                << from << to << cells[from][to];
        }
    }
}

void TestUnits::showsEveryDisplayCell()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    ModelState s = StartState();
    // With gradient and porosity both 1 the velocity equals the conductivity, and 2.5 is exact in
    // single precision, so a wrong text points to the unit conversion or the formatting.
    const Vel2Outcome out = CalculateVel2(s, QStringLiteral("1"), QStringLiteral("1"),
                                          QStringLiteral("2.5"), from, to, kUs);
    QCOMPARE(out.problem, Vel2Problem::None);
    // Comparing with a filled optional also fails if no text came back.
    QCOMPARE(out.grdwtrVel2Text, std::optional<QString>(text));
}

void TestUnits::showsSeepageExample_data()
{
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QString>("porosity");
    QTest::addColumn<QString>("conductivity");
    QTest::addColumn<int>("condUnit");
    QTest::addColumn<int>("shownIn");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("text");

    QTest::newRow("ft/day") << "0.01"
                            << "0.25"
                            << "10" << 0 << 0 << false << "4.00E-01";
    QTest::newRow("ft/yr") << "0.01"
                           << "0.25"
                           << "10" << 0 << 2 << false << "1.46E+02";
    // 0.4 ft/day x 0.3048 = 0.12192 m/day, shown with three significant digits.
    QTest::newRow("m/day") << "0.01"
                           << "0.25"
                           << "10" << 0 << 5 << false << "1.22E-01";
    QTest::newRow("cm/sec") << "0.01"
                            << "0.25"
                            << "10" << 0 << 3 << false << "1.41E-04";
    // Goes from metres per day to feet per second: 1 / 0.3048 / 86400 = 0.00003797, shown as
    // 3.80E-05.
    QTest::newRow("m/day in ft/sec") << "1"
                                     << "1"
                                     << "1" << 5 << 1 << false << "3.80E-05";
    QTest::newRow("rounded conductivity") << "1"
                                          << "1"
                                          << "1.23E-03" << 0 << 0 << false << "1.23E-03";
    // The locale works both ways: the commas are read from the inputs, and the result is written
    // with a comma too.
    QTest::newRow("de") << "0,01"
                        << "0,25"
                        << "10" << 0 << 2 << true << "1,46E+02";
}

void TestUnits::showsSeepageExample()
{
    QFETCH(QString, gradient);
    QFETCH(QString, porosity);
    QFETCH(QString, conductivity);
    QFETCH(int, condUnit);
    QFETCH(int, shownIn);
    QFETCH(bool, german);
    QFETCH(QString, text);
    ModelState s = StartState();
    const Vel2Outcome out =
        CalculateVel2(s, gradient, porosity, conductivity, condUnit, shownIn, german ? kDe : kUs);
    QCOMPARE(out.grdwtrVel2Text, std::optional<QString>(text));
}

// The calculation reads its texts, lists and locale, never the record: after any other
// calculation, the same inputs store the same and say the same, and what they leave alone (the
// velocity without a conductivity unit, everything after a problem) stays as it was.
void TestUnits::calculationDependsOnItsInputsOnly()
{
    struct Inputs {
        const char* name;
        QString gradient, porosity, conductivity;
        int condUnit, shownIn;
        QLocale locale;
        // The outcome expected of these inputs, whichever calculation went before.
        Vel2Problem problem;
    };
    using P = Vel2Problem;
    // Under en_US the text 0,01 is refused rather than read as another number. In the overflow row
    // 1e38 still fits a single, but 10 x 1e38 does not. The check after the loops picks an entry
    // by position, so keep the German row at index 4.
    const QList<Inputs> all = {
        {"ft/day", "0.01", "0.25", "10", 0, 0, kUs, P::None},
        {"other conductivity unit", "0.01", "0.25", "10", 3, 0, kUs, P::None},
        {"other display unit", "0.01", "0.25", "10", 0, 2, kUs, P::None},
        {"no conductivity unit", "0.01", "0.25", "10", -1, 0, kUs, P::None},
        {"German texts", "0,01", "0,25", "10", 0, 0, kDe, P::None},
        {"German texts under en_US", "0,01", "0,25", "10", 0, 0, kUs, P::Gradient},
        {"zero porosity", "0.01", "0", "10", 0, 0, kUs, P::Porosity},
        {"overflow", "10", "1", "1e38", 0, 0, kUs, P::Overflow},
        {"other numbers", "0.005", "0.3", "12", 0, 0, kUs, P::None},
    };
    const auto calculate = [](ModelState& s, const Inputs& in) {
        return CalculateVel2(s, in.gradient, in.porosity, in.conductivity, in.condUnit, in.shownIn,
                             in.locale);
    };
    for (const Inputs& before : all) {
        // Nine inputs give 81 ordered pairs, including each one after itself.
        for (const Inputs& in : all) {
            ModelState left = StartState();
            calculate(left, before);
            // Straight after the earlier inputs, and after the same inputs elsewhere.
            ModelState after = left;
            const Vel2Outcome first = calculate(after, in);
            ModelState again = left;
            // A second record is calculated in between, so anything CalculateVel2 kept outside the
            // record it was given could show up as a difference between after and again.
            ModelState elsewhere = StartState();
            calculate(elsewhere, in);
            const Vel2Outcome second = calculate(again, in);
            const QByteArray what = QByteArray(in.name) + " after " + before.name;
            QVERIFY2(after == again, what.constData());
            QVERIFY2(first.problem == in.problem, what.constData());
            QVERIFY2(second.problem == in.problem, what.constData());
            QVERIFY2(first.grdwtrVel2Text == second.grdwtrVel2Text, what.constData());
            if (first.problem != Vel2Problem::None)
                QVERIFY2(after == left, what.constData());
            if (in.condUnit < 0)
                QVERIFY2(after.Vel2CmSec == left.Vel2CmSec, what.constData());
        }
    }
    // The figures of one of them, against the formula: 10 ft/day x 0.01 / 0.25 in cm/s.
    ModelState s = StartState();
    calculate(s, all[4]);
    QCOMPARE(s.Vel2CondUnits, Value::single(0.39999998f));
    // The tolerance leaves room for single precision: 0.39999998 instead of 0.4 shifts the result
    // by less than 1e-11 cm/s.
    QVERIFY(std::abs(s.Vel2CmSec.toDouble() - 0.4 * 30.48 / 86400) < 1e-9);
}

void TestUnits::option2WithoutUnits()
{
    // A text typed into Vel2Units: the velocity is recomputed, the display keeps its text.
    ModelState s = StartState();
    Vel2Outcome out = CalculateVel2(s, QStringLiteral("0.01"), QStringLiteral("0.25"),
                                    QStringLiteral("10"), 0, -1, kUs);
    QCOMPARE(out.problem, Vel2Problem::None);
    // An empty optional tells the caller to leave the display alone, which is not the same as an
    // empty text.
    QVERIFY(!out.grdwtrVel2Text);
    QCOMPARE(s.Vel2CmSec, Value::real(0.00014111110270023346));

    // A text typed into CondUnits: the inputs are stored, the velocity and display are not.
    s = StartState();
    out = CalculateVel2(s, QStringLiteral("0.01"), QStringLiteral("0.25"), QStringLiteral("10"), -1,
                        0, kUs);
    QCOMPARE(out.problem, Vel2Problem::None);
    QVERIFY(!out.grdwtrVel2Text);
    QCOMPARE(s.Vel2CondUnits, Value::single(0.39999998f));
    QCOMPARE(s.CondUnitIndex, Value::whole16(-1));
    // The record was made anew for this half, so this is the start velocity and not the 0.000141
    // stored by the first half. Without a conductivity unit there is nothing to convert from, so
    // the valid display unit 0 yields no text either.
    QCOMPARE(s.Vel2CmSec, Value::real(0.000352));
    QCOMPARE(s.VelocityReady, Value::whole16(1));
}

void TestUnits::option2RefusesUnusableBoxes_data()
{
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QString>("porosity");
    QTest::addColumn<QString>("conductivity");
    QTest::addColumn<Vel2Problem>("problem");

    QTest::newRow("gradient not a number") << "abc"
                                           << "0.25"
                                           << "10" << Vel2Problem::Gradient;
    // 1e39 is a valid double but lies above the largest single, about 3.4e38, so the box is
    // refused before any calculation.
    QTest::newRow("gradient beyond single") << "1e39"
                                            << "0.25"
                                            << "10" << Vel2Problem::Gradient;
    QTest::newRow("porosity zero") << "0.01"
                                   << "0"
                                   << "10" << Vel2Problem::Porosity;
    // The smallest single above zero is about 1.4e-45, so 1e-50 becomes 0 and must be refused like
    // a typed 0. The zero test therefore has to look at the single, not at the text or the double.
    QTest::newRow("porosity underflows to zero") << "0.01"
                                                 << "1e-50"
                                                 << "10" << Vel2Problem::Porosity;
    QTest::newRow("porosity empty") << "0.01"
                                    << ""
                                    << "10" << Vel2Problem::Porosity;
    QTest::newRow("conductivity not a number") << "0.01"
                                               << "0.25"
                                               << "1,,2" << Vel2Problem::Conductivity;
    QTest::newRow("conductivity beyond single") << "0.01"
                                                << "0.25"
                                                << "4e38" << Vel2Problem::Conductivity;
    QTest::newRow("product beyond single") << "1e20"
                                           << "0.25"
                                           << "1e20" << Vel2Problem::Overflow;
    // The product 1e38 still fits a single. Dividing it by 1e-20 gives 1e58, so the quotient needs
    // a range check of its own.
    QTest::newRow("quotient beyond single") << "1e19"
                                            << "1e-20"
                                            << "1e19" << Vel2Problem::Overflow;
    // With several bad boxes the problem named is the first in the order gradient, porosity,
    // conductivity.
    QTest::newRow("first box in reading order") << "x"
                                                << "0"
                                                << "y" << Vel2Problem::Gradient;
    QTest::newRow("porosity before conductivity") << "1"
                                                  << "0"
                                                  << "y" << Vel2Problem::Porosity;
}

void TestUnits::option2RefusesUnusableBoxes()
{
    QFETCH(QString, gradient);
    QFETCH(QString, porosity);
    QFETCH(QString, conductivity);
    QFETCH(Vel2Problem, problem);
    ModelState s = StartState();
    // Moved off its start value of 1, so a refused calculation that still set the flag would be
    // caught by the comparison below.
    s.VelocityReady = Value();
    const ModelState before = s;
    const Vel2Outcome out = CalculateVel2(s, gradient, porosity, conductivity, 0, 0, kUs);
    QCOMPARE(out.problem, problem);
    QVERIFY(!out.grdwtrVel2Text);
    // Compares the whole record: a gradient that was read without trouble must not be stored when
    // a later box is refused.
    QVERIFY(s == before);
}

// Needs no window system, as only values and texts are tested. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
