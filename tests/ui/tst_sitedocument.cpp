/*
 * Drives the main window with typed entries, menu actions and drops, and compares what it then
 * shows with what the files hold. A test queues the answers to file dialogs and message boxes
 * first and triggers the command afterwards, since a command asks for them while it runs.
 * DocumentFixture supplies the window with those queues, and its Screen snapshots serve to compare
 * the window before and after a step or between two windows. Files saved through the fixture are
 * also handed to one collection shared by the tests, which the last test checks against the
 * schema, so that test depends on the others having run.
 */
#include "model/text/textnumbers.h"
#include "ombrelix/version.h"
#include "settings/actionlevels.h"
#include "tests/report/pdfreader.h"
#include "tests/support/sitefileschema.h"
#include "tests/ui/pagesfixture.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/shell/evidencecommands.h"
#include "ui/shell/filechooser.h"
#include "ui/shell/filecommands.h"
#include "ui/shell/menubar.h"
#include "ui/shell/recentfiles.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QTemporaryFile>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// The site as a document: saved, reopened, asked about before anything unsaved is lost, and bad
// files refused with the window left as it was. Driven through the real window, offscreen.

namespace {

// Answers the file dialogs from queues; an empty queue is a cancelled dialog.
struct QueuedFileChooser : FileChooser {
    std::optional<QString> openSite(QWidget*, const QString&) override { return next(opens); }
    std::optional<QString> saveSite(QWidget*, const QString& suggested) override
    {
        // The suggestion is noted before the queue is asked, so it is there even when the dialog
        // counts as cancelled, and the length of the list tells how often a file was asked for.
        suggestions << suggested;
        return next(saves);
    }
    std::optional<QString> savePdf(QWidget*, const QString& suggested) override
    {
        suggestions << suggested;
        return next(pdfs);
    }
    static std::optional<QString> next(QStringList& queue)
    {
        if (queue.isEmpty())
            return std::nullopt;
        // Answers are used up in the order they were queued. One that is still there after a
        // command shows that the command never opened its dialog.
        return queue.takeFirst();
    }
    QStringList opens, saves, pdfs, suggestions;
};

// Everything the window shows that a site file carries, and the record behind it.
struct Screen {
    std::map<QString, QString> texts; // boxes, lists' texts, RelyNumber
    std::map<QString, int> indexes;   // lists
    std::map<QString, bool> checked;  // option buttons
    std::map<QString, bool> enabled;
    QString title;
    bool modified = false;
    ModelState state;

