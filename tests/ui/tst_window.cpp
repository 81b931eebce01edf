/*
 * Builds the real main window with fake message boxes, a fixed date and an action level file in a
 * temporary folder, then checks it from outside through its named controls, its pages and its
 * state. The tests cover the geometry derived from twips, the values after loading, the paging of
 * the Background pictures, the focus, closing, and the pages that are built or fitted after the
 * window has appeared. Each test makes its own window, so none relies on what another left behind.
 * Those that depend on painting or activation wait for it before they compare.
 */
#include "model/base/modelstate.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/base/twips.h"
#include "ui/pages/adminpage.h"
#include "ui/pages/backgroundpage.h"
#include "ui/pages/resultspage.h"
#include "ui/shell/commands.h"
#include "ui/shell/mainwindow.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ombrelix::model;
using namespace ombrelix::ui;

namespace {

// In page order, so the index plus one is the page number: page 3 is ImageBkgrd2b and page 4 is
// ImageBkgrd3.
const char* const PictureNames[] = {"ImageBkgrd1", "ImageBkgrd2", "ImageBkgrd2b", "ImageBkgrd3",
                                    "ImageBkgrd4", "ImageBkgrd5", "ImageBkgrd6"};

struct Window {
    Window()
    {
        // The date and the C locale are fixed so that the results do not vary with the day or the
        // machine. The folder is new, so the window starts without a saved file.
        window = std::make_unique<MainWindow>(
            messages, [] { return QDate(2024, 3, 5); }, folder.filePath(QStringLiteral("Sav.txt")),
            QLocale::c());
    }
    QWidget* control(const char* name) const
    {
        // Null when no widget has that name.
        return window->findChild<QWidget*>(QLatin1String(name));
    }
    QPushButton* button(const char* name) const
    {
        return window->findChild<QPushButton*>(QLatin1String(name));
    }
    // The one Background picture shown, 1 to 7, or 0 when not exactly one is.
    int visiblePicture() const
    {
        int shown = 0;
        for (int i = 0; i < 7; ++i) {
            // Asks whether the picture would show if the Background page did. Plain isVisible
            // would be false for all seven while the window is hidden or another tab is in front.
            if (!control(PictureNames[i])->isVisibleTo(window->backgroundPage()))
                continue;
            // A second visible picture makes the answer 0, so two pictures on top of each other
            // fail a comparison with any page number.
            if (shown)
                return 0;
            shown = i + 1;
        }
        return shown;
    }

