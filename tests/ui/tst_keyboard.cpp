/*
 * Drives the real window through PagesFixture with simulated keys, and reads back the current tab,
 * the focus, the button clicks, the messages and the saved bytes. Keys go to whichever widget has
 * the focus, as they would for a user, so a box's leave rule gets its say before a button or
 * option reacts. Two tests look at the captions instead: one gathers the access letters visible on
 * each page, the other compares pictures drawn with and without the '&'. Each test, or each row of
 * its table, starts from a new fixture.
 */
#include "tests/ui/pagesfixture.h"
#include "ui/dialogs/printcommand.h"
#include "ui/entry/mnemonics.h"

#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSignalSpy>

// The window and the Customize window by keyboard: Alt and the underlined letter brings a tab or
// presses a button, no two captions shown together share a letter, and the Customize window
// takes Enter for OK and Esc for closing without saving.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void altBringsTheTab_data();
    void altBringsTheTab();
    void altPressesTheButton_data();
    void altPressesTheButton();
    void lettersAreUniqueOnEveryPage();
    void menuBarIsReachableByKeyboard();
    void underlineIsAllThatShows();
    void brokenEntryKeepsTheButtonUnpressed();
    void optionLetterChoosesAndFocusesTheFirstBox_data();
    void optionLetterChoosesAndFocusesTheFirstBox();
    void brokenEntryKeepsTheOptionUnchosen();
    void firstSiteWithoutTheMouse();
    void customizeKeys_data();
    void customizeKeys();
};

namespace {

// Answers a request for a printer with false and counts it, so PRINT can be pressed without a
// system print dialog holding up the test.
class CountingChooser final : public PrinterChooser {
public:
    bool choose(QPrinter&, QWidget*) override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

// Needs a focused widget. QVERIFY leaves only this helper when it fails: the failure is recorded,
// but the calling test carries on.
void PressAlt(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, Qt::AltModifier);
}

// The letter after the '&' of a caption, upper case; none when the caption has no access letter.
QChar Letter(const QString& caption)
{
    // Stops one short of the end, so a trailing '&' is not read past.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] != '&')
                return caption[i + 1].toUpper();
            // "&&" draws a literal '&', so its second half is skipped too: "R&&D &X" gives X, not
            // D.
            ++i;
        }
    }
    // A null QChar, which callers test with isNull().
    return {};
}

// Gives null when no dialog came up, so callers must check. A dialog that doesn't become active
// brings just a warning here; the focus checks that follow would then fail.
CustomizeDialog* OpenCustomize(PagesFixture& f)
{
    f.window->commands()->OpenCustomize();
    CustomizeDialog* dialog = f.window->commands()->dialog();
    if (dialog) {
        dialog->activateWindow();
        // The focus widget belongs to the active window, so keys sent earlier could still go to
        // the main window.
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("the dialog did not become active");
    }
    return dialog;
}

} // namespace

// Each row starts on a tab other than the one its key brings, except the H row, which expects to
// stay where it is.
void TestKeyboard::altBringsTheTab_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tab");
    QTest::newRow("I: Intro") << int(ResultsTab) << int(Qt::Key_I) << int(IntroTab);
    QTest::newRow("B: Background") << int(IntroTab) << int(Qt::Key_B) << int(BackgroundTab);
    QTest::newRow("A: Admin") << int(IntroTab) << int(Qt::Key_A) << int(AdminTab);
    QTest::newRow("Y: Hydro") << int(AdminTab) << int(Qt::Key_Y) << int(HydroTab);
    QTest::newRow("W: Well Data") << int(HydroTab) << int(Qt::Key_W) << int(WellDataTab);
    QTest::newRow("R: Results") << int(WellDataTab) << int(Qt::Key_R) << int(ResultsTab);
    // H is the menu bar's Help.
    QTest::newRow("H brings no tab") << int(AdminTab) << int(Qt::Key_H) << int(AdminTab);
}

void TestKeyboard::altBringsTheTab()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, tab);
    PagesFixture f;
    f.clickTab(from);
    PressAlt(Qt::Key(key));
    QCOMPARE(f.currentTab(), tab);
    // Leaving a page with its start entries must not raise a message.
    QVERIFY(f.messages.shown.isEmpty());
}