    // Compares member by member and text by text, for the cases where nothing at all may have
    // changed. SameScreen is the more lenient comparison for a reopened file.
    bool operator==(const Screen&) const = default;
};

// The fields of two records that differ.
QStringList StateDifferences(const ModelState& a, const ModelState& b)
{
    QStringList out;
// The field's name becomes the text in the list, so a failure names the fields. A field added to
// ModelState has to be added below as well, or the tests that compare records through this list
// will not notice a difference in it.
#define OMBRELIX_FIELD(name)                                                                       \
    if (!(a.name == b.name))                                                                       \
    out << QStringLiteral(#name)
    OMBRELIX_FIELD(Gradient);
    OMBRELIX_FIELD(Porosity);
    OMBRELIX_FIELD(Conductivity);
    OMBRELIX_FIELD(Velocity);
    OMBRELIX_FIELD(Vel1UnitIndex);
    OMBRELIX_FIELD(Vel1CmSec);
    OMBRELIX_FIELD(Vel2CondUnits);
    OMBRELIX_FIELD(CondUnitIndex);
    OMBRELIX_FIELD(Vel2CmSec);
    OMBRELIX_FIELD(Vel1Entered);
    OMBRELIX_FIELD(PeakConc);
    OMBRELIX_FIELD(RecentConc);
    OMBRELIX_FIELD(DistanceCm);
    OMBRELIX_FIELD(PeakTime);
    OMBRELIX_FIELD(SourceMass);
    OMBRELIX_FIELD(FinalTime);
    OMBRELIX_FIELD(Expiration);
    OMBRELIX_FIELD(PeakExpiration);
    OMBRELIX_FIELD(RecentExpiration);
    OMBRELIX_FIELD(VelocityRejected);
    OMBRELIX_FIELD(VelocityReady);
    OMBRELIX_FIELD(LengthCoef);
    OMBRELIX_FIELD(PlumeLength);
    OMBRELIX_FIELD(PlumeWidth);
    OMBRELIX_FIELD(Reliability);
    OMBRELIX_FIELD(MtbeActionLevel);
    OMBRELIX_FIELD(TbaActionLevel);
#undef OMBRELIX_FIELD
    return out;
}

// Two texts a box can show for the same entry: equal, or the same number in the locale (a box
// left at its start text "1" is not typed on reopening, while the user's leave wrote 1.00E+00).
bool SameEntry(const QString& a, const QString& b, const QLocale& locale)
{
    // Both texts must be numbers before their values count, so "5000" matches "5,000.00" in the
    // English locale, while two different words are never the same entry.
    return a == b || (IsNumberText(a, locale) && IsNumberText(b, locale) &&
                      TextToNumber(a, locale) == TextToNumber(b, locale));
}

bool SameScreen(const Screen& a, const Screen& b, const QLocale& locale)
{
    // With equal sizes, finding each name of one screen in the other is enough to show that both
    // have the same names.
    if (a.texts.size() != b.texts.size())
        return false;
    for (const auto& [name, text] : a.texts) {
        const auto other = b.texts.find(name);
        if (other == b.texts.end() || !SameEntry(text, other->second, locale))
            return false;
    }
    // Only the texts get the lenient comparison; the other members must be equal, the record
    // behind the window included.
    return a.indexes == b.indexes && a.checked == b.checked && a.enabled == b.enabled &&
           a.title == b.title && a.modified == b.modified && a.state == b.state;
}

QString Describe(const Screen& a, const Screen& b)
{
    // Texts are compared exactly here, so the list can also name pairs such as "1" and "1.00E+00"
    // that SameScreen lets pass.
    QStringList out;
    for (const auto& [name, text] : a.texts) {
        const auto other = b.texts.find(name);
        if (other == b.texts.end() || other->second != text)
            out << QStringLiteral("%1: \"%2\" / \"%3\"")
                       .arg(name, text, other == b.texts.end() ? "-" : other->second);
    }
    // at() throws for a name it does not know, so both screens have to come from windows with the
    // same lists. The same holds for the option buttons and the enabled states below.
    for (const auto& [name, index] : a.indexes)
        if (b.indexes.at(name) != index)
            out << QStringLiteral("%1 index %2 / %3").arg(name).arg(index).arg(b.indexes.at(name));
    for (const auto& [name, on] : a.checked)
        if (b.checked.at(name) != on)
            out << name + QStringLiteral(" checked differs");
    for (const auto& [name, on] : a.enabled)
        if (b.enabled.at(name) != on)
            out << name + QStringLiteral(" enabled differs");
    if (a.title != b.title)
        out << a.title + QStringLiteral(" / ") + b.title;
    if (a.modified != b.modified)
        out << QStringLiteral("modified differs");
    const QStringList fields = StateDifferences(a.state, b.state);
    if (!fields.isEmpty())
        out << QStringLiteral("record: ") + fields.join(QStringLiteral(", "));
    return out.join(QStringLiteral("; "));
}

const QString Example80 = QStringLiteral("80");

// The pages' fixture with the file side added: queued file dialogs, a list of recent files of its
// own, and helpers that save, open and read files in the fixture's temporary folder.
struct DocumentFixture : PagesFixture {
    explicit DocumentFixture(const QLocale& locale = QLocale(QLocale::English,
                                                             QLocale::UnitedStates))
        : PagesFixture({}, false, locale),
          settings(dir.filePath("recent.ini"), QSettings::IniFormat), recent(settings)
    {
        // From here on the file commands get their answers from the queues, and the recent files
        // go to an ini file in the temporary folder instead of the user's settings.
        window->setFileChooser(&chooser);
        window->fileCommands()->setRecentFiles(&recent);
    }

    // A page change lets the rule of the box it hid run before anything else happens, as the
    // event loop does between a user's clicks.
    void clickTab(int index)
    {
        PagesFixture::clickTab(index);
        // Without this an entry's rule could still be waiting when the test reads the box or the
        // messages.
        QCoreApplication::processEvents();
        // Offscreen, nothing hands the activation back once a list's popup has closed.
        if (QApplication::activeWindow() != window.get()) {
            // Typing goes to the widget that has the focus, and an inactive window has none to
            // give, so the activation is asked for and waited for.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }
    }

    void choose(const QString& listName, int index)
    {
        PagesFixture::choose(listName, index);
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != window.get()) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }
    }

    Screen screen() const
    {
        Screen s;
        // Boxes without an object name are passed over, because they would all share one entry of
        // the map. The text typed into a list is taken from the list itself below.
        for (QLineEdit* box : window->tabs()->findChildren<QLineEdit*>()) {
            if (!box->objectName().isEmpty())
                s.texts[box->objectName()] = box->text();
        }
        for (QComboBox* list : window->tabs()->findChildren<QComboBox*>()) {
            s.texts[list->objectName()] = list->currentText();
            s.indexes[list->objectName()] = list->currentIndex();
            s.enabled[list->objectName()] = list->isEnabled();
        }
        for (QRadioButton* option : window->tabs()->findChildren<QRadioButton*>())
            s.checked[option->objectName()] = option->isChecked();
        // Apart from the lists, the enabled state is recorded for these three controls only.
        for (const char* name : {"GrdwtrVel1", "ConductivityBox", "Option2Button"})
            s.enabled[name] = find<QWidget>(name)->isEnabled();
        s.texts["RelyNumber"] = find<QLabel>("RelyNumber")->text();
        s.title = window->windowTitle();
        s.modified = window->isWindowModified();
        // The record is copied, so the snapshot keeps its values while the window goes on
        // changing.
        s.state = window->state();
        return s;
    }
    FileCommands& files() { return *window->fileCommands(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    // Goes through Save As each time, so the name given becomes the window's current file. Returns
    // false when the save was refused.
    bool save(const QString& name)
    {
        chooser.saves << file(name);
        const bool saved = files().saveAs();
        // Only a file that was really written is handed to the collection for the schema test.
        if (saved)
            written.keepFile(file(name));
        return saved;
    }
    // Queues the name and runs the Open command. If the window has unsaved changes, the answer to
    // that question must have been queued before the call.
    void open(const QString& name)
    {
        chooser.opens << file(name);
        files().open();
    }
    void run()
    {
        // Changing the page first takes the focus from a box that was just typed in, so its rule
        // has run before RUN is pressed.
        clickTab(ResultsTab);
        click("BtnRun");
    }
    QStringList solutions() const
    {
        return {text("FinalDistance"), text("FinalWidth"), text("ExpirationDate")};
    }
    // Puts bytes into the folder without going through the window, for files the window would not
    // write itself. A folder in the name has to exist already; the data is flushed when the QFile
    // goes out of scope.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile out(file(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile in(file(name));
        // A file that is missing or cannot be opened reads as empty.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QueuedFileChooser chooser;
    // Must stay before the list of recent files, which is constructed on it. The folder it lies in
    // belongs to the base class and therefore exists before both.
    QSettings settings;
    RecentFiles recent;
    // Static, because each fixture lasts for one test at most while the schema test wants the
    // files of many.
    static WrittenSiteFiles written;
};

WrittenSiteFiles DocumentFixture::written;

// The example site typed as a user would: Option 1, 0.0000352 cm/sec; the well 80 ft from the
// source, 5000 ppb on 1/15/1995 and 1000 ppb on 6/15/1997; a site name.
void TypeExampleSite(DocumentFixture& f, bool german)
{
    f.clickTab(AdminTab);
    f.enter("Text1", "Corner Service Station");
    f.clickTab(HydroTab);
    f.click("Option1");
    // Entry 3 of this list is cm/sec. It is chosen before the number is entered, so the number is
    // read in that unit from the start.
    f.choose("Vel1Units", 3);
    // Each locale gets its own decimal mark, and below its own order and separators for the dates.
    f.enter("GrdwtrVel1", german ? "0,0000352" : "0.0000352");
    f.clickTab(WellDataTab);
    f.enter("DistanceBox", Example80);
    // The highest concentration goes in before the recent one, which has to be lower than it.
    f.enter("HistoricalBox", "5000");
    f.enter("HighestDateBox", german ? "15.01.1995" : "1/15/1995");
    f.enter("RecentResultsBox", "1000");
    f.enter("RecentDateBox", german ? "15.06.1997" : "6/15/1997");
}

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

// Needed to use the answer as a column of a test's data table.
Q_DECLARE_METATYPE(UnsavedAnswer)

class TestSiteDocument : public QObject {
    Q_OBJECT
private slots:
    void menus_data();
    void menus();
    void exampleSiteSavedAndReopened_data();
    void exampleSiteSavedAndReopened();
    void savedUnderGermanOpensUnderEnglish();
    void everyBoxRoundTrips_data();
    void everyBoxRoundTrips();
    void wholeValuesBehindRoundedBoxesSurvive();
    void ruleMessagesGatheredInOneBox();
    void distanceQuestionCountsAsYes();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void noQuestionWithoutChanges();
    void hostileFilesRefused_data();
    void hostileFilesRefused();
    void failedSaveKeepsEverything();
    void saveTargetsThatAreNoFile_data();
    void saveTargetsThatAreNoFile();
    void saveThroughALink();
    void titleNamesTheSite();
    void resultsOnlyWhileCurrent();
    void plumePlacementKept();
    void version2MembersKeptThroughOpenAndSave();
    void recentFiles();
    void droppedFileOpens();
    void openedBeforeThePagesAreBuilt();
    void exportPdf();
    void f5RunsWithTheTextTyped();
    void helpMenu();
    void printPreviewShowsTheReport();
    // Stays last: Qt Test runs the slots in the order they are declared, and this one looks at
    // files the earlier ones saved.
    void writtenFilesMatchTheSchema();
};

// Each row has an action's object name and its shortcut. An empty shortcut means that the action
// must have none.
void TestSiteDocument::menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("New") << "actionNew"
                         << "Ctrl+N";
    QTest::newRow("Open") << "actionOpen"
                          << "Ctrl+O";
    QTest::newRow("Save") << "actionSave"
                          << "Ctrl+S";
    QTest::newRow("Save As") << "actionSaveAs"
                             << "Ctrl+Shift+S";
    QTest::newRow("Export PDF") << "actionExportPdf"
                                << "";
    QTest::newRow("Print Preview") << "actionPrintPreview"
                                   << "";
    QTest::newRow("Print") << "actionPrint"
                           << "Ctrl+P";
    QTest::newRow("Quit") << "actionQuit"
                          << "Ctrl+Q";
    QTest::newRow("About") << "actionAbout"
                           << "";
    QTest::newRow("Plume Charts") << "actionPlumeCharts"
                                  << "Ctrl+G";
    QTest::newRow("Import Monitoring Data") << "actionImportMonitoringData"
                                            << "";
    QTest::newRow("Evidence") << "actionEvidence"
                              << "Ctrl+Shift+E";
    QTest::newRow("RUN") << "actionRun"
                         << "F5";
}

void TestSiteDocument::menus()
{
    QFETCH(QString, name);
    QFETCH(QString, shortcut);
    DocumentFixture f;
    auto* action = f.window->findChild<QAction*>(name);
    QVERIFY(action);
    // toString() gives the portable form by default, so the expected texts do not depend on the
    // platform's way of writing keys.
    QCOMPARE(action->shortcut().toString(), shortcut);
    const QList<QAction*> top = f.window->menuBar()->actions();
    QCOMPARE(top.size(), 3);
    QCOMPARE(top[0]->text(), QString("&File"));
    QCOMPARE(top[1]->text(), QString("&View"));
    const QList<QAction*> view = top[1]->menu()->actions();
    // value(0) yields a null pointer for an empty menu, so the comparison fails instead of reading
    // past the end.
    QCOMPARE(view.value(0), f.window->plumeChartsAction());
    // A submenu appears in its parent as an action, so it is looked for through its menuAction().
    QVERIFY(view.contains(f.window->findChild<QMenu*>("menuUnits")->menuAction()));
    QVERIFY(view.contains(f.window->evidenceCommands()->evidenceAction()));
    QCOMPARE(top[2]->text(), QString("&Help"));
    // A menu added later goes before Help.
    f.window->insertMenu("&Tools");
    // Three menus stood there before, with Help at position 2. The new one takes that position and
    // Help moves on.
    QCOMPARE(f.window->menuBar()->actions()[2]->text(), QString("&Tools"));
}

void TestSiteDocument::exampleSiteSavedAndReopened_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("en_US") << false;
    QTest::newRow("de_DE") << true;
}

void TestSiteDocument::exampleSiteSavedAndReopened()
{
    QFETCH(bool, german);
    DocumentFixture f(german ? German : English);
    TypeExampleSite(f, german);
    QVERIFY(f.window->isWindowModified());
    // Saved before RUN, so the solutions compared further down cannot have come out of the file;
    // the second window has to work them out.
    QVERIFY(f.save("example.ombrelix"));
    QVERIFY(!f.window->isWindowModified());
    f.run();
    QCOMPARE(f.messages.texts(), QStringList());
    // One set of texts serves both rows: the date is expected in the same form under the German
    // locale too.
    QCOMPARE(f.solutions(), QStringList({"708", "283", "Nov. 4, 2012"}));
    const QStringList typedSolutions = f.solutions();
    // Both windows are brought to the same page before they are photographed, so the page in front
    // cannot make a difference.
    f.clickTab(AdminTab);
    const Screen typed = f.screen();

    // The same texts in a new window, reopened from the file.
    DocumentFixture g(german ? German : English);
    // The second fixture has its own folder, so the bytes are copied there under the same name.
    g.writeFile("example.ombrelix", f.readFile("example.ombrelix"));
    g.open("example.ombrelix");
    QCOMPARE(g.messages.texts(), QStringList());
    g.run();
    QCOMPARE(g.solutions(), typedSolutions);
    g.clickTab(AdminTab);
    Screen reopened = g.screen();
    // "[*]" is Qt's placeholder for the mark of a modified window, and windowTitle() returns it as
    // it was set.
    QVERIFY2(reopened.title.startsWith("Corner Service Station[*]"), qPrintable(reopened.title));
    QVERIFY2(SameScreen(reopened, typed, german ? German : English),
             qPrintable(Describe(typed, reopened)));
}

void TestSiteDocument::savedUnderGermanOpensUnderEnglish()
{
    // A file must not carry the locale it was written under. Numbers and dates typed the German
    // way, such as 15.01.1995, have to come back the English way, here 1/15/1995.
    DocumentFixture de(German);
    TypeExampleSite(de, true);
    QVERIFY(de.save("site.ombrelix"));
    de.run();

    DocumentFixture us(English);
    us.writeFile("site.ombrelix", de.readFile("site.ombrelix"));
    us.open("site.ombrelix");
    QCOMPARE(us.text("GrdwtrVel1"), QString("3.52E-05"));
    QCOMPARE(us.text("HistoricalBox"), QString("5,000.00"));
    QCOMPARE(us.text("HighestDateBox"), QString("1/15/1995"));
    QCOMPARE(us.text("RecentDateBox"), QString("6/15/1997"));
    us.run();
    // Both windows have run the model on their own, so equal solutions show that equal values went
    // in.
    QCOMPARE(us.solutions(), de.solutions());
    QCOMPARE(us.solutions(), QStringList({"708", "283", "Nov. 4, 2012"}));
    // The record keeps the velocity as the text typed, each in its own locale's form.
    const ModelState& usState = us.window->state();
    const ModelState& deState = de.window->state();
    QCOMPARE(TextToNumber(usState.Vel1Entered.toText(), English),
             TextToNumber(deState.Vel1Entered.toText(), German));
    // The list must match exactly: one more differing field fails, and so would Vel1Entered if it
    // no longer differed.
    QCOMPARE(StateDifferences(usState, deState), QStringList{"Vel1Entered"});
}

void TestSiteDocument::everyBoxRoundTrips_data()
{
    QTest::addColumn<bool>("option1");
    QTest::newRow("Option 2 chosen") << false;
    QTest::newRow("Option 1 chosen") << true;
}

void TestSiteDocument::everyBoxRoundTrips()
{
    QFETCH(bool, option1);
    DocumentFixture f;
    f.clickTab(AdminTab);
    // Names and values are paired by position. Text20 stands between Text11 and Text12 here, so
    // the two arrays have to be changed together.
    const char* admin[] = {"Text1", "Text2", "Text3",  "Text4",  "Text5",  "Text6",  "Text7",
                           "Text8", "Text9", "Text10", "Text11", "Text20", "Text12", "Text13"};
    // The quotation marks in the first value have to be escaped in the JSON file and come back
    // unchanged.
    const char* values[] = {"Tankstelle \"Sued\" & Co",
                            "12 Main Street",
                            "Springfield",
                            "Morris",
                            "98-03-11-1342",
                            "0123456",
                            "12, 14",
                            "305",
                            "40",
                            "47",
                            "12.3",
                            "74",
                            "28",
                            "5.6"};
    // The bound has to equal the length of both arrays.
    for (int i = 0; i < 14; ++i)
        f.enter(admin[i], values[i]);
    f.clickTab(HydroTab);
    // Option 2's boxes, a list with a typed text, and an entry in error.
    f.enter("ConductivityBox", "25");
    f.typeIntoList("CondUnits", "furlongs/fortnight");
    f.enter("GradientBox", "0.005");
    f.enter("PorosityBox", "0.25");
    f.choose("Vel2Units", 2);
    // Option 1 is chosen after Option 2's boxes were filled, so the file has to carry the entries
    // of both, whichever is chosen in the end.
    f.click("Option1");
    f.choose("Vel1Units", 5);
    f.enter("GrdwtrVel1", "0.3");
    if (!option1)
        f.click("Option2");
    f.clickTab(WellDataTab);
    f.enter("WellName", "MW-3");
    f.messages.answers = {true};
    f.enter("DistanceBox", "abc");
    f.enter("HistoricalBox", "1234.5");
    f.enter("HighestDateBox", "3/5/1998");
    f.enter("RecentResultsBox", "350");
    // No date at all: the text has to be stored and shown again as typed instead of being dropped.
    f.enter("RecentDateBox", "next week");
    f.clickTab(ResultsTab);
    f.click("MTBEOption(1)");
    QVERIFY(f.save("every.ombrelix"));
    const Screen typed = f.screen();
    // Copied now, because the messages are cleared before the file is reopened.
    const QStringList saidWhileTyping = f.messages.texts();

    f.messages.clear();
    f.files().newSite();
    // The window really is a different one after New, so a match later can only come from the
    // file.
    QVERIFY(f.screen() != typed);
    f.open("every.ombrelix");
    Screen reopened = f.screen();
    // The other option's boxes were typed and left here but are only shown on opening, so the
    // record differs in what that option alone uses; the record is the point of the examples.
    reopened.state = typed.state;
    QVERIFY2(SameScreen(reopened, typed, English), qPrintable(Describe(typed, reopened)));
    // The distance "abc" is refused again, in the one box that gathers the rules' messages.
    QCOMPARE(f.messages.shown.size(), 1);
    // On opening, the message is preceded by the name of the box it concerns; while typing it came
    // without.
    QVERIFY(f.messages.texts()[0].contains(
        "Distance from calibration well to source: Distance Must Be a Number"));
    QVERIFY(saidWhileTyping.contains("Distance Must Be a Number"));

    const QJsonObject json = QJsonDocument::fromJson(f.readFile("every.ombrelix")).object();
    // An entry in error is stored as the text typed, a good one as a number, and a date as year,
    // month, day: 3/5/1998, month first, becomes 1998-03-05.
    QCOMPARE(json["well"].toObject()["distance_ft"], QJsonValue("abc"));
    QCOMPARE(json["well"].toObject()["highest_ppb"], QJsonValue(1234.5));
    QCOMPARE(json["well"].toObject()["highest_date"], QJsonValue("1998-03-05"));
    QCOMPARE(json["well"].toObject()["recent_date"], QJsonValue("next week"));
    QCOMPARE(json["hydro"].toObject()["conductivity_unit"], QJsonValue("furlongs/fortnight"));
    // Units are stored by name, not by position: entry 2 of Vel2Units is ft/yr.
    QCOMPARE(json["hydro"].toObject()["calculated_velocity_unit"], QJsonValue("ft/yr"));
    QCOMPARE(json["contaminant"], QJsonValue("TBA"));
}

void TestSiteDocument::wholeValuesBehindRoundedBoxesSurvive()
{
    // The velocity box shows three digits and the concentration boxes two decimals, while the
    // record keeps what was typed: reopening must give the same record and the same RUN.
    DocumentFixture f;
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    // Shown as 3.52E-05. A file made from the box's text would bring back 0.0000352 and lose the
    // last digit.
    f.enter("GrdwtrVel1", "0.00003524");
    f.clickTab(WellDataTab);
    f.enter("DistanceBox", Example80);
    // The box rounds this to two decimals, so the .123 survives only if the file takes the value
    // from the record.
    f.enter("HistoricalBox", "5000.123");
    f.enter("HighestDateBox", "1/15/1995");
    f.enter("RecentResultsBox", "1000.457");
    f.enter("RecentDateBox", "6/15/1997");
    QCOMPARE(f.text("GrdwtrVel1"), QString("3.52E-05"));
    QVERIFY(f.save("whole.ombrelix"));
    f.run();

    DocumentFixture g;
    g.writeFile("whole.ombrelix", f.readFile("whole.ombrelix"));
    g.open("whole.ombrelix");
    g.run();
    QCOMPARE(g.solutions(), f.solutions());
    QCOMPARE(g.text("YearsLeft"), f.text("YearsLeft"));
    // An empty list means that none of the fields compared differ, the velocity and both
    // concentrations among them.
    QCOMPARE(StateDifferences(g.window->state(), f.window->state()), QStringList());
}

void TestSiteDocument::ruleMessagesGatheredInOneBox()
{
    DocumentFixture f;
    // Three entries break a rule each: 10 ft is nearer than 20, "lots" is no number, and 900 has
    // no valid highest value to stay below.
    f.writeFile("three.ombrelix", R"({"format": "ombrelix-site", "version": 1,
        "well": {"distance_ft": 10, "highest_ppb": "lots", "recent_ppb": 900}})");
    f.open("three.ombrelix");
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, FakeMessageBoxes::Kind::Warn);
    const QString box = f.messages.shown[0].text;
    QVERIFY2(box.contains("\"three.ombrelix\""), qPrintable(box));
    const QStringList expected = {
        "Distance from calibration well to source: The well must be at least 20 feet from the "
        "source",
        "Highest historical concentration: Concentration Must Be a Number",
        "Most recent concentration: Most Recent Concentration must be lower than highest "
        "Historic Concentration"};
    // Each search starts at the top of the text but has to land beyond the previous hit, which
    // proves the order. A missing line gives -1 and fails the same check.
    qsizetype at = 0;
    for (const QString& line : expected) {
        const qsizetype found = box.indexOf(line);
        QVERIFY2(found > at, qPrintable(box));
        at = found;
    }
    // The file's values stand, as typed and left; the window is the file's, unmodified.
    QCOMPARE(f.text("DistanceBox"), QString("10"));
    QCOMPARE(f.text("HistoricalBox"), QString("lots"));
    // The recent value was refused and still went through the box's rewriting, hence the two
    // decimals.
    QCOMPARE(f.text("RecentResultsBox"), QString("900.00"));
    QVERIFY(!f.window->isWindowModified());
}

