/*
 * Drives a Site as a window would, from box texts through a run to the shown results, without any
 * widget. Site::filled enters a whole set of texts and gathers the messages the boxes raise; run
 * then computes from the state those texts left. The tests compare the filled site with one
 * operated step by step, and the run's typed results with the texts shown for them.
 */
#include "model/base/units.h"
#include "model/site.h"
#include "tests/support/examplerun.h"

#include <QTest>
#include <cmath>

using namespace ombrelix::model;

// The site model alone: texts in, solutions out, no widget anywhere.
class TestSite : public QObject {
    Q_OBJECT
private slots:
    void freshSite();
    void workedExamples_data();
    void workedExamples();
    void filledEqualsTypedBoxByBox();
    void filledGathersTheRulesMessages();
    void filledLeavesStartTextsAlone();
    void optionTwoSite();
    void refusedRun();
    void adminBoxesKeepTheirLength();
};

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QDate kToday(2000, 1, 1);

// Compared word for word with the message of a run whose recent date step fails, so both have to
// change together.
const QString RecentAnchorFailed =
    "The Expiration date for the CEA is not valid. Please review your input data.";

} // namespace

void TestSite::freshSite()
{
    const Site site = Site::fresh(kUs, {70, 100});
    const ModelState& s = site.state();
    QCOMPARE(s.DistanceCm, Value::whole16(1));
    // The start velocities are exactly 0.000352, while 1 ft/day converted as 30.48 / 86400 is
    // about 0.00035278. The comparison therefore tells the preset value from a calculated one.
    QCOMPARE(s.Vel1CmSec, Value::real(0.000352));
    QCOMPARE(s.Vel2CmSec, Value::real(0.000352));
    QCOMPARE(s.CondUnitIndex, Value::whole16(0));
    QCOMPARE(s.VelocityReady, Value::whole16(1));
    QCOMPARE(s.MtbeActionLevel.toDouble(), 70.0);
    QCOMPARE(s.TbaActionLevel.toDouble(), 100.0);
    QCOMPARE(site.texts(), SiteTexts());
    QCOMPARE(site.texts().text(Field::CalculatedVelocityUnit), QString("ft/day"));
    QCOMPARE(site.reliabilityCaption(), QString("00"));
}

void TestSite::workedExamples_data()
{
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QDate>("expiration");
    QTest::addColumn<QString>("expirationText");
    QTest::addColumn<double>("yearsLeft");
    QTest::addColumn<QString>("yearsLeftText");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("0.001 cm/sec") << "0.001" << QDate(1998, 1, 2) << "Jan. 2, 1998" << -2.0 << "-2"
                                  << QStringList();
    QTest::newRow("0.0000352 cm/sec")
        << "0.0000352" << QDate(2012, 11, 4) << "Nov. 4, 2012" << 12.9 << "12.9" << QStringList();
    QTest::newRow("0.000352 cm/sec") << "0.000352" << QDate(1996, 10, 5) << "Oct. 5, 1996" << -3.2
                                     << "-3.2" << QStringList{RecentAnchorFailed};
}

