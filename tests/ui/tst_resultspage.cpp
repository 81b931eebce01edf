/*
 * Types a well's data into the pages, presses RUN and compares the texts and geometry of the
 * widgets on the Results page. Each test builds its own PagesFixture, so what one test typed is
 * not in the next one's window. RunOn80Feet supplies the run that three of the tests start from,
 * and its length, 708, is the value they build on.
 */
#include "tests/ui/pagesfixture.h"

#include <QFontMetrics>
#include <QLabel>

// The Results page: its start state, the read-only solution boxes inside their sentences, and
// a level saved in the dialog taking effect at the next RUN.
class TestResultsPage : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void solutionsCanBeSelectedNotChanged();
    void sentencesReadAsLines_data();
    void sentencesReadAsLines();
    void savedLevelTakesEffectAtRun();
};

namespace {

// Enters the distance and the highest concentration but no dates, and leaves the Results page
// showing. At the start level of 70 ppb the length comes out as 708.
void RunOn80Feet(PagesFixture& f)
{
    f.clickTab(WellDataTab);
    f.enter("DistanceBox", "80");
    f.enter("HistoricalBox", "5000");
    f.clickTab(ResultsTab);
    f.click("BtnRun");
}

} // namespace

void TestResultsPage::startState()
{
    PagesFixture f;
    QCOMPARE(f.find<QRadioButton>("MTBEOption(0)")->text(), QString("MTBE (Action Level 70 ppb)"));
    QCOMPARE(f.find<QRadioButton>("MTBEOption(1)")->text(), QString("TBA (Action Level 100 ppb)"));
    QVERIFY(f.find<QRadioButton>("MTBEOption(0)")->isChecked());
    for (const char* name :
         {"FinalDistance", "FinalWidth", "ExpirationDate", "YearsLeft", "CurrentDate"}) {
        QVERIFY2(f.text(name).isEmpty(), name);
        QVERIFY2(f.find<QLineEdit>(name)->isReadOnly(), name);
    }
    // Both levels stand on one line, MTBE before TBA, and match the captions checked above.
    QCOMPARE(f.savBytes(), QByteArray("70,100\r\n"));
}

void TestResultsPage::solutionsCanBeSelectedNotChanged()
{
    PagesFixture f;
    RunOn80Feet(f);
    auto* box = f.find<QLineEdit>("FinalDistance");
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(box, "99");
    QTest::keyClick(box, Qt::Key_Backspace);
    // An editable box would have kept one of the two nines, since Backspace takes back a single
    // character.
    QCOMPARE(box->text(), QString("708"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), QString("708"));
}

void TestResultsPage::sentencesReadAsLines_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("length") << QStringList{"Label42", "FinalDistance", "Label42_2"};
    QTest::newRow("width") << QStringList{"Label41", "FinalWidth", "Label41_2"};
    QTest::newRow("expiration") << QStringList{"Label43", "ExpirationDate", "Label43_2"};
    QTest::newRow("years left") << QStringList{"Label44", "YearsLeft", "Label44_2", "CurrentDate",
                                               "Label44_3"};
}

void TestResultsPage::sentencesReadAsLines()
{
    QFETCH(QStringList, parts);

    PagesFixture f;
    RunOn80Feet(f);
    QWidget* frame = f.find("Frame7");
    // Starts at -1 so that a first part at x = 0 passes the "left of" test.
    int lastRight = -1;
    for (const QString& name : parts) {
        QWidget* part = f.find(name);
        // geometry() is relative to the parent, so positions can be compared only within one
        // frame.
        QCOMPARE(part->parentWidget(), frame);
        const QRect r = part->geometry();
        QVERIFY2(r.left() > lastRight, qPrintable(name));
        QVERIFY2(r.right() < frame->width(), qPrintable(name));
        if (auto* label = qobject_cast<QLabel*>(part)) {
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= r.width(),
                     qPrintable(name));
        } else {
            auto* box = qobject_cast<QLineEdit*>(part);
            QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->text()) < r.width(),
                     qPrintable(name));
        }
        // QRect::right() is left + width - 1: a part at 10 that is 20 wide ends at 29, and the
        // next may start at 30.
        lastRight = r.right();
    }
    // One line: every part overlaps the first one's height.
    const QRect first = f.find(parts.first())->geometry();
    for (const QString& name : parts)
        QVERIFY2(f.find(name)->geometry().intersects(
                     QRect(0, first.top(), frame->width(), first.height())),
                 qPrintable(name));
}

void TestResultsPage::savedLevelTakesEffectAtRun()
{
    PagesFixture f;
    RunOn80Feet(f);
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    f.click("Command1");
    CustomizeDialog* dialog = f.window->commands()->dialog();
    QVERIFY(dialog);
    // The dialog has to be the active window before its box can take the focus from a click.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* mtbe = dialog->findChild<QLineEdit*>("Text1");
    QTest::mouseClick(mtbe, Qt::LeftButton);
    QTest::keyClick(mtbe, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(mtbe, "100");
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCOMPARE(f.find<QRadioButton>("MTBEOption(0)")->text(), QString("MTBE (Action Level 100 ppb)"));
    // Saving changes the caption at once, but the solution still belongs to the run at 70 ppb. The
    // RUN below reads the new level and gives 591.
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.click("BtnRun");
    QCOMPARE(f.state().MtbeActionLevel.toDouble(), 100.0);
    QCOMPARE(f.text("FinalDistance"), QString("591"));
}

QTEST_MAIN(TestResultsPage)
#include "tst_resultspage.moc"
