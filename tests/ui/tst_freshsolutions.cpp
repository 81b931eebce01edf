#include "tests/ui/pagesfixture.h"
#include "ui/base/pagewidgets.h"
#include "ui/pages/resultspage.h"

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>

// What the Results page shows always comes from the inputs on screen: sequences of edits and
// RUNs played through the real widgets, each checked against the screen it must end on, and
// against a fresh window given the same inputs.
class TestFreshSolutions : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void otherLocales_data();
    void otherLocales();
    void refusedEntryTakesTheFocus_data();
    void refusedEntryTakesTheFocus();
    void staleNoticeFollowsTyping();
    void printQuestion_data();
    void printQuestion();
    void printFailureWarns_data();
    void printFailureWarns();
    void refusedPrintJobWarns();
    void slowVelocityShowsWholeYears();
    void longValueShowsItsStartAndTooltip();
    void zeroDistanceIsZeroPercent();
    void rerunMatchesAFreshWindow();
};

namespace {

const QStringList SolutionBoxes = {"FinalDistance", "FinalWidth", "ExpirationDate", "YearsLeft",
                                   "CurrentDate"};
const QStringList NoSolutions = {"", "", "", "", ""};
const QString DistanceMessage = "Distance Must Be a Number";
const QString PorosityMessage = "Porosity must be a number";
const QString ListMessage = "Please choose the units from the list.";
const QString RecentAnchorFailed =
    "The Expiration date for the CEA is not valid. Please review your input data.";
const QString PrintQuestion =
    "The solutions do not match the inputs shown. Run the model before printing?";

// The worked example: Option 1 at 0.0000352 cm/sec, a well 80 ft from the source, 5000 ppb on
// 1/15/1995 and 1000 ppb on 6/15/1997; RUN gives 708 ft, 283 ft and Nov. 4, 2012.
const QStringList Example = {"click:Option1",         "list:Vel1Units=3",
                             "GrdwtrVel1=0.0000352",  "DistanceBox=80",
                             "HistoricalBox=5000",    "HighestDateBox=1/15/1995",
                             "RecentResultsBox=1000", "RecentDateBox=6/15/1997"};
const QStringList ExampleSolutions = {"708", "283", "Nov. 4, 2012", "12.9", "Jan. 1, 2000"};

// The same well under Option 2: 10 ft/day, gradient 0.005, porosity 0.3.
const QStringList Option2Well = {"ConductivityBox=10",    "GradientBox=0.005",
                                 "PorosityBox=0.3",       "DistanceBox=80",
                                 "HistoricalBox=5000",    "HighestDateBox=1/15/1995",
                                 "RecentResultsBox=1000", "RecentDateBox=6/15/1997"};

QStringList operator+(QStringList a, const char* step)
{
    a << QString::fromUtf8(step);
    return a;
}

// Brings the page holding a control to the front, as a user clicks its tab first.
void ShowPageOf(PagesFixture& f, QWidget* control)
{
    QTabWidget* tabs = f.window->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(control)) {
            if (tabs->currentIndex() != i) {
                f.clickTab(i);
                // The leave of a box the page change hid runs once the change is over.
                QCoreApplication::processEvents();
            }
            return;
        }
    }
}