void TestSiteDocument::distanceQuestionCountsAsYes()
{
    DocumentFixture f;
    // A well 30 ft away passes the 20 ft limit, but its reliability is under 75%, which is put as
    // a question when a user types it.
    f.writeFile("near.ombrelix", R"({"format": "ombrelix-site", "version": 1,
        "well": {"distance_ft": 30}})");
    f.open("near.ombrelix");
    QCOMPARE(f.messages.shown.size(), 1);
    // The question arrives as a plain warning, so opening a file never waits for an answer to it.
    QCOMPARE(f.messages.shown[0].kind, FakeMessageBoxes::Kind::Warn);
    QVERIFY2(f.messages.texts()[0].contains(
                 "Distance from calibration well to source: The reliability of the calibration is "
                 "less than 75%. Are you sure you want to use this well?"),
             qPrintable(f.messages.texts()[0]));
    // Answered Yes: the distance stands, with its reliability.
    QCOMPARE(f.text("DistanceBox"), QString("30"));
    // The record holds the distance in centimetres: 30 ft x 30.48 = 914.4.
    QCOMPARE(f.state().DistanceCm.toDouble(), 30 * 30.48);
    // 100 x (1 - 4.7203 x 30^-0.7246) = 59.9
    QCOMPARE(f.find<QLabel>("RelyNumber")->text(), QString("60"));
}

