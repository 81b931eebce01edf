#include "model/text/textnumbers.h"
#include "tests/ui/pagesfixture.h"

// The program's main job end to end: a user types a site's data on the pages, presses RUN and
// reads the solutions.
class TestRunExamples : public QObject {
    Q_OBJECT
private slots:
    void dateExamples_data();
    void dateExamples();
    void runRightAfterStartUp();
    void refusedVelocityEmptiesTheSolutions_data();
    void refusedVelocityEmptiesTheSolutions();
    void tbaUsesItsOwnLevel();
    void commaDecimalLocale();
    void ownDigitsLocales_data();
    void ownDigitsLocales();
};

namespace {

const QString RecentAnchorFailed =
    "The Expiration date for the CEA is not valid. Please review your input data.";
const QString PeakAnchorFailed = "        The Expiration date for the CEA is not valid.\r"
                                 "Please review all your input data and/or Action Level value.";

// Well 80 ft from the source, 5000 ppb on 1/15/1995, 1000 ppb on 6/15/1997.
void EnterWellData(PagesFixture& f)
{
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "80");
    // Tab walks the boxes in the window's order, each selected as the focus arrives.
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "5000");
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "1/15/1995");
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "1000");
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "6/15/1997");
    f.pressTab();
}

// Option 1 with a velocity in cm/sec.
void EnterOption1Velocity(PagesFixture& f, const QString& cmPerSec)
{
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    f.enter("GrdwtrVel1", cmPerSec);
}

// Types any text into the focused control, one key event per character, as an input method
// delivers text that no key of the keyboard carries.
void TypeText(const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// Selects a box's text and types over it, then leaves it with Tab.
void EnterText(PagesFixture& f, const QString& box, const QString& text)
{
    f.typeInto(box, QString());
    TypeText(text);
    f.pressTab();
}

} // namespace

void TestRunExamples::dateExamples_data()
{
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("expiration");
    QTest::addColumn<QString>("yearsLeft");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("0.001 cm/sec, recent anchor") << "0.001"
                                                 << "Jan. 2, 1998"
                                                 << "-2" << QStringList();
    QTest::newRow("0.0000352 cm/sec, recent anchor") << "0.0000352"
                                                     << "Nov. 4, 2012"
                                                     << "12.9" << QStringList();
    QTest::newRow("0.000352 cm/sec, peak anchor") << "0.000352"
                                                  << "Oct. 5, 1996"
                                                  << "-3.2" << QStringList{RecentAnchorFailed};
}

void TestRunExamples::dateExamples()
{
    QFETCH(QString, velocity);
    QFETCH(QString, expiration);
    QFETCH(QString, yearsLeft);
    QFETCH(QStringList, messages);

    PagesFixture f;
    EnterOption1Velocity(f, velocity);
    EnterWellData(f);
    QCOMPARE(f.messages.texts(), QStringList());
    f.clickTab(ResultsTab);
    f.click("BtnRun");

    QCOMPARE(f.messages.texts(), messages);
    for (const auto& shown : f.messages.shown)
        QCOMPARE(shown.kind, FakeMessageBoxes::Kind::InputError);
    QCOMPARE(f.currentTab(), int(ResultsTab));
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    QCOMPARE(f.text("FinalWidth"), QString("283"));
    QCOMPARE(f.text("ExpirationDate"), expiration);
    QCOMPARE(f.text("CurrentDate"), QString("Jan. 1, 2000"));
    QCOMPARE(f.text("YearsLeft"), yearsLeft);
}

void TestRunExamples::runRightAfterStartUp()
{
    PagesFixture f;
    f.clickTab(ResultsTab);
    f.click("BtnRun");
    // Option 2 at about 1 ft/day passes; no peak yet, so no plume, and no date to anchor on.
    QCOMPARE(f.messages.texts(), QStringList{PeakAnchorFailed});
    QCOMPARE(f.messages.shown.first().kind, FakeMessageBoxes::Kind::InputError);
    QCOMPARE(f.text("FinalDistance"), QString("0"));
    QCOMPARE(f.text("FinalWidth"), QString("0"));
    QCOMPARE(f.currentTab(), int(ResultsTab));
}

void TestRunExamples::refusedVelocityEmptiesTheSolutions_data()
{
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0"
                          << "Ground water velocity cannot equal zero";
    QTest::newRow("below 1E-09 cm/sec")
        << "9.9E-10"
        << " Ground water velocity must be greater than .001 ft/year (1E-09 cm/sec)";
    QTest::newRow("above 5E-03 cm/sec")
        << "0.00501"
        << " Ground water velocity must be less than 5170 ft/yr (5E-03 cm/sec)";
}