// Plays steps: "Box=text" types over a box and leaves it with Tab, "Box~text" types without
// leaving, "list:List=n" chooses an entry, "typed:List=text" types into a list and leaves it,
// "click:Button", "run" presses RUN on its page, "run now" runs it where the focus is (as a
// menu command does), "level:Box=text" types a level into the Customize window and presses OK.
void Play(PagesFixture& f, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step.startsWith("level:")) {
            if (f.currentTab() != ResultsTab)
                f.clickTab(ResultsTab);
            f.click("Command1");
            CustomizeDialog* dialog = f.window->commands()->dialog();
            QVERIFY(dialog);
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* box = dialog->findChild<QLineEdit*>(step.mid(6).section('=', 0, 0));
            QVERIFY(box);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, step.section('=', 1));
            QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        } else if (step == "run now") {
            f.window->commands()->RunModel();
        } else if (step == "run") {
            if (f.currentTab() != ResultsTab)
                f.clickTab(ResultsTab);
            f.click("BtnRun");
        } else if (step.startsWith("click:")) {
            const QString name = step.mid(6);
            ShowPageOf(f, f.find(name));
            f.click(name);
        } else if (step.startsWith("list:")) {
            const QString name = step.mid(5).section('=', 0, 0);
            ShowPageOf(f, f.find(name));
            f.choose(name, step.section('=', 1).toInt());
        } else if (step.startsWith("typed:")) {
            const QString name = step.mid(6).section('=', 0, 0);
            ShowPageOf(f, f.find(name));
            f.typeIntoList(name, step.section('=', 1));
            f.pressTab();
        } else if (step.contains('~')) {
            const QString name = step.section('~', 0, 0);
            ShowPageOf(f, f.find(name));
            f.typeInto(name, step.section('~', 1));
        } else {
            const QString name = step.section('=', 0, 0);
            ShowPageOf(f, f.find(name));
            f.enter(name, step.section('=', 1));
        }
        // A user's next action comes after the window has handled this one (a leave deferred
        // until a page change is over, for one).
        QCoreApplication::processEvents();
        // A closed list popup leaves no window active here, where no window manager hands the
        // activation back.
        if (QApplication::activeWindow() != f.window.get()) {
            f.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        }
    }
}

QStringList Solutions(const PagesFixture& f)
{
    QStringList texts;
    for (const QString& name : SolutionBoxes)
        texts << f.text(name);
    return texts;
}

bool StaleShown(const PagesFixture& f)
{
    // Its own state: the Results page itself may be behind another one.
    return !f.find<QLabel>("StaleNotice")->isHidden();
}

// The solutions with the velocity GrdwtrVel2 shows and the reliability.
QStringList Screen(const PagesFixture& f)
{
    return Solutions(f) << f.text("GrdwtrVel2") << f.find<QLabel>("RelyNumber")->text();
}

// What a freshly started window shows after these steps and a RUN.
QStringList FreshScreen(const QStringList& steps)
{
    PagesFixture fresh;
    Play(fresh, steps + "run");
    return Screen(fresh);
}

QStringList FreshSolutions(const QStringList& steps)
{
    return FreshScreen(steps).mid(0, SolutionBoxes.size());
}

// What the solution boxes showed, and whether they were greyed, beside each message of the last
// RUN (or "run now") of the steps; only that RUN's messages are kept, since the steps' own rules
// may speak before it.
struct LastRun {
    QList<QStringList> shownBeside;
    QList<bool> greyedBeside;
};

LastRun PlayWatchingTheLastRun(PagesFixture& f, const QStringList& steps)
{
    const int lastRun = int(std::max(steps.lastIndexOf("run"), steps.lastIndexOf("run now")));
    Play(f, steps.mid(0, lastRun));
    f.messages.clear();
    LastRun run;
    f.messages.whileShown = [&](const FakeMessageBoxes::Shown&) {
        run.shownBeside << Solutions(f);
        run.greyedBeside << f.window->resultsPage()->solutionsGreyed();
    };
    Play(f, steps.mid(lastRun));
    f.messages.whileShown = nullptr;
    return run;
}

// Beside a message a box is empty or shows what this RUN leaves in it, never an earlier run's
// figure, and nothing is greyed.
void ShowedOnlyThisRun(const LastRun& run, const QStringList& solutions)
{
    for (qsizetype i = 0; i < run.shownBeside.size(); ++i) {
        for (qsizetype b = 0; b < SolutionBoxes.size(); ++b) {
            const QString& beside = run.shownBeside[i][b];
            QVERIFY2(beside.isEmpty() || beside == solutions[b],
                     qPrintable(SolutionBoxes[b] + " showed " + beside + " beside a message"));
        }
        QVERIFY(!run.greyedBeside[i]);
    }
}

} // namespace

