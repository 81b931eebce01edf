// The unit systems lengths, areas and concentrations are shown in, checked against the
// definitions (1 ft = 0.3048 m, 1 acre = 43,560 ft², 1 ha = 10,000 m²) worked by hand.
#include "model/base/measures.h"

#include <QTest>

using namespace ombrelix::model;

// Qt Test runs a slot once for each row its _data twin adds, so the reported lengths, the texts
// and the names are table driven. conversionsFollowTheDefinitions has no table and runs once,
// because it works out its expected values in the code.
class TestMeasures : public QObject {
    Q_OBJECT
private slots:
    void reportedMetres_data();
    void reportedMetres();
    void conversionsFollowTheDefinitions();
    void texts_data();
    void texts();
    void names_data();
    void names();
};

void TestMeasures::reportedMetres_data()
{
    QTest::addColumn<int>("feet");
    QTest::addColumn<double>("metres");
    QTest::newRow("708 ft, the example's length") << 708 << 215.8; // 215.7984
    QTest::newRow("283 ft, the example's width") << 283 << 86.3;   // 86.2584
    QTest::newRow("769 ft rounds up") << 769 << 234.4;             // 234.3912
    QTest::newRow("5 ft rounds down from ...524") << 5 << 1.5;     // 1.524
    QTest::newRow("1000 ft is exact") << 1000 << 304.8;            // 304.8
    // The fuzzy comparison of doubles is relative, so against 0.0 only an exact zero passes.
    QTest::newRow("no length") << 0 << 0.0;
    QTest::newRow("a large plume") << 123456 << 37629.4; // 37629.3888
}

void TestMeasures::reportedMetres()
{
    QFETCH(int, feet);
    QFETCH(double, metres);
    // QCOMPARE lets doubles differ by about one part in 10^12, so the result must already be
    // rounded to a tenth: for 708 ft a plain 215.7984 would fail against 215.8.
    QCOMPARE(ReportedMetres(feet), metres);
}

void TestMeasures::conversionsFollowTheDefinitions()
{
    const Measures us(UnitSystem::UsCustomary);
    const Measures metric(UnitSystem::Metric);
    // Values come in as feet and acres, so the US system must hand them back unconverted.
    QCOMPARE(us.length(710.7), 710.7);
    QCOMPARE(us.area(3.64), 3.64);
    QVERIFY(!us.metric() && metric.metric());
    // 12 in of 2.54 cm.
    QVERIFY(std::abs(metric.length(1) - 12 * 2.54 / 100) < 1e-15);
    // An acre is 43,560 ft², each (0.3048 m)².
    QVERIFY(std::abs(metric.area(1) - 43560 * 0.3048 * 0.3048 / 10000) < 1e-15);
    // A square 100 m on a side is a hectare: (100 / 0.3048)² ft² in acres.
    const double acresInAHectare = (100 / 0.3048) * (100 / 0.3048) / 43560;
    // acresInAHectare is about 2.47105 and carries the rounding of several operations before
    // area() adds its own, hence a wider tolerance than the 1e-15 above.
    QVERIFY(std::abs(metric.area(acresInAHectare) - 1) < 1e-12);
    // µg/L in water is ppb.
    QCOMPARE(metric.concentration(70), 70.0);
}

void TestMeasures::texts_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("wholeLength");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("concentration");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("US customary") << false << us << "710.7 ft"
                                  << "80 ft"
                                  << "708 x 283 ft"
                                  << "3.64 acres"
                                  << "5,000 ppb";
    // Before rounding, 710.7 ft is 216.62 m, 80 ft is 24.384 m and 3.64 acres are 1.473 ha.
    QTest::newRow("metric") << true << us << "216.6 m"
                            << "24.4 m"
                            << "215.8 x 86.3 m"
                            << "1.47 ha"
                            << "5,000 µg/L";
    // The numbers are those of the row above; the locale changes only the decimal and grouping
    // marks, not the units or the x.
    QTest::newRow("metric, German") << true << german << "216,6 m"
                                    << "24,4 m"
                                    << "215,8 x 86,3 m"
                                    << "1,47 ha"
                                    << "5.000 µg/L";
}

void TestMeasures::texts()
{
    QFETCH(bool, metric);
    QFETCH(QLocale, locale);
    const Measures m(metric ? UnitSystem::Metric : UnitSystem::UsCustomary, locale);
    QTEST(m.lengthText(710.7), "length");
    // The 0 asks for no decimals, which shows in feet only: the metric rows still expect 24.4 m.
    QTEST(m.lengthText(80, 0), "wholeLength");
    QTEST(m.sizeText(708, 283), "size");
    QTEST(m.areaText(3.64), "area");
    QTEST(m.concentrationText(5000), "concentration");
    QCOMPARE(m.lengthUnit(), QString(metric ? "m" : "ft"));
}

void TestMeasures::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("system"); // -1: not a name
    QTest::newRow("us") << "us" << int(UnitSystem::UsCustomary);
    QTest::newRow("metric") << "metric" << int(UnitSystem::Metric);
    QTest::newRow("upper case is not a name") << "US" << -1;
    QTest::newRow("imperial") << "imperial" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestMeasures::names()
{
    QFETCH(QString, name);
    QFETCH(int, system);
    const std::optional<UnitSystem> read = UnitSystemFromName(name);
    // -1 stands for an empty optional, so no unit system may have that value.
    QCOMPARE(read ? int(*read) : -1, system);
    // A name that was read must come back unchanged from the reverse lookup; a rejected one has no
    // system to look up.
    if (read)
        QCOMPARE(UnitSystemName(*read), name);
}

QTEST_MAIN(TestMeasures)
#include "tst_measures.moc"
