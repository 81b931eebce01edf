/*
 * Checks the keyboard path through the user interface by sending synthetic key clicks and reading
 * back which widget holds the focus. A test builds a fresh main window, brings the wanted page to
 * the front, focuses a control by object name, sends Tab, Return or the keypad Enter, and compares
 * names, texts and recorded messages. The option pair is tested apart from the main window, on a
 * small widget that calls the focus helpers directly. Key tests depend on an active window, so
 * activation is verified before keys are sent.
 */
#include "tests/support/fakemessageboxes.h"
#include "ui/entry/focusorder.h"
#include "ui/pages/adminpage.h"
#include "ui/shell/mainwindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace ombrelix::ui;

namespace {

// A shown main window with a fixed date, the C locale and a save path in a temporary folder, so
// results do not depend on the machine's clock, regional settings or earlier runs.
struct Window {
    Window()
    {
        window = std::make_unique<MainWindow>(
            messages, [] { return QDate(2024, 3, 5); }, folder.filePath(QStringLiteral("Sav.txt")),
            QLocale::c());
        window->show();
        window->activateWindow();
        // A failed QVERIFY here would only leave the constructor, not the test, so the outcome is
        // stored and the test verifies it itself.
        active = QTest::qWaitForWindowActive(window.get());
    }
    QWidget* control(const QString& name) const
    {
        // The tab strip is answered under the name SSTab1 without a search, and focusName() maps
        // it back the same way, so expected stops can be plain strings.
        if (name == QLatin1String("SSTab1"))
            return window->tabs()->tabBar();
        return window->findChild<QWidget*>(name);
    }
    QString focusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        // A lost focus becomes a readable name, so a comparison fails with "(none)" instead of
        // dereferencing null.
        if (!focus)
            return QStringLiteral("(none)");
        if (focus == window->tabs()->tabBar())
            return QStringLiteral("SSTab1");
        return focus->objectName();
    }

    // Declaration order matters: members are destroyed in reverse, so the window goes first, while
    // the message boxes and folder it was given still exist.
    QTemporaryDir folder;
    FakeMessageBoxes messages;
    std::unique_ptr<MainWindow> window;
    bool active = false;
};

// Gives the page to bring forward for a starting box. A name that is neither Text-prefixed nor
// listed falls through to the Hydro tab, as GrdwtrVel2 does, so a new box on another page must be
// added here.
int TabOf(const QString& name)
{
    if (name.startsWith(QLatin1String("Text")))
        return AdminTab;
    const QStringList wellData = {"WellName",       "DistanceBox",      "HistoricalBox",
                                  "HighestDateBox", "RecentResultsBox", "RecentDateBox"};
    return wellData.contains(name) ? WellDataTab : HydroTab;
}

} // namespace

// Qt Test runs the private slots in turn and pairs a test with the slot of the same name plus
// _data, calling the test once per row.
class TestFocus : public QObject {
    Q_OBJECT
private slots:
    void enterMovesAsTab_data();
    void enterMovesAsTab();
    void enterCutsTheBoxItLeaves_data();
    void enterCutsTheBoxItLeaves();
    void tabCyclesThePageInFrontAndTheTabStrip_data();
    void tabCyclesThePageInFrontAndTheTabStrip();
    void optionPairIsOneStopOnTheSelectedButton();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

void TestFocus::enterMovesAsTab_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Neighbours in this list form the rows: 15 names give 14 moves. Text20 sits between Text11
    // and Text12, and the repeated Text1 at the end makes the last row Text13 to Text1, past the
    // tab strip.
    const QStringList admin = {"Text1",  "Text2",  "Text3",  "Text4",  "Text5",
                               "Text6",  "Text7",  "Text8",  "Text9",  "Text10",
                               "Text11", "Text20", "Text12", "Text13", "Text1"};
    for (qsizetype i = 0; i + 1 < admin.size(); ++i)
        QTest::addRow("%s", qPrintable(admin[i])) << admin[i] << admin[i + 1];
    QTest::newRow("WellName") << "WellName"
                              << "DistanceBox";
    QTest::newRow("RecentDateBox reaches the tab strip") << "RecentDateBox"
                                                         << "SSTab1";
    QTest::newRow("GrdwtrVel2 reaches the selected option") << "GrdwtrVel2"
                                                            << "Option2";
}