void TestRunExamples::refusedVelocityEmptiesTheSolutions()
{
    QFETCH(QString, velocity);
    QFETCH(QString, message);

    PagesFixture f;
    EnterOption1Velocity(f, "0.001");
    EnterWellData(f);
    f.clickTab(ResultsTab);
    f.click("BtnRun");
    QCOMPARE(f.text("ExpirationDate"), QString("Jan. 2, 1998"));

    f.clickTab(HydroTab);
    f.enter("GrdwtrVel1", velocity);
    f.clickTab(ResultsTab);
    f.messages.clear();
    f.click("BtnRun");
    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.messages.shown.first().kind, FakeMessageBoxes::Kind::Warn);
    QCOMPARE(f.currentTab(), int(HydroTab));
    // No solution of the earlier run stays beside the refused velocity.
    for (const char* name :
         {"FinalDistance", "FinalWidth", "ExpirationDate", "YearsLeft", "CurrentDate"})
        QCOMPARE(f.text(name), QString());
}

void TestRunExamples::tbaUsesItsOwnLevel()
{
    PagesFixture f;
    EnterOption1Velocity(f, "0.001");
    EnterWellData(f);
    f.clickTab(ResultsTab);
    f.click("MTBEOption(1)");
    f.click("BtnRun");
    QCOMPARE(f.text("FinalDistance"), QString("591"));
    QCOMPARE(f.text("FinalWidth"), QString("236"));
    // Choosing MTBE again changes nothing until the next RUN.
    f.click("MTBEOption(0)");
    QCOMPARE(f.text("FinalDistance"), QString("591"));
}

// The same site typed under a comma-decimal locale: every box reads and rewrites its text by
// that locale, and the run gives the same solutions.
void TestRunExamples::commaDecimalLocale()
{
    PagesFixture f({}, false, QLocale(QLocale::German, QLocale::Germany));
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    f.enter("GrdwtrVel1", "0,0000352");
    QCOMPARE(f.text("GrdwtrVel1"), QString("3,52E-05"));
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", "80");
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "5000");
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "15.01.1995");
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "1000");
    f.pressTab();
    QTest::keyClicks(QApplication::focusWidget(), "15.06.1997");
    f.pressTab();
    QCOMPARE(f.text("HistoricalBox"), QString("5.000,00"));
    QCOMPARE(f.text("RecentResultsBox"), QString("1.000,00"));
    QCOMPARE(f.messages.texts(), QStringList());

    f.clickTab(ResultsTab);
    f.click("BtnRun");
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    QCOMPARE(f.text("FinalWidth"), QString("283"));
    QCOMPARE(f.text("ExpirationDate"), QString("Nov. 4, 2012"));
    QCOMPARE(f.text("YearsLeft"), QString("12,9"));
}

// The same site typed in each locale's own digits and marks, as Qt writes them there: every
// box reads what is typed and what it rewrites, and RUN gives the same solutions.
void TestRunExamples::ownDigitsLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("arabic digits") << "ar_EG";
    QTest::newRow("persian digits") << "fa_IR";
    QTest::newRow("day first") << "fr_FR";
    QTest::newRow("indian groups") << "hi_IN";
}

void TestRunExamples::ownDigitsLocales()
{
    QFETCH(QString, locale);
    const QLocale l(locale);
    PagesFixture f({}, false, l);
    f.clickTab(HydroTab);
    f.click("Option1");
    f.choose("Vel1Units", 3);
    EnterText(f, "GrdwtrVel1", l.toString(0.0000352, 'f', 7));
    QCOMPARE(f.text("GrdwtrVel1"), ScientificText(0.0000352, l));
    f.clickTab(WellDataTab);
    f.typeInto("DistanceBox", QString());
    TypeText(l.toString(80));
    const QString typed[] = {l.toString(5000), l.toString(QDate(1995, 1, 15), QLocale::ShortFormat),
                             l.toString(1000),
                             l.toString(QDate(1997, 6, 15), QLocale::ShortFormat)};
    for (const QString& text : typed) {
        f.pressTab();
        TypeText(text);
    }
    f.pressTab();
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(f.text("HistoricalBox"), StandardText(5000, l));
    QCOMPARE(ReadDate(f.text("HighestDateBox"), l), std::optional<QDate>(QDate(1995, 1, 15)));
    // The rewritten texts are read again when the boxes are left again.
    for (const char* box : {"HistoricalBox", "HighestDateBox", "RecentDateBox", "GrdwtrVel1"}) {
        f.clickTab(QString(box) == "GrdwtrVel1" ? HydroTab : WellDataTab);
        EnterText(f, box, f.text(box));
    }
    QCOMPARE(f.messages.texts(), QStringList());

    f.clickTab(ResultsTab);
    f.click("BtnRun");
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    QCOMPARE(f.text("FinalWidth"), QString("283"));
    QCOMPARE(ReadDate(f.text("ExpirationDate"), l), std::optional<QDate>(QDate(2012, 11, 4)));
    QCOMPARE(TextToNumber(f.text("YearsLeft"), l), 12.9);
}

QTEST_MAIN(TestRunExamples)
#include "tst_runexamples.moc"
