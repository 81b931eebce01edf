#include "tests/support/clickpoint.h"
#include "tests/ui/pagesfixture.h"

// An Admin box left in each of the ways a user leaves it, then the Well Data page typed and RUN:
// leaving the Admin page must not keep the other pages' rules from rewriting and storing their
// boxes. The events follow each other without the event loop turning in between, as they do when
// input arrives in a burst.
class TestLeavePaths : public QObject {
    Q_OBJECT
private slots:
    void laterPagesStillRunTheirRules_data();
    void laterPagesStillRunTheirRules();
};

void TestLeavePaths::laterPagesStillRunTheirRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("kept");

    // County keeps 10 characters; Longitude seconds, the page's last box, keeps 4.
    const QString county = "Middlesex County";
    const QString cutCounty = "Middlesex ";
    QTest::newRow("no Admin box typed") << ""
                                        << "" << QStringList() << "";
    QTest::newRow("Tab") << "Text4" << county << QStringList{"Tab"} << cutCounty;
    QTest::newRow("Enter") << "Text4" << county << QStringList{"Enter"} << cutCounty;
    QTest::newRow("Enter in the last box") << "Text13"
                                           << "12.3456" << QStringList{"Enter"} << "12.3";
    QTest::newRow("click on another tab")
        << "Text4" << county << QStringList{"Hydro tab"} << cutCounty;
    QTest::newRow("click on a box of the page")
        << "Text4" << county << QStringList{"Site Name box"} << cutCounty;
    QTest::newRow("Tab, then another tab")
        << "Text4" << county << QStringList{"Tab", "Hydro tab"} << cutCounty;
    QTest::newRow("Enter, then another tab")
        << "Text4" << county << QStringList{"Enter", "Hydro tab"} << cutCounty;
    QTest::newRow("Enter in the last box, then another tab")
        << "Text13"
        << "12.3456" << QStringList{"Enter", "Hydro tab"} << "12.3";
    QTest::newRow("box of the page, then another tab")
        << "Text4" << county << QStringList{"Site Name box", "Hydro tab"} << cutCounty;
}

void TestLeavePaths::laterPagesStillRunTheirRules()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, steps);
    QFETCH(QString, kept);

    PagesFixture f;
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    f.enter("GrdwtrVel1", "0.001");

    if (!box.isEmpty()) {
        f.clickTab(AdminTab);
        QCOMPARE(f.currentTab(), int(AdminTab));
        f.typeInto(box, typed);
        for (const QString& step : steps) {
            if (step == "Tab")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else if (step == "Enter")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else if (step == "Site Name box")
                QTest::mouseClick(f.find<QLineEdit>("Text1"), Qt::LeftButton);
            else
                f.clickTab(HydroTab);
        }
    }

    f.clickTab(WellDataTab);
    QCOMPARE(f.currentTab(), int(WellDataTab));
    f.typeInto("DistanceBox", "80");
    // Tab walks the boxes in the window's order, each selected as the focus arrives.
    for (const char* text : {"5000", "1/15/1995", "1000", "6/15/1997", ""}) {
        f.pressTab();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    if (!box.isEmpty())
        QCOMPARE(f.text(box), kept);
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(f.text("DistanceBox"), QString("80"));
    QCOMPARE(f.text("HistoricalBox"), QString("5,000.00"));
    QCOMPARE(f.text("RecentResultsBox"), QString("1,000.00"));
    QCOMPARE(f.state().DistanceCm.toDouble(), 80 * 30.48);
    QCOMPARE(f.state().PeakConc.toDouble(), 5000.0);
    QCOMPARE(f.state().RecentConc.toDouble(), 1000.0);

    // 80 ft from the source at 0.001 cm/sec: a plume of 708 ft by 283 ft.
    f.clickTab(ResultsTab);
    auto* run = f.find<QPushButton>("BtnRun");
    QTest::mouseClick(run, Qt::LeftButton, {}, ClickPoint(run));
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    QCOMPARE(f.text("FinalWidth"), QString("283"));
    QCOMPARE(f.text("ExpirationDate"), QString("Jan. 2, 1998"));
}

QTEST_MAIN(TestLeavePaths)
#include "tst_leavepaths.moc"