void TestFreshSolutions::sequences_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages"); // shown by the last RUN
    QTest::addColumn<QStringList>("solutions");
    // When not empty: the inputs a fresh window must give the same solutions for.
    QTest::addColumn<QStringList>("freshSteps");
    QTest::addColumn<bool>("stale");

    QTest::newRow("example") << (Example + "run") << QStringList() << ExampleSolutions
                             << QStringList() << false;
    QTest::newRow("distance changed after RUN: marked")
        << (Example + "run" + "DistanceBox=120") << QStringList() << ExampleSolutions
        << QStringList() << true;
    QTest::newRow("distance typed back: current again")
        << (Example + "run" + "DistanceBox=120" + "DistanceBox=80") << QStringList()
        << ExampleSolutions << QStringList() << false;
    QTest::newRow("distance changed, RUN: the new figures")
        << (Example + "run" + "DistanceBox=120" + "run") << QStringList() << QStringList()
        << (Example + "DistanceBox=120") << false;
    QTest::newRow("velocity unit changed by the list: marked")
        << (Example + "run" + "list:Vel1Units=0") << QStringList() << ExampleSolutions
        << QStringList() << true;
    QTest::newRow("contaminant changed: marked")
        << (Example + "run" + "click:MTBEOption(1)") << QStringList() << ExampleSolutions
        << QStringList() << true;
    QTest::newRow("MTBE's level changed in CUSTOMIZE: marked")
        << (Example + "run" + "level:Text1=55") << QStringList() << ExampleSolutions
        << QStringList() << true;
    QTest::newRow("TBA's level changed while MTBE is modelled: still current")
        << (Example + "run" + "level:Text2=5") << QStringList() << ExampleSolutions << QStringList()
        << false;
    QTest::newRow("MTBE's level changed, RUN: the new figures")
        << (Example + "run" + "level:Text1=55" + "run") << QStringList() << QStringList()
        << (Example + "level:Text1=55") << false;
    QTest::newRow("well name and site name do not count")
        << (Example + "run" + "WellName=MW-3" + "Text1=Corner Station") << QStringList()
        << ExampleSolutions << QStringList() << false;
    QTest::newRow("Option 2 typed, Calculate not pressed: RUN uses the boxes")
        << (Option2Well + "run") << QStringList() << QStringList()
        << (Option2Well + "click:Option2Button") << false;
    QTest::newRow("Option 2 changed after a RUN, not calculated")
        << (Option2Well + "run" + "ConductivityBox=20" + "run") << QStringList() << QStringList()
        << (Option2Well + "ConductivityBox=20" + "click:Option2Button") << false;
    QTest::newRow("abc distance left twice: refused, solutions emptied")
        << (Example + "run" + "DistanceBox=abc" + "DistanceBox=abc" + "run")
        << QStringList{DistanceMessage} << NoSolutions << QStringList() << false;
    QTest::newRow("yesterday as the recent date: the fresh window's peak-anchored date")
        << (Example + "run" + "RecentDateBox=yesterday" + "run") << QStringList{RecentAnchorFailed}
        << QStringList() << (Example + "RecentDateBox=yesterday") << false;
    QTest::newRow("typed unit in Vel1Units: refused")
        << (Example + "run" + "typed:Vel1Units=furlongs/day" + "run") << QStringList{ListMessage}
        << NoSolutions << QStringList() << false;
    QTest::newRow("typed unit in CondUnits: refused")
        << (Option2Well + "run" + "typed:CondUnits=furlongs/day" + "run")
        << QStringList{ListMessage} << NoSolutions << QStringList() << false;
    QTest::newRow("two refused boxes: the Hydro one announced")
        << (Option2Well + "run" + "DistanceBox=abc" + "PorosityBox=abc" + "run")
        << QStringList{PorosityMessage} << NoSolutions << QStringList() << false;
    QTest::newRow("good run, then a refused velocity: emptied")
        << (Example + "run" + "GrdwtrVel1=0" + "run")
        << QStringList{"Ground water velocity cannot equal zero"} << NoSolutions << QStringList()
        << false;
    QTest::newRow("refused run, then put right: the same as at first")
        << (Example + "run" + "GrdwtrVel1=0" + "run" + "GrdwtrVel1=0.0000352" + "run")
        << QStringList() << ExampleSolutions << QStringList() << false;
    QTest::newRow("distance typed, RUN pressed straight away")
        << (Example + "run" + "DistanceBox~120" + "run") << QStringList() << QStringList()
        << (Example + "DistanceBox=120") << false;
    QTest::newRow("distance typed, RUN from a menu with the focus still in the box")
        << (Example + "run" + "DistanceBox~120" + "run now") << QStringList() << QStringList()
        << (Example + "DistanceBox=120") << false;
    QTest::newRow("start texts never left are read too")
        << QStringList{"click:Option1",           "list:Vel1Units=3",
                       "GrdwtrVel1=0.0000352",    "HighestDateBox=1/15/1995",
                       "RecentDateBox=6/15/1997", "run"}
        << QStringList() << QStringList()
        << QStringList{"click:Option1",      "list:Vel1Units=3",       "GrdwtrVel1=0.0000352",
                       "DistanceBox=1",      "HistoricalBox=2",        "HighestDateBox=1/15/1995",
                       "RecentResultsBox=1", "RecentDateBox=6/15/1997"}
        << false;
}

