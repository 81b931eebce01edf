#include "model/base/units.h"
#include "model/rules.h"
#include "model/site.h"
#include "model/text/textnumbers.h"
#include "tests/support/examplerun.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ombrelix::model;

// RUN on the site alone: what it reads before computing, that a run's solutions depend on its
// own inputs only, and when the solutions shown stop belonging to the inputs shown.
class TestSiteRun : public QObject {
    Q_OBJECT
private slots:
    void refusedEntries_data();
    void refusedEntries();
    void acceptedValueIsNotReadAgain();
    void option1UsesTheUnitShown();
    void option2CalculatesFromTheBoxes();
    void refusedRunEmptiesEverySolution();
    void currentSolutions();
    void rerunGivesWhatAFreshSiteGives();
    void hydroChecksSayWhatTheLeaveRulesSay_data();
    void hydroChecksSayWhatTheLeaveRulesSay();
};

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QDate kToday(2000, 1, 1);

SiteTexts Option2Texts()
{
    SiteTexts t = ExampleSiteTexts();
    t.option1 = false;
    t.conductivity = "10";
    t.gradient = "0.005";
    t.porosity = "0.3";
    return t;
}

const UnitChoice Typed{-1, "furlongs"};

// Types a box's text without leaving it.
Site Typed_(Site site, Field field, const QString& text)
{
    site.setText(field, text);
    return site;
}

} // namespace

Q_DECLARE_METATYPE(SiteTexts)
Q_DECLARE_METATYPE(Field)

void TestSiteRun::refusedEntries_data()
{
    QTest::addColumn<SiteTexts>("texts");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("message");

    const QString list = ChooseUnitsMessage();
    SiteTexts t = ExampleSiteTexts();
    t.distance = "abc";
    QTest::newRow("distance no number") << t << Field::Distance << "Distance Must Be a Number";
    t = ExampleSiteTexts();
    t.recent = "";
    QTest::newRow("recent empty") << t << Field::Recent << "Concentration Must Be a Number";
    t = ExampleSiteTexts();
    t.velocity = "fast";
    t.distance = "abc";
    QTest::newRow("velocity before distance")
        << t << Field::Velocity << "The Ground Water Velocity Must Be a Number";
    t = ExampleSiteTexts();
    t.velocityUnit = Typed;
    QTest::newRow("Vel1Units typed") << t << Field::VelocityUnit << list;
    t = Option2Texts();
    t.conductivityUnit = Typed;
    t.gradient = "abc";
    QTest::newRow("CondUnits before gradient") << t << Field::ConductivityUnit << list;
    t = Option2Texts();
    t.porosity = "0";
    t.distance = "abc";
    QTest::newRow("zero porosity before distance")
        << t << Field::Porosity
        << "Porosity cannot equal zero. Input a number greater than zero but less than one.";
    t = Option2Texts();
    t.calculatedVelocityUnit = Typed;
    QTest::newRow("Vel2Units typed") << t << Field::CalculatedVelocityUnit << list;
    t = Option2Texts();
    t.conductivity = "1E+39";
    QTest::newRow("conductivity beyond single")
        << t << Field::Conductivity << "Conductivity must be a number";
    // Under Option 1 the Option 2 boxes are not read, and the other way round.
    t = ExampleSiteTexts();
    t.porosity = "abc";
    t.conductivityUnit = Typed;
    t.distance = "abc";
    QTest::newRow("Option 2 boxes unread under Option 1")
        << t << Field::Distance << "Distance Must Be a Number";
    // A most recent result not after the highest: the dates as both boxes read them.
    const QString order = "The most recent result must be dated after the highest historical "
                          "result.";
    t = ExampleSiteTexts();
    std::swap(t.highestDate, t.recentDate);
    QTest::newRow("recent before highest") << t << Field::RecentDate << order;
    t = ExampleSiteTexts();
    t.recentDate = "1995-01-15";
    QTest::newRow("recent on the highest's day, ISO") << t << Field::RecentDate << order;
    t = ExampleSiteTexts();
    std::swap(t.highestDate, t.recentDate);
    t.recent = "lots";
    QTest::newRow("boxes before the date order")
        << t << Field::Recent << "Concentration Must Be a Number";
}