// C stands here twice: a letter has to be unique only among captions shown together, and these two
// buttons are on different tabs.
void TestKeyboard::altPressesTheButton_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("N: Next Page") << int(BackgroundTab) << int(Qt::Key_N) << "BtnNextpage";
    QTest::newRow("C: Calculate") << int(HydroTab) << int(Qt::Key_C) << "Option2Button";
    QTest::newRow("U: RUN") << int(ResultsTab) << int(Qt::Key_U) << "BtnRun";
    QTest::newRow("P: PRINT") << int(ResultsTab) << int(Qt::Key_P) << "BtnPrint";
    QTest::newRow("C: CUSTOMIZE") << int(ResultsTab) << int(Qt::Key_C) << "Command1";
}

// Counts the click and then looks for the button's effect, since a click signal alone wouldn't
// show that the button is connected to anything.
void TestKeyboard::altPressesTheButton()
{
    QFETCH(int, tab);
    QFETCH(int, key);
    QFETCH(QString, button);
    PagesFixture f;
    CountingChooser chooser;
    // Set before the key is pressed, because the PRINT row reaches the chooser during PressAlt.
    f.window->commands()->setPrinterChooser(&chooser);
    f.clickTab(tab);
    QSignalSpy clicked(f.find<QPushButton>(button), &QPushButton::clicked);
    PressAlt(Qt::Key(key));
    QCOMPARE(clicked.count(), 1);
    // Next Page turns a page within the Background tab; the tab itself must not change.
    QCOMPARE(f.currentTab(), tab);
    if (button == "BtnNextpage") {
        // The Previous Page button it enables answers to P.
        QVERIFY(f.find("BtnPrevPage")->isEnabled());
        QSignalSpy previous(f.find<QPushButton>("BtnPrevPage"), &QPushButton::clicked);
        PressAlt(Qt::Key_P);
        QCOMPARE(previous.count(), 1);
        // Back on the first page there is nothing before it, so the button is disabled again.
        QVERIFY(!f.find("BtnPrevPage")->isEnabled());
    } else if (button == "BtnRun") {
        QVERIFY(!f.text("FinalDistance").isEmpty());
    } else if (button == "BtnPrint") {
        QCOMPARE(chooser.asked, 1);
    } else if (button == "Command1") {
        QVERIFY(f.window->commands()->dialog());
        // The window opened by the key is still up, so it is closed before the fixture goes.
        f.window->commands()->CloseDialog();
    }
}

// Walks the tabs and collects the letters visible on each, failing on a missing letter, one kept
// for the menu bar or one used twice.
void TestKeyboard::lettersAreUniqueOnEveryPage()
{
    PagesFixture f;
    QTabWidget* tabs = f.window->tabs();
    // Whatever the menu bar holds takes its letters; F, V and H are kept for it in any case.
    QSet<QChar> menu = {'F', 'V', 'H'};
    // With no menu bar in the window, the three kept letters are still out of bounds.
    if (auto* bar = f.window->findChild<QMenuBar*>()) {
        for (QAction* action : bar->actions()) {
            const QChar letter = Letter(action->text());
            QVERIFY2(!letter.isNull(), qPrintable(action->text()));
            menu.insert(letter);
        }
    }
    // These buttons must have a letter. Other visible buttons may go without, but one they do have
    // must not clash.
    const QStringList mainButtons = {"BtnPrevPage", "BtnNextpage", "Option2Button",
                                     "BtnRun",      "BtnPrint",    "Command1"};
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        // Emptied for each page, so two pages may use the same letter.
        QHash<QChar, QString> taken;
        // A failed QVERIFY2 returns from the lambda alone, so the remaining captions are still
        // checked and one run can report several clashes.
        const auto take = [&](const QString& caption) {
            const QChar letter = Letter(caption);
            QVERIFY2(!letter.isNull(), qPrintable(caption + " has no access letter"));
            QVERIFY2(!menu.contains(letter), qPrintable(caption + " takes a menu's letter"));
            QVERIFY2(!taken.contains(letter),
                     qPrintable(caption + " shares its letter with " + taken.value(letter)));
            taken.insert(letter, caption);
        };
        // The tab captions show on every page, so their letters go in first and the page's own
        // captions are held against them.
        for (int i = 0; i < tabs->count(); ++i)
            take(tabs->tabText(i));
        // An option frame's letter chooses its option, enabled or not.
        for (QGroupBox* frame : f.window->findChildren<QGroupBox*>()) {
            if (frame->isVisible() && !Letter(frame->title()).isNull())
                take(frame->title());
        }
        for (QPushButton* button : f.window->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            if (mainButtons.contains(button->objectName()))
                take(button->text());
            else if (!Letter(button->text()).isNull())
                take(button->text());
        }
    }
}

