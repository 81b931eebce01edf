/*
 * Drives a LeaveGuard on a live window and checks when the rule registered for a box runs as the
 * focus leaves it. A rule receives announce, which tells it whether it may warn, and returns true
 * when it has taken the focus back. Each test builds its own Fixture, registers rules with
 * watch(), moves the focus by key, mouse or code, then compares the runs, the final focus and the
 * warnings. Several checks come straight after the input, with no wait, because the rule has to
 * finish before the next event is handled.
 */
#include "tests/support/fakemessageboxes.h"
#include "ui/base/messages.h"
#include "ui/entry/leaveguard.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace ombrelix::ui;

namespace {

// A window with two boxes, a button and a tab control whose second page holds a third box.
struct Fixture {
    Fixture()
    {
        auto* layout = new QVBoxLayout(&window);
        // Qt's default tab chain follows the order of creation, and the tests rely on it: Tab in
        // first goes to second.
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        button = new QPushButton(QStringLiteral("Run"), &window);
        tabs = new QTabWidget(&window);
        // The pages start without a parent; addTab() hands them to the tab widget, so the window
        // ends up owning them.
        auto* pageOne = new QWidget;
        auto* pageTwo = new QWidget;
        paged = new QLineEdit(pageOne);
        other = new QLineEdit(pageTwo);
        tabs->addTab(pageOne, QStringLiteral("One"));
        tabs->addTab(pageTwo, QStringLiteral("Two"));
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(button), static_cast<QWidget*>(tabs)})
            layout->addWidget(w);
        guard = std::make_unique<LeaveGuard>(&window);
        window.show();
        window.activateWindow();
        // A widget has the focus only while its window is active, so every hasFocus() check in the
        // tests depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // A rule that warns about any text but "ok" and then takes the focus back.
    LeaveGuard::Rule warnUnlessOk(QLineEdit* box, QList<bool>* calls)
    {
        // The fixture, the box and the list are held by pointer and must be alive whenever the
        // rule runs.
        return [this, box, calls](bool announce) {
            // Recorded before any decision, so quiet runs count too: {true, false} means one run
            // that could warn, then one that could not.
            calls->append(announce);
            // A quiet run returns false even for broken text; that is what lets the user leave the
            // box at the second try.
            if (box->text() == QLatin1String("ok") || !announce)
                return false;
            messages.Warn(QStringLiteral("broken"));
            box->selectAll();
            box->setFocus();
            return true;
        };
    }

    // Owns the widgets below, directly or through the tab pages, so the raw pointers are never
    // deleted by hand.
    QWidget window;
    QLineEdit* first;
    QLineEdit* second;
    QPushButton* button;
    QTabWidget* tabs;
    QLineEdit* paged;
    QLineEdit* other;
    FakeMessageBoxes messages;
    // Declared last and so destroyed first, while the window and the messages used by its rules
    // still exist.
    std::unique_ptr<LeaveGuard> guard;
};

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the rows for its
// namesake.
class TestLeaveGuard : public QObject {
    Q_OBJECT
private slots:
    void ruleRunsOnceWhenTheFocusMovesOn_data();
    void ruleRunsOnceWhenTheFocusMovesOn();
    void twoWarningBoxesDoNotThrowTheFocusAtEachOther();
    void unchangedBrokenEntryIsAnnouncedOnce();
    void storedValueIsInPlaceBeforeTheClickedHandler();
    void clickIsDroppedWhenTheRuleTookTheFocusBack();
    void clickBehindARealMessageBoxIsDropped_data();
    void clickBehindARealMessageBoxIsDropped();
    void messageBoxOpeningRunsNoRule();
    void ruleOfAHiddenPageBringsItBackBeforeTakingTheFocus();
    void ruleOfAHiddenPageRunsBeforeTheNextInput_data();
    void ruleOfAHiddenPageRunsBeforeTheNextInput();
};

void TestLeaveGuard::ruleRunsOnceWhenTheFocusMovesOn_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("tab") << "tab";
    QTest::newRow("backtab") << "backtab";
    QTest::newRow("mouse click on a box") << "click";
    QTest::newRow("set by the program") << "program";
}

void TestLeaveGuard::ruleRunsOnceWhenTheFocusMovesOn()
{
    QFETCH(QString, how);
    Fixture f;
    int runs = 0;
    f.guard->watch(f.second, [&](bool) {
        ++runs;
        return false;
    });
    f.second->setFocus();
    // Arriving in the box must not count as leaving it.
    QCOMPARE(runs, 0);
    if (how == QLatin1String("tab"))
        QTest::keyClick(f.second, Qt::Key_Tab);
    else if (how == QLatin1String("backtab"))
        QTest::keyClick(f.second, Qt::Key_Backtab);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(f.first, Qt::LeftButton);
    else
        f.first->setFocus();
    // In the "program" row nothing happens between setFocus() and this check, so the rule has to
    // run within the focus change itself.
    QCOMPARE(runs, 1);
    QVERIFY(!f.second->hasFocus());
}