void TestSiteRun::refusedEntries()
{
    QFETCH(SiteTexts, texts);
    QFETCH(Field, field);
    QFETCH(QString, message);

    Site site = Site::filled(texts, kUs).site;
    if (texts.option1) {
        // The disabled Option 2 boxes and lists hold whatever they held.
        for (Field box : {Field::Conductivity, Field::Gradient, Field::Porosity})
            site.setText(box, texts.text(box));
        site.setUnit(Field::ConductivityUnit, texts.conductivityUnit.index,
                     texts.conductivityUnit.typed);
    }
    const ModelState before = site.state();
    const SiteTexts textsBefore = site.texts();
    const RunResult result = site.run(kToday);
    QVERIFY(!result.computed);
    QCOMPARE(result.outcome.refusal, std::optional<Refusal>(Refusal::Entry));
    QCOMPARE(result.outcome.bringForward, std::optional<Field>(field));
    QCOMPARE(result.outcome.messages, (std::vector<RunMessage>{{RunMessage::Kind::Warn, message}}));
    QCOMPARE(site.results(), ResultTexts());
    QVERIFY(!site.hasSolutions());
    QCOMPARE(site.state().PlumeLength, 0);
    QVERIFY(site.state().Expiration.isEmpty());
    QCOMPARE(site.state().DistanceCm, before.DistanceCm);
    QCOMPARE(site.state().PeakConc, before.PeakConc);
    QCOMPARE(site.texts(), textsBefore);
}

// A box's accepted text is not read again by RUN: the value its leave stored, not the rounded
// text it shows, is the one computed with.
void TestSiteRun::acceptedValueIsNotReadAgain()
{
    SiteTexts t = ExampleSiteTexts();
    t.velocity = "1.23456789E-5";
    Site site = Site::filled(t, kUs).site;
    QCOMPARE(site.texts().velocity, QString("1.23E-05"));
    const RunResult result = site.run(kToday);
    QVERIFY(result.computed);
    QCOMPARE(result.velocityCmPerSec, 1.23456789E-5);
    QVERIFY(result.rewritten.empty());
}

// A list turned by the mouse wheel is never left: RUN converts with the unit it shows. A box
// typed into and not left is read as its leave would read it.
void TestSiteRun::option1UsesTheUnitShown()
{
    Site site = Site::filled(ExampleSiteTexts(), kUs).site;
    QCOMPARE(site.run(kToday).lengthFt, std::optional<int>(708));
    site.setUnit(Field::VelocityUnit, int(RateUnit::MPerSec));
    const RunResult metres = site.run(kToday);
    QCOMPARE(metres.velocityCmPerSec, 0.00352);

    site = Typed_(std::move(site), Field::Velocity, "0.0000352");
    site.setUnit(Field::VelocityUnit, int(RateUnit::CmPerSec));
    site.setText(Field::Distance, "120");
    const RunResult typed = site.run(kToday);
    QCOMPARE(typed.rewritten, (std::vector<Field>{Field::Velocity}));
    QCOMPARE(site.texts().velocity, QString("3.52E-05"));
    SiteTexts t = ExampleSiteTexts();
    t.distance = "120";
    QCOMPARE(typed.lengthFt, Site::filled(t, kUs).site.run(kToday).lengthFt);
}

// Under Option 2 RUN calculates the velocity from the boxes as they stand, Calculate pressed
// or not, and GrdwtrVel2 shows the velocity used; no box is rewritten.
void TestSiteRun::option2CalculatesFromTheBoxes()
{
    Site site = Site::fresh(kUs);
    const SiteTexts t = Option2Texts();
    for (Field field : {Field::Conductivity, Field::Gradient, Field::Porosity, Field::Distance,
                        Field::Highest, Field::HighestDate, Field::Recent, Field::RecentDate}) {
        site.setText(field, t.text(field));
        site.leave(field);
    }
    const RunResult result = site.run(kToday);
    QVERIFY(result.computed);
    // 10 ft/day x 0.005 / 0.3 in cm/s.
    QVERIFY(std::abs(result.velocityCmPerSec - 10 * 0.005 / 0.3 * 30.48 / 86400) < 1e-9);
    QCOMPARE(site.texts().calculatedVelocity, QString("1.67E-01"));
    QCOMPARE(site.texts().porosity, QString("0.3"));
    QCOMPARE(result.lengthFt, Site::filled(t, kUs).site.run(kToday).lengthFt);
}