namespace {

// The box around the pixels that stand out from the most common one (the ground).
QRect Ink(const QImage& image)
{
    // Finds the ground by counting colours, so the test needs no knowledge of the style's palette.
    // It relies on the caption covering less of the picture than what lies behind it.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    // Below any real count, so the first colour looked at is taken.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(ground, most) = std::pair(it.key(), it.value());
    // Starts null, and uniting it with a pixel gives that pixel, so a picture where nothing stands
    // out returns an empty rectangle. A pixel counts when its grey differs from the ground's by
    // more than 100: on a ground of 240 it must be below 140, which leaves out the faint edges of
    // smoothed letters.
    QRect ink;
    // Two pixels in from the sides, past a button's or a tab's frame.
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 100)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

void TestKeyboard::menuBarIsReachableByKeyboard()
{
    // Alt and a menu's letter opens it; every entry of every menu has a letter of its own there.
    PagesFixture f;
    // A window without a menu bar skips the test rather than failing it.
    auto* bar = f.window->findChild<QMenuBar*>();
    if (!bar)
        QSKIP("the window has no menu bar");
    QList<QMenu*> menus;
    for (QAction* action : bar->actions()) {
        if (QMenu* menu = action->menu()) {
            // Turns the letter into its key code: 'F' is 5 past 'A', and Qt::Key_A + 5 is
            // Qt::Key_F. This holds for A to Z, and Letter() already gives upper case.
            PressAlt(Qt::Key(Qt::Key_A + (Letter(action->text()).unicode() - 'A')));
            QTRY_VERIFY2(menu->isVisible(), qPrintable(action->text()));
            // Closed before the next round, since an open menu would take the next Alt key for
            // itself.
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
            menus << menu;
        }
    }
    // Without this, a bar whose actions hold no menus would pass unchecked.
    QVERIFY(!menus.isEmpty());
    // Works as a queue: submenus found on the way are added at the end, so nested menus are
    // checked as well.
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        // One for each menu, as letters need to differ only within the menu that is open.
        QHash<QChar, QString> taken;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QChar letter = Letter(action->text());
            QVERIFY2(!letter.isNull(), qPrintable(action->text() + " has no access letter"));
            QVERIFY2(!taken.contains(letter),
                     qPrintable(action->text() + " shares its letter with " + taken.value(letter)));
            taken.insert(letter, action->text());
            if (action->menu())
                menus << action->menu();
        }
    }
}