void TestLeaveGuard::twoWarningBoxesDoNotThrowTheFocusAtEachOther()
{
    Fixture f;
    QList<bool> firstCalls, secondCalls;
    f.guard->watch(f.first, f.warnUnlessOk(f.first, &firstCalls));
    f.guard->watch(f.second, f.warnUnlessOk(f.second, &secondCalls));
    // Broken as well, so the second rule would warn and pull the focus to its own box if it ever
    // ran with announce set.
    f.second->setText(QStringLiteral("bad"));
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("bad"));

    // Tab moves the focus to second, and the first rule takes it back. That makes second lose the
    // focus in turn, which must not run its rule, or the two boxes would fight over the focus.
    QTest::keyClick(f.first, Qt::Key_Tab);
    QCOMPARE(firstCalls, QList<bool>{true});
    QVERIFY(secondCalls.isEmpty());
    QVERIFY(f.first->hasFocus());
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("broken")});
}

void TestLeaveGuard::unchangedBrokenEntryIsAnnouncedOnce()
{
    Fixture f;
    QList<bool> calls;
    f.guard->watch(f.first, f.warnUnlessOk(f.first, &calls));
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("bad"));
    QTest::keyClick(f.first, Qt::Key_Tab);
    QVERIFY(f.first->hasFocus());

    // Left again without an edit: the rule runs quietly and the focus moves on.
    QTest::keyClick(f.first, Qt::Key_Tab);
    QCOMPARE(calls, (QList<bool>{true, false}));
    QVERIFY(f.second->hasFocus());
    QCOMPARE(f.messages.shown.size(), 1);

    // Coming back without an edit stays quiet; an edit warns as before.
    f.first->setFocus();
    f.second->setFocus();
    // The text is still the one already warned about, so this third run is quiet too.
    QCOMPARE(calls, (QList<bool>{true, false, false}));
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("x"));
    QTest::keyClick(f.first, Qt::Key_Tab);
    // The typed "x" changed the entry, so announce is true again: four runs in all, but only two
    // warnings.
    QCOMPARE(calls, (QList<bool>{true, false, false, true}));
    QCOMPARE(f.messages.shown.size(), 2);
    QVERIFY(f.first->hasFocus());
}

void TestLeaveGuard::storedValueIsInPlaceBeforeTheClickedHandler()
{
    Fixture f;
    QString stored;
    // A start value no rule can store, so a click that never arrives is told apart from one that
    // came before the value was stored.
    QString seenByHandler = QStringLiteral("(not clicked)");
    f.guard->watch(f.first, [&](bool) {
        stored = f.first->text();
        return false;
    });
    QObject::connect(f.button, &QPushButton::clicked, [&] { seenByHandler = stored; });
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("42"));
    // The press moves the focus and runs the rule; clicked is emitted only at the release, when
    // stored already holds "42".
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(seenByHandler, QStringLiteral("42"));
}

void TestLeaveGuard::clickIsDroppedWhenTheRuleTookTheFocusBack()
{
    Fixture f;
    QList<bool> calls;
    int clicks = 0;
    f.guard->watch(f.first, f.warnUnlessOk(f.first, &calls));
    QObject::connect(f.button, &QPushButton::clicked, [&] { ++clicks; });
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("bad"));

    QTest::mousePress(f.button, Qt::LeftButton);
    // A button that is not down emits no clicked at the release, so swallowing the press is enough
    // to drop the whole click.
    QVERIFY(!f.button->isDown());
    QTest::mouseRelease(f.button, Qt::LeftButton);
    QCOMPARE(clicks, 0);
    QVERIFY(f.first->hasFocus());
    QCOMPARE(f.messages.shown.size(), 1);

    // The next click is the user's own: the entry stands, the button works.
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // The text did not change after the warning, so the second press ran the rule quietly, it
    // returned false, and the press got through.
    QCOMPARE(calls, (QList<bool>{true, false}));
}

void TestLeaveGuard::clickBehindARealMessageBoxIsDropped_data()
{
    QTest::addColumn<bool>("takeFocusBack");
    QTest::newRow("warned and took the focus back") << true;
    // Here the rule returns false although a box was open, and the click must still be dropped, so
    // the rule's answer alone cannot decide it.
    QTest::newRow("asked, answered, left the focus alone") << false;
}

void TestLeaveGuard::clickBehindARealMessageBoxIsDropped()
{
    QFETCH(bool, takeFocusBack);
    Fixture f;
    QtMessageBoxes real;
    int clicks = 0;
    f.guard->watch(f.first, [&](bool announce) {
        if (!announce)
            return false;
        // Queued before Warn() blocks: the timer fires in the message box's own event loop and
        // closes it. Without it the test would hang.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                static_cast<QDialog*>(box)->accept();
        });
        real.Warn(QStringLiteral("broken"));
        if (takeFocusBack)
            f.first->setFocus();
        return takeFocusBack;
    });
    QObject::connect(f.button, &QPushButton::clicked, [&] { ++clicks; });
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("bad"));

    // The user's release went to the message box; only the press reaches the button.
    QTest::mousePress(f.button, Qt::LeftButton);
    QVERIFY(!f.button->isDown());
    QTest::mouseRelease(f.button, Qt::LeftButton);
    QCOMPARE(clicks, 0);
    // The window may not be active again yet, and then hasFocus() is false for every box;
    // focusWidget() still names the child that will get the focus.
    QCOMPARE(f.first->hasFocus() || f.window.focusWidget() == f.first, takeFocusBack);
}