void TestSiteRun::refusedRunEmptiesEverySolution()
{
    Site site = Site::filled(ExampleSiteTexts(), kUs).site;
    QVERIFY(site.run(kToday).computed);
    QCOMPARE(site.results().expirationDate, QString("Nov. 4, 2012"));
    for (const QString& velocity : {QString("0"), QString("abc")}) {
        site.setText(Field::Velocity, velocity);
        site.leave(Field::Velocity);
        const RunResult refused = site.run(kToday);
        QVERIFY(!refused.computed);
        QCOMPARE(site.results(), ResultTexts());
        const RunTexts& shown = refused.outcome.texts;
        for (const auto* box : {&shown.finalDistance, &shown.finalWidth, &shown.expirationDate,
                                &shown.yearsLeft, &shown.currentDate})
            QCOMPARE(*box, std::optional<QString>(QString()));
        QVERIFY(!site.hasSolutions());
        QVERIFY(!site.currentRun());
    }
    // A date step that fails leaves its date empty, never the earlier run's.
    site.setText(Field::Velocity, "0.0000352");
    site.leave(Field::Velocity);
    site.setText(Field::RecentDate, "yesterday");
    const RunResult peak = site.run(kToday);
    SiteTexts t = ExampleSiteTexts();
    t.recentDate = "yesterday";
    QCOMPARE(peak.expiration, Site::filled(t, kUs).site.run(kToday).expiration);
    QVERIFY(peak.expiration != std::optional<QDate>(QDate(2012, 11, 4)));
    // Only two dates can be out of order: an empty recent date is no refusal.
    site.setText(Field::RecentDate, "");
    QVERIFY(site.run(kToday).computed);
}

void TestSiteRun::currentSolutions()
{
    Site site = Site::filled(ExampleSiteTexts(), kUs, {70, 100}).site;
    QVERIFY(!site.hasSolutions());
    QVERIFY(!site.solutionsCurrent());
    QVERIFY(!site.currentResults());
    site.run(kToday);
    QVERIFY(site.solutionsCurrent());
    QCOMPARE(site.currentResults()->finalDistance, QString("708"));
    QCOMPARE(site.currentRun()->lengthFt, std::optional<int>(708));

    const auto changes = [&](auto change) {
        Site copy = site;
        change(copy);
        return !copy.solutionsCurrent();
    };
    QVERIFY(changes([](Site& s) { s.setText(Field::Distance, "90"); }));
    QVERIFY(changes([](Site& s) { s.setText(Field::RecentDate, "6/16/1997"); }));
    QVERIFY(changes([](Site& s) { s.setUnit(Field::VelocityUnit, 0); }));
    QVERIFY(changes([](Site& s) { s.setUnit(Field::VelocityUnit, -1, "cm/sec"); }));
    QVERIFY(changes([](Site& s) { s.chooseOption1(false); }));
    QVERIFY(changes([](Site& s) { s.chooseContaminant(Contaminant::Tba); }));
    QVERIFY(changes([](Site& s) { s.setActionLevels({55, 100}); }));
    // What the run does not read does not count.
    QVERIFY(!changes([](Site& s) { s.setActionLevels({70, 5}); }));
    QVERIFY(!changes([](Site& s) { s.setText(Field::WellName, "MW-3"); }));
    QVERIFY(!changes([](Site& s) { s.setText(Field::SiteName, "Corner Station"); }));
    QVERIFY(!changes([](Site& s) { s.setText(Field::Porosity, "abc"); }));
    // The old text typed back makes them current again.
    QVERIFY(!changes([](Site& s) {
        s.setText(Field::Distance, "90");
        s.setText(Field::Distance, "80");
    }));
    QVERIFY(changes([](Site& s) {
        s.setText(Field::Distance, "90");
        s.setText(Field::Distance, "80");
        s.setText(Field::Velocity, "abc");
        s.run(kToday);
    }));
}