void TestKeyboard::underlineIsAllThatShows()
{
    // Each caption drawn with its access letter covers the same place as the plain caption: no
    // '&' shows, only the underline, which shows and may reach a row or two lower.
    PagesFixture f;
    // Takes the picture with the underline first, then the plain one. The sides may differ by one
    // pixel, the top must match, and the bottom may be up to two rows lower: plain ink ending at
    // row 14 allows 14 to 16. A '&' drawn as text would widen the ink and fail.
    const auto compare = [](const QImage& marked, const QImage& plain, const QString& what) {
        const QRect a = Ink(marked), b = Ink(plain);
        // Two empty rectangles would agree with each other, so the plain caption must first be
        // seen to have drawn something.
        QVERIFY2(!b.isEmpty(), qPrintable(what));
        QVERIFY2(marked != plain, qPrintable(what + ": no underline"));
        QVERIFY2(std::abs(a.left() - b.left()) <= 1 && std::abs(a.right() - b.right()) <= 1 &&
                     a.top() == b.top() && a.bottom() >= b.bottom() && a.bottom() <= b.bottom() + 2,
                 qPrintable(QString("%1: ink %2,%3 %4x%5 against %6,%7 %8x%9")
                                .arg(what)
                                .arg(a.x())
                                .arg(a.y())
                                .arg(a.width())
                                .arg(a.height())
                                .arg(b.x())
                                .arg(b.y())
                                .arg(b.width())
                                .arg(b.height())));
    };
    // "shown" is both the expected caption without its '&' and the text set for the plain picture.
    struct Row {
        int tab;
        const char* button;
        const char* shown;
    };
    const Row rows[] = {{BackgroundTab, "BtnNextpage", "Next Page"},
                        {HydroTab, "Option2Button", "Calculate Groundwater Velocity"},
                        {ResultsTab, "BtnRun", "RUN"},
                        {ResultsTab, "BtnPrint", "PRINT"},
                        {ResultsTab, "Command1", "CUSTOMIZE"}};
    for (const Row& row : rows) {
        f.window->tabs()->setCurrentIndex(row.tab);
        auto* button = f.find<QPushButton>(row.button);
        const QString caption = button->text();
        // Makes sure that the two pictures differ by the '&' alone and not by wording.
        QCOMPARE(QString(caption).remove('&'), QString(row.shown));
        const QImage marked = button->grab().toImage();
        button->setText(row.shown);
        const QImage plain = button->grab().toImage();
        // Put back, so the button has its access letter again for whatever follows.
        button->setText(caption);
        compare(marked, plain, row.button);
    }
    f.window->tabs()->setCurrentIndex(HydroTab);
    // The frame's name is its option's name after "Frm", so mid(3) turns "FrmOption1" into
    // "Option1".
    for (const char* name : {"FrmOption1", "FrmOption2"}) {
        // Each with its option chosen, so the caption is drawn in full contrast.
        f.find<QRadioButton>(QString(name).mid(3))->setChecked(true);
        auto* frame = f.find<QGroupBox>(name);
        const QString caption = frame->title();
        // The caption alone, above the frame's contents.
        const QRect top(0, 0, frame->width(), frame->fontMetrics().height() + 2);
        const QImage marked = frame->grab(top).toImage();
        frame->setTitle(QString(caption).remove('&'));
        const QImage plain = frame->grab(top).toImage();
        frame->setTitle(caption);
        compare(marked, plain, name);
    }
    QTabBar* bar = f.window->tabs()->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        const QString caption = bar->tabText(i);
        // tabRect is asked again for each picture, because changing a caption can lay the tabs out
        // anew.
        const QImage marked = bar->grab(bar->tabRect(i)).toImage();
        bar->setTabText(i, QString(caption).remove('&'));
        const QImage plain = bar->grab(bar->tabRect(i)).toImage();
        bar->setTabText(i, caption);
        compare(marked, plain, caption);
    }
}

void TestKeyboard::brokenEntryKeepsTheButtonUnpressed()
{
    // Alt+C leaves the box first: its rule announces the broken conductivity and takes the
    // focus back, and Calculate is not pressed on top of it.
    PagesFixture f;
    f.clickTab(HydroTab);
    f.typeInto("ConductivityBox", "abc");
    // Watches from after the typing, so what it counts comes from Alt+C.
    QSignalSpy clicked(f.find<QPushButton>("Option2Button"), &QPushButton::clicked);
    PressAlt(Qt::Key_C);
    QCOMPARE(f.messages.texts(), QStringList{"Conductivity must be a number"});
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(QApplication::focusWidget(), f.find("ConductivityBox"));

    // Mended, the same keys calculate.
    f.typeInto("ConductivityBox", "2");
    PressAlt(Qt::Key_C);
    QCOMPARE(clicked.count(), 1);
    // Still the one message from the broken try; the mended entry adds none.
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.text("GrdwtrVel2"), QString("2.00E+00"));
}

// Covers both ways of choosing, from either starting option, including a key for the option
// already chosen, which must still move the focus.
void TestKeyboard::optionLetterChoosesAndFocusesTheFirstBox_data()
{
    QTest::addColumn<bool>("option1Before");
    QTest::addColumn<QString>("how"); // "Alt+1", "Alt+2" or "click:<option>"
    QTest::addColumn<bool>("option1After");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Alt+1 chooses Option 1, its frame disabled")
        << false << "Alt+1" << true << "GrdwtrVel1";
    QTest::newRow("Alt+2 chooses Option 2 back") << true << "Alt+2" << false << "ConductivityBox";
    QTest::newRow("Alt+1 on the chosen Option 1") << true << "Alt+1" << true << "GrdwtrVel1";
    QTest::newRow("Alt+2 on the chosen Option 2") << false << "Alt+2" << false << "ConductivityBox";
    QTest::newRow("a click on Option 1") << false << "click:Option1" << true << "GrdwtrVel1";
    QTest::newRow("a click on Option 2") << true << "click:Option2" << false << "ConductivityBox";
}