void TestSiteDocument::unsavedChangesQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<UnsavedAnswer>("answer");
    // Three commands with three answers each make nine rows, named like "New, Discard".
    for (const char* command : {"close", "New", "Open"}) {
        QTest::addRow("%s, Save", command) << command << UnsavedAnswer::Save;
        QTest::addRow("%s, Discard", command) << command << UnsavedAnswer::Discard;
        QTest::addRow("%s, Cancel", command) << command << UnsavedAnswer::Cancel;
    }
}

void TestSiteDocument::unsavedChangesQuestion()
{
    QFETCH(QString, command);
    QFETCH(UnsavedAnswer, answer);
    DocumentFixture f;
    f.clickTab(AdminTab);
    f.enter("Text1", "First name");
    // Saved once first, so the answer Save has a file to write to and needs no dialog.
    QVERIFY(f.save("site.ombrelix"));
    const QByteArray saved = f.readFile("site.ombrelix");
    f.writeFile("other.ombrelix", R"({"format": "ombrelix-site", "version": 1,
                                      "site": {"name": "Other site"}})");
    f.enter("Text2", "An edit not saved");
    QVERIFY(f.window->isWindowModified());
    const Screen edited = f.screen();

    // The answer has to be queued before the command, which asks while it is running.
    f.messages.saveAnswers = {answer};
    // Set by the close command only; for New and Open it stays false.
    bool closed = false;
    if (command == "close")
        closed = f.window->close();
    else if (command == "New")
        f.window->menus().newSite->trigger();
    else {
        // The path is queued even for the Cancel row, where it must be left over.
        f.chooser.opens << f.file("other.ombrelix");
        f.window->menus().open->trigger();
    }
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, FakeMessageBoxes::Kind::SaveChanges);
    QVERIFY(f.messages.shown[0].text.contains("\"First name\""));

    if (answer == UnsavedAnswer::Cancel) {
        QVERIFY(!closed);
        QVERIFY(f.screen() == edited);
        QCOMPARE(f.readFile("site.ombrelix"), saved);
        // With Cancel the queue still holds the path, so the question came before the file dialog
        // and stopped it.
        QCOMPARE(f.chooser.opens.size(), command == "Open" ? 1 : 0); // no dialog either
        return;
    }
    if (answer == UnsavedAnswer::Save) {
        // This save was made by the window's own question and not by the fixture's helper, so the
        // file is added to the collection by hand.
        f.written.keepFile(f.file("site.ombrelix"));
        QVERIFY(QString::fromUtf8(f.readFile("site.ombrelix")).contains("An edit not saved"));
    } else {
        // Discard must leave the file as it was last saved, byte for byte.
        QCOMPARE(f.readFile("site.ombrelix"), saved);
    }
    if (command == "close")
        QVERIFY(closed);
    else if (command == "New")
        QCOMPARE(f.text("Text1"), QString());
    else
        QCOMPARE(f.text("Text1"), QString("Other site"));
    // A closed window is not asked: after Discard it may still count its edit as unsaved.
    if (command != "close")
        QVERIFY(!f.window->isWindowModified());
}