namespace {

// Texts a user might type for each kind of box: mostly numbers the rules take, now and then
// one they refuse.
struct Pool {
    QStringList good, bad;
};
const Pool Velocities = {{"0.0000352", "0.001", "1E-7", "3.5E-4", "2", "0.5", "-0.0002", "80"},
                         {"abc", "0", "", "1E-12"}};
const Pool Conductivities = {{"10", "1", "0.1", "1E-3", "250", "-5"}, {"abc", "", "1E+39"}};
const Pool Gradients = {{"0.005", "0.01", "1", "0.0001", "-0.02"}, {"abc", ""}};
const Pool Porosities = {{"0.3", "0.25", "1", "30", "0.05"}, {"0", "abc"}};
const Pool Distances = {{"80", "120", "58", "30", "10", "0", "1000", "2500"}, {"abc", ""}};
const Pool Highs = {{"5000", "1000", "200", "70", "50", "1E+6", "1E-3"}, {"abc"}};
const Pool Recents = {{"1000", "100", "70", "10", "5000", "6000", "0.5"}, {""}};
const Pool Dates = {{"1/15/1995", "6/15/1997", "3/1/2001", "12/31/1989", "1999-07-04"},
                    {"yesterday", "", "2/30/2000"}};

QString Pick(QRandomGenerator& random, const Pool& pool)
{
    const QStringList& texts = random.bounded(12) == 0 ? pool.bad : pool.good;
    return texts[random.bounded(int(texts.size()))];
}

UnitChoice PickUnit(QRandomGenerator& random)
{
    if (random.bounded(30) == 0)
        return {-1, QStringLiteral("furlongs")};
    return {int(random.bounded(6)), {}};
}

SiteTexts RandomTexts(QRandomGenerator& random)
{
    SiteTexts t;
    t.option1 = random.bounded(2) == 0;
    if (t.option1) {
        t.velocity = Pick(random, Velocities);
        t.velocityUnit = PickUnit(random);
    } else {
        t.conductivity = Pick(random, Conductivities);
        t.conductivityUnit = PickUnit(random);
        t.gradient = Pick(random, Gradients);
        t.porosity = Pick(random, Porosities);
        t.calculatedVelocityUnit = PickUnit(random);
    }
    t.wellName = QStringLiteral("MW-%1").arg(random.bounded(9));
    t.distance = Pick(random, Distances);
    t.highest = Pick(random, Highs);
    t.highestDate = Pick(random, Dates);
    t.recent = Pick(random, Recents);
    t.recentDate = Pick(random, Dates);
    // Most pairs in order, so that the runs computing stay many; a quarter keep the order
    // drawn, and reversed ones are refused.
    const std::optional<QDate> highest = ReadDate(t.highestDate, kUs);
    const std::optional<QDate> recent = ReadDate(t.recentDate, kUs);
    if (highest && recent && *recent < *highest && random.bounded(4) != 0)
        std::swap(t.highestDate, t.recentDate);
    t.contaminant = random.bounded(3) == 0 ? Contaminant::Tba : Contaminant::Mtbe;
    return t;
}

// A user turning one site into another: the option, then the chosen option's boxes and lists
// that differ, each left (Calculate not pressed), then Well Data, then the contaminant.
void Retype(Site& site, const SiteTexts& wanted)
{
    site.chooseOption1(wanted.option1);
    const auto box = [&](Field field) {
        if (site.texts().text(field) == wanted.text(field))
            return;
        site.setText(field, wanted.text(field));
        site.leave(field);
    };
    const auto list = [&](Field field) {
        const UnitChoice& unit = *wanted.unit(field);
        if (*site.texts().unit(field) == unit)
            return;
        site.setUnit(field, unit.index, unit.typed);
        if (field == Field::VelocityUnit)
            site.leave(field);
        else if (field == Field::ConductivityUnit && unit.index >= 0)
            site.unitChosen(field);
    };
    if (wanted.option1) {
        box(Field::Velocity);
        list(Field::VelocityUnit);
    } else {
        box(Field::Conductivity);
        list(Field::ConductivityUnit);
        box(Field::Gradient);
        box(Field::Porosity);
        list(Field::CalculatedVelocityUnit);
    }
    for (Field field : {Field::WellName, Field::Distance, Field::Highest, Field::HighestDate,
                        Field::Recent, Field::RecentDate})
        box(field);
    site.chooseContaminant(wanted.contaminant);
}

// Everything a run shows: its messages, the solution boxes, the figures, GrdwtrVel2 and the
// reliability.
QString Shown(const Site& site, const RunResult& r)
{
    QStringList out;
    for (const RunMessage& m : r.outcome.messages)
        out << QStringLiteral("%1:%2").arg(int(m.kind)).arg(m.text);
    const ResultTexts& t = site.results();
    out << t.finalDistance << t.finalWidth << t.expirationDate << t.yearsLeft << t.currentDate;
    out << QString::number(r.computed) << QString::number(r.lengthFt.value_or(-1))
        << QString::number(r.widthFt.value_or(-1))
        << (r.expiration ? r.expiration->toString(Qt::ISODate) : QString())
        << QString::number(r.yearsLeft.value_or(-1e9), 'g', 17)
        << QString::number(r.velocityCmPerSec, 'g', 17)
        << QString::number(int(r.outcome.refusal.value_or(Refusal(-1))));
    // Under Option 1 GrdwtrVel2 is not read, and a box refused before the calculation leaves
    // it alone, as Calculate does: it keeps whatever was last calculated.
    if (!site.texts().option1 && r.outcome.refusal != Refusal::Entry)
        out << site.texts().calculatedVelocity;
    // A refused distance keeps the reliability of the last one accepted, on its own page; a run
    // that reads the distance shows the reliability of the distance it read.
    if (r.outcome.refusal != Refusal::Entry)
        out << QString::number(r.reliabilityPct) << site.reliabilityCaption();
    return out.join(QLatin1Char('|'));
}

} // namespace

