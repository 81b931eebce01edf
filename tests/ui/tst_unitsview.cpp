// View > Units in the real main window: metric redraws the open plume window's figures and
// charts in metres, hectares and µg/L, and its map export carries metres beside the feet, while
// the Results page stays in feet; the choice is the user's, not the site's.
#include "settings/unitchoice.h"
#include "tests/ui/pagesfixture.h"
#include "ui/charts/chartview.h"
#include "ui/charts/plumewindow.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>

using namespace ombrelix;

namespace {

void TypeExampleAndRun(PagesFixture& f)
{
    // 40 deg 0' 0" N, 74 deg 0' 0" W, for the map.
    f.clickTab(AdminTab);
    for (const char* box : {"Text9", "Text10", "Text11", "Text20", "Text12", "Text13"})
        f.enter(box, QString(box) == "Text9" ? "40" : QString(box) == "Text20" ? "74" : "0");
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    f.enter("GrdwtrVel1", "3.52E-05");
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "80");
    for (const char* text : {"5000", "1/15/1995", "1000", "6/15/1997"}) {
        f.pressTab();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    f.pressTab();
    f.clickTab(ResultsTab);
    f.click("BtnRun");
}

QAction* UnitsAction(PagesFixture& f, const char* name)
{
    auto* menu = f.window->findChild<QMenu*>("menuUnits");
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

} // namespace

class TestUnitsView : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        settings::UnitChoice::instance().choose(ombrelix::model::UnitSystem::UsCustomary);
    }
    void metricReachesThePlumeWindowOnly();
};

void TestUnitsView::metricReachesThePlumeWindowOnly()
{
    PagesFixture f;
    QAction* us = UnitsAction(f, "actionUnitsUs");
    QAction* metric = UnitsAction(f, "actionUnitsMetric");
    QVERIFY(us && metric);
    QVERIFY(us->isChecked() && !metric->isChecked());
    TypeExampleAndRun(f);
    QTest::keyClick(f.window.get(), Qt::Key_G, Qt::ControlModifier);
    PlumeWindow* plume = f.window->commands()->plumeWindow();
    QVERIFY(plume && plume->showsCharts());
    auto* figures = plume->findChild<QLabel*>("PlumeFigures");
    QVERIFY(figures->text().contains("708 x 283 ft"));

    metric->trigger();
    QVERIFY(metric->isChecked() && !us->isChecked());
    QCOMPARE(settings::ChosenUnitSystem(), ombrelix::model::UnitSystem::Metric);
    // The window redrew at once, every figure in metric units.
    QVERIFY2(figures->text().contains("Reported (the program's length and width rules): "
                                      "215.8 x 86.3 m"),
             qPrintable(figures->text()));
    QVERIFY(figures->text().contains("Envelope of 70 µg/L over all times: reach 216.6 m, width "
                                     "91.2 m, 1.47 ha"));
    QVERIFY(!figures->text().contains(" ft") && !figures->text().contains("acres"));
    QCOMPARE(plume->view(PlumeWindow::Which::Plan)->chart().x.unit, QString("m"));
    QCOMPARE(plume->view(PlumeWindow::Which::CentreLine)->chart().x.unit, QString("m"));
    QCOMPARE(plume->view(PlumeWindow::Which::Well)->chart().y.unit, QString("µg/L"));
    // The Results page keeps its feet.
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    QCOMPARE(f.text("FinalWidth"), QString("283"));

    // The map's features carry metres and hectares beside the feet and acres.
    auto* azimuth = plume->findChild<QLineEdit*>("FlowAzimuthBox");
    azimuth->setText("90");
    emit azimuth->editingFinished();
    const QString path = f.dir.filePath("plume.geojson");
    QVERIFY2(plume->exportGeoJson(path), qPrintable(f.messages.texts().join("|")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray features =
        QJsonDocument::fromJson(file.readAll()).object()["features"].toArray();
    QVERIFY(!features.isEmpty());
    for (const QJsonValue& feature : features) {
        const QJsonObject p = feature.toObject()["properties"].toObject();
        if (!p.contains("reach_ft"))
            continue;
        QVERIFY(std::abs(p["reach_m"].toDouble() - p["reach_ft"].toDouble() * 0.3048) < 1e-9);
        QVERIFY(std::abs(p["width_m"].toDouble() - p["width_ft"].toDouble() * 0.3048) < 1e-9);
        QVERIFY(std::abs(p["area_ha"].toDouble() - p["area_acres"].toDouble() * 0.40468564224) <
                1e-9);
    }

    // The CEA depth is typed in metres and kept in feet: 3 m is 3 / 0.3048 ft.
    auto* depth = plume->findChild<QLineEdit*>("CeaDepthBox");
    QVERIFY(depth);
    depth->setText("3");
    emit depth->editingFinished();
    QVERIFY(std::abs(plume->placement().ceaDepthFt.value_or(0) - 3 / 0.3048) < 1e-9);

    us->trigger();
    QCOMPARE(depth->text(), QString("9.842519685"));
    QVERIFY(figures->text().contains("708 x 283 ft"));
    // With the azimuth known the view is north up in the system's own unit; the flow-aligned
    // plan view, kept for the curves, follows the units.
    QCOMPARE(plume->charts()->plan.x.unit, QString("ft"));
    QVERIFY(f.messages.shown.isEmpty());
}

QTEST_MAIN(TestUnitsView)
#include "tst_unitsview.moc"
