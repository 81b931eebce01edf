/*
 * Drives the Well Data page as a user would: a fixture opens the window, a tab is clicked, text is
 * entered in a box and the box is left. The checks then read what the leave did to the text, the
 * focus, the messages, the captions and the model state. Message boxes are faked, so answers are
 * set beforehand and a hook can look at the window while a message is up. Most tests are tables of
 * rows, and each row gets a fixture of its own, so nothing carries over between rows.
 */
#include "tests/ui/pagesfixture.h"

#include <QFontMetrics>
#include <QLabel>

// The Well Data page through its widgets: the distance rules with the question, the reliability
// caption, the concentrations and the dates.
class TestWellDataPage : public QObject {
    Q_OBJECT
private slots:
    void distanceRules_data();
    void distanceRules();
    void reliabilityCaptionIsFullyShown_data();
    void reliabilityCaptionIsFullyShown();
    void concentrations_data();
    void concentrations();
    void recentAbovePeakKeepsThePage();
    void dateBoxes_data();
    void dateBoxes();
    void onlyTheBoxTakenBackShowsASelection_data();
    void onlyTheBoxTakenBackShowsASelection();
    void boxesTakeAnyLength_data();
    void boxesTakeAnyLength();
    void localeForms_data();
    void localeForms();
};

namespace {
// The wording also marks the rows that expect a question: distanceRules() compares the message
// with it to tell a question from a warning.
const QString Question =
    "The reliability of the calibration is less than 75%. Are you sure you want to use this well?";
}

void TestWellDataPage::distanceRules_data()
{
    QTest::addColumn<QString>("typed");
    // The reply queued for a question; rows that raise a warning or nothing carry a value that
    // plays no part.
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("focusBack");
    QTest::addColumn<QString>("reliability");
    QTest::addColumn<double>("cm");

    // A refused text changes nothing: the caption stays at its initial "00" and the stored
    // distance at its initial 1.
    QTest::newRow("not a number") << "abc" << true << "abc"
                                  << "Distance Must Be a Number" << true << "00" << 1.0;
    QTest::newRow("empty") << "" << true << ""
                           << "Distance Must Be a Number" << true << "00" << 1.0;
    // Zero is replaced by 1 before the limits are applied, so the box shows 1, 1 * 30.48 cm is
    // stored and the message for under 20 feet follows.
    QTest::newRow("zero") << "0" << true << "1"
                          << "The well must be at least 20 feet from the source" << true << "0"
                          << 30.48;
    // The warning sends the user back, yet the distance is already stored and the caption updated.
    QTest::newRow("19.99") << "19.99" << true << "19.99"
                           << "The well must be at least 20 feet from the source" << true << "46"
                           << 19.99 * 30.48;
    QTest::newRow("30, Yes") << "30" << true << "30" << Question << false << "60" << 914.4;
    // Answering No only brings the focus back; the distance stays stored as with Yes, 30 * 30.48 =
    // 914.4 cm.
    QTest::newRow("30, No") << "30" << false << "30" << Question << true << "60" << 914.4;
    QTest::newRow("58 quiet") << "58" << true << "58"
                              << "" << false << "75" << 58 * 30.48;
    // The sign is dropped, so -75 is handled as 75 feet and the box shows it that way.
    QTest::newRow("-75 quiet") << "-75" << true << "75"
                               << "" << false << "79" << 75 * 30.48;
    QTest::newRow("1000.1") << "1000.1" << true << "1000.1"
                            << "The calibration well must be less then 1000 feet from the source"
                            << true << "97" << 1000.1 * 30.48;
}