// The letter or click must do three things: choose the option, enable its frame while disabling
// the other, and put the focus in the frame's first box.
void TestKeyboard::optionLetterChoosesAndFocusesTheFirstBox()
{
    QFETCH(bool, option1Before);
    QFETCH(QString, how);
    QFETCH(bool, option1After);
    QFETCH(QString, focus);
    PagesFixture f;
    f.clickTab(HydroTab);
    if (option1Before)
        f.click("Option1");
    // Moves the focus out of the frames, so that finding it in the box afterwards shows the choice
    // put it there.
    f.window->tabs()->tabBar()->setFocus();
    // "click:" is six characters long, so mid(6) leaves the option's name.
    if (how.startsWith("click:"))
        f.click(how.mid(6));
    else
        PressAlt(how == "Alt+1" ? Qt::Key_1 : Qt::Key_2);
    QCOMPARE(f.find<QRadioButton>("Option1")->isChecked(), option1After);
    QCOMPARE(f.find<QRadioButton>("Option2")->isChecked(), !option1After);
    QCOMPARE(f.find(option1After ? "FrmOption1" : "FrmOption2")->isEnabled(), true);
    QCOMPARE(f.find(option1After ? "FrmOption2" : "FrmOption1")->isEnabled(), false);
    QCOMPARE(QApplication::focusWidget(), f.find(focus));
    // Selected as Tab selects it, so what is typed replaces the start text.
    QCOMPARE(f.find<QLineEdit>(focus)->selectedText(), f.text(focus));
    QVERIFY(f.messages.shown.isEmpty());

    // The letters belong to the Hydro page only.
    f.clickTab(WellDataTab);
    // Presses the letter of the option not chosen; pressing the chosen one's would change nothing
    // even if it did get through.
    PressAlt(option1After ? Qt::Key_2 : Qt::Key_1);
    QCOMPARE(f.currentTab(), int(WellDataTab));
    QCOMPARE(f.find<QRadioButton>("Option1")->isChecked(), option1After);
}

void TestKeyboard::brokenEntryKeepsTheOptionUnchosen()
{
    // Alt+1 leaves the broken conductivity first: its rule announces it and takes the focus
    // back, and Option 1 is not chosen on top of it.
    PagesFixture f;
    f.clickTab(HydroTab);
    f.typeInto("ConductivityBox", "abc");
    PressAlt(Qt::Key_1);
    QCOMPARE(f.messages.texts(), QStringList{"Conductivity must be a number"});
    // Option 2 is the choice a new window starts with, as no step here selects it.
    QVERIFY(f.find<QRadioButton>("Option2")->isChecked());
    QCOMPARE(QApplication::focusWidget(), f.find("ConductivityBox"));

    // Mended, the same keys choose Option 1.
    f.typeInto("ConductivityBox", "2");
    PressAlt(Qt::Key_1);
    QVERIFY(f.find<QRadioButton>("Option1")->isChecked());
    QCOMPARE(QApplication::focusWidget(), f.find("GrdwtrVel1"));
    // Counts over the whole test: the refusal gave one message, and leaving the mended box gave no
    // more.
    QCOMPARE(f.messages.shown.size(), 1);
}