void TestSiteDocument::noQuestionWithoutChanges()
{
    DocumentFixture f;
    // Looking at pages and pressing RUN change nothing that was entered, so they must not mark the
    // site as modified.
    f.clickTab(HydroTab);
    f.clickTab(ResultsTab);
    f.click("BtnRun");
    // RUN on an empty site shows a message of its own, which would spoil the count at the end.
    f.messages.clear();
    QVERIFY(!f.window->isWindowModified());
    f.window->menus().newSite->trigger();
    QVERIFY(f.window->close());
    QCOMPARE(f.messages.shown.size(), 0);
}

void TestSiteDocument::hostileFilesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sparse");
    QTest::addColumn<QString>("problem");
    const QByteArray good =
        R"({"format": "ombrelix-site", "version": 1, "site": {"name": "Evil"}})";
    // The first 30 bytes end inside the member name "version", so neither the string nor the
    // object is closed.
    QTest::newRow("truncated") << good.left(30) << false << "not valid JSON";
    QTest::newRow("binary") << QByteArray::fromHex("7f454c4602010100000000fffe00") << false
                            << "not valid JSON";
    // The bytes at the start are a good site file, so it is the size alone that gets it refused.
    QTest::newRow("1 GiB sparse") << good << true << "larger than 8 MiB";
    // The brackets balance, so it is the depth of 200000 arrays that the parser turns down.
    QTest::newRow("deep nesting") << QByteArray(200000, '[') + QByteArray(200000, ']') << false
                                  << "not valid JSON";
    // The message has to give the path to the member, so a user can find it in the file.
    QTest::newRow("wrong types")
        << QByteArray(R"({"format": "ombrelix-site", "version": 1, "site": {"name": "Evil"},
                         "well": {"distance_ft": {"feet": 80}}})")
        << false << "\"well.distance_ft\"";
    // Version 2 is still read, as another test shows; 3 is the first version that is refused as
    // too new.
    QTest::newRow("version 3")
        << QByteArray(R"({"format": "ombrelix-site", "version": 3, "site": {"name": "Evil"}})")
        << false << "This site file was made by a newer version of Ombrelix.";
    QTest::newRow("another format")
        << QByteArray(R"({"type": "FeatureCollection"})") << false << "not an Ombrelix site file";
}

void TestSiteDocument::hostileFilesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sparse);
    QFETCH(QString, problem);
    DocumentFixture f;
    TypeExampleSite(f, false);
    // Gives the window a current file and a first entry among the recent ones, and both must still
    // be there after the refusal.
    QVERIFY(f.save("good.ombrelix"));
    f.clickTab(WellDataTab);
    f.typeInto("RecentResultsBox", "999"); // typed, not yet left
    // Taken while the text is half entered, so the refusal must not even make the box apply its
    // rule or rewrite the text.
    const Screen before = f.screen();
    const QString path = f.file("bad.ombrelix");
    f.writeFile("bad.ombrelix", bytes);
    // Resizing extends the file to 1 GiB without writing the data. The shift is done in 64 bits.
    if (sparse)
        QVERIFY(QFile::resize(path, qint64(1) << 30));
    f.messages.clear();

    // Discarding the unsaved edit for a file that is then refused loses nothing either.
    f.messages.saveAnswers = {UnsavedAnswer::Discard};
    f.open("bad.ombrelix");
    // The first message is the question about unsaved changes, the second the refusal.
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.messages.shown[1].kind, FakeMessageBoxes::Kind::Warn);
    const QString refusal = f.messages.texts()[1];
    QVERIFY2(refusal.contains("\"" + path + "\""), qPrintable(refusal));
    QVERIFY2(refusal.contains(problem), qPrintable(refusal));
    QVERIFY2(f.screen() == before, qPrintable(Describe(before, f.screen())));
    QCOMPARE(f.files().filePath(), f.file("good.ombrelix"));
    // A refused file must not enter the list of recent files either.
    QCOMPARE(f.recent.files().first(), f.file("good.ombrelix"));
}

void TestSiteDocument::saveTargetsThatAreNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a character device made here") << "device";
    QTest::newRow("a link to a FIFO") << "link";
}

// Save As onto something that is no regular file is refused with a message: the thing stays
// what it was and the window keeps its data.
void TestSiteDocument::saveTargetsThatAreNoFile()
{
    QFETCH(QString, kind);
    DocumentFixture f;
    f.clickTab(AdminTab);
    f.enter("Text1", "Kept");
    // The POSIX calls below want the path as bytes in the file system's encoding.
    const QByteArray node = QFile::encodeName(f.file("node"));
    if (kind == "device") {
        if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device node can be made here (needs root)");
    } else {
        // Made for the link row too, where the link created below points to it.
        QVERIFY(::mkfifo(node.constData(), 0600) == 0);
    }
    const QString name = kind == "link" ? QStringLiteral("link.ombrelix") : QStringLiteral("node");
    if (kind == "link")
        QVERIFY(QFile::link(f.file("node"), f.file(name)));
    f.messages.clear();
    // The helper returns the result of Save As, which has to be false here.
    QVERIFY(!f.save(name));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.texts()[0].contains("not a regular file"),
             qPrintable(f.messages.texts()[0]));
    struct stat st;
    // lstat() does not follow links, so this looks at the node itself and shows that it was not
    // replaced by a regular file.
    QVERIFY(::lstat(node.constData(), &st) == 0);
    QVERIFY(kind == "device" ? S_ISCHR(st.st_mode) : S_ISFIFO(st.st_mode));
    QVERIFY(f.window->isWindowModified());
    QCOMPARE(f.text("Text1"), QString("Kept"));
    // The refused name must not become the window's current file.
    QCOMPARE(f.files().filePath(), QString());
}

