/*
 * Opens the real boxes of QtMessageBoxes and checks their icon, title, text and buttons, the
 * answers they return and the activation they leave behind. Every call blocks until its box is
 * closed, so a zero timer is queued first; it fires in the box's own event loop, reads the box and
 * clicks a button, and the blocked call then returns. Most tests do this through WhileUp(), which
 * hands back what it read as a Seen.
 */
#include "ui/base/messages.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace ombrelix::ui;

namespace {

// Copied values, since the box itself may be gone by the time show() returns. If no box was found
// the defaults stay, and the empty title then fails the comparison.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Looks at the box once it is up, then presses the given button.
Seen WhileUp(QMessageBox::StandardButton press, const std::function<void()>& show)
{
    Seen seen;
    // Capturing by reference works because the timer fires inside show(), while this function is
    // still running.
    QTimer::singleShot(0, [&] {
        // Gives null when no modal window is up or when it is something other than a message box.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before the click, because the click closes the box.
        seen = {box->icon(), box->windowTitle(), box->text(), box->standardButtons()};
        // The box must have the button asked for; button() returns null for one it lacks.
        box->button(press)->click();
    });
    show();
    return seen;
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void boxes_data();
    void boxes();
    void questionAnswers_data();
    void questionAnswers();
    void saveChangesAnswers_data();
    void saveChangesAnswers();
    void saveChangesByAccessLetter_data();
    void saveChangesByAccessLetter();
    void inform();
    void windowIsActiveAgainAfterTheBox();
};

void TestMessages::boxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // Icons and button sets travel through the table as int, so boxes() casts what it saw in the
    // same way before comparing.
    QTest::addColumn<int>("buttons");
    QTest::newRow("warning") << "warn"
                             << "Distance Must Be a Number" << int(QMessageBox::Warning)
                             << "Ombrelix"
                             << "Distance Must Be a Number" << int(QMessageBox::Ok);
    QTest::newRow("input error: a bare carriage return is a line break")
        << "input"
        << "first line\rsecond line" << int(QMessageBox::NoIcon) << "Input Error"
        << "first line\nsecond line" << int(QMessageBox::Ok);
    // The text must come back exactly as passed, so escaping the angle brackets on the way would
    // fail this row as well.
    QTest::newRow("text that looks like markup stays text")
        << "warn"
        << "<b>1 < 2</b>" << int(QMessageBox::Warning) << "Ombrelix"
        << "<b>1 < 2</b>" << int(QMessageBox::Ok);
    QTest::newRow("question") << "ask"
                              << "Are you sure?" << int(QMessageBox::Warning) << "Ombrelix"
                              << "Are you sure?" << int(QMessageBox::Yes | QMessageBox::No);
}

void TestMessages::boxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QFETCH(int, buttons);
    QtMessageBoxes boxes;
    // A question has no Ok button, so it has to be closed with No.
    const auto press = kind == QLatin1String("ask") ? QMessageBox::No : QMessageBox::Ok;
    const Seen seen = WhileUp(press, [&] {
        if (kind == QLatin1String("warn"))
            boxes.Warn(text);
        else if (kind == QLatin1String("input"))
            boxes.InputError(text);
        else
            boxes.AskYesNo(text);
    });
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, shown);
    QCOMPARE(int(seen.buttons), buttons);
}

void TestMessages::questionAnswers_data()
{
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void TestMessages::questionAnswers()
{
    QFETCH(int, press);
    QFETCH(bool, answer);
    QtMessageBoxes boxes;
    // Starts as the opposite of the expected answer, so the check passes only if AskYesNo()
    // returned the right one.
    bool got = !answer;
    WhileUp(QMessageBox::StandardButton(press),
            [&] { got = boxes.AskYesNo(QStringLiteral("Are you sure?")); });
    QCOMPARE(got, answer);
}

void TestMessages::saveChangesAnswers_data()
{
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("Save") << int(QMessageBox::Save) << int(UnsavedAnswer::Save);
    QTest::newRow("Discard") << int(QMessageBox::Discard) << int(UnsavedAnswer::Discard);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(UnsavedAnswer::Cancel);
}

void TestMessages::saveChangesAnswers()
{
    QFETCH(int, press);
    QFETCH(int, answer);
    QtMessageBoxes boxes;
    UnsavedAnswer got = UnsavedAnswer::Save;
    const Seen seen = WhileUp(QMessageBox::StandardButton(press), [&] {
        got = boxes.AskSaveChanges(QStringLiteral("Save the changes?"));
    });
    QCOMPARE(int(got), answer);
    QCOMPARE(int(seen.icon), int(QMessageBox::Warning));
    QCOMPARE(seen.title, QString("Ombrelix"));
    // Compares the whole set, so an extra button fails as surely as a lacking one.
    QCOMPARE(int(seen.buttons),
             int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel));
}

void TestMessages::saveChangesByAccessLetter_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("answer");
    QTest::newRow("Alt+S saves") << int(QMessageBox::Save) << "Alt+S" << int(UnsavedAnswer::Save);
    QTest::newRow("Alt+D discards")
        << int(QMessageBox::Discard) << "Alt+D" << int(UnsavedAnswer::Discard);
}

// The question is answered from the keyboard like the rest of the window, by Alt letters.
void TestMessages::saveChangesByAccessLetter()
{
    QFETCH(int, button);
    QFETCH(QString, keys);
    QFETCH(int, answer);
    QtMessageBoxes boxes;
    QKeySequence letter;
    // Uses its own timer instead of WhileUp(), because the shortcut has to be read from the button
    // while the box is still open.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QAbstractButton* b = box->button(QMessageBox::StandardButton(button));
            letter = b->shortcut();
            // The answer comes from a click, not from keys; the letter is checked separately as
            // the button's shortcut.
            b->click();
        }
    });
    const UnsavedAnswer got = boxes.AskSaveChanges(QStringLiteral("Save the changes?"));
    // If no message box was found, letter is still empty and this comparison fails.
    QCOMPARE(letter, QKeySequence(keys));
    QCOMPARE(int(got), answer);
}

void TestMessages::inform()
{
    QtMessageBoxes boxes;
    const Seen seen = WhileUp(QMessageBox::Ok, [&] {
        boxes.Inform(QStringLiteral("About Ombrelix"), QStringLiteral("Ombrelix 1.1.0"));
    });
    QCOMPARE(int(seen.icon), int(QMessageBox::Information));
    // The caller gives the title here, unlike in the warnings and questions, which carry the
    // program's name.
    QCOMPARE(seen.title, QString("About Ombrelix"));
    QCOMPARE(seen.text, QString("Ombrelix 1.1.0"));
}

// The keyboard must come back to the window the box covered, also where no window manager
// hands activation back.
void TestMessages::windowIsActiveAgainAfterTheBox()
{
    QWidget window;
    window.show();
    window.activateWindow();
    // The window has to be active to begin with, or the last check would not show that activation
    // came back.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QtMessageBoxes boxes;
    WhileUp(QMessageBox::Ok, [&] { boxes.Warn(QStringLiteral("Distance Must Be a Number")); });
    // Activation arrives through window events after the box has closed, so the check is retried.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