    // The order matters: members are destroyed in reverse, so the window goes before the message
    // boxes and the folder it was given.
    QTemporaryDir folder;
    FakeMessageBoxes messages;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void windowAndTabs();
    void startUpState();
    void centredOffset_data();
    void centredOffset();
    void centredOnTheScreen();
    void paging_data();
    void paging();
    void pagingWithTheButtonsWalksEveryPage();
    void pageSurvivesTabChanges();
    void focusStartsOnTheTabStrip();
    void closingTheWindowClosesTheDialog();
    void hiddenPagesFitOnceTheWindowHasPainted();
    void pagesBuiltAfterThePaintAsAtOnce();
};

void TestWindow::windowAndTabs()
{
    Window w;
    QCOMPARE(w.window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Untitled[*] - Ombrelix"));
    QVERIFY(!w.window->isWindowModified());
    // The menu bar adds its height above the tab control's client area.
    const int bar = w.window->menuBar()->height();
    QVERIFY(bar > 0);
    QCOMPARE(w.window->menuBar()->geometry(), QRect(0, 0, TwipsToPixels(9255), bar));
    // At 15 twips to the pixel this is 617 by 433 pixels, plus the menu bar. The bar's height
    // depends on the style, so it is measured and not written as a number.
    QCOMPARE(w.window->size(), QSize(TwipsToPixels(9255), TwipsToPixels(6495) + bar));
    // Measured from the window, the tab control is pushed down by the bar; its own geometry,
    // compared further on, is relative to its parent and leaves the bar out.
    QCOMPARE(w.window->tabs()->mapTo(w.window.get(), QPoint(0, 0)),
             QPoint(TwipsToPixels(120), TwipsToPixels(120) + bar));
    // Equal limits mean the user cannot resize the window, which goes with the maximize button
    // being absent.
    QCOMPARE(w.window->minimumSize(), w.window->maximumSize());
    QVERIFY(!(w.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.window->windowFlags() & Qt::WindowMinimizeButtonHint);

    QTabWidget* tabs = w.window->tabs();
    QCOMPARE(tabs->objectName(), QStringLiteral("SSTab1"));
    QCOMPARE(tabs->geometry(), TwipsRect(120, 120, 9015, 6255));
    const QStringList captions = {"Intro", "Background", "Admin", "Hydro", "Well Data", "Results"};
    QCOMPARE(tabs->count(), captions.size());
    // Shown as designed; the '&' only marks the underlined access letter.
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(QString(tabs->tabText(i)).remove('&'), captions[i]);

    // Every page's coordinates are the tab control's, whatever the style does with the strip.
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QCOMPARE(w.window->adminPage()->mapTo(tabs, QPoint(0, 0)), QPoint(0, 0));
    // The Results page is measured after it has been made current, so that the tab control has
    // placed it.
    tabs->setCurrentIndex(ResultsTab);
    QCOMPARE(w.window->resultsPage()->mapTo(tabs, QPoint(0, 0)), QPoint(0, 0));
}

void TestWindow::startUpState()
{
    Window w;
    QCOMPARE(w.window->tabs()->currentIndex(), IntroTab);
    QCOMPARE(w.visiblePicture(), 1);
    QVERIFY(!w.button("BtnPrevPage")->isEnabled());
    QVERIFY(w.button("BtnNextpage")->isEnabled());

    const ModelState& s = w.window->state();
    // These are the values before the user has entered anything. Velocity is still empty although
    // VelocityReady is already 1, so the two must not be taken for one another.
    QCOMPARE(s.DistanceCm, Value::whole16(1));
    QCOMPARE(s.Vel1CmSec, Value::real(0.000352));
    QCOMPARE(s.Vel1Entered, Value::whole16(1));
    QCOMPARE(s.Vel2CmSec, Value::real(0.000352));
    QCOMPARE(s.Vel2CondUnits, Value::whole16(1));
    QCOMPARE(s.CondUnitIndex, Value::whole16(0));
    QCOMPARE(s.VelocityReady, Value::whole16(1));
    QVERIFY(s.Velocity.isEmpty());
    // The action levels are compared as numbers, which leaves open the kind of value they are
    // stored as.
    QCOMPARE(s.MtbeActionLevel.toDouble(), 70.0);
    QCOMPARE(s.TbaActionLevel.toDouble(), 100.0);
    // The load created the file with the defaults in the folder it was given.
    QVERIFY(QFile::exists(w.folder.filePath(QStringLiteral("Sav.txt"))));
    // Starting without a saved file is a normal case and must not bring up a message.
    QVERIFY(w.messages.shown.isEmpty());
}

// The offset is half of screen minus window, in whole twips. The first row gives 15360 - 9255 =
// 6105, and half of that without the remainder is 3052.
void TestWindow::centredOffset_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("offset");
    QTest::newRow("1024 wide: remainder of 6105 / 2 dropped") << 15360.0 << 9255.0 << 3052;
    QTest::newRow("768 high") << 11520.0 << 6495.0 << 2512;
    QTest::newRow("half twip rounds to even, down") << 10000.5 << 0.0 << 5000;
    // Shows that rounding comes before halving: 10001.5 becomes 10002 and half is 5001, while
    // dropping the fraction first would give 5000.
    QTest::newRow("half twip rounds to even, up") << 10001.5 << 0.0 << 5001;
    // 9000 - 9255 = -255, and half is -127 when cut toward zero; rounding down would give -128.
    QTest::newRow("window larger than the screen truncates toward zero")
        << 9000.0 << 9255.0 << -127;
    QTest::newRow("equal sizes") << 9255.0 << 9255.0 << 0;
}

void TestWindow::centredOffset()
{
    QFETCH(double, screen);
    QFETCH(double, window);
    QFETCH(int, offset);
    QCOMPARE(CentredOffsetTwips(screen, window), offset);
}

void TestWindow::centredOnTheScreen()
{
    Window w;
    // The full screen counts, without taking off a task bar. Its top left corner is added below
    // because a primary screen need not start at 0, 0.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int left = CentredOffsetTwips(PixelsToTwips(screen.width()), 9255);
    // The menu bar belongs to the height being centred, so it is converted to twips and added to
    // the designed 6495.
    const int top = CentredOffsetTwips(PixelsToTwips(screen.height()),
                                       6495 + PixelsToTwips(w.window->menuBar()->height()));
    QCOMPARE(w.window->pos(), screen.topLeft() + QPoint(TwipsToPixels(left), TwipsToPixels(top)));
}

// Covers a step in each direction at both ends and in between. The rows that do nothing call the
// page directly, since a disabled button would not pass a click on.
void TestWindow::paging_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("previousEnabled");
    QTest::addColumn<bool>("nextEnabled");
    QTest::newRow("next from 1 enables previous") << 1 << true << 2 << true << true;
    QTest::newRow("next from 2") << 2 << true << 3 << true << true;
    QTest::newRow("next from 5") << 5 << true << 6 << true << true;
    QTest::newRow("next from 6 disables next") << 6 << true << 7 << true << false;
    QTest::newRow("next from 7 does nothing") << 7 << true << 7 << true << false;
    QTest::newRow("previous from 2 disables previous") << 2 << false << 1 << false << true;
    QTest::newRow("previous from 3") << 3 << false << 2 << true << true;
    QTest::newRow("previous from 6") << 6 << false << 5 << true << true;
    QTest::newRow("previous from 7 enables next") << 7 << false << 6 << true << true;
    QTest::newRow("previous from 1 does nothing") << 1 << false << 1 << false << true;
}

void TestWindow::paging()
{
    QFETCH(int, before);
    QFETCH(bool, next);
    QFETCH(int, after);
    QFETCH(bool, previousEnabled);
    QFETCH(bool, nextEnabled);
    Window w;
    BackgroundPage* page = w.window->backgroundPage();
    // A new window starts at page 1 and is stepped forward from there. The column before must stay
    // within 1 to 7: NextPage does nothing at 7, so a larger number would loop for ever.
    while (page->currentPage() < before)
        page->NextPage();
    QCOMPARE(w.visiblePicture(), before);
    next ? page->NextPage() : page->PreviousPage();
    QCOMPARE(page->currentPage(), after);
    QCOMPARE(w.visiblePicture(), after);
    QCOMPARE(w.button("BtnPrevPage")->isEnabled(), previousEnabled);
    QCOMPARE(w.button("BtnNextpage")->isEnabled(), nextEnabled);
}

// Uses real mouse clicks where paging() calls the methods, so it also proves that the buttons are
// connected. Six clicks lead from page 1 to 7 and six lead back.
void TestWindow::pagingWithTheButtonsWalksEveryPage()
{
    Window w;
    w.window->show();
    // The tab is brought to the front before its buttons are clicked.
    w.window->tabs()->setCurrentIndex(BackgroundTab);
    QList<int> shown;
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(w.button("BtnNextpage"), Qt::LeftButton);
        shown << w.visiblePicture();
    }
    QCOMPARE(shown, (QList<int>{2, 3, 4, 5, 6, 7}));
    QVERIFY(!w.button("BtnNextpage")->isEnabled());
    QVERIFY(w.button("BtnPrevPage")->isEnabled());
    shown.clear();
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(w.button("BtnPrevPage"), Qt::LeftButton);
        shown << w.visiblePicture();
    }
    QCOMPARE(shown, (QList<int>{6, 5, 4, 3, 2, 1}));
    QVERIFY(!w.button("BtnPrevPage")->isEnabled());
    QVERIFY(w.button("BtnNextpage")->isEnabled());
}

