/*
 * Drives the action level dialog through the real main window with clicks and keys, and compares
 * what is shown with what is saved. Most tests build a PagesFixture, open the dialog from the
 * Results tab, type into its boxes and then check messages, option captions and the bytes of
 * Sav.txt. The rules of a box run when the focus leaves it, so the dialog has to be the active
 * window before anything is typed. The levels pass from the file to the boxes, and on OK back to
 * the file and into the captions and the state of the main window.
 */
#include "tests/ui/pagesfixture.h"

// The Customize Action Levels window opened by CUSTOMIZE: its load, the rules of its two boxes,
// OK and the ways it closes.
class TestCustomizeDialog : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFileLevels();
    void leaveRulesAndOk_data();
    void leaveRulesAndOk();
    void customizeAgainKeepsTypedTexts();
    void closingByTheFrameSavesNothing();
    void failedSaveKeepsTheDialog();
    void fileGoneShowsTheWindowLevels();
    void closesWithTheMainWindow();
    void installedCopyShowsAndSavesTheLevelsInForce();
};

namespace {

// Returns null if no dialog came up. A dialog that does not become active gives only a warning,
// because QVERIFY contains a plain return and cannot be used in a function with a result.
CustomizeDialog* OpenDialog(PagesFixture& f)
{
    f.clickTab(ResultsTab);
    // The main window's Command1 opens the dialog; the dialog has a Command1 of its own, which is
    // its OK button.
    f.click("Command1");
    CustomizeDialog* dialog = f.window->commands()->dialog();
    if (dialog) {
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("the dialog did not become active");
    }
    return dialog;
}

QLineEdit* Box(CustomizeDialog* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(name);
}

// The click moves the focus, so the box left by it applies its rules first. Ctrl+A selects the old
// text and the first key replaces it. With an empty text no key follows and the old text stays
// selected, so the caller has to delete it.
void TypeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

void ClickOk(CustomizeDialog* dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
}

QString Caption(PagesFixture& f, const char* option)
{
    return f.find<QRadioButton>(option)->text();
}

// Both messages are compared as whole texts, so a change of wording in the program must be made
// here too.
const QString ZeroMessage =
    "The Action Level cannot equal zero. Input a number greater than zero but less than one.";
const QString NumberMessage = "The Action Level Must Be a Number";

} // namespace