void TestFreshSolutions::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, solutions);
    QFETCH(QStringList, freshSteps);
    QFETCH(bool, stale);

    PagesFixture f;
    const LastRun run = PlayWatchingTheLastRun(f, steps);
    QCOMPARE(f.messages.texts(), messages);
    if (freshSteps.isEmpty()) {
        QCOMPARE(Solutions(f), solutions);
    } else {
        const QStringList fresh = FreshScreen(freshSteps);
        QVERIFY(!fresh.first().isEmpty());
        QCOMPARE(Screen(f), fresh);
        solutions = fresh;
    }
    QCOMPARE(StaleShown(f), stale);
    QCOMPARE(f.window->resultsPage()->solutionsGreyed(), stale);
    ShowedOnlyThisRun(run, solutions);
    for (const QString& name : SolutionBoxes + QStringList{"GrdwtrVel2"})
        QVERIFY2(ShowsWholeText(f.find<QLineEdit>(name)), qPrintable(name));
    QCOMPARE(f.window->site().solutionsCurrent(), solutions.first().isEmpty() ? false : !stale);
}

void TestFreshSolutions::otherLocales_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages"); // of the last RUN
    QTest::addColumn<QStringList>("solutions");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    const QStringList germanExample = {"click:Option1",         "list:Vel1Units=3",
                                       "GrdwtrVel1=0,0000352",  "DistanceBox=80",
                                       "HistoricalBox=5000",    "HighestDateBox=15.01.1995",
                                       "RecentResultsBox=1000", "RecentDateBox=15.06.1997"};
    const QStringList germanSolutions = {"708", "283", "Nov. 4, 2012", "12,9", "Jan. 1, 2000"};
    QTest::newRow("de_DE example")
        << german << (germanExample + "run") << QStringList() << germanSolutions;
    QStringList steps = germanExample;
    steps.replace(2, "GrdwtrVel1=0.0000352");
    QTest::newRow("de_DE 0.0000352 refused, RUN too")
        << german << (steps + "run") << QStringList{"The Ground Water Velocity Must Be a Number"}
        << NoSolutions;
    steps = germanExample + "run";
    steps << "HistoricalBox=999.5"
          << "run";
    QTest::newRow("de_DE 999.5 ppb refused after a good RUN")
        << german << steps << QStringList{"Concentration Must Be a Number"} << NoSolutions;
    steps = germanExample;
    steps.replace(4, "HistoricalBox=5.000,0");
    QTest::newRow("de_DE 5.000,0 ppb")
        << german << (steps + "run") << QStringList() << germanSolutions;
    QStringList frenchExample = germanExample;
    frenchExample.replace(5, "HighestDateBox=15/01/1995");
    frenchExample.replace(7, "RecentDateBox=1997-06-15");
    QTest::newRow("fr_FR day first and ISO")
        << french << (frenchExample + "run") << QStringList()
        << QStringList{"708", "283", "nov. 4, 2012", "12,9", "jan. 1, 2000"};
}

// The same site typed under other locales gives the same solutions through the window, and a
// number in another locale's form is refused by RUN as by the box.
void TestFreshSolutions::otherLocales()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, solutions);

    PagesFixture f({}, false, locale);
    const LastRun run = PlayWatchingTheLastRun(f, steps);
    QCOMPARE(f.messages.texts(), messages);
    QCOMPARE(Solutions(f), solutions);
    ShowedOnlyThisRun(run, solutions);
}