void TestSite::workedExamples()
{
    QFETCH(QString, velocity);
    QFETCH(QDate, expiration);
    QFETCH(QString, expirationText);
    QFETCH(double, yearsLeft);
    QFETCH(QString, yearsLeftText);
    QFETCH(QStringList, messages);

    FilledSite filled = Site::filled(ExampleSiteTexts(velocity), kUs);
    QVERIFY(filled.messages.empty());
    const RunResult r = filled.site.run(kToday);

    QStringList said;
    // The messages are compared as a list of texts, so their order and number count too. The kind
    // is checked here because the texts alone do not carry it.
    for (const RunMessage& m : r.outcome.messages) {
        QCOMPARE(m.kind, RunMessage::Kind::InputError);
        said << m.text;
    }
    QCOMPARE(said, messages);
    QVERIFY(r.computed);
    QCOMPARE(r.lengthFt, std::optional<int>(708));
    QCOMPARE(r.widthFt, std::optional<int>(283));
    QCOMPARE(r.expiration, std::optional<QDate>(expiration));
    QVERIFY(r.yearsLeft);
    // At 0.0000352 cm/s the days between are 4691, and 4691 / 365 = 12.852 is rounded to 12.9. The
    // check below allows half a tenth for that rounding.
    QCOMPARE(*r.yearsLeft, yearsLeft);
    // Years from the day's date: the days between, in tenths of a 365-day year.
    QVERIFY(std::abs(*r.yearsLeft - kToday.daysTo(expiration) / 365.0) <= 0.05);
    QCOMPARE(r.asOf, std::optional<QDate>(kToday));
    // 100 (1 - 4.7203 d^-0.7246) at 80 ft.
    QCOMPARE(r.reliabilityPct, int(std::lround(100 * (1 - 4.7203 * std::pow(80.0, -0.7246)))));
    QCOMPARE(r.velocityCmPerSec, velocity.toDouble());

    const ResultTexts& shown = filled.site.results();
    QCOMPARE(shown.finalDistance, QString("708"));
    QCOMPARE(shown.finalWidth, QString("283"));
    QCOMPARE(shown.expirationDate, expirationText);
    QCOMPARE(shown.yearsLeft, yearsLeftText);
    QCOMPARE(shown.currentDate, QString("Jan. 1, 2000"));
}

// Filling equals typing each box and leaving it in the page's order, one operation at a time.
void TestSite::filledEqualsTypedBoxByBox()
{
    const SiteTexts wanted = ExampleSiteTexts("0.0000352");
    Site typed = Site::fresh(kUs);
    // Option 1 has to be chosen before its velocity box is typed into, because a fresh site starts
    // on option 2, where that box keeps its text.
    typed.chooseOption1(true);
    typed.setText(Field::Velocity, wanted.velocity);
    typed.leave(Field::Velocity);
    typed.setUnit(Field::VelocityUnit, int(RateUnit::CmPerSec));
    typed.leave(Field::VelocityUnit);
    // Both sites must end with the same state as well as the same texts, so the order here is that
    // of the page.
    for (Field f :
         {Field::Distance, Field::Highest, Field::HighestDate, Field::Recent, Field::RecentDate}) {
        typed.setText(f, wanted.text(f));
        typed.leave(f);
    }
    const FilledSite filled = Site::filled(wanted, kUs);
    QCOMPARE(filled.site.state(), typed.state());
    QCOMPARE(filled.site.texts(), typed.texts());
    // The boxes show their rewritten texts.
    QCOMPARE(filled.site.texts().velocity, QString("3.52E-05"));
    QCOMPARE(filled.site.texts().highest, QString("5,000.00"));
    QCOMPARE(filled.site.texts().highestDate, QString("1/15/1995"));
    QCOMPARE(filled.site.reliabilityCaption(), QString("80"));
}

void TestSite::filledGathersTheRulesMessages()
{
    SiteTexts t = ExampleSiteTexts("0.001");
    t.distance = "30";  // the reliability question, answered Yes
    t.highest = "abc";  // no number
    t.recent = "99999"; // above the highest
    const FilledSite filled = Site::filled(t, kUs);
    // One message for each faulty box, in the order the boxes are filled, and a message does not
    // stop the boxes after it. At 30 ft the reliability is 100 x (1 - 0.4015) = 59.9%, below the
    // 75% that raises the question.
    QCOMPARE(filled.messages.size(), size_t(3));
    QCOMPARE(filled.messages[0].field, Field::Distance);
    QCOMPARE(filled.messages[0].message.kind, RunMessage::Kind::Question);
    QCOMPARE(filled.messages[0].message.text,
             QString("The reliability of the calibration is less than 75%. Are you sure you want "
                     "to use this well?"));
    QCOMPARE(filled.messages[1].field, Field::Highest);
    QCOMPARE(filled.messages[1].message,
             (RunMessage{RunMessage::Kind::Warn, "Concentration Must Be a Number"}));
    QCOMPARE(filled.messages[2].field, Field::Recent);
    QCOMPARE(filled.messages[2].message.kind, RunMessage::Kind::Warn);
    // The answer Yes keeps the distance.
    QCOMPARE(filled.site.state().DistanceCm.toDouble(), 30 * CmPerFoot);
}

