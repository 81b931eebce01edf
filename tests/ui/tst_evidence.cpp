#include "model/files/sitefile.h"
#include "tests/ui/pagesfixture.h"
#include "ui/charts/evidencewindow.h"
#include "ui/shell/evidencecommands.h"
#include "ui/shell/filecommands.h"

#include <QComboBox>
#include <QTableWidget>

// The monitoring history in the window: the Evidence window, "Use for Calibration", the mark
// on the rounds used, and the At-the-well chart's samples.
class TestEvidence : public QObject {
    Q_OBJECT
private slots:
    void withoutHistory();
    void useForCalibrationTypesThePair();
    void useForCalibrationNamesTheWellChosen();
    void editingABoxOfThePairEndsTheHistorysCalibration();
    void fileCalibratedFromItsHistory();
    void importSaysEachProblemAndKeepsOtherWells();
};

namespace {

// MW-2's rounds: a rise to 5000 ppb on Jan. 15, 1995, then a decline to 1000 on Jun. 15, 1997;
// MW-3 and a TBA sample beside them.
MonitoringHistory History()
{
    MonitoringHistory h;
    const std::vector<std::pair<QDate, double>> rounds = {
        {{1994, 10, 15}, 800},  {{1995, 1, 15}, 5000}, {{1995, 4, 15}, 4200}, {{1995, 7, 15}, 3600},
        {{1995, 10, 15}, 3000}, {{1996, 1, 15}, 2500}, {{1996, 4, 15}, 2000}, {{1996, 7, 15}, 1600},
        {{1996, 10, 15}, 1300}, {{1997, 6, 15}, 1000}};
    for (const auto& [date, ppb] : rounds)
        h.push_back({"MW-2", Contaminant::Mtbe, date, ppb, true});
    h.push_back({"MW-2", Contaminant::Mtbe, {1996, 12, 1}, 5, false});
    h.push_back({"MW-3", Contaminant::Mtbe, {1996, 1, 1}, 40, true});
    h.push_back({"MW-2", Contaminant::Tba, {1996, 1, 1}, 900, true});
    return h;
}

// Option 1 at 0.0000352 cm/sec and a well 80 ft from the source, named MW-2; no results yet.
void EnterSite(PagesFixture& f)
{
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    f.enter("GrdwtrVel1", "0.0000352");
    f.clickTab(WellDataTab);
    f.enter("WellName", "MW-2");
    f.enter("DistanceBox", "80");
}

QStringList Column(QTableWidget* table, int column)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, column)->text();
    return out;
}

QStringList WellBoxes(PagesFixture& f)
{
    return {f.text("HistoricalBox"), f.text("HighestDateBox"), f.text("RecentResultsBox"),
            f.text("RecentDateBox")};
}

EvidenceWindow* OpenEvidence(PagesFixture& f)
{
    f.window->evidenceCommands()->evidenceAction()->trigger();
    return f.window->evidenceCommands()->evidenceWindow();
}

} // namespace

void TestEvidence::withoutHistory()
{
    PagesFixture f;
    // Its shortcut reaches it from a box too, which keeps Ctrl+E for its own end of line.
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "80");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EvidenceWindow* window = f.window->evidenceCommands()->evidenceWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->showsEvidence());
    QCOMPARE(window->findChild<QLabel*>("EvidenceMessage")->text(),
             EvidenceWindow::noHistoryMessage());
}