// Steps depend on each other: each key goes to wherever the last one left the focus, so a step
// that misses its box sends the following text to the wrong place.
void TestKeyboard::firstSiteWithoutTheMouse()
{
    // The README's first site, every step by keys: Alt+W, the well's boxes with Enter; Alt+Y,
    // Alt+1, the velocity, Tab twice to its unit list, Down three times for cm/sec; Alt+R, Alt+U.
    PagesFixture f;
    f.window->tabs()->tabBar()->setFocus();
    PressAlt(Qt::Key_W);
    QCOMPARE(f.currentTab(), int(WellDataTab));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // In the order of the boxes, with Enter moving on to the next. Ctrl+A selects the start text
    // so that the typed text replaces it.
    for (const char* typed : {"MW-2", "80", "5000", "1/15/1995", "1000", "6/15/1997"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Checked before going on, because a refused entry would hold the focus and upset the later
    // steps. A failure prints the messages themselves.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    PressAlt(Qt::Key_Y);
    QCOMPARE(f.currentTab(), int(HydroTab));
    PressAlt(Qt::Key_1);
    QCOMPARE(QApplication::focusWidget(), f.find("GrdwtrVel1"));
    // No Ctrl+A is needed here: choosing the option by its letter has already selected the box's
    // text.
    QTest::keyClicks(QApplication::focusWidget(), "0.0000352");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.find("Vel1Units"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(f.find<QComboBox>("Vel1Units")->currentText(), QString("cm/sec"));
    PressAlt(Qt::Key_R);
    QCOMPARE(f.currentTab(), int(ResultsTab));
    // Alt+R only brought the Results tab; the distance and width are worked out when RUN is
    // pressed.
    PressAlt(Qt::Key_U);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    QCOMPARE(f.text("FinalDistance"), QString("708"));
    QCOMPARE(f.text("FinalWidth"), QString("283"));
}

// Each row starts from the same saved pair and names the bytes expected afterwards, so a change to
// one box must leave the other number as it was: 40 in Text1 gives 40,100.
void TestKeyboard::customizeKeys_data()
{
    QTest::addColumn<QString>("box"); // where the focus is: a box, or the OK button
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QStringList>("messages");
    // The same bytes as customizeKeys hands to the fixture; the two must be changed together.
    const QByteArray before = "70,100\r\n";
    QTest::newRow("Enter in the MTBE box saves it")
        << "Text1"
        << "40" << int(Qt::Key_Return) << true << QByteArray("40,100\r\n") << QStringList();
    // The keypad's Enter has a key code of its own, apart from Return, so it gets its own row.
    QTest::newRow("keypad Enter in the TBA box saves it")
        << "Text2"
        << "0.5" << int(Qt::Key_Enter) << true << QByteArray("70,0.5\r\n") << QStringList();
    QTest::newRow("Enter on OK saves")
        << "Command1"
        << "" << int(Qt::Key_Return) << true << before << QStringList();
    QTest::newRow("Enter on a broken entry announces it and saves nothing")
        << "Text1"
        << "abc" << int(Qt::Key_Return) << false << before
        << QStringList{"The Action Level Must Be a Number"};
    QTest::newRow("Esc after typing closes and saves nothing")
        << "Text1"
        << "40" << int(Qt::Key_Escape) << true << before << QStringList();
    // The same text announces an error on Enter; Esc must get past the box's rule without it.
    QTest::newRow("Esc on a broken entry closes without a word")
        << "Text2"
        << "abc" << int(Qt::Key_Escape) << true << before << QStringList();
    QTest::newRow("Esc on OK closes")
        << "Command1"
        << "" << int(Qt::Key_Escape) << true << before << QStringList();
}

void TestKeyboard::customizeKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(QByteArray, saved);
    QFETCH(QStringList, messages);
    PagesFixture f("70,100\r\n");
    // A QPointer turns null if closing deletes the dialog, so it can still be asked afterwards.
    QPointer<CustomizeDialog> dialog = OpenCustomize(f);
    QVERIFY(dialog);
    QWidget* target = dialog->findChild<QWidget*>(box);
    // The cast gives null for the OK button. Nothing is typed then, and the button must already
    // have the focus when the dialog opens.
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
    }
    QCOMPARE(QApplication::focusWidget(), target);
    // A real keypad key carries the keypad modifier, so the simulated one does too.
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QApplication::processEvents();
    // Deleted or merely hidden, the dialog counts as closed.
    QCOMPARE(dialog.isNull() || !dialog->isVisible(), closes);
    QCOMPARE(f.savBytes(), saved);
    QCOMPARE(f.messages.texts(), messages);
    // A refused entry keeps the dialog open with the focus still in the broken box.
    if (!closes)
        QCOMPARE(QApplication::focusWidget(), target);
    // A save must also reach the main window: the option's caption carries the first number, so it
    // shows 40 after the Text1 row and still 70 after the Text2 row.
    if (saved != "70,100\r\n")
        QVERIFY(f.find<QRadioButton>("MTBEOption(0)")
                    ->text()
                    .contains(saved.startsWith("40") ? "40" : "70"));
}

// Creates the application object that widgets, focus and key events need.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
