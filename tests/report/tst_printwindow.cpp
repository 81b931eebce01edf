/*
 * Drives the real main window by keys and mouse clicks and checks the text of its report and what
 * pressing PRINT does. Each test that opens a window builds a fresh fixture, and the report is
 * composed from the window's current state whenever it is asked for, so a line read after a change
 * shows that change. Pressing PRINT blocks until its dialog closes, so the print tests queue the
 * message box answer and start a polling timer before the click. The final test follows the page
 * through a real print queue and reads the words back from the PDF.
 */
#include "report/report.h"
#include "tests/report/pdfreader.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/dialogs/customizedialog.h"
#include "ui/dialogs/printcommand.h"
#include "ui/shell/commands.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ombrelix::report;
using namespace ombrelix::ui;

namespace {

struct Window {
    Window()
    {
        // The date source returns 5 March 2024 and the locale is fixed to US English, so the texts
        // don't depend on the day or the computer's regional settings. The file path lies in this
        // fixture's own temporary folder, which keeps tests from sharing saved data.
        window = std::make_unique<MainWindow>(
            messages, [] { return QDate(2024, 3, 5); }, folder.filePath(QStringLiteral("Sav.txt")),
            QLocale(QLocale::English, QLocale::UnitedStates));
        window->show();
    }
    // Looks a control up by object name and class. The result is null when the name is missing or
    // belongs to another class. The other tests use it without a check, so controlsExist is where
    // the names the report needs are tested.
    template <typename T = QWidget> T* control(const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    QList<ReportItem> report() const { return ComposeReport(ReportInputsOf(window->site())); }
    QString line(int step) const
    {
        for (const ReportItem& item : report())
            if (item.step == step)
                return item.text;
        return QStringLiteral("<no step %1>").arg(step);
    }
    // Every text, choice and caption of the window, to show that printing changed none.
    QStringList snapshot() const
    {
        QStringList texts;
        for (auto* w : window->findChildren<QLineEdit*>())
            texts << w->objectName() + '=' + w->text();
        for (auto* w : window->findChildren<QComboBox*>())
            texts << w->objectName() + '=' + w->currentText();
        // The star records which choice is set; the captions alone would look the same after a
        // changed choice.
        for (auto* w : window->findChildren<QRadioButton*>())
            texts << w->objectName() + '=' + w->text() + (w->isChecked() ? "*" : "");
        for (auto* w : window->findChildren<QLabel*>())
            texts << w->objectName() + '=' + w->text();
        return texts;
    }

    // Members are destroyed in reverse order, so the window goes first, while the message boxes it
    // was given and the folder holding its file still exist. Keep the window declared last.
    QTemporaryDir folder;
    FakeMessageBoxes messages;
    std::unique_ptr<MainWindow> window;
};

// Runs `answer` on the first modal dialog that opens, from the event loop the dialog runs.
void AnswerNextDialog(std::function<void(QDialog*)> answer)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Tries are counted just while no dialog is there. At 25 ms a tick, the 401st empty try
        // ends the wait after about 10 seconds, and the answer is then not called.
        if (dialog || ++*tries > 400) {
            // The timer stops before the answer runs, so it can't fire into the same dialog twice.
            // It is inside its own signal here, hence deleteLater instead of delete.
            timer->stop();
            timer->deleteLater();
        }
        if (dialog)
            answer(dialog);
    });
    timer->start(25);
}