void TestEvidence::useForCalibrationTypesThePair()
{
    PagesFixture f;
    EnterSite(f);
    f.window->setHistory(History());
    EvidenceWindow* window = OpenEvidence(f);
    QVERIFY(window->showsEvidence());
    QCOMPARE(window->wellList()->count(), 2); // MW-2 and MW-3 hold MTBE
    QCOMPARE(window->wellList()->currentText(), QString("MW-2"));
    QCOMPARE(window->findChild<QLabel*>("EvidenceSummary")->text(),
             QString("MW-2, MTBE: 11 rounds (10 detected) from Oct. 15, 1994 to Jun. 15, 1997"));
    QCOMPARE(window->findChild<QLabel*>("EvidenceVerdict")->text(),
             QString("Trend over the whole record: decreasing"));
    QCOMPARE(Column(window->checksTable(), 0), (QStringList{"Met", "Met", "Met", "Not met"}));
    QCOMPARE(Column(window->samplesTable(), 3), QStringList(11, QString()));

    f.messages.clear();
    QTest::mouseClick(window->useForCalibrationButton(), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(WellBoxes(f), (QStringList{"5,000.00", "1/15/1995", "1,000.00", "6/15/1997"}));
    QCOMPARE(f.currentTab(), int(WellDataTab));
    QCOMPARE(f.window->calibration(), std::optional(CalibrationSource{"MW-2", true}));
    const QStringList marks = Column(window->samplesTable(), 3);
    QCOMPARE(marks[1], QString("highest"));
    QCOMPARE(marks[10], QString("most recent"));
    QCOMPARE(marks.count(QString()), 9);

    // RUN gives what typing the pair gives, and the fit is now measured.
    f.clickTab(ResultsTab);
    f.click("BtnRun");
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    QCOMPARE(f.text("ExpirationDate"), QString("Nov. 4, 2012"));
    QVERIFY(window->checksTable()->item(3, 1)->text().startsWith("the model is within a factor"));
    // The chart shows the calibration well's MTBE samples, the two rounds ringed.
    const ombrelix::plot::WellSamples& samples = f.window->commands()->wellSamples();
    QCOMPARE(samples.samples.size(), std::size_t(11));
    QCOMPARE(samples.calibrationDates, (std::vector<QDate>{{1995, 1, 15}, {1997, 6, 15}}));
}

// Calibrating on another well of the history than the one the page names renames it: the page
// and the report name the well the results came from.
void TestEvidence::useForCalibrationNamesTheWellChosen()
{
    PagesFixture f;
    EnterSite(f);
    f.window->setHistory(History());
    EvidenceWindow* window = OpenEvidence(f);
    QComboBox* wells = window->wellList();
    wells->setCurrentIndex(int(wells->findText("MW-3")));
    emit wells->activated(wells->currentIndex());
    QCOMPARE(window->findChild<QLabel*>("EvidenceSummary")->text(),
             QString("MW-3, MTBE: 1 round (1 detected) from Jan. 1, 1996 to Jan. 1, 1996"));
    QVERIFY(f.window->evidenceCommands()->useForCalibration());
    QCOMPARE(f.text("WellName"), QString("MW-3"));
    QCOMPARE(f.window->calibration(), std::optional(CalibrationSource{"MW-3", true}));
    QCOMPARE(WellBoxes(f), (QStringList{"40.00", "1/1/1996", "40.00", "1/1/1996"}));
}

void TestEvidence::editingABoxOfThePairEndsTheHistorysCalibration()
{
    PagesFixture f;
    EnterSite(f);
    f.window->setHistory(History());
    EvidenceWindow* window = OpenEvidence(f);
    QTest::mouseClick(window->useForCalibrationButton(), Qt::LeftButton);
    QVERIFY(f.window->calibration()->fromHistory);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.clickTab(WellDataTab);
    f.enter("RecentResultsBox", "900");
    QCOMPARE(f.window->calibration(), std::optional(CalibrationSource{"MW-2", false}));
    QCOMPARE(Column(window->samplesTable(), 3), QStringList(11, QString()));
    QVERIFY(f.window->commands()->wellSamples().calibrationDates.empty());
}

// A file saved with its calibration from the history is typed from the history as it opens,
// whatever its boxes held.
void TestEvidence::fileCalibratedFromItsHistory()
{
    PagesFixture f;
    SiteDocument d;
    d.option = 1;
    d.velocity = NumberEntry::of(0.0000352);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.wellName = QStringLiteral("MW-2");
    d.distanceFt = NumberEntry::of(80);
    d.highestPpb = NumberEntry::of(7);
    d.history = History();
    d.calibration = CalibrationSource{"MW-2", true};
    const QString path = f.dir.filePath("history.ombrelix");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SiteFileBytes(d));
    file.close();
    QVERIFY(f.window->fileCommands()->openFile(path));
    QCOMPARE(WellBoxes(f), (QStringList{"5,000.00", "1/15/1995", "1,000.00", "6/15/1997"}));
    QCOMPARE(f.window->calibration(), std::optional(CalibrationSource{"MW-2", true}));
    QVERIFY(!f.window->fileCommands()->isModified());
    // Typed again from the history by the button, the site counts as changed.
    QVERIFY(f.window->evidenceCommands()->useForCalibration());
    QVERIFY(f.window->fileCommands()->isModified());
    f.clickTab(ResultsTab);
    f.click("BtnRun");
    QCOMPARE(f.text("FinalDistance"), QString("708"));
}