void TestWellDataPage::distanceRules()
{
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(bool, focusBack);
    QFETCH(QString, reliability);
    QFETCH(double, cm);

    PagesFixture f;
    f.messages.answers = {answer};
    // Stays at -1 when no message comes up, and is checked only for rows that expect one.
    int tabWhileShown = -1;
    f.messages.whileShown = [&](const FakeMessageBoxes::Shown&) { tabWhileShown = f.currentTab(); };
    f.clickTab(WellDataTab);
    f.enter("DistanceBox", typed);

    QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(f.messages.shown.first().kind, message == Question
                                                    ? FakeMessageBoxes::Kind::Question
                                                    : FakeMessageBoxes::Kind::Warn);
        // The page with the refused box has to be in front while the message is up, not just
        // afterwards.
        QCOMPARE(tabWhileShown, int(WellDataTab));
    }
    auto* box = f.find<QLineEdit>("DistanceBox");
    QCOMPARE(box->text(), shown);
    // A box taken back has its whole text selected, ready to be typed over; otherwise the focus
    // has moved on to the next box.
    QCOMPARE(QApplication::focusWidget() == box, focusBack);
    if (focusBack)
        QCOMPARE(box->selectedText(), shown);
    else
        QCOMPARE(QApplication::focusWidget(), f.find("HistoricalBox"));
    QCOMPARE(f.find<QLabel>("RelyNumber")->text(), reliability);
    // QCOMPARE allows a tiny relative difference between doubles, so products such as 19.99 *
    // 30.48 need not match to the last bit.
    QCOMPARE(f.state().DistanceCm.toDouble(), cm);
}

void TestWellDataPage::reliabilityCaptionIsFullyShown_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("caption");
    QTest::newRow("two digits") << "80"
                                << "80";
    // A percentage, from 0 (where the formula falls below it) to 100.
    QTest::newRow("zero feet") << "0"
                               << "0";
    QTest::newRow("a hundredth of a foot") << "0.01"
                                           << "0";
    QTest::newRow("below the 32-bit range") << "1e-300"
                                            << "0";
    QTest::newRow("a mile") << "5280"
                            << "99";
    // Three digits make the widest caption, the hardest case for the room between the two labels
    // around it.
    QTest::newRow("beyond any well") << "1e12"
                                     << "100";
}

void TestWellDataPage::reliabilityCaptionIsFullyShown()
{
    QFETCH(QString, distance);
    QFETCH(QString, caption);

    PagesFixture f;
    f.clickTab(WellDataTab);
    // Several of these distances also raise a warning; only the caption and the layout matter
    // here, so the messages are not checked.
    f.enter("DistanceBox", distance);
    auto* number = f.find<QLabel>("RelyNumber");
    auto* before = f.find<QLabel>("Label51");
    auto* after = f.find<QLabel>("Label53");
    QCOMPARE(number->text(), caption);
    // Each piece of the line holds its whole text, none overlaps the next, all stay inside the
    // frame.
    for (QLabel* piece : {before, number, after})
        QVERIFY2(QFontMetrics(piece->font()).horizontalAdvance(piece->text()) <= piece->width(),
                 qPrintable(piece->objectName()));
    // right() is the last pixel column inside a widget, so a strict comparison means that
    // neighbours share no column.
    QVERIFY(before->geometry().right() < number->geometry().left());
    QVERIFY(number->geometry().right() < after->geometry().left());
    QVERIFY(after->geometry().right() < number->parentWidget()->width());
}

void TestWellDataPage::concentrations_data()
{
    QTest::addColumn<QString>("historical");
    QTest::addColumn<QString>("recent");
    QTest::addColumn<QString>("historicalShown");
    QTest::addColumn<QString>("recentShown");
    QTest::addColumn<QStringList>("messages");
    // A negative value stands for a peak that was never stored.
    QTest::addColumn<float>("peak");

    QTest::newRow("separators") << "1234.5"
                                << "1000"
                                << "1,234.50"
                                << "1,000.00" << QStringList() << 1234.5f;
    // The form the page writes must be readable again, or leaving an untouched box would raise a
    // message. The -2 shows that the sign of a concentration is dropped.
    QTest::newRow("read back") << "1,234.50"
                               << "-2"
                               << "1,234.50"
                               << "2.00" << QStringList() << 1234.5f;
    // The warning does not undo the entry: 6 is formatted and, as the test checks below, stored.
    QTest::newRow("recent above")
        << "5"
        << "6"
        << "5.00"
        << "6.00"
        << QStringList{"Most Recent Concentration must be lower than highest Historic "
                       "Concentration"}
        << 5.f;
    // The refused text leaves the peak empty, and any recent value then counts as above it, hence
    // the second message for a mere 1.
    QTest::newRow("historical text")
        << "lots"
        << "1"
        << "lots"
        << "1.00"
        << QStringList{"Concentration Must Be a Number",
                       "Most Recent Concentration must be lower than highest Historic "
                       "Concentration"}
        << -1.f;
}