void TypeInto(QLineEdit* box, const QString& text)
{
    // Selecting the old text first makes the typed text replace it. Key presses go through the
    // box's input checks and its textEdited signal, which setText would bypass.
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestPrintWindow : public QObject {
    Q_OBJECT
private slots:
    void controlsExist_data();
    void controlsExist();
    void beforeAnyRun();
    void levelAfterCustomizeBeforeRun();
    void printButtonCancel();
    void printButtonToQueue();
};

// Every control the report reads is in the window under its name and of the kind it reads.
void TestPrintWindow::controlsExist_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    for (const char* name : {"Text1",         "Text2",         "Text3",          "Text4",
                             "Text5",         "Text6",         "Text7",          "Text8",
                             "Text9",         "Text10",        "Text11",         "Text20",
                             "Text12",        "Text13",        "GrdwtrVel1",     "ConductivityBox",
                             "GradientBox",   "PorosityBox",   "GrdwtrVel2",     "WellName",
                             "DistanceBox",   "HistoricalBox", "HighestDateBox", "RecentResultsBox",
                             "RecentDateBox", "FinalDistance", "FinalWidth",     "ExpirationDate",
                             "YearsLeft",     "CurrentDate"})
        QTest::newRow(name) << name << "box";
    for (const char* name : {"Vel1Units", "CondUnits", "Vel2Units"})
        QTest::newRow(name) << name << "list";
    for (const char* name : {"Option1", "MTBEOption(0)", "MTBEOption(1)"})
        QTest::newRow(name) << name << "option";
    QTest::newRow("RelyNumber") << "RelyNumber"
                                << "label";
}

void TestPrintWindow::controlsExist()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    Window w;
    QWidget* control = nullptr;
    if (kind == "box")
        control = w.control<QLineEdit>(name);
    else if (kind == "list")
        control = w.control<QComboBox>(name);
    else if (kind == "option")
        control = w.control<QRadioButton>(name);
    else
        control = w.control<QLabel>(name);
    QVERIFY(control);
    // The name must be unique across widgets of whatever class: findChild returns one match, so a
    // duplicate could hide the intended control.
    QCOMPARE(w.window->findChildren<QWidget*>(name).size(), 1);
}

// Straight after start-up: the result boxes are empty, the defaults show, the level is 70.
void TestPrintWindow::beforeAnyRun()
{
    Window w;
    QCOMPARE(w.line(32), QStringLiteral("Contaminant modeled: MTBE    Action Level: 70 ppb"));
    // An empty box leaves the blanks on both sides of it, hence the two spaces before feet.
    QCOMPARE(w.line(33), QStringLiteral("The plume will travel a maximum distance of  feet "
                                        "downgradient of the source."));
    QCOMPARE(w.line(35), QStringLiteral("The plume will remain above the Action Level until , "
                                        "which is  years from ."));
    QCOMPARE(w.line(25),
             QStringLiteral("The reliability of the calibration for your site is:   00%"));
    QCOMPARE(w.line(13), QString::fromUtf8("   Latitude:    ° ' \""));
    QVERIFY2(w.line(20).startsWith("Ground Water Velocity:      ") &&
                 w.line(20).endsWith("   ft/day"),
             qPrintable(w.line(20)));
}

// New levels saved in the Customize window are in force at once: the captions and the report
// show them.
void TestPrintWindow::levelAfterCustomizeBeforeRun()
{
    Window w;
    w.window->commands()->OpenCustomize();
    // OpenCustomize returns with the dialog still open, so the test can type into it directly
    // instead of through AnswerNextDialog.
    CustomizeDialog* dialog = w.window->commands()->dialog();
    QVERIFY(dialog);
    // Without an active window focusWidget may be null, and the Tab presses below are sent to it.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    TypeInto(dialog->findChild<QLineEdit*>("Text1"), "55");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    TypeInto(dialog->findChild<QLineEdit*>("Text2"), "66");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QTRY_COMPARE(w.control<QRadioButton>("MTBEOption(0)")->text(),
                 QStringLiteral("MTBE (Action Level 55 ppb)"));

    QCOMPARE(w.line(32), QStringLiteral("Contaminant modeled: MTBE    Action Level: 55 ppb"));
    w.control<QRadioButton>("MTBEOption(1)")->setChecked(true);
    QCOMPARE(w.line(32), QStringLiteral("Contaminant modeled: TBA     Action Level: 66 ppb"));

    // The run must leave both the chosen contaminant and its saved level alone: TBA and 66 stay.
    w.window->commands()->RunModel();
    QCOMPARE(w.line(32), QStringLiteral("Contaminant modeled: TBA     Action Level: 66 ppb"));
}