// An import says every row it left out by row and column, keeps the good rows and the other
// constituents out, and replaces only the wells and contaminants the file holds; a file without
// a contaminant column is of the site's contaminant.
void TestEvidence::importSaysEachProblemAndKeepsOtherWells()
{
    PagesFixture f;
    f.window->setHistory(History());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(f.dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    const QString tool = write("tool.csv", "WellName,Constituent,SampleDate,Result,Units,Flags\n"
                                           "MW-2,MTBE,1/15/1995,5000,ug/L,\n"
                                           "MW-2,Benzene,1/15/1995,12,ug/L,\n"
                                           "MW-2,MTBE,someday,4000,ug/L,\n"
                                           "MW-2,MTBE,1997-06-15,1,mg/L,\n");
    EvidenceCommands* commands = f.window->evidenceCommands();
    QVERIFY(commands->importMonitoringDataFrom(tool));
    QCOMPARE(f.messages.shown.size(), 1);
    const QString said = f.messages.texts().first();
    QVERIFY2(said.startsWith("tool.csv: 1 of its rows was left out, the others imported:\nrow 4: "
                             "column SampleDate"),
             qPrintable(said));
    MonitoringHistory mw2;
    for (const HistorySample& s : f.window->history())
        if (s.well == "MW-2" && s.contaminant == Contaminant::Mtbe)
            mw2.push_back(s);
    QCOMPARE(mw2, (MonitoringHistory{{"MW-2", Contaminant::Mtbe, {1995, 1, 15}, 5000, true},
                                     {"MW-2", Contaminant::Mtbe, {1997, 6, 15}, 1000, true}}));
    QCOMPARE(f.window->history().size(), std::size_t(4)); // MW-3 and MW-2's TBA stay
    QVERIFY(commands->evidenceWindow()->isVisible());
    QCOMPARE(Column(commands->evidenceWindow()->samplesTable(), 1),
             (QStringList{"5000 ppb", "1000 ppb"}));
    // Calibrating on it names the well the page left unnamed.
    QVERIFY(commands->useForCalibration());
    QCOMPARE(f.text("WellName"), QString("MW-2"));
    QCOMPARE(WellBoxes(f), (QStringList{"5,000.00", "1/15/1995", "1,000.00", "6/15/1997"}));

    // A row wrong in two columns is one row left out, each of its problems said.
    f.messages.clear();
    QVERIFY(commands->importMonitoringDataFrom(
        write("twice.csv", "WellName,Constituent,SampleDate,Result,Units\n"
                           "MW-2,MTBE,1/15/1995,5000,ug/L\n"
                           ",MTBE,someday,4000,ug/L\n"
                           "MW-2,MTBE,1997-06-15,1,mg/L\n")));
    QCOMPARE(f.messages.texts(),
             QStringList{"twice.csv: 1 of its rows was left out, the others imported:\n"
                         "row 3: column WellName: the well's name is missing\n"
                         "row 3: column SampleDate: \"someday\" is not a date as YYYY-MM-DD or "
                         "M/D/YYYY"});

    // The short layout without a contaminant column: the site's, here TBA.
    f.clickTab(ResultsTab);
    f.click("MTBEOption(1)");
    f.messages.clear();
    const QString plain = write("plain.csv", "well,date,result,flag\nMW-2,1996-01-01,<5,U\n");
    QVERIFY(commands->importMonitoringDataFrom(plain));
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(f.window->history().back(),
             (HistorySample{"MW-2", Contaminant::Tba, {1996, 1, 1}, 5, false}));
    QCOMPARE(f.window->history().size(), std::size_t(4)); // TBA's 900 ppb replaced
    // Nothing readable: said, and the history stays.
    QVERIFY(!commands->importMonitoringDataFrom(write("none.csv", "a,b\n1,2\n")));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.texts().first().startsWith("none.csv cannot be imported: "));
    QCOMPARE(f.window->history().size(), std::size_t(4));
}

QTEST_MAIN(TestEvidence)
#include "tst_evidence.moc"