void TestFocus::enterMovesAsTab()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    Window w;
    QVERIFY(w.active);
    QWidget* box = w.control(from);
    QVERIFY2(box, qPrintable(from));
    // The page must come forward first, because a widget on a hidden page cannot take the keyboard
    // focus.
    w.window->tabs()->setCurrentIndex(TabOf(from));
    box->setFocus();
    QCOMPARE(w.focusName(), from);
    auto* edit = qobject_cast<QLineEdit*>(box);
    const QString before = edit->text();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w.focusName(), to);
    // These boxes keep their start texts, so leaving them must neither alter the text nor raise a
    // message.
    QCOMPARE(edit->text(), before);
    QVERIFY(w.messages.shown.isEmpty());
}

void TestFocus::enterCutsTheBoxItLeaves_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("next");
    // 45 letters, 26 lower case and A to S; the first 40 end at N, which is what Text1 must keep.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS");
    QTest::newRow("45 characters in Text1") << "Text1" << letters << letters.left(40) << "Text2";
    QTest::newRow("12.345 in Text11") << "Text11"
                                      << "12.345"
                                      << "12.3"
                                      << "Text20";
    // The wrap from last box to first must still count as leaving the box: 12.345 becomes 12.3
    // even though the focus goes backwards.
    QTest::newRow("Text13 goes back to Text1 and still cuts") << "Text13"
                                                              << "12.345"
                                                              << "12.3"
                                                              << "Text1";
}

void TestFocus::enterCutsTheBoxItLeaves()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, next);
    Window w;
    QVERIFY(w.active);
    w.window->tabs()->setCurrentIndex(AdminTab);
    auto* edit = qobject_cast<QLineEdit*>(w.control(box));
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed); // no limit while typing
    // The keypad Enter is a different key code from the Return used in enterMovesAsTab(), so
    // between them both keys are covered.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(w.focusName(), next);
}

void TestFocus::tabCyclesThePageInFrontAndTheTabStrip_data()
{
    QTest::addColumn<int>("tab");
    // The number of Next Page clicks made before the walk; the stops column begins at the tab
    // strip, where the walk starts.
    QTest::addColumn<int>("nextPages");
    QTest::addColumn<bool>("option1");
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("Intro: only the tab strip")
        << int(IntroTab) << 0 << false << QStringList{"SSTab1"};
    QTest::newRow("Background page 1: Previous Page is disabled")
        << int(BackgroundTab) << 0 << false << QStringList{"SSTab1", "BtnNextpage"};
    QTest::newRow("Background page 2: Next Page before Previous Page")
        << int(BackgroundTab) << 1 << false << QStringList{"SSTab1", "BtnNextpage", "BtnPrevPage"};
    QTest::newRow("Admin: the boxes in their order")
        << int(AdminTab) << 0 << false
        << QStringList{"SSTab1", "Text1", "Text2",  "Text3",  "Text4",  "Text5",  "Text6", "Text7",
                       "Text8",  "Text9", "Text10", "Text11", "Text20", "Text12", "Text13"};
    // Option1 is missing from the expected stops because the pair counts as one stop, on the
    // selected button.
    QTest::newRow("Hydro, Option 2: the Option 1 frame is skipped")
        << int(HydroTab) << 0 << false
        << QStringList{"SSTab1",  "ConductivityBox", "GradientBox", "PorosityBox",  "GrdwtrVel2",
                       "Option2", "CondUnits",       "Vel2Units",   "Option2Button"};
    QTest::newRow("Hydro, Option 1: the Option 2 frame is skipped")
        << int(HydroTab) << 0 << true
        << QStringList{"SSTab1", "GrdwtrVel1", "Option1", "Vel1Units"};
    QTest::newRow("Well Data: the boxes, then the tab strip")
        << int(WellDataTab) << 0 << false
        << QStringList{"SSTab1",         "WellName",         "DistanceBox",  "HistoricalBox",
                       "HighestDateBox", "RecentResultsBox", "RecentDateBox"};
    QTest::newRow("Results: CUSTOMIZE last")
        << int(ResultsTab) << 0 << false
        << QStringList{"SSTab1",     "MTBEOption(0)",  "BtnRun",    "BtnPrint",    "FinalDistance",
                       "FinalWidth", "ExpirationDate", "YearsLeft", "CurrentDate", "Command1"};
}