void TestFreshSolutions::refusedEntryTakesTheFocus_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("message");

    const QString dateOrder =
        "The most recent result must be dated after the highest historical result.";
    QTest::newRow("distance") << (Example + "DistanceBox=abc") << "DistanceBox" << int(WellDataTab)
                              << "abc" << DistanceMessage;
    QTest::newRow("highest") << (Example + "HistoricalBox=lots") << "HistoricalBox"
                             << int(WellDataTab) << "lots"
                             << "Concentration Must Be a Number";
    // Once 708 ft and Sep. 8, 2014 without a word.
    QTest::newRow("recent date before the highest")
        << (Example + "run" + "HighestDateBox=6/15/1997" + "RecentDateBox=1/15/1995")
        << "RecentDateBox" << int(WellDataTab) << "1/15/1995" << dateOrder;
    QTest::newRow("recent date on the highest's, typed ISO")
        << (Example + "RecentDateBox=1995-01-15") << "RecentDateBox" << int(WellDataTab)
        << "1/15/1995" << dateOrder;
    QTest::newRow("zero porosity")
        << (Option2Well + "PorosityBox=0") << "PorosityBox" << int(HydroTab) << "0"
        << "Porosity cannot equal zero. Input a number greater than zero but less than one.";
    QTest::newRow("Vel1Units typed") << (Example + "typed:Vel1Units=knots") << "Vel1Units"
                                     << int(HydroTab) << "knots" << ListMessage;
    QTest::newRow("Vel2Units typed") << (Option2Well + "typed:Vel2Units=knots") << "Vel2Units"
                                     << int(HydroTab) << "knots" << ListMessage;
}

// A RUN refused for a box or list brings its page forward, selects its text and gives it the
// focus; nothing is computed or stored.
void TestFreshSolutions::refusedEntryTakesTheFocus()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, control);
    QFETCH(int, tab);
    QFETCH(QString, selected);
    QFETCH(QString, message);

    PagesFixture f;
    Play(f, steps);
    const ModelState before = f.state();
    int tabWhileShown = -1;
    f.messages.whileShown = [&](const FakeMessageBoxes::Shown&) { tabWhileShown = f.currentTab(); };
    f.messages.clear();
    Play(f, {"run"});

    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.messages.shown.first().kind, FakeMessageBoxes::Kind::Warn);
    QCOMPARE(tabWhileShown, tab);
    QCOMPARE(f.currentTab(), tab);
    QWidget* target = f.find(control);
    QCOMPARE(QApplication::focusWidget() == target ||
                 QApplication::focusWidget()->parentWidget() == target,
             true);
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (!edit)
        edit = f.find<QComboBox>(control)->lineEdit();
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(Solutions(f), NoSolutions);
    QVERIFY(!StaleShown(f));
    // Nothing computed: the model's inputs are the ones the leaves stored.
    QCOMPARE(f.state().DistanceCm, before.DistanceCm);
    QCOMPARE(f.state().PeakConc, before.PeakConc);
    QCOMPARE(f.state().PlumeLength, 0);
}

// The notice follows each key, not only the leave.
void TestFreshSolutions::staleNoticeFollowsTyping()
{
    PagesFixture f;
    Play(f, Example + "run");
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "8");
    QVERIFY(f.window->resultsPage()->solutionsGreyed());
    QTest::keyClicks(QApplication::focusWidget(), "0");
    QVERIFY(!f.window->resultsPage()->solutionsGreyed());
    f.clickTab(ResultsTab);
    QVERIFY(!StaleShown(f));
    // An empty page is never marked.
    PagesFixture empty;
    Play(empty, {"DistanceBox=90"});
    empty.clickTab(ResultsTab);
    QVERIFY(!StaleShown(empty));
}

namespace {

// Prints to a PDF file in a folder of the test's own, no dialog shown.
class PdfChooser : public PrinterChooser {
public:
    explicit PdfChooser(QString path) : m_path(std::move(path)) {}
    bool choose(QPrinter& printer, QWidget*) override
    {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        return true;
    }
    int asked = 0;

private:
    QString m_path;
};

} // namespace