void TestWindow::pageSurvivesTabChanges()
{
    Window w;
    w.window->show();
    QTabWidget* tabs = w.window->tabs();
    tabs->setCurrentIndex(BackgroundTab);
    // Three steps from page 1 reach page 4, whose picture is ImageBkgrd3.
    for (int i = 0; i < 3; ++i)
        w.window->backgroundPage()->NextPage();
    tabs->setCurrentIndex(AdminTab);
    tabs->setCurrentIndex(BackgroundTab);
    QCOMPARE(w.visiblePicture(), 4);
    QVERIFY(w.control("ImageBkgrd3")->isVisible());
}

void TestWindow::focusStartsOnTheTabStrip()
{
    Window w;
    w.window->show();
    w.window->activateWindow();
    // Qt reports no focus widget while none of the program's windows is active, so the activation
    // has to be awaited first.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QCOMPARE(QApplication::focusWidget(), w.window->tabs()->tabBar());
}

void TestWindow::closingTheWindowClosesTheDialog()
{
    Window w;
    w.window->show();
    // Must return while the dialog is still open, or the count of two windows below would not be
    // reached.
    w.window->commands()->OpenCustomize();
    // Counts all visible top-level windows of the process, so a window left open by an earlier
    // test would upset the numbers.
    const auto visibleWindows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->isVisible() ? 1 : 0;
        return count;
    };
    // Polled, because windows may appear and go while events are handled.
    QTRY_COMPARE(visibleWindows(), 2);
    QVERIFY(w.window->close());
    QTRY_COMPARE(visibleWindows(), 0);
    QVERIFY(w.messages.shown.isEmpty());
}

namespace {

// The labels of a page whose caption does not fit its rectangle in the label's own font.
QStringList Overflowing(const QWidget* page)
{
    QStringList names;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        // The alignment does not carry word wrap, so the flag is added by hand; without it a
        // wrapped caption would be measured as one long line.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The width is the label's own and the height is practically unlimited, so the result
        // tells how tall the text really gets when wrapped at that width.
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, label->width(), 1 << 20), flags, label->text());
        // A text that fills the label exactly still fits.
        if (needed.width() > label->width() || needed.height() > label->height())
            names << label->objectName();
    }
    return names;
}

} // namespace