void TestFocus::tabCyclesThePageInFrontAndTheTabStrip()
{
    QFETCH(int, tab);
    QFETCH(int, nextPages);
    QFETCH(bool, option1);
    QFETCH(QStringList, stops);
    Window w;
    QVERIFY(w.active);
    // click() acts on an enabled button even while its page is hidden, so the state can be
    // prepared before the tab is chosen.
    for (int i = 0; i < nextPages; ++i)
        w.window->findChild<QPushButton*>(QStringLiteral("BtnNextpage"))->click();
    if (option1)
        w.window->findChild<QRadioButton*>(QStringLiteral("Option1"))->click();
    // A distance the distance rules accept, so that the walk meets no question.
    w.window->findChild<QLineEdit*>(QStringLiteral("DistanceBox"))->setText(QStringLiteral("80"));
    w.window->tabs()->setCurrentIndex(tab);
    w.window->tabs()->tabBar()->setFocus();
    QStringList seen;
    // The name is noted before Tab is pressed, so n stops take n presses and the last one must
    // return to the strip. For Intro, one stop is noted and one press leads back to SSTab1.
    for (qsizetype i = 0; i < stops.size(); ++i) {
        seen << w.focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(seen, stops);
    QCOMPARE(w.focusName(), QStringLiteral("SSTab1")); // wrapped
    // Tab must move the focus only, never turn to another page.
    QCOMPARE(w.window->tabs()->currentIndex(), tab);
}

void TestFocus::optionPairIsOneStopOnTheSelectedButton()
{
    // On the stack, so it deletes the controls that the layout has made its children.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    before->setObjectName(QStringLiteral("GrdwtrVel2"));
    auto* option2 = new QRadioButton(QStringLiteral("Option 2"));
    option2->setObjectName(QStringLiteral("Option2"));
    auto* option1 = new QRadioButton(QStringLiteral("Option 1"));
    option1->setObjectName(QStringLiteral("Option1"));
    auto* after = new QLineEdit;
    after->setObjectName(QStringLiteral("CondUnits"));
    // Built in another order than the focus order, and with Option 1 first in its layout.
    for (QWidget* w : {static_cast<QWidget*>(after), static_cast<QWidget*>(option1),
                       static_cast<QWidget*>(option2), static_cast<QWidget*>(before)})
        layout->addWidget(w);
    option2->setChecked(true);
    // Runs after the widgets are in the layout, since Qt's tab order needs them in one window.
    // Option 2 comes before Option 1 here, the reverse of their layout order.
    ApplyFocusOrder({before, option2, option1, after});
    MakeSingleStop(option1, option2);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Two Tabs from the first box: with the pair as one stop they reach the selected button and
    // then CondUnits. Were both buttons stops, the second Tab would land on the other button.
    const auto walk = [&] {
        QStringList seen;
        before->setFocus();
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        return seen;
    };
    QCOMPARE(walk(), (QStringList{"Option2", "CondUnits"}));
    // The selection changes in code, without a key, and the single stop must follow it.
    option1->setChecked(true);
    QCOMPARE(walk(), (QStringList{"Option1", "CondUnits"}));

    // The arrow keys still move the choice within the pair.
    option1->setFocus();
    QTest::keyClick(option1, Qt::Key_Down);
    QVERIFY(option2->isChecked());
    QCOMPARE(QApplication::focusWidget(), option2);
}

void TestFocus::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shows");
    // How many message boxes the press must raise, compared with the recorded count.
    QTest::addColumn<int>("messages");
    QTest::newRow("Next Page turns the page") << int(BackgroundTab) << "BtnNextpage"
                                              << "ImageBkgrd2" << 0;
    // Right after start-up the run's peak-anchored date step reports the empty date box.
    QTest::newRow("RUN runs the model") << int(ResultsTab) << "BtnRun"
                                        << "FinalDistance" << 1;
}

void TestFocus::enterPressesTheFocusedButton()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(QString, shows);
    QFETCH(int, messages);
    Window w;
    QVERIFY(w.active);
    w.window->tabs()->setCurrentIndex(tab);
    QWidget* target = w.control(button);
    QVERIFY2(target, qPrintable(button));
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Return);
    QWidget* shown = w.control(shows);
    QVERIFY(shown->isVisible());
    // Applies only where the shown control is a line edit: FinalDistance must read 0 after a RUN
    // on untouched start-up inputs.
    if (auto* box = qobject_cast<QLineEdit*>(shown))
        QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(w.messages.shown.size(), messages);
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