void TestWellDataPage::concentrations()
{
    QFETCH(QString, historical);
    QFETCH(QString, recent);
    QFETCH(QString, historicalShown);
    QFETCH(QString, recentShown);
    QFETCH(QStringList, messages);
    QFETCH(float, peak);

    PagesFixture f;
    f.clickTab(WellDataTab);
    f.enter("HistoricalBox", historical);
    // After the refusal the focus is back in HistoricalBox, so this Tab leaves it a second time
    // with the same text.
    if (f.messages.shown.size() == 1)
        f.pressTab(); // left again unchanged: no second message
    f.enter("RecentResultsBox", recent);
    QCOMPARE(f.text("HistoricalBox"), historicalShown);
    QCOMPARE(f.text("RecentResultsBox"), recentShown);
    QCOMPARE(f.messages.texts(), messages);
    // An empty field is not the same as a stored zero, so it is tested by its kind of content
    // rather than by number.
    if (peak < 0)
        QVERIFY(f.state().PeakConc.isEmpty());
    else
        QCOMPARE(f.state().PeakConc.toSingle(), peak);
    // Holds for each row, including those with a warning, as the recent text is a number in all of
    // them.
    QCOMPARE(f.state().RecentConc.kind(), Value::Kind::Single);
}

void TestWellDataPage::recentAbovePeakKeepsThePage()
{
    PagesFixture f;
    f.clickTab(WellDataTab);
    // Typed without leaving the box; the click on another tab below is what makes the page handle
    // it. No peak has been entered, so 3 is too high.
    f.typeInto("RecentResultsBox", "3");
    int tabWhileShown = -1;
    f.messages.whileShown = [&](const FakeMessageBoxes::Shown&) { tabWhileShown = f.currentTab(); };
    f.clickTab(HydroTab);
    // The message may come up only once the event loop has run, so the check waits for it.
    QTRY_COMPARE(f.messages.shown.size(), 1);
    // Unlike a refused distance, this warning does not bring Well Data to the front: the tab the
    // user clicked is there during the message and after it.
    QCOMPARE(tabWhileShown, int(HydroTab));
    QCOMPARE(f.currentTab(), int(HydroTab));
    QCOMPARE(f.state().RecentConc.toSingle(), 3.f);
    QCOMPARE(f.text("RecentResultsBox"), QString("3.00"));
}

void TestWellDataPage::dateBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("long form") << "HighestDateBox"
                               << "March 5, 1998"
                               << "3/5/1998";
    // The year is completed to four digits, 97 becoming 1997.
    QTest::newRow("two-digit year") << "RecentDateBox"
                                    << "6/15/97"
                                    << "6/15/1997";
    // Text that is no date stays as typed and raises no message, unlike text in the number boxes.
    QTest::newRow("no date") << "HighestDateBox"
                             << "next week"
                             << "next week";
}

void TestWellDataPage::dateBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    PagesFixture f;
    f.clickTab(WellDataTab);
    f.enter(box, typed);
    QCOMPARE(f.text(box), shown);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestWellDataPage::onlyTheBoxTakenBackShowsASelection_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // The box that Tab arrives at before the message sends the focus back.
    QTest::addColumn<QString>("reached");
    QTest::newRow("distance zero") << "DistanceBox"
                                   << "0"
                                   << "HistoricalBox";
    QTest::newRow("distance not a number") << "DistanceBox"
                                           << "abc"
                                           << "HistoricalBox";
    QTest::newRow("concentration not a number") << "HistoricalBox"
                                                << "abc"
                                                << "HighestDateBox";
}