// A site file reached through a link is written in place of its target: the link stays, and
// the file keeps its mode.
void TestSiteDocument::saveThroughALink()
{
    DocumentFixture f;
    TypeExampleSite(f, false);
    QVERIFY(QDir(f.dir.path()).mkdir("shared"));
    // The target exists before the save, so the save has to replace a file and not create one.
    f.writeFile("shared/site.ombrelix", "{}");
    // Readable and writable by the owner only, so the check further down can tell whether the new
    // content got the old mode.
    QVERIFY(QFile::setPermissions(f.file("shared/site.ombrelix"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::link(f.file("shared/site.ombrelix"), f.file("site.ombrelix")));
    QVERIFY(f.save("site.ombrelix"));
    QVERIFY(QFileInfo(f.file("site.ombrelix")).isSymLink());
    QVERIFY(f.readFile("shared/site.ombrelix").contains("ombrelix-site"));
    // Neither the group nor others may have gained the right to read.
    QCOMPARE(QFileInfo(f.file("shared/site.ombrelix")).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    // Hidden and system entries are listed too, so a temporary file left beside the target would
    // show up.
    QCOMPARE(QDir(f.file("shared")).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"site.ombrelix"});
}

void TestSiteDocument::failedSaveKeepsEverything()
{
    DocumentFixture f;
    f.clickTab(AdminTab);
    f.enter("Text1", "Kept");
    // The folder does not exist, so there is nowhere to write the file.
    QVERIFY(!f.save("missing folder/site.ombrelix"));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.texts()[0].contains("could not be saved"));
    QVERIFY(f.window->isWindowModified());
    QCOMPARE(f.text("Text1"), QString("Kept"));
    QCOMPARE(f.files().filePath(), QString());

    // A file that cannot be replaced stays as it was, and no temporary file is left beside it.
    QVERIFY(f.save("site.ombrelix"));
    const QByteArray saved = f.readFile("site.ombrelix");
    f.enter("Text2", "Not written");
    // Replacing a file by a new one needs write permission on the folder, not on the file. Reading
    // and entering the folder stay allowed.
    QVERIFY(QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Permissions do not hold root back, so it is tried out. The temporary object is gone at the
    // end of the line and takes its file with it.
    const bool canStillWrite = QTemporaryFile(f.file("probe.XXXXXX")).open(); // root can
    f.messages.clear();
    if (!canStillWrite) {
        QVERIFY(!f.files().save());
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY(f.window->isWindowModified());
    }
    // Write permission is given back so that the temporary folder can be emptied and removed
    // afterwards.
    QFile::setPermissions(f.dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!canStillWrite)
        QCOMPARE(f.readFile("site.ombrelix"), saved);
    // The leading dot makes such files hidden, so they are listed only when asked for.
    QCOMPARE(QDir(f.dir.path()).entryList({".site.ombrelix*"}, QDir::Hidden | QDir::Files),
             QStringList());
}

void TestSiteDocument::titleNamesTheSite()
{
    DocumentFixture f;
    // Without a site name and without a file the title falls back to "Untitled".
    QCOMPARE(f.window->windowTitle(), QString("Untitled[*] - Ombrelix"));
    f.clickTab(AdminTab);
    f.typeInto("Text1", "Well [*] 3");
    // Qt takes "[*]" in a title as its placeholder and "[*][*]" as the literal text, so the one in
    // the site's name has to be doubled.
    QCOMPARE(f.window->windowTitle(), QString("Well [*][*] 3[*] - Ombrelix"));
    QVERIFY(f.window->isWindowModified());
    // With the name emptied, the title takes the file's name once there is one.
    f.typeInto("Text1", "");
    f.pressTab();
    QVERIFY(f.save("plant.ombrelix"));
    QCOMPARE(f.window->windowTitle(), QString("plant.ombrelix[*] - Ombrelix"));
    QVERIFY(!f.window->isWindowModified());
    // Any edit counts: a list, an option, a box anywhere.
    f.clickTab(HydroTab);
    f.choose("Vel2Units", 1);
    QVERIFY(f.window->isWindowModified());
    // A plain save writes to the file already known, so no dialog answer is queued, and it clears
    // the mark for the next edit.
    QVERIFY(f.files().save());
    f.click("Option1");
    QVERIFY(f.window->isWindowModified());
    QVERIFY(f.files().save());
    f.clickTab(ResultsTab);
    f.click("MTBEOption(1)");
    QVERIFY(f.window->isWindowModified());
}

void TestSiteDocument::resultsOnlyWhileCurrent()
{
    DocumentFixture f;
    TypeExampleSite(f, false);
    const auto results = [&](const QString& name) {
        f.written.keepFile(f.file(name));
        return QJsonDocument::fromJson(f.readFile(name)).object().value("results");
    };
    QVERIFY(f.save("before.ombrelix"));
    // isNull() is true only for a member written as null; a missing one would be undefined. So the
    // file says outright that it has no results.
    QVERIFY(results("before.ombrelix").isNull());
    f.run();
    QVERIFY(f.save("after.ombrelix"));
    const QJsonObject r = results("after.ombrelix").toObject();
    QCOMPARE(r["length_ft"], QJsonValue(708));
    QCOMPARE(r["width_ft"], QJsonValue(283));
    // Stored in the same form as the entered dates, not as the "Nov. 4, 2012" the page shows.
    QCOMPARE(r["expiration_date"], QJsonValue("2012-11-04"));
    QCOMPARE(r["years_left"], QJsonValue(12.9));
    // The fixture's window takes 1 January 2000 as today, which makes this date a fixed one.
    QCOMPARE(r["as_of"], QJsonValue("2000-01-01"));
    // 100 x (1 - 4.7203 x 80^-0.7246) = 80.3
    QCOMPARE(r["reliability_pct"], QJsonValue(80));
    QCOMPARE(r["action_level_ppb"], QJsonValue(70));
    // The Admin page does not count; the distance does, until it is typed back.
    f.clickTab(AdminTab);
    f.enter("Text2", "1 Main St");
    QVERIFY(f.save("admin.ombrelix"));
    QVERIFY(results("admin.ombrelix").isObject());
    f.clickTab(WellDataTab);
    // The solutions belong to 80 ft, so with 90 ft in the box they must not be written.
    f.enter("DistanceBox", "90");
    QVERIFY(f.save("changed.ombrelix"));
    QVERIFY(results("changed.ombrelix").isNull());
    f.enter("DistanceBox", "80");
    QVERIFY(f.save("back.ombrelix"));
    // No RUN in between: the results are valid again because the input equals the one they were
    // worked out from, even though it was edited twice.
    QVERIFY(results("back.ombrelix").isObject());
}

void TestSiteDocument::plumePlacementKept()
{
    DocumentFixture f;
    f.writeFile("placed.ombrelix", R"({"format": "ombrelix-site", "version": 1,
        "plume": {"flow_azimuth_deg": 212.5, "latitude_hemisphere": "S",
                  "longitude_hemisphere": "E"}})");
    f.open("placed.ombrelix");
    PlumePlacement expected;
    expected.flowAzimuthDeg = 212.5;
    expected.latitude = LatitudeHemisphere::South;
    expected.longitude = LongitudeHemisphere::East;
    QVERIFY(f.window->plumePlacement() == expected);
    // Taking over the placement from a file is no edit.
    QVERIFY(!f.window->isWindowModified());
    // Starts from the defaults, so setting it also puts the hemispheres back; the file below says
    // "N" where it had "S".
    PlumePlacement turned;
    turned.flowAzimuthDeg = 90.0;
    f.window->setPlumePlacement(turned);
    QVERIFY(f.window->isWindowModified());
    QVERIFY(f.save("moved.ombrelix"));
    const QJsonObject plume =
        QJsonDocument::fromJson(f.readFile("moved.ombrelix")).object()["plume"].toObject();
    QCOMPARE(plume["flow_azimuth_deg"], QJsonValue(90));
    QCOMPARE(plume["latitude_hemisphere"], QJsonValue("N"));
    // The site was just saved, so New asks nothing and needs no queued answer.
    f.window->menus().newSite->trigger();
    QVERIFY(f.window->plumePlacement() == PlumePlacement{});
}

// What the window does not show yet of a version 2 file is saved back as it came, and an edit of
// it is an edit of the site; New forgets it.
void TestSiteDocument::version2MembersKeptThroughOpenAndSave()
{
    DocumentFixture f;
    // Members that need version 2, with values that are easily damaged on the way: a latitude of
    // many digits, a small number in exponent form and a result below detection.
    const QByteArray opened = R"({"format": "ombrelix-site", "version": 2,
        "well": {"name": "MW-3", "distance_ft": 80, "highest_ppb": 5000,
                 "highest_date": "1995-01-15", "recent_ppb": 1000, "recent_date": "1997-06-15"},
        "plume": {"flow_azimuth_deg": 212.5, "cea_boundary": "reported", "crs": "utm",
                  "cea_start_date": "2004-02-24", "cea_depth_ft": 30,
                  "source_lat_deg": 40.786750123456789, "source_lon_deg": -74.468222},
        "calibration": {"well": "MW-3", "from_history": false},
        "uncertainty": {"velocity": {"low": 1e-5, "high": 1e-4}, "draws": 500, "seed": 42},
        "history": [
            {"well": "MW-3", "contaminant": "MTBE", "date": "1995-01-15", "ppb": 5000,
             "detected": true},
            {"well": "MW-3", "contaminant": "MTBE", "date": "1997-06-15", "ppb": 0.5,
             "detected": false}]})";
    f.writeFile("v2.ombrelix", opened);
    f.open("v2.ombrelix");
    QVERIFY(!f.window->isWindowModified());
    QVERIFY(f.save("again.ombrelix"));
    const auto read = [&](const char* name) {
        // The result holds either a document or a refusal. std::get throws if it is not the
        // document, so a file that cannot be read stops the test.
        const SiteFileResult result = ParseSiteFile(f.readFile(name), QString::fromLatin1(name));
        return std::get<SiteDocument>(result);
    };
    // The parsed documents are compared, not the bytes, so spacing and the order of members do not
    // matter.
    SiteDocument expected = read("v2.ombrelix");
    SiteDocument saved = read("again.ombrelix");
    QVERIFY(saved.needsVersion2());
    QVERIFY(saved.history == expected.history);
    QVERIFY(saved.calibration == expected.calibration);
    QVERIFY(saved.uncertainty == expected.uncertainty);
    QVERIFY(saved.plume == expected.plume);
    // Results are left out of the comparison, since the opened file had none.
    saved.results.reset();
    QVERIFY(saved == expected);

    MonitoringHistory more = expected.history;
    more.push_back({QStringLiteral("MW-4"), Contaminant::Tba, QDate(1998, 1, 2), 7, true});
    // The history has no box on the pages, yet setting it has to mark the site as modified like a
    // typed entry.
    f.window->setHistory(more);
    QVERIFY(f.window->isWindowModified());
    QVERIFY(f.save("more.ombrelix"));
    QVERIFY(read("more.ombrelix").history == more);
    f.window->menus().newSite->trigger();
    QVERIFY(f.window->history().empty());
    QVERIFY(!f.window->calibration() && !f.window->uncertainty());
    QVERIFY(f.save("fresh.ombrelix"));
    // Version 2 is written only where the content needs it, so an emptied site goes back to
    // version 1.
    QVERIFY(f.readFile("fresh.ombrelix").contains("\"version\": 1,"));
}