void TestSite::filledLeavesStartTextsAlone()
{
    // Only the calculation runs on a site at its start texts: GrdwtrVel2 shows its result.
    const FilledSite filled = Site::filled(SiteTexts(), kUs);
    QVERIFY(filled.messages.empty());
    Site fresh = Site::fresh(kUs);
    // The start texts have option 2 chosen, so filling ends with this calculation. The option 1
    // site typed box by box matches its filled twin without the call.
    fresh.calculateVelocity();
    QCOMPARE(filled.site.state(), fresh.state());
    QCOMPARE(filled.site.texts(), fresh.texts());

    // The other option's boxes cannot be typed into.
    SiteTexts t;
    t.velocity = "5";
    QCOMPARE(Site::filled(t, kUs).site.texts().velocity, QString("1"));
}

// Option 2: 10 ft/day x 0.005 / 0.25 = 0.2 ft/day, shown in m/day.
void TestSite::optionTwoSite()
{
    SiteTexts t = ExampleSiteTexts("1");
    t.option1 = false;
    t.conductivity = "10";
    t.gradient = "0.005";
    t.porosity = "0.25";
    t.calculatedVelocityUnit = UnitChoice{int(RateUnit::MPerDay), {}};
    FilledSite filled = Site::filled(t, kUs);
    QVERIFY(filled.messages.empty());
    // 0.2 x 30.48 / 86400 is about 7.06E-05 cm/s, well inside the accepted range, so the run below
    // is not refused. The record keeps cm/s whatever unit the result is shown in.
    const double cmPerSec = 0.2 * CmPerFoot / 86400;
    QVERIFY(std::abs(filled.site.state().Vel2CmSec.toDouble() / cmPerSec - 1) < 1e-6);
    QCOMPARE(filled.site.texts().calculatedVelocity, QString("6.10E-02")); // 0.2 ft = 0.06096 m
    const RunResult r = filled.site.run(kToday);
    QVERIFY(r.computed);
    QCOMPARE(r.calculatedVelocity, QString("6.10E-02"));
    QVERIFY(std::abs(r.velocityCmPerSec / cmPerSec - 1) < 1e-6);
}

void TestSite::refusedRun()
{
    FilledSite filled = Site::filled(ExampleSiteTexts("0"), kUs);
    const RunResult r = filled.site.run(kToday);
    QVERIFY(!r.computed);
    // A refused run says why and names the box to return to, leaves its optional results unset and
    // leaves the shown results as they were before any run.
    QCOMPARE(r.outcome.refusal, std::optional<Refusal>(Refusal::Velocity));
    QCOMPARE(r.outcome.bringForward, std::optional<Field>(Field::Velocity));
    QVERIFY(!r.lengthFt && !r.expiration && !r.yearsLeft && !r.asOf);
    QCOMPARE(filled.site.results(), ResultTexts());

    Site site = Site::filled(ExampleSiteTexts("0.001"), kUs).site;
    // The velocity is good this time and the example's contaminant has an action level of 0, so
    // the refusal has another cause.
    site.setActionLevels({0, 100});
    QCOMPARE(site.run(kToday).outcome.refusal, std::optional<Refusal>(Refusal::ActionLevel));
}

void TestSite::adminBoxesKeepTheirLength()
{
    // Texts that are too long are cut at the end without a message being looked for: 45 letters
    // keep 40, nine digits keep seven, three keep two.
    SiteTexts t;
    t.siteName = QString(45, 'x');
    t.ustNumber = "123456789";
    t.latitudeDegrees = "123";
    const SiteTexts kept = Site::filled(t, kUs).site.texts();
    QCOMPARE(kept.siteName, QString(40, 'x'));
    QCOMPARE(kept.ustNumber, QString("1234567"));
    QCOMPARE(kept.latitudeDegrees, QString("12"));
}

QTEST_GUILESS_MAIN(TestSite)
#include "tst_site.moc"
