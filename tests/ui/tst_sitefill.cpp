#include "model/site.h"
#include "tests/ui/pagesfixture.h"
#include "ui/base/controlnames.h"

#include <QLabel>

// A site filled headless from texts ends where a user typing the same texts into the window
// ends: the same record, the same texts, the same solutions.
class TestSiteFill : public QObject {
    Q_OBJECT
private slots:
    void fillEqualsTyping_data();
    void fillEqualsTyping();
    void siteFollowsEveryControl();
};

namespace {

void TypeWellData(PagesFixture& f)
{
    f.clickTab(WellDataTab);
    f.enter("WellName", "MW-2");
    f.enter("DistanceBox", "80");
    f.enter("HistoricalBox", "5000");
    f.enter("HighestDateBox", "1/15/1995");
    f.enter("RecentResultsBox", "1000");
    f.enter("RecentDateBox", "6/15/1997");
}

SiteTexts WellTexts()
{
    SiteTexts t;
    t.wellName = "MW-2";
    t.distance = "80";
    t.highest = "5000";
    t.highestDate = "1/15/1995";
    t.recent = "1000";
    t.recentDate = "6/15/1997";
    return t;
}

// The fields whose texts differ, each with both texts, so that a failure names them.
QStringList Differences(const SiteTexts& a, const SiteTexts& b)
{
    QStringList out;
    for (int i = 0; i <= int(Field::Contaminant); ++i) {
        const Field field = Field(i);
        if (a.text(field) != b.text(field))
            out << QString("field %1: '%2' / '%3'").arg(i).arg(a.text(field), b.text(field));
    }
    if (a.option1 != b.option1)
        out << "option";
    if (a.contaminant != b.contaminant)
        out << "contaminant";
    return out;
}

} // namespace

void TestSiteFill::fillEqualsTyping_data()
{
    QTest::addColumn<bool>("option1");
    QTest::newRow("option 1, cm/sec") << true;
    QTest::newRow("option 2, shown in m/day") << false;
}

void TestSiteFill::fillEqualsTyping()
{
    QFETCH(bool, option1);
    PagesFixture f;
    SiteTexts texts = WellTexts();
    texts.option1 = option1;
    f.clickTab(HydroTab);
    if (option1) {
        f.click("Option1");
        f.enter("GrdwtrVel1", "0.0000352");
        f.choose("Vel1Units", 3);
        f.pressTab();
        texts.velocity = "0.0000352";
        texts.velocityUnit = UnitChoice{3, {}};
    } else {
        f.enter("ConductivityBox", "10");
        f.enter("GradientBox", "0.005");
        f.enter("PorosityBox", "0.25");
        f.choose("Vel2Units", 5);
        f.click("Option2Button");
        texts.conductivity = "10";
        texts.gradient = "0.005";
        texts.porosity = "0.25";
        texts.calculatedVelocityUnit = UnitChoice{5, {}};
    }
    TypeWellData(f);
    // The Admin boxes last: once one of them has been left by a tab change, the window runs no
    // other page's leave rule, a fault of the window's own.
    f.clickTab(AdminTab);
    f.enter("Text1", "Corner garage");
    texts.siteName = "Corner garage";
    f.clickTab(ResultsTab);
    f.click("MTBEOption(1)");
    texts.contaminant = Contaminant::Tba;
    QCOMPARE(f.messages.texts(), QStringList());

    FilledSite filled = Site::filled(texts, f.window->context().locale, {70, 100});
    QVERIFY(filled.messages.empty());
    QCOMPARE(Differences(filled.site.texts(), f.window->site().texts()), QStringList());
    QCOMPARE(filled.site.texts(), f.window->site().texts());
    QCOMPARE(filled.site.state(), f.state());

    f.click("BtnRun");
    const RunResult headless = filled.site.run(QDate(2000, 1, 1));
    QCOMPARE(filled.site.results(), f.window->site().results());
    QCOMPARE(f.text("FinalDistance"), filled.site.results().finalDistance);
    QCOMPARE(f.text("ExpirationDate"), filled.site.results().expirationDate);
    QCOMPARE(f.text("YearsLeft"), filled.site.results().yearsLeft);
    QVERIFY(headless.computed);
    QCOMPARE(filled.site.state(), f.state());
}

// Whatever changes a control (typing, a rule's rewrite, a choice, the program itself), the
// window's site holds what the control shows.
void TestSiteFill::siteFollowsEveryControl()
{
    PagesFixture f;
    const auto check = [&] {
        const SiteTexts& texts = f.window->site().texts();
        for (int i = 0; i <= int(Field::Contaminant); ++i) {
            const Field field = Field(i);
            const QString name = ControlName(field);
            if (name.isEmpty())
                continue;
            QString shown;
            if (auto* list = f.window->findChild<QComboBox*>(name))
                shown = list->currentText();
            else
                shown = f.find<QLineEdit>(name)->text();
            QCOMPARE(texts.text(field), shown);
        }
        QCOMPARE(f.window->site().reliabilityCaption(), f.find<QLabel>("RelyNumber")->text());
        QCOMPARE(texts.option1, f.find<QRadioButton>("Option1")->isChecked());
        QCOMPARE(texts.contaminant == Contaminant::Tba,
                 f.find<QRadioButton>("MTBEOption(1)")->isChecked());
    };
    check();
    f.clickTab(HydroTab);
    f.enter("ConductivityBox", "-2.5");
    f.choose("CondUnits", 4);
    f.typeIntoList("Vel2Units", "furlongs");
    f.click("Option2Button");
    check();
    f.click("Option1");
    f.enter("GrdwtrVel1", "abc");
    f.find<QComboBox>("Vel1Units")->setEditText("leagues"); // the text alone, not the entry
    check();
    TypeWellData(f);
    f.enter("DistanceBox", "10");
    f.clickTab(ResultsTab);
    f.click("MTBEOption(1)");
    f.click("BtnRun");
    check();
    QCOMPARE(f.window->site().results().finalDistance, f.text("FinalDistance"));
    QCOMPARE(f.window->site().results().currentDate, f.text("CurrentDate"));
}

QTEST_MAIN(TestSiteFill)
#include "tst_sitefill.moc"