void TestFreshSolutions::printQuestion_data()
{
    using A = MessageBoxes::Answer;
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QStringList>("printedSolutions");

    QTest::newRow("current: no question") << (Example + "run") << -1 << true << ExampleSolutions;
    QTest::newRow("out of date, Yes: the fresh figures")
        << (Example + "run" + "DistanceBox=120") << int(A::Yes) << true
        << FreshSolutions(Example + "DistanceBox=120");
    QTest::newRow("out of date, No: as it stands")
        << (Example + "run" + "DistanceBox=120") << int(A::No) << true << ExampleSolutions;
    QTest::newRow("out of date, Cancel: nothing")
        << (Example + "run" + "DistanceBox=120") << int(A::Cancel) << false << QStringList();
    QTest::newRow("never run, Yes") << Example << int(A::Yes) << true << ExampleSolutions;
    QTest::newRow("after a refused run, No")
        << (Example + "run" + "GrdwtrVel1=0" + "run") << int(A::No) << true << NoSolutions;
    QTest::newRow("Yes, and RUN refuses: nothing printed")
        << (Example + "DistanceBox=abc") << int(A::Yes) << false << QStringList();
}

void TestFreshSolutions::printQuestion()
{
    QFETCH(QStringList, steps);
    QFETCH(int, answer);
    QFETCH(bool, printed);
    QFETCH(QStringList, printedSolutions);

    PagesFixture f;
    Play(f, steps);
    const QString pdf = f.dir.filePath("report.pdf");
    PdfChooser chooser(pdf);
    f.window->commands()->setPrinterChooser(&chooser);
    f.messages.clear();
    if (answer >= 0)
        f.messages.threeWayAnswers = {MessageBoxes::Answer(answer)};
    f.clickTab(ResultsTab);
    f.click("BtnPrint");

    QStringList questions;
    for (const auto& shown : f.messages.shown)
        if (shown.kind == FakeMessageBoxes::Kind::QuestionWithCancel)
            questions << shown.text;
    QCOMPARE(questions, answer >= 0 ? QStringList{PrintQuestion} : QStringList());
    QCOMPARE(chooser.asked, printed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(pdf), printed);
    if (printed)
        QCOMPARE(Solutions(f), printedSolutions);
}

void TestFreshSolutions::printFailureWarns_data()
{
    QTest::addColumn<QString>("aside"); // where the PDF is written first; empty: the default
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("reason"); // the system's words in the message

    QTest::newRow("written aside, then named") << QString() << false << true << QString();
    // /dev/full takes the file's opening and refuses every write, as a full disk does.
    QTest::newRow("full disk") << "/dev/full" << false << false
                               << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("folder that cannot be written")
        << QString() << true << false << QString::fromLocal8Bit(std::strerror(EACCES));
}

// A report that could not be written says so, and neither replaces an earlier report nor
// leaves a part of one behind.
void TestFreshSolutions::printFailureWarns()
{
    QFETCH(QString, aside);
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, printed);
    QFETCH(QString, reason);

    PagesFixture f;
    Play(f, Example + "run");
    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    {
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF- an earlier report %%EOF");
    }
    if (readOnlyFolder) {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder.path()).isWritable() ||
            QFile(folder.filePath("probe")).open(QIODevice::WriteOnly)) {
            QFile::setPermissions(folder.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes into any folder");
        }
    }
    PdfChooser chooser(pdf);
    f.window->commands()->setPrinterChooser(&chooser);
    if (!aside.isEmpty())
        f.window->commands()->setAsideFileMaker([aside](const QString&) { return aside; });
    f.messages.clear();
    f.click("BtnPrint");
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(f.messages.texts(),
             printed ? QStringList() : QStringList{PdfNotWrittenMessage(pdf, reason)});
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    if (printed) {
        QVERIFY(content.startsWith("%PDF-") && content.size() > 1000);
        QVERIFY(content.trimmed().endsWith("%%EOF"));
    } else {
        QCOMPARE(content, QByteArray("%PDF- an earlier report %%EOF"));
    }
    // Nothing else in the folder: no part of a report under another name.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"report.pdf"});
}