void TestWellDataPage::onlyTheBoxTakenBackShowsASelection()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, reached);

    PagesFixture f;
    f.clickTab(WellDataTab);
    // An empty box cannot show a selection, so the date box needs some text for the last check to
    // mean anything.
    f.find<QLineEdit>("HighestDateBox")->setText("1/15/1995");
    // A real message box takes the activation from the window while it is up.
    f.messages.whileShown = [](const FakeMessageBoxes::Shown&) {
        // A real top-level window is shown and waited for, so the page loses the activation and
        // gets it back as it would on a desktop. It goes away when the hook returns.
        QWidget box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    };
    f.enter(box, typed);
    // QApplication::focusWidget() needs an active window, so the activation is restored before the
    // focus is read.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCOMPARE(f.messages.shown.size(), 1);
    auto* takenBack = f.find<QLineEdit>(box);
    QCOMPARE(QApplication::focusWidget(), takenBack);
    QCOMPARE(takenBack->selectedText(), takenBack->text());
    // Tab selects the whole text of a line edit it enters, so the box reached first would keep
    // that selection unless it is cleared when the focus goes back.
    QVERIFY2(!f.find<QLineEdit>(reached)->hasSelectedText(), qPrintable(reached));
}

void TestWellDataPage::boxesTakeAnyLength_data()
{
    QTest::addColumn<QString>("box");
    for (const char* name : {"WellName", "DistanceBox", "HistoricalBox", "HighestDateBox",
                             "RecentResultsBox", "RecentDateBox"})
        QTest::newRow(name) << name;
}

void TestWellDataPage::boxesTakeAnyLength()
{
    QFETCH(QString, box);

    PagesFixture f;
    f.clickTab(WellDataTab);
    auto* edit = f.find<QLineEdit>(box);
    // With everything selected the insertion replaces the text, so the final length is that of the
    // pasted text alone.
    edit->selectAll();
    // Pasting goes through the same insertion, and its length check.
    const QString pasted(100000, u'7');
    // A QLineEdit holds 32767 characters by default, so 100000 arrive whole only if that limit was
    // raised.
    edit->insert(pasted);
    QCOMPARE(edit->text().size(), pasted.size());
}

void TestWellDataPage::localeForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    const QString notANumber = "Concentration Must Be a Number";
    // In German the point separates groups of three, and the single 5 after it is no group, so
    // 999.5 is refused rather than read as 9995.
    QTest::newRow("de c form refused") << "de_DE"
                                       << "(dd.mm.yr)"
                                       << "HistoricalBox"
                                       << "999.5"
                                       << "999.5" << notANumber;
    // The same amount as in the US row below with the two separators exchanged; the output uses
    // the German ones as well.
    QTest::newRow("de groups of three") << "de_DE"
                                        << "(dd.mm.yr)"
                                        << "HistoricalBox"
                                        << "1.000,5"
                                        << "1.000,50" << QString();
    QTest::newRow("us groups of three") << "en_US"
                                        << "(mm/dd/yr)"
                                        << "HistoricalBox"
                                        << "1,000.5"
                                        << "1,000.50" << QString();
    QTest::newRow("us month first") << "en_US"
                                    << "(mm/dd/yr)"
                                    << "HighestDateBox"
                                    << "06/01/1997"
                                    << "6/1/1997" << QString();
    // The same text as in the row above means 6 January here and June 1 there; the shown forms
    // differ to match.
    QTest::newRow("fr day first") << "fr_FR"
                                  << "(dd/mm/yr)"
                                  << "HighestDateBox"
                                  << "06/01/1997"
                                  << "06/01/1997" << QString();
    // The ISO form is read as year, month, day whatever the order of the locale, and then
    // rewritten in the local order.
    QTest::newRow("fr iso") << "fr_FR"
                            << "(dd/mm/yr)"
                            << "RecentDateBox"
                            << "1997-06-01"
                            << "01/06/1997" << QString();
}

void TestWellDataPage::localeForms()
{
    QFETCH(QString, locale);
    QFETCH(QString, hint);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    // The locale is passed in, so the result does not depend on the settings of the machine.
    PagesFixture f({}, false, QLocale(locale));
    f.clickTab(WellDataTab);
    // Both date hints say the order the date boxes read.
    QCOMPARE(f.find<QLabel>("Label26")->text(), hint);
    QCOMPARE(f.find<QLabel>("Label30")->text(), hint);
    f.enter(box, typed);
    QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.text(box), shown);
}

QTEST_MAIN(TestWellDataPage)
#include "tst_welldatapage.moc"