void TestLeaveGuard::messageBoxOpeningRunsNoRule()
{
    Fixture f;
    int runs = 0;
    f.guard->watch(f.first, [&](bool) {
        ++runs;
        return false;
    });
    f.first->setFocus();
    QVERIFY(f.first->hasFocus());

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ombrelix"), QStringLiteral("hello"),
                    QMessageBox::Ok, &f.window);
    bool sawBoxActive = false;
    QTimer::singleShot(0, &box, [&] {
        // Waits inside exec() until the box is really active, so that the window behind it has
        // lost its activation before the box closes.
        sawBoxActive = QTest::qWaitForWindowActive(&box);
        box.accept();
    });
    box.exec();
    // Without this, a box that never became active would let the test pass without trying
    // anything.
    QVERIFY(sawBoxActive);
    // The window manager gives the window back its activation.
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_VERIFY(f.first->hasFocus());
    // Neither losing the focus to the message box nor getting it back counts as leaving the entry.
    QCOMPARE(runs, 0);

    // The box gone, leaving the box still counts.
    QTest::keyClick(f.first, Qt::Key_Tab);
    QCOMPARE(runs, 1);
}

void TestLeaveGuard::ruleOfAHiddenPageBringsItBackBeforeTakingTheFocus()
{
    Fixture f;
    QList<int> pageWhenRuleRan;
    f.guard->watch(f.paged, [&](bool announce) {
        // Noted before the rule switches pages, so it shows the page the user had gone to.
        pageWhenRuleRan.append(f.tabs->currentIndex());
        if (!announce)
            return false;
        // A box on a hidden page cannot take the focus, so its page must come back before
        // setFocus().
        f.tabs->setCurrentIndex(0);
        f.messages.Warn(QStringLiteral("broken"));
        f.paged->setFocus();
        return true;
    });
    f.paged->setFocus();
    QVERIFY(f.paged->hasFocus());
    f.tabs->setCurrentIndex(1);
    // Retried, because the rule of a hidden page may run only once the event loop turns.
    QTRY_COMPARE(pageWhenRuleRan.size(), 1);
    QCOMPARE(pageWhenRuleRan.first(), 1);
    QCOMPARE(f.tabs->currentIndex(), 0);
    QVERIFY(f.paged->hasFocus());
    QCOMPARE(f.messages.shown.size(), 1);
}

void TestLeaveGuard::ruleOfAHiddenPageRunsBeforeTheNextInput_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("accepted: the keys go on to the next page") << "ok";
    QTest::newRow("warned: the key typed behind the message is dropped") << "bad";
}

// Keys that follow a page change before the event loop turns, as a burst of input does.
void TestLeaveGuard::ruleOfAHiddenPageRunsBeforeTheNextInput()
{
    QFETCH(QString, entry);
    Fixture f;
    QList<int> pageWhenRuleRan;
    f.guard->watch(f.paged, [&](bool announce) {
        pageWhenRuleRan.append(f.tabs->currentIndex());
        if (f.paged->text() == QLatin1String("ok") || !announce)
            return false;
        f.tabs->setCurrentIndex(0);
        f.messages.Warn(QStringLiteral("broken"));
        f.paged->setFocus();
        return true;
    });
    int otherRuns = 0;
    f.guard->watch(f.other, [&](bool) {
        ++otherRuns;
        return false;
    });
    f.paged->setFocus();
    QTest::keyClicks(f.paged, entry);
    f.tabs->setCurrentIndex(1);
    // The next page's box already has the focus at this point, so the key below is aimed at it.
    QVERIFY(f.other->hasFocus());

    // The rule for the hidden page has to run before this key is delivered, without waiting for
    // the event loop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(pageWhenRuleRan, QList<int>{1});
    if (entry == QLatin1String("ok")) {
        QCOMPARE(f.other->text(), QStringLiteral("x"));
        // Leaving the next page's box runs its own rule.
        QTest::keyClick(f.other, Qt::Key_Tab);
        QCOMPARE(otherRuns, 1);
        QVERIFY(f.messages.shown.isEmpty());
    } else {
        QCOMPARE(f.tabs->currentIndex(), 0);
        QVERIFY(f.paged->hasFocus());
        // The "x" landed in neither box: paged still reads "bad" and other is empty.
        QCOMPARE(f.paged->text(), entry);
        QVERIFY(f.other->text().isEmpty());
        // Taking the focus back also took it from other, which must not run that box's rule.
        QCOMPARE(otherRuns, 0);
        QCOMPARE(f.messages.shown.size(), 1);
    }
}

QTEST_MAIN(TestLeaveGuard)
#include "tst_leaveguard.moc"