namespace {

// Chooses a queue by its name, as the printer dialog does.
class QueueChooser : public PrinterChooser {
public:
    explicit QueueChooser(QString queue) : m_queue(std::move(queue)) {}
    bool choose(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(m_queue);
        printer.setOutputFileName({});
        return true;
    }

private:
    QString m_queue;
};

} // namespace

namespace {

// Runs an administrative command of the print service, as root or through password-less sudo.
bool Admin(const QStringList& command)
{
    QStringList args = command;
    QString program = args.takeFirst();
    QProcess id;
    id.start("id", {"-u"});
    id.waitForFinished();
    if (id.readAll().trimmed() != "0") {
        args.prepend(program);
        args.prepend("-n");
        program = "sudo";
    }
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, args);
    return run.waitForFinished(20000) && run.exitStatus() == QProcess::NormalExit &&
           run.exitCode() == 0;
}

} // namespace

// A queue that refuses the job: the refusal is told in a Warn, not taken for printed.
void TestFreshSolutions::refusedPrintJobWarns()
{
    QProcess scheduler;
    scheduler.start("lpstat", {"-r"});
    if (!scheduler.waitForFinished(10000) || !scheduler.readAll().contains("is running"))
        QSKIP("no print service runs here");
    const QString queue = "OmbrelixRefusesJobs";
    if (!Admin({"lpadmin", "-p", queue, "-v", "cups-pdf:/", "-E", "-m",
                "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"}) ||
        !Admin({"cupsreject", queue}))
        QSKIP("a print queue cannot be set up here (neither root nor password-less sudo)");
    const auto removeQueue = qScopeGuard([&] { Admin({"lpadmin", "-x", queue}); });

    PagesFixture f;
    Play(f, Example + "run");
    QueueChooser chooser(queue);
    f.window->commands()->setPrinterChooser(&chooser);
    f.messages.clear();
    QCOMPARE(f.window->commands()->Print(), PrintOutcome::Failed);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().kind, FakeMessageBoxes::Kind::Warn);
    const QString text = f.messages.shown.first().text;
    QVERIFY2(text.startsWith("The report could not be sent to the printer " + queue + ". "),
             qPrintable(text));
    QVERIFY2(text.contains("not accepting jobs"), qPrintable(text));
    QVERIFY(text.endsWith(" Nothing was printed."));
}

// At 1E-7 cm/sec the years left run to four digits: the box shows all of them.
void TestFreshSolutions::slowVelocityShowsWholeYears()
{
    PagesFixture f({}, false, QLocale(QLocale::English, QLocale::UnitedStates),
                   QDate(2026, 12, 22));
    QStringList steps = Example;
    steps.replace(steps.indexOf("GrdwtrVel1=0.0000352"), "GrdwtrVel1=1E-7");
    Play(f, steps + "run");
    auto* years = f.find<QLineEdit>("YearsLeft");
    QCOMPARE(years->text(), QString("6037.8"));
    QVERIFY(ShowsWholeText(years));
    for (const QString& name : SolutionBoxes) {
        auto* box = f.find<QLineEdit>(name);
        QVERIFY2(ShowsWholeText(box), qPrintable(name + ": " + box->text()));
        QCOMPARE(box->cursorPosition(), 0);
    }
    QVERIFY(ShowsWholeText(f.find<QLineEdit>("GrdwtrVel2")));
}

// At the slowest velocity a huge peak gives a plume of some hundred million feet, longer than its
// box holds: the box shows its start and the whole value in its tooltip, and the tooltip is empty
// again once a value fits.
void TestFreshSolutions::longValueShowsItsStartAndTooltip()
{
    PagesFixture f;
    QStringList steps = Example;
    steps.replace(steps.indexOf("GrdwtrVel1=0.0000352"), "GrdwtrVel1=1E-9");
    steps.replace(steps.indexOf("HistoricalBox=5000"), "HistoricalBox=1E+15");
    Play(f, steps + "run");
    auto* length = f.find<QLineEdit>("FinalDistance");
    QVERIFY2(length->text().size() >= 9, qPrintable(length->text()));
    QVERIFY(!ShowsWholeText(length));
    QCOMPARE(length->cursorPosition(), 0);
    QCOMPARE(length->toolTip(), length->text());

    Play(f, Example + "run");
    QCOMPARE(length->text(), QString("708"));
    QCOMPARE(length->toolTip(), QString());
}