// PRINT opens the window's modal CommonDialog1; Cancel prints nothing and changes nothing.
void TestPrintWindow::printButtonCancel()
{
    Window w;
    // No RUN yet: PRINT asks first; No prints the page as it stands.
    w.messages.threeWayAnswers = {MessageBoxes::Answer::No};
    w.control<QLineEdit>("Text1")->setText("Corner Service Station");
    const QStringList before = w.snapshot();
    // The level is kept in the window's state as well as shown in a caption, so the snapshot alone
    // wouldn't cover it.
    const double mtbe = w.window->state().MtbeActionLevel.toDouble();
    QString name;
    bool modal = false;
    bool isPrintDialog = false;
    AnswerNextDialog([&](QDialog* dialog) {
        name = dialog->objectName();
        modal = dialog->isModal();
        isPrintDialog = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        dialog->reject();
    });
    // The click returns after the dialog has closed, so the captured values are filled in by then.
    QTest::mouseClick(w.control<QPushButton>("BtnPrint"), Qt::LeftButton);
    QCOMPARE(name, QStringLiteral("CommonDialog1"));
    QVERIFY(modal);
    QVERIFY(isPrintDialog);
    QCOMPARE(w.snapshot(), before);
    QCOMPARE(w.window->state().MtbeActionLevel.toDouble(), mtbe);
    QCOMPARE(w.messages.shown.size(), 1);
    QCOMPARE(w.messages.shown.first().kind, FakeMessageBoxes::Kind::QuestionWithCancel);
}

// The example site typed in, PRINT pressed and the PDF queue chosen: one page with its data.
void TestPrintWindow::printButtonToQueue()
{
    const PrintQueue queue = StartPrintQueue(QStringLiteral(OMBRELIX_PRINT_QUEUE_SCRIPT));
    // A computer where the print service can't start skips the test, while other queue errors fail
    // it.
    if (queue.unavailable)
        QSKIP("cupsd cannot be started here (neither root nor password-less sudo)");
    QVERIFY2(queue.error.isEmpty(), qPrintable(queue.error));
    const QString folder = queue.folder;
    const QStringList before = QDir(folder).entryList({"*.pdf"}, QDir::Files);

    Window w;
    const QList<std::pair<const char*, const char*>> site = {{"Text1", "Corner Service Station"},
                                                             {"Text2", "12 Main Street"},
                                                             {"Text3", "Springfield"},
                                                             {"Text5", "98-03-11-1342"},
                                                             {"WellName", "MW-3"},
                                                             {"RecentDateBox", "6/12/2003"}};
    for (const auto& [name, text] : site)
        w.control<QLineEdit>(name)->setText(text);

    w.messages.threeWayAnswers = {MessageBoxes::Answer::No};
    AnswerNextDialog([](QDialog* dialog) {
        // The printer list is recognised by its PDF entry, not by a name; lists without that entry
        // are left as they are.
        for (auto* list : dialog->findChildren<QComboBox*>())
            if (list->findText("PDF") >= 0)
                list->setCurrentIndex(list->findText("PDF"));
        dialog->accept();
    });
    QTest::mouseClick(w.control<QPushButton>("BtnPrint"), Qt::LeftButton);

    const QString file = WaitForQueuedPdf(folder, before, QStringLiteral("98-03-11-1342"), 60000);
    QVERIFY2(!file.isEmpty(), qPrintable("no PDF of this report from the queue in " + folder));
    const PdfPages pages = ReadPdfWords(file);
    // The page count is checked first because a failed QCOMPARE leaves the test, and first() on an
    // empty list is not allowed.
    QCOMPARE(pages.count, 1);
    QStringList words;
    for (const PdfWord& word : pages.words.first())
        words << word.text;
    // These are whole-word matches. The well name is expected twice, as MW-3 inside a sentence and
    // as MW-3: where a colon follows without a blank.
    for (const char* word : {"Ombrelix", "Corner", "Station", "Springfield", "98-03-11-1342",
                             "MW-3", "MW-3:", "6/12/2003", "70", "downgradient"})
        QVERIFY2(words.contains(word), word);
    // Only the question before printing, which No answered.
    QCOMPARE(w.messages.texts(),
             QStringList{"The solutions do not match the inputs shown. Run the model before "
                         "printing?"});
    // Failed checks return earlier, so the PDF then stays in the folder for a look.
    QFile::remove(file);
}

QTEST_MAIN(TestPrintWindow)
#include "tst_printwindow.moc"
