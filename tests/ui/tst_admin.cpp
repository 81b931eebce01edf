/*
 * Checks that a text box keeps only as many characters as its limit allows, however the text gets
 * in. The counting rule is tested first on its own through KeepCharacters, then in a real window,
 * where text is typed into a box and the focus leaves it, and last through a site file opened from
 * disk. A typed cut happens silently, while a cut made on opening a file has to be reported in one
 * message. A separate test ties the accessible names of the boxes to the captions beside them.
 * Each window test builds its own window and fake message boxes, so no state passes from one test
 * to the next.
 */
#include "model/files/sitefile.h"
#include "model/rules.h"
#include "tests/support/fakemessageboxes.h"
#include "tests/ui/pagesfixture.h"
#include "ui/base/tabindexes.h"
#include "ui/pages/adminpage.h"
#include "ui/shell/filecommands.h"
#include "ui/shell/mainwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ombrelix::model;
using namespace ombrelix::ui;

// Qt Test runs the private slots in this order. A slot whose name ends in _data fills a table
// first, and the slot without the ending then runs once for each row.
class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    void keepCharacters_data();
    void keepCharacters();
    void cutHappensHoweverTheFocusLeaves_data();
    void cutHappensHoweverTheFocusLeaves();
    void boxesAreNamedAsTheirLabels_data();
    void boxesAreNamedAsTheirLabels();
    void coordinateBoxesKeepTheirCharacters_data();
    void coordinateBoxesKeepTheirCharacters();
    void siteFileTextsLongerThanTheirBoxesAreCutWithAWord();
};

// The limit counts characters as a reader sees them, not UTF-16 units, and the later rows hold
// texts where the two differ.
void TestAdmin::keepCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("kept");
    const QString fortyFive = QString(45, QLatin1Char('x'));
    QTest::newRow("45 characters to 40") << fortyFive << 40 << QString(40, QLatin1Char('x'));
    // The decimal point uses up one of the four characters. The number is cut as text and not
    // rounded.
    QTest::newRow("12.345 to 4") << "12.345" << 4 << "12.3";
    QTest::newRow("exactly the limit") << "abcd" << 4 << "abcd";
    QTest::newRow("empty stays empty") << "" << 4 << "";
    // Cutting does not filter: the N stays although the box is meant for digits.
    QTest::newRow("letters in a number box") << "N40" << 2 << "N4";
    // U+1D70B MATHEMATICAL ITALIC SMALL PI: one character, two UTF-16 units.
    const QString pi = QString::fromUcs4(U"\U0001D70B");
    // Three of these are six UTF-16 units. Keeping two characters therefore keeps four units,
    // where a cut by units would leave a single pi.
    QTest::newRow("non-BMP character counts once") << pi + pi + pi << 2 << pi + pi;
    // The third character takes units 3 and 4, so a cut after three units would leave half a
    // surrogate pair.
    QTest::newRow("non-BMP character is not split")
        << QStringLiteral("ab") + pi + "c" << 3 << QStringLiteral("ab") + pi;
    // Each e is followed by U+0301, a code point of its own that is drawn on the letter. Two
    // characters are four code points here.
    QTest::newRow("a letter keeps its combining mark")
        << QStringLiteral("e\u0301e\u0301e") << 2 << QStringLiteral("e\u0301e\u0301");
    // Four units exceed the limit of 3, but the two characters do not, so nothing may be removed.
    QTest::newRow("fewer characters than UTF-16 units is unchanged") << pi + pi << 3 << pi + pi;
}

void TestAdmin::keepCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, kept);
    QCOMPARE(KeepCharacters(text, count), kept);
}

// The strings name the branches of the test body; "page" is the one that falls through to its last
// else.
void TestAdmin::cutHappensHoweverTheFocusLeaves_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab") << "tab";
    QTest::newRow("click on another box") << "click";
    QTest::newRow("click on another tab") << "tab strip";
    QTest::newRow("another page brought to the front") << "page";
}

void TestAdmin::cutHappensHoweverTheFocusLeaves()
{
    QFETCH(QString, how);
    QTemporaryDir folder;
    FakeMessageBoxes messages;
    // A fixed date, the C locale and a file path in a temporary folder keep the run independent of
    // the machine. The folder and the messages are declared before the window, so they are
    // destroyed after it.
    MainWindow window(
        messages, [] { return QDate(2024, 3, 5); }, folder.filePath(QStringLiteral("Sav.txt")),
        QLocale::c());
    window.show();
    window.activateWindow();
    // Widgets receive focus events only in the active window, so without this wait the box might
    // never gain the focus it is about to lose.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabs()->setCurrentIndex(AdminTab);
    QLineEdit* county = window.adminPage()->findChild<QLineEdit*>(QStringLiteral("Text4"));
    county->setFocus();
    QTest::keyClicks(county, QStringLiteral("Middlesex County"));

    if (how == QLatin1String("tab")) {
        QTest::keyClick(county, Qt::Key_Tab);
    } else if (how == QLatin1String("click")) {
        QTest::mouseClick(window.adminPage()->findChild<QLineEdit*>(QStringLiteral("Text1")),
                          Qt::LeftButton);
    } else if (how == QLatin1String("tab strip")) {
        QTabBar* strip = window.tabs()->tabBar();
        // The rectangle of a tab is in the coordinates of the strip, so the click is sent to the
        // strip and not to the tab widget.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(ResultsTab).center());
        // Makes sure the click did change the tab; otherwise a miss would look like a failure of
        // the cut.
        QCOMPARE(window.tabs()->currentIndex(), int(ResultsTab));
    } else {
        // The page changes from code here, with no key or mouse event to take the focus away.
        window.context().bringTabToFront(IntroTab);
    }
    // Retries while events are processed, as the cut may follow the focus change a little later.
    // Ten of the sixteen typed characters stay, and the tenth is the space, which is not trimmed.
    QTRY_COMPARE(county->text(), QStringLiteral("Middlesex "));
    QVERIFY(messages.shown.isEmpty());
}