void TestFreshSolutions::zeroDistanceIsZeroPercent()
{
    PagesFixture f;
    Play(f, {"DistanceBox=0"});
    QCOMPARE(f.find<QLabel>("RelyNumber")->text(), QString("0"));
    QCOMPARE(f.state().Reliability, 0);
}

namespace {

// A user's inputs for one site, as steps: mostly numbers the rules take, now and then a text
// they refuse or a unit typed into a list.
QStringList RandomSite(QRandomGenerator& random)
{
    const auto pick = [&](const QStringList& good, const QStringList& bad) {
        const QStringList& texts = random.bounded(10) == 0 ? bad : good;
        return texts[random.bounded(int(texts.size()))];
    };
    const auto unit = [&](const QString& list) {
        if (random.bounded(20) == 0)
            return QStringLiteral("typed:%1=furlongs").arg(list);
        return QStringLiteral("list:%1=%2").arg(list).arg(random.bounded(6));
    };
    QStringList steps;
    if (random.bounded(2) == 0) {
        steps << "click:Option1" << unit("Vel1Units")
              << "GrdwtrVel1=" +
                     pick({"0.0000352", "0.001", "1E-7", "3.5E-4", "2", "0.5"}, {"abc", "0"});
    } else {
        steps << "click:Option2"
              << "ConductivityBox=" + pick({"10", "1", "0.1", "1E-3", "250"}, {"abc"})
              << unit("CondUnits") << "GradientBox=" + pick({"0.005", "0.01", "1"}, {""})
              << "PorosityBox=" + pick({"0.3", "0.25", "1", "30"}, {"0"}) << unit("Vel2Units");
    }
    const QStringList dates = {"1/15/1995", "6/15/1997", "3/1/2001", "1999-07-04"};
    steps << "DistanceBox=" + pick({"80", "120", "58", "1000", "2500", "10"}, {"abc"})
          << "HistoricalBox=" + pick({"5000", "1000", "200", "70"}, {"lots"})
          << "HighestDateBox=" + pick(dates, {"yesterday"})
          << "RecentResultsBox=" + pick({"1000", "100", "70", "10", "6000"}, {""})
          << "RecentDateBox=" + pick(dates, {"2/30/2000"})
          << QStringLiteral("click:MTBEOption(%1)").arg(random.bounded(3) == 0 ? 1 : 0);
    return steps;
}

} // namespace

// The invariant through the window: one window run on site after site shows, after each RUN,
// exactly what a freshly started window shows for that site.
void TestFreshSolutions::rerunMatchesAFreshWindow()
{
    PagesFixture reused;
    int computed = 0;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        const QStringList site = RandomSite(random);
        reused.messages.clear();
        reused.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(reused.window.get()));
        Play(reused, site + "run");
        QStringList again = Screen(reused);

        PagesFixture fresh;
        Play(fresh, site + "run");
        QStringList once = Screen(fresh);
        // A refused distance keeps the reliability of the last one accepted, and a box refused
        // before the calculation leaves GrdwtrVel2 as last calculated, as in the site itself:
        // a refused run is compared by its (empty) solutions.
        if (once.first().isEmpty()) {
            again = again.mid(0, SolutionBoxes.size());
            once = once.mid(0, SolutionBoxes.size());
        } else if (site.contains("click:Option1")) {
            // Under Option 1 GrdwtrVel2 is not read: it keeps what Option 2 last calculated.
            again.removeAt(SolutionBoxes.size());
            once.removeAt(SolutionBoxes.size());
        }
        QVERIFY2(again == once,
                 qPrintable(QStringLiteral("seed %1: %2\n%3\n%4")
                                .arg(seed)
                                .arg(site.join(' '), again.join('|'), once.join('|'))));
        computed += !once.first().isEmpty();
    }
    QVERIFY2(computed > 10, qPrintable(QString::number(computed)));
}

QTEST_MAIN(TestFreshSolutions)
#include "tst_freshsolutions.moc"