QString Describe(const SiteTexts& t)
{
    QStringList out;
    for (Field field :
         {Field::Velocity, Field::VelocityUnit, Field::Conductivity, Field::ConductivityUnit,
          Field::Gradient, Field::Porosity, Field::CalculatedVelocityUnit, Field::Distance,
          Field::Highest, Field::HighestDate, Field::Recent, Field::RecentDate})
        out << t.text(field);
    return QStringLiteral("option %1 [%2]").arg(t.option1 ? 1 : 2).arg(out.join(QLatin1Char(',')));
}

// The invariant: whatever ran before, a RUN gives exactly what a freshly started site given
// the same inputs gives.
void TestSiteRun::rerunGivesWhatAFreshSiteGives()
{
    int computed = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QRandomGenerator random(seed);
        const SiteTexts first = RandomTexts(random);
        const SiteTexts second = RandomTexts(random);

        Site reused = Site::filled(first, kUs).site;
        reused.run(kToday);
        Retype(reused, second);
        const RunResult again = reused.run(kToday);

        Site fresh = Site::filled(second, kUs).site;
        const RunResult once = fresh.run(kToday);
        QVERIFY2(Shown(reused, again) == Shown(fresh, once),
                 qPrintable(QStringLiteral("seed %1 (%4 then %5):\n%2\n%3")
                                .arg(seed)
                                .arg(Shown(reused, again), Shown(fresh, once), Describe(first),
                                     Describe(second))));
        QVERIFY(reused.solutionsCurrent() == once.computed);
        computed += once.computed;
    }
    // The sets are a mix of computing and refused runs, so both paths are compared.
    QVERIFY2(computed > 60 && computed < 240, qPrintable(QString::number(computed)));
}

// RUN checks the Option 2 boxes without rewriting them: for every text, the check refuses
// exactly what the box's own leave rule refuses, with its words.
void TestSiteRun::hydroChecksSayWhatTheLeaveRulesSay_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    const char* texts[] = {"0.3",   "0",       "-0",     "0.0", "00",   "",        " ",
                           "abc",   "1e-7",    "1E+3",   "1e",  "e5",   "--1",     "1,000",
                           "1,5",   "1.000,5", "-0.25",  "150", "1e38", "1e39",    "1e308",
                           "1e309", "1e-320",  "1e-400", "nan", "inf",  " 0.005 ", "0x10"};
    for (const char* locale : {"en_US", "de_DE"}) {
        for (const char* text : texts)
            QTest::addRow("%s \"%s\"", locale, text) << locale << text;
    }
}

void TestSiteRun::hydroChecksSayWhatTheLeaveRulesSay()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    const QLocale l(locale);
    const std::pair<Field, RuleOutcome (*)(const QString&, const QLocale&)> rules[] = {
        {Field::Conductivity, LeaveConductivityBox},
        {Field::Gradient, LeaveGradientBox},
        {Field::Porosity, LeavePorosityBox},
    };
    for (const auto& [field, leave] : rules) {
        const RuleOutcome left = leave(text, l);
        const std::optional<QString> checked = HydroBoxRefusal(field, text, l);
        const std::optional<QString> said = left.message == RuleOutcome::Message::None
                                                ? std::nullopt
                                                : std::optional<QString>(left.messageText);
        QCOMPARE(checked, said);
    }
}

QTEST_MAIN(TestSiteRun)
#include "tst_siterun.moc"