void TestCustomizeDialog::opensOnTheFileLevels()
{
    // The file holds one line of two numbers, MTBE first and TBA second, which go to Text1 and
    // Text2.
    PagesFixture f("12.5,0.2\r\n");
    CustomizeDialog* dialog = OpenDialog(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString("Form2"));
    QCOMPARE(dialog->windowTitle(), QString("Customize Action Levels"));
    // Without a parent the dialog is not destroyed as a child of the main window;
    // closesWithTheMainWindow checks that it still goes away with it.
    QVERIFY(dialog->isWindow() && !dialog->parent() && !dialog->isModal());
    QCOMPARE(Box(dialog, "Text1")->text(), QString("12.5"));
    QCOMPARE(Box(dialog, "Text2")->text(), QString("0.2"));
    QCOMPARE(QApplication::focusWidget(), dialog->findChild<QWidget*>("Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Box(dialog, "Text1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Box(dialog, "Text2"));
    // The main window stays usable meanwhile.
    QVERIFY(f.find("BtnRun")->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestCustomizeDialog::leaveRulesAndOk_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("mtbeCaption");
    QTest::addColumn<QString>("tbaCaption");

    const QString mtbe70 = "MTBE (Action Level 70 ppb)", tba100 = "TBA (Action Level 100 ppb)";
    // The sign is dropped: -70 is shown and saved as 70. With the other level left at 100 the file
    // reads 70,100.
    QTest::newRow("negative") << "Text1"
                              << "-70"
                              << "70"
                              << "" << QByteArray("70,100\r\n") << mtbe70 << tba100;
    // 7E1 is 7 times 10, and the box is rewritten as the plain number 70.
    QTest::newRow("exponent") << "Text1"
                              << "7E1"
                              << "70"
                              << "" << QByteArray("70,100\r\n") << mtbe70 << tba100;
    // Zero brings the message but is still taken over: the file and the caption both get 0.
    QTest::newRow("zero is kept") << "Text1"
                                  << "0"
                                  << "0" << ZeroMessage << QByteArray("0,100\r\n")
                                  << "MTBE (Action Level 0 ppb)" << tba100;
    // The box keeps the typed text while the level stays 70, so OK saves 70 and not what the box
    // shows.
    QTest::newRow("text keeps the level")
        << "Text1"
        << "abc"
        << "abc" << NumberMessage << QByteArray("70,100\r\n") << mtbe70 << tba100;
    QTest::newRow("fraction") << "Text1"
                              << "12.5"
                              << "12.5"
                              << "" << QByteArray("12.5,100\r\n") << "MTBE (Action Level 12.5 ppb)"
                              << tba100;
    QTest::newRow("TBA box") << "Text2"
                             << "0.2"
                             << "0.2"
                             << "" << QByteArray("70,0.2\r\n") << mtbe70
                             << "TBA (Action Level 0.2 ppb)";
    // An empty box counts as no number rather than as zero, and the level stays 100.
    QTest::newRow("TBA empty") << "Text2"
                               << ""
                               << "" << NumberMessage << QByteArray("70,100\r\n") << mtbe70
                               << tba100;
}

void TestCustomizeDialog::leaveRulesAndOk()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(QByteArray, saved);
    QFETCH(QString, mtbeCaption);
    QFETCH(QString, tbaCaption);

    PagesFixture f;
    f.clickTab(WellDataTab);
    f.enter("DistanceBox", "80");
    f.enter("HistoricalBox", "5000");
    f.clickTab(ResultsTab);
    f.click("BtnRun");
    // Drops what the RUN may have reported, so that the counts below cover the dialog alone.
    f.messages.clear();
    const QString lengthBefore = f.text("FinalDistance");
    CustomizeDialog* dialog = OpenDialog(f);
    QLineEdit* edit = Box(dialog, qPrintable(box));
    TypeInto(edit, typed);
    // TypeInto left the old text selected, and Delete now removes it.
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Tab);

    QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(edit->text(), shown);
    if (!message.isEmpty()) {
        // After a message the focus is back in the box with all its text selected, so the next key
        // replaces the refused entry.
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), shown);
    }
    ClickOk(dialog);
    // Pressing OK must not bring the same message a second time, although the box still holds the
    // refused text.
    QCOMPARE(f.messages.shown.size(), message.isEmpty() ? 0 : 1);
    QCOMPARE(f.savBytes(), saved);
    QTRY_VERIFY(!f.window->commands()->dialog());
    QCOMPARE(Caption(f, "MTBEOption(0)"), mtbeCaption);
    QCOMPARE(Caption(f, "MTBEOption(1)"), tbaCaption);
    // The saved levels are in force at once, as the captions say; the boxes keep their
    // solutions until the next RUN, marked out of date when the MTBE run's level changed.
    const auto inForce = ombrelix::settings::ActionLevelFile::parse(saved);
    QVERIFY(inForce);
    QCOMPARE(f.state().MtbeActionLevel.toDouble(), inForce->mtbe);
    QCOMPARE(f.state().TbaActionLevel.toDouble(), inForce->tba);
    QCOMPARE(f.text("FinalDistance"), lengthBefore);
    // The notice depends on the MTBE level alone: it shows for the rows that save 0 or 12.5, and
    // stays hidden when only TBA changes to 0.2.
    QCOMPARE(f.find("StaleNotice")->isVisible(), inForce->mtbe != 70.0);
}