void TestSiteDocument::recentFiles()
{
    DocumentFixture f;
    // Ten different files are saved, two more than the list holds, so the oldest two have to fall
    // out.
    for (int i = 1; i <= 10; ++i) {
        f.clickTab(AdminTab);
        f.enter("Text1", QString("Site %1").arg(i));
        QVERIFY(f.save(QString("site%1.ombrelix").arg(i)));
    }
    QStringList expected;
    // Newest first: site10 down to site3.
    for (int i = 10; i > 2; --i)
        expected << f.file(QString("site%1.ombrelix").arg(i));
    QCOMPARE(f.recent.files(), expected);
    // The File menu fills Open Recent as it opens.
    emit f.window->menus().file->aboutToShow();
    const QList<QAction*> entries = f.window->menus().recent->actions();
    QCOMPARE(entries.size(), 8);
    // The ampersand makes the digit the entry's access key, so 1 picks the newest file.
    QCOMPARE(entries[0]->text(), QString("&1 site10.ombrelix"));

    // Entry 1 in the menu, counted from 0, is site9. Its file goes while the list still names it.
    QFile::remove(f.file("site9.ombrelix"));
    f.messages.clear();
    entries[1]->trigger();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.texts()[0].contains("no longer exists"));
    QCOMPARE(f.recent.files().size(), 7);
    QVERIFY(!f.recent.files().contains(f.file("site9.ombrelix")));
    // The failed opening leaves the site that was there.
    QCOMPARE(f.text("Text1"), QString("Site 10"));

    f.messages.clear();
    // The menu is asked for its actions again, because the earlier list is out of date. Without
    // site9 the order is 10, 8, 7, so position 2 is site7.
    f.window->menus().recent->actions()[2]->trigger(); // site7 now
    QCOMPARE(f.messages.shown.size(), 0);
    QCOMPARE(f.text("Text1"), QString("Site 7"));
    // Opening a file moves it to the front of the list.
    QCOMPARE(f.recent.files().first(), f.file("site7.ombrelix"));
}

void TestSiteDocument::droppedFileOpens()
{
    DocumentFixture f;
    f.writeFile("dropped.ombrelix", R"({"format": "ombrelix-site", "version": 1,
                                        "site": {"name": "Dropped"}})");
    f.writeFile("other.ombrelix", R"({"format": "ombrelix-site", "version": 1})");
    // Plays a drag from the outside: the window first decides whether it accepts, and only then is
    // the drop sent. True means that the drop was delivered, not that the file was opened.
    const auto drag = [&](const QStringList& names) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& name : names)
            urls << QUrl::fromLocalFile(f.file(name));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(f.window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(f.window.get(), &drop);
        // Whatever the drop has put off to the event loop is done before the test looks at the
        // window.
        QCoreApplication::processEvents();
        return true;
    };
    // Two files are turned away on entering, so no drop follows.
    QVERIFY(!drag({"dropped.ombrelix", "other.ombrelix"})); // one file at a time
    QVERIFY(drag({"dropped.ombrelix"}));
    QCOMPARE(f.text("Text1"), QString("Dropped"));
    QCOMPARE(f.files().filePath(), f.file("dropped.ombrelix"));
    // Unsaved changes are asked about first; Cancel keeps them.
    f.clickTab(AdminTab);
    f.enter("Text2", "Edited");
    f.messages.saveAnswers = {UnsavedAnswer::Cancel};
    // The drag is accepted here too; it is the question about unsaved changes that stops the file
    // from opening.
    QVERIFY(drag({"other.ombrelix"}));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.text("Text1"), QString("Dropped"));
}

// The program builds the pages behind the Intro after its first paint; a file named on the
// command line may be opened before that.
void TestSiteDocument::openedBeforeThePagesAreBuilt()
{
    QTemporaryDir dir;
    FakeMessageBoxes messages;
    // Built without the fixture to ask for the late building of the pages. The window is never
    // shown, so no first paint can trigger it and only opening the file does.
    MainWindow window(
        messages, [] { return QDate(2000, 1, 1); },
        ombrelix::settings::ActionLevelFile(dir.filePath("Sav.txt")), English, nullptr,
        MainWindow::Pages::AfterFirstPaint);
    QVERIFY(!window.pagesBuilt());
    QCOMPARE(window.windowTitle(), QString("Untitled[*] - Ombrelix"));
    QFile file(dir.filePath("early.ombrelix"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "ombrelix-site", "version": 1, "site": {"name": "Early"},
                  "well": {"distance_ft": 80}})");
    // Closed first, so the content is on disk when the window reads it.
    file.close();
    QVERIFY(window.fileCommands()->openFile(file.fileName()));
    QVERIFY(window.pagesBuilt());
    QCOMPARE(window.findChild<QLineEdit*>("Text1")->text(), QString("Early"));
    // The distance reached the record, 80 x 30.48 = 2438.4 cm, so the boxes were there and their
    // rules ran.
    QCOMPARE(window.state().DistanceCm.toDouble(), 80 * 30.48);
    QCOMPARE(window.windowTitle(), QString("Early[*] - Ombrelix"));
    QVERIFY(messages.shown.isEmpty());
}