// The pages behind the Intro are fitted once the window is on the screen, without being shown.
void TestWindow::hiddenPagesFitOnceTheWindowHasPainted()
{
    Window w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    for (const char* name : {"HydroPage", "WellDataPage", "ResultsPage"}) {
        const QWidget* page = w.control(name);
        // The page must still be hidden here; otherwise the test would not show that the fitting
        // works without bringing the page up.
        QVERIFY2(page && !page->isVisible(), name);
        // The fitting may come some events after the window is exposed, so the check is repeated
        // until it holds or times out. A failure names the labels that do not fit.
        QTRY_VERIFY2(Overflowing(page).isEmpty(), qPrintable(Overflowing(page).join(u' ')));
    }
}

namespace {

// Every named control of a window with what it shows and whether it can be used, in the order
// the focus walks them from the tab strip.
QStringList Described(QWidget* window)
{
    QStringList lines;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Widgets without a name, such as those Qt makes inside its own controls, could not be
        // told apart in the list.
        if (w->objectName().isEmpty())
            continue;
        // A line reads name, class, + or - for enabled, v or h for visible or hidden, then the
        // content. An enabled box in view showing 80 ends in "+v 80".
        QString line = w->objectName() + u' ' + QString::fromLatin1(w->metaObject()->className()) +
                       (w->isEnabled() ? u'+' : u'-') + (w->isVisibleTo(window) ? u'v' : u'h');
        if (auto* box = qobject_cast<QLineEdit*>(w))
            line += u' ' + box->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            line += u' ' + label->text();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            line += QStringLiteral(" %1 %2").arg(list->currentIndex()).arg(list->currentText());
        else if (auto* option = qobject_cast<QRadioButton*>(w))
            line += option->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off");
        lines << line;
    }
    // The controls are sorted because two windows may create them in a different order. The focus
    // lines are added after the sort, since their order is the very thing to compare.
    lines.sort();
    QWidget* start = window->findChild<QTabBar*>();
    QWidget* w = start;
    int steps = 0;
    // The focus chain is a ring, so the walk ends when it is back at the tab strip; the limit of
    // 1000 steps stops it if it does not come back.
    do {
        // Widgets that the Tab key skips are part of the chain too and are left out.
        if (!w->objectName().isEmpty() && (w->focusPolicy() & Qt::TabFocus))
            lines << QStringLiteral("focus ") + w->objectName();
        w = w->nextInFocusChain();
    } while (w != start && ++steps < 1000);
    return lines;
}

} // namespace

// The program builds the pages behind the Intro after the first paint: the window it ends with
// is the one built at once, controls, texts, focus order and site alike.
void TestWindow::pagesBuiltAfterThePaintAsAtOnce()
{
    QTemporaryDir folder;
    FakeMessageBoxes messages;
    const auto today = [] { return QDate(2024, 3, 5); };
    const QString path = folder.filePath(QStringLiteral("Sav.txt"));
    // Both windows get the same date, locale, message boxes and file, so the moment the pages are
    // built is the one thing that differs.
    MainWindow atOnce(messages, today, ombrelix::settings::ActionLevelFile(path), QLocale::c());
    MainWindow later(messages, today, ombrelix::settings::ActionLevelFile(path), QLocale::c(),
                     nullptr, MainWindow::Pages::AfterFirstPaint);
    // Nothing has been painted yet, so the pages must be absent, while the six tabs and their
    // captions are already there.
    QVERIFY(!later.pagesBuilt());
    QCOMPARE(later.tabs()->count(), 6);
    QCOMPARE(later.tabs()->tabText(ResultsTab), atOnce.tabs()->tabText(ResultsTab));

    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    QTRY_VERIFY(later.pagesBuilt());
    // The other window is shown as well, so that both are described in the same condition.
    atOnce.show();
    QVERIFY(QTest::qWaitForWindowExposed(&atOnce));
    const QStringList described = Described(&atOnce);
    // Makes sure the walk reached real controls before the lists are compared; two lists without
    // focus lines would be equal too.
    QVERIFY(described.contains(QStringLiteral("focus Text1")) &&
            described.contains(QStringLiteral("focus Command1")));
    QCOMPARE(Described(&later), described);
    QCOMPARE(later.state(), atOnce.state());
    QCOMPARE(later.site().texts(), atOnce.site().texts());
    QCOMPARE(later.tabs()->currentIndex(), IntroTab);

    // Asked for before the paint, the pages are there at once.
    MainWindow asked(messages, today, ombrelix::settings::ActionLevelFile(path), QLocale::c(),
                     nullptr, MainWindow::Pages::AfterFirstPaint);
    // Builds the pages within the call, with no show and no event loop, so a caller may use
    // resultsPage() straight after it.
    asked.buildPages();
    QVERIFY(asked.pagesBuilt() && asked.resultsPage());
    QCOMPARE(asked.state(), atOnce.state());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