// The numbers of boxes and labels do not run in step: Text5 goes with Label6 and Text6 with
// Label5.
void TestAdmin::boxesAreNamedAsTheirLabels_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::newRow("Text1") << "Text1"
                           << "Label2";
    QTest::newRow("Text2") << "Text2"
                           << "Label36";
    QTest::newRow("Text3") << "Text3"
                           << "Label3";
    QTest::newRow("Text4") << "Text4"
                           << "Label4";
    QTest::newRow("Text5") << "Text5"
                           << "Label6";
    QTest::newRow("Text6") << "Text6"
                           << "Label5";
    QTest::newRow("Text7") << "Text7"
                           << "Label8";
    QTest::newRow("Text8") << "Text8"
                           << "Label9";
    QTest::newRow("Text9") << "Text9"
                           << "Label10";
    QTest::newRow("Text20") << "Text20"
                            << "Label11";
}

void TestAdmin::boxesAreNamedAsTheirLabels()
{
    QFETCH(QString, box);
    QFETCH(QString, label);
    QTemporaryDir folder;
    FakeMessageBoxes messages;
    MainWindow window(
        messages, [] { return QDate(2024, 3, 5); }, folder.filePath(QStringLiteral("Sav.txt")),
        QLocale::c());
    AdminPage* page = window.adminPage();
    QLineEdit* edit = page->findChild<QLineEdit*>(box);
    // findChild gives null for an unknown object name, so this stops the row before the pointer is
    // used.
    QVERIFY(edit);
    QVERIFY(edit->text().isEmpty());
    const QString caption = page->findChild<QLabel*>(label)->text();
    // Only the start is compared, so a name may add more after the caption. On failure the actual
    // name is printed.
    QVERIFY2(edit->accessibleName().startsWith(caption), qPrintable(edit->accessibleName()));
}

void TestAdmin::coordinateBoxesKeepTheirCharacters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("latitude degrees") << "Text9"
                                      << "401"
                                      << "40";
    QTest::newRow("latitude minutes") << "Text10"
                                      << "591"
                                      << "59";
    QTest::newRow("latitude seconds") << "Text11"
                                      << "12.345"
                                      << "12.3";
    // Sydney at 151 degrees east, Los Angeles at 118 west: three digits.
    QTest::newRow("longitude degrees 151") << "Text20"
                                           << "151"
                                           << "151";
    QTest::newRow("longitude degrees 180") << "Text20"
                                           << "180"
                                           << "180";
    QTest::newRow("longitude degrees cut at 3") << "Text20"
                                                << "1512"
                                                << "151";
    QTest::newRow("longitude minutes") << "Text12"
                                       << "121"
                                       << "12";
    // Shows that the text is cut and not rounded: rounding 59.99 to one decimal would give 60.0.
    QTest::newRow("longitude seconds") << "Text13"
                                       << "59.99"
                                       << "59.9";
}

void TestAdmin::coordinateBoxesKeepTheirCharacters()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    PagesFixture f;
    f.clickTab(AdminTab);
    f.enter(box, typed);
    QCOMPARE(f.text(box), kept);
    // Typed, the cut is seen in the box: no message.
    QVERIFY(f.messages.shown.isEmpty());
}

void TestAdmin::siteFileTextsLongerThanTheirBoxesAreCutWithAWord()
{
    PagesFixture f;
    SiteDocument d;
    // The document is filled directly and not through the boxes, which would have cut these texts
    // before they reached the file.
    d.siteName = QString(45, QLatin1Char('A'));
    d.longitudeDegrees = QStringLiteral("1512");
    // Fits its box, so only the name and the degrees are left to report.
    d.longitudeMinutes = QStringLiteral("12");
    const QString path = f.dir.filePath("long.ombrelix");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SiteFileBytes(d));
    // Closing flushes the bytes to disk before the window reads the same path.
    file.close();
    QVERIFY(f.window->fileCommands()->openFile(path));
    QCOMPARE(f.text("Text1"), QString(40, QLatin1Char('A')));
    QCOMPARE(f.text("Text20"), QStringLiteral("151"));
    // Both cuts in the one box gathered on opening.
    QCOMPARE(f.messages.shown.size(), 1);
    const QString said = f.messages.shown.first().text;
    QVERIFY2(said.contains(QStringLiteral("Site Name: ") +
                           CutTextMessage(d.siteName, QString(40, QLatin1Char('A')), 40)),
             qPrintable(said));
    QVERIFY2(said.contains(CutTextMessage(QStringLiteral("1512"), QStringLiteral("151"), 3)),
             qPrintable(said));
    // The two checks above build their expected text with CutTextMessage itself, so this one fixes
    // the actual wording.
    QVERIFY2(said.contains(QStringLiteral("\"1512\" is longer than the 3 characters")),
             qPrintable(said));

    // A western site at 118 degrees opens whole and says nothing.
    f.messages.clear();
    d.siteName = QStringLiteral("Los Angeles");
    d.longitudeDegrees = QStringLiteral("118");
    // The same path is used again; truncating leaves no tail of the longer first document behind
    // the shorter second one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(SiteFileBytes(d));
    file.close();
    QVERIFY(f.window->fileCommands()->openFile(path));
    QCOMPARE(f.text("Text20"), QStringLiteral("118"));
    QVERIFY(f.messages.shown.isEmpty());
}

// Supplies main with an application object. The moc output is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestAdmin)
#include "tst_admin.moc"