// A second press of the button must bring back the same dialog object without loading the file
// again, or 55 would turn back into 70.
void TestCustomizeDialog::customizeAgainKeepsTypedTexts()
{
    PagesFixture f;
    CustomizeDialog* dialog = OpenDialog(f);
    TypeInto(Box(dialog, "Text1"), "55");
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.click("Command1");
    QCOMPARE(f.window->commands()->dialog(), dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(Box(dialog, "Text1")->text(), QString("55"));
}

// Both boxes are left with Tab, so 55 and 66 have passed the leave rules; even so, only OK may
// write them to the file.
void TestCustomizeDialog::closingByTheFrameSavesNothing()
{
    PagesFixture f;
    const QByteArray before = f.savBytes();
    CustomizeDialog* dialog = OpenDialog(f);
    TypeInto(Box(dialog, "Text1"), "55");
    QTest::keyClick(Box(dialog, "Text1"), Qt::Key_Tab);
    TypeInto(Box(dialog, "Text2"), "66");
    QTest::keyClick(Box(dialog, "Text2"), Qt::Key_Tab);
    QVERIFY(dialog->close());
    QTRY_VERIFY(!f.window->commands()->dialog());
    QCOMPARE(f.savBytes(), before);
    QCOMPARE(Caption(f, "MTBEOption(0)"), QString("MTBE (Action Level 70 ppb)"));
    QCOMPARE(Caption(f, "MTBEOption(1)"), QString("TBA (Action Level 100 ppb)"));
    // The next opening reads the file again.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    dialog = OpenDialog(f);
    QCOMPARE(Box(dialog, "Text1")->text(), QString("70"));
    QCOMPARE(Box(dialog, "Text2")->text(), QString("100"));
}

void TestCustomizeDialog::failedSaveKeepsTheDialog()
{
    // The file's place is taken by a folder: nothing can be written there.
    PagesFixture f({}, true);
    CustomizeDialog* dialog = OpenDialog(f);
    QCOMPARE(Box(dialog, "Text1")->text(), QString("70"));
    TypeInto(Box(dialog, "Text1"), "12.5");
    ClickOk(dialog);
    QCOMPARE(f.messages.texts(), QStringList{"The Action Levels could not be saved."});
    QCOMPARE(f.window->commands()->dialog(), dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(Box(dialog, "Text1")->text(), QString("12.5"));
    // The caption still shows 70: a level that could not be saved does not come into force.
    QCOMPARE(Caption(f, "MTBEOption(0)"), QString("MTBE (Action Level 70 ppb)"));
}

void TestCustomizeDialog::fileGoneShowsTheWindowLevels()
{
    PagesFixture f("40,50\r\n");
    // The window read the file when it was built. With the file gone, the dialog must show those
    // levels, 40 and 50, and not 70 and 100.
    QVERIFY(QFile::remove(f.path));
    CustomizeDialog* dialog = OpenDialog(f);
    QCOMPARE(Box(dialog, "Text1")->text(), QString("40"));
    QCOMPARE(Box(dialog, "Text2")->text(), QString("50"));
}

void TestCustomizeDialog::closesWithTheMainWindow()
{
    PagesFixture f;
    CustomizeDialog* dialog = OpenDialog(f);
    TypeInto(Box(dialog, "Text1"), "55");
    const QByteArray before = f.savBytes();
    QVERIFY(f.window->close());
    QTRY_VERIFY(!f.window->commands()->dialog());
    // The typed 55 is dropped, as when the dialog itself is closed.
    QCOMPARE(f.savBytes(), before);
    // Nothing of the program is left on the screen, so it ends.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

// An installed copy with a Sav.txt beside it and no file of the user's yet: the captions, the
// model and the dialog show that file's levels; OK saves to the user's file only.
void TestCustomizeDialog::installedCopyShowsAndSavesTheLevelsInForce()
{
    // Builds the folders of an installed program inside a temporary one. The folder of the user's
    // settings is not created here, so saving has to create it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath("usr/bin");
    const QString config = dir.filePath("home/.config/Ombrelix");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(dir.filePath("usr/share/applications")));
    QFile entry(dir.filePath("usr/share/applications/org.ombrelix.Ombrelix.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.close();
    QFile beside(bin + "/Sav.txt");
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.write("12.5,0.2\r\n");
    // Closing writes the buffered bytes to disk; before that the window could find an empty file.
    beside.close();

    // The window is built by hand because its path comes from forProgram, which chooses between
    // the file beside the program and the user's.
    FakeMessageBoxes messages;
    MainWindow window(
        messages, [] { return QDate(2000, 1, 1); },
        ombrelix::settings::ActionLevelFile::forProgram(bin, config),
        QLocale(QLocale::English, QLocale::UnitedStates));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.findChild<QRadioButton*>("MTBEOption(0)")->text(),
             QString("MTBE (Action Level 12.5 ppb)"));
    QCOMPARE(window.findChild<QRadioButton*>("MTBEOption(1)")->text(),
             QString("TBA (Action Level 0.2 ppb)"));
    QCOMPARE(window.state().MtbeActionLevel.toDouble(), 12.5);

    window.tabs()->setCurrentIndex(ResultsTab);
    QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    CustomizeDialog* dialog = window.commands()->dialog();
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(Box(dialog, "Text1")->text(), QString("12.5"));
    QCOMPARE(Box(dialog, "Text2")->text(), QString("0.2"));
    TypeInto(Box(dialog, "Text1"), "20");
    ClickOk(dialog);
    QCOMPARE(messages.texts(), QStringList());

    QFile user(config + "/Sav.txt");
    QVERIFY(user.open(QIODevice::ReadOnly));
    // Only the MTBE level was typed; 0.2 comes from the file beside the program and must be
    // carried over to the user's file.
    QCOMPARE(user.readAll(), QByteArray("20,0.2\r\n"));
    QVERIFY(beside.open(QIODevice::ReadOnly));
    // The file beside the program must still hold its first bytes after OK.
    QCOMPARE(beside.readAll(), QByteArray("12.5,0.2\r\n"));
    QCOMPARE(window.findChild<QRadioButton*>("MTBEOption(0)")->text(),
             QString("MTBE (Action Level 20 ppb)"));
}

QTEST_MAIN(TestCustomizeDialog)
#include "tst_customizedialog.moc"