void TestSiteDocument::exportPdf()
{
    DocumentFixture f;
    TypeExampleSite(f, false);
    f.run();
    // A distance typed and not yet left counts as left first, as PRINT's click makes it.
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "100");
    // The solutions then no longer match: asked as PRINT asks, Yes runs the model first.
    f.messages.clear();
    f.messages.threeWayAnswers = {MessageBoxes::Answer::Yes};
    f.chooser.pdfs << f.file("report.pdf");
    f.window->menus().exportPdf->trigger();
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, FakeMessageBoxes::Kind::QuestionWithCancel);
    // 100 ft x 30.48 = 3048 cm: the box was left and its rule run before the export looked at the
    // data.
    QCOMPARE(f.state().DistanceCm.toDouble(), 100 * 30.48);
    // 100 x (1 - 4.7203 x 100^-0.7246) = 83.2, shown as 83.
    QCOMPARE(f.find<QLabel>("RelyNumber")->text(), QString("83"));
    // Read after the export, so it is the solution of the run that the answer Yes started.
    const QString length = f.text("FinalDistance");
    QVERIFY(length != "708");
    // The suggested file name is made from the site's name and placed in the home folder.
    QCOMPARE(f.chooser.suggestions.last(), QDir::home().filePath("Corner Service Station.pdf"));
    const QByteArray pdf = f.readFile("report.pdf");
    QVERIFY(pdf.startsWith("%PDF"));
    // The page PRINT prints, with this site's name and solutions, then the plume charts of the
    // same RUN.
    const PdfPages pages = ReadPdfWords(f.file("report.pdf"));
    QCOMPARE(pages.count, 2);
    QStringList words;
    for (const PdfWord& word : pages.words[0])
        words << word.text;
    QVERIFY2(words.contains("Corner") && words.contains(length), qPrintable(words.join(' ')));
    QStringList charts;
    // The words are collected and joined by spaces, because the reader returns "Plan view" as
    // separate words.
    for (const PdfWord& word : pages.words[1])
        charts << word.text;
    QVERIFY2(charts.join(' ').contains("Plan view"), qPrintable(charts.join(' ')));
    // A PDF ends with this mark, so a file cut short would fail here.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(QDir(f.dir.path()).entryList({".report.pdf*"}, QDir::Hidden | QDir::Files),
             QStringList());

    // Cancel exports nothing.
    f.messages.clear();
    f.clickTab(WellDataTab);
    // A new distance makes the solutions out of date again, which is what brings the question
    // back.
    f.enter("DistanceBox", "90");
    f.messages.threeWayAnswers = {MessageBoxes::Answer::Cancel};
    f.window->menus().exportPdf->trigger();
    QCOMPARE(f.chooser.suggestions.size(), 1); // no file was asked for

    // A PDF that cannot be written says so and leaves nothing.
    f.messages.clear();
    // No goes on without running the model, so the solutions stay out of date and each later
    // export asks again.
    f.messages.threeWayAnswers = {MessageBoxes::Answer::No};
    f.chooser.pdfs << f.file("no such folder/report.pdf");
    f.window->menus().exportPdf->trigger();
    // First the question, then the failure.
    QCOMPARE(f.messages.shown.size(), 2);
    QVERIFY(f.messages.texts()[1].contains("could not be written"));

    // A full disk is said in the system's words, not passed over: /dev/full refuses every write.
    if (QFileInfo::exists("/dev/full")) {
        f.messages.clear();
        f.messages.threeWayAnswers = {MessageBoxes::Answer::No};
        f.chooser.pdfs << QStringLiteral("/dev/full");
        f.window->menus().exportPdf->trigger();
        QCOMPARE(f.messages.shown.size(), 2);
        // The expected words come from strerror() itself, so the check holds in whatever language
        // the system reports errors.
        QVERIFY2(f.messages.texts()[1].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(f.messages.texts()[1]));
    }

    // A FIFO nothing reads never freezes the window: refused at once, left a FIFO.
    const QByteArray fifo = QFile::encodeName(f.file("pipe.pdf"));
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    f.messages.clear();
    f.messages.threeWayAnswers = {MessageBoxes::Answer::No};
    f.chooser.pdfs << f.file("pipe.pdf");
    f.window->menus().exportPdf->trigger();
    QCOMPARE(f.messages.shown.size(), 2);
    // ENXIO is what opening a FIFO for writing without waiting gives when nobody has it open for
    // reading.
    QVERIFY2(f.messages.texts()[1].contains(QString::fromLocal8Bit(std::strerror(ENXIO))),
             qPrintable(f.messages.texts()[1]));
    struct stat st;
    // Not replaced by a regular file either.
    QVERIFY(::lstat(fifo.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

void TestSiteDocument::f5RunsWithTheTextTyped()
{
    DocumentFixture f;
    TypeExampleSite(f, false);
    f.clickTab(ResultsTab);
    f.click("BtnRun");
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    // A new distance typed, the box not left: F5 leaves it first, as a click on RUN would.
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "100");
    // The key goes to the box that has the focus, as it would from a user who is still typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(f.currentTab(), int(ResultsTab));
    // The solution of 80 ft is gone, so the run used the 100 just typed.
    QVERIFY(f.text("FinalDistance") != QString("708"));
    const QString at100 = f.text("FinalDistance");
    // A rule that takes the focus back stops it, as it stops the click.
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "abc");
    f.messages.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(f.messages.texts(), QStringList{"Distance Must Be a Number"});
    QCOMPARE(f.currentTab(), int(WellDataTab));
    // Still the solution for 100 ft: the model did not run with the refused distance.
    QCOMPARE(f.text("FinalDistance"), at100);
}

void TestSiteDocument::helpMenu()
{
    DocumentFixture f;
    // The guide opens in a window of its own, at the section of the page in front, which stays.
    f.clickTab(HydroTab);
    f.window->menus().userGuide->trigger();
    QCOMPARE(f.currentTab(), int(HydroTab));
    // The section follows the page that was in front when the guide was called.
    QCOMPARE(HelpWindow::instance().section(), QString("hydro-page"));
    QVERIFY(HelpWindow::instance().isVisible());
    // One help window serves the whole program, so it is closed here and not left open for the
    // tests that follow.
    HelpWindow::instance().close();
    f.window->menus().about->trigger();
    QCOMPARE(f.messages.shown.size(), 1);
    const QString about = f.messages.texts()[0];
    // The version is a string literal and is joined to its neighbours at compile time.
    QVERIFY2(about.startsWith("About Ombrelix\nOmbrelix " OMBRELIX_VERSION "\n"),
             qPrintable(about));
    QVERIFY(about.contains("Licence: MIT"));
    // qVersion() names the Qt library in use at run time, not the headers the program was compiled
    // with.
    QVERIFY(about.contains(QString("Qt ") + qVersion()));
}

void TestSiteDocument::printPreviewShowsTheReport()
{
    DocumentFixture f;
    TypeExampleSite(f, false);
    // The preview is modal: looked at and closed once it is up.
    QString shown;
    int pages = 0;
    // Set before the preview is opened, because the trigger below returns only once the preview is
    // closed. The timer fires inside the preview's own event loop.
    QTimer::singleShot(0, [&] {
        if (QWidget* preview = QApplication::activeModalWidget()) {
            shown = preview->objectName();
            if (auto* pagesShown = preview->findChild<QPrintPreviewWidget*>())
                pages = pagesShown->pageCount();
            // Without this the trigger would never return. If no modal window came up, the name
            // stays empty and the check below fails.
            preview->close();
        }
    });
    f.window->menus().printPreview->trigger();
    QCOMPARE(shown, QString("PrintPreview"));
    QCOMPARE(pages, 1); // the same one page as PRINT
}

void TestSiteDocument::writtenFilesMatchTheSchema()
{
    // Guards against an empty collection, which would have no problems to report. The count is
    // reached only when the other tests have run before in the same process.
    QVERIFY(DocumentFixture::written.count() > 10);
    const QString problems = DocumentFixture::written.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_MAIN(TestSiteDocument)
#include "tst_sitedocument.moc"
