#include "model/modelstate.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/adminpage.h"
#include "ui/backgroundpage.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/resultspage.h"
#include "ui/twips.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ombrelix::model;
using namespace ombrelix::ui;

namespace {

const char* const PictureNames[] = {"ImageBkgrd1", "ImageBkgrd2", "ImageBkgrd2b", "ImageBkgrd3",
                                    "ImageBkgrd4", "ImageBkgrd5", "ImageBkgrd6"};

struct Window {
    Window()
    {
        window = std::make_unique<MainWindow>(
            messages, [] { return QDate(2024, 3, 5); }, folder.filePath(QStringLiteral("Sav.txt")),
            QLocale::c());
    }
    QWidget* control(const char* name) const
    {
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
            if (!control(PictureNames[i])->isVisibleTo(window->backgroundPage()))
                continue;
            if (shown)
                return 0;
            shown = i + 1;
        }
        return shown;
    }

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
    QCOMPARE(w.window->size(), QSize(TwipsToPixels(9255), TwipsToPixels(6495) + bar));
    QCOMPARE(w.window->tabs()->mapTo(w.window.get(), QPoint(0, 0)),
             QPoint(TwipsToPixels(120), TwipsToPixels(120) + bar));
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
    QCOMPARE(s.DistanceCm, Value::whole16(1));
    QCOMPARE(s.Vel1CmSec, Value::real(0.000352));
    QCOMPARE(s.Vel1Entered, Value::whole16(1));
    QCOMPARE(s.Vel2CmSec, Value::real(0.000352));
    QCOMPARE(s.Vel2CondUnits, Value::whole16(1));
    QCOMPARE(s.CondUnitIndex, Value::whole16(0));
    QCOMPARE(s.VelocityReady, Value::whole16(1));
    QVERIFY(s.Velocity.isEmpty());
    QCOMPARE(s.MtbeActionLevel.toDouble(), 70.0);
    QCOMPARE(s.TbaActionLevel.toDouble(), 100.0);
    // The load created the file with the defaults in the folder it was given.
    QVERIFY(QFile::exists(w.folder.filePath(QStringLiteral("Sav.txt"))));
    QVERIFY(w.messages.shown.isEmpty());
}

void TestWindow::centredOffset_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("offset");
    QTest::newRow("1024 wide: remainder of 6105 / 2 dropped") << 15360.0 << 9255.0 << 3052;
    QTest::newRow("768 high") << 11520.0 << 6495.0 << 2512;
    QTest::newRow("half twip rounds to even, down") << 10000.5 << 0.0 << 5000;
    QTest::newRow("half twip rounds to even, up") << 10001.5 << 0.0 << 5001;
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
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int left = CentredOffsetTwips(PixelsToTwips(screen.width()), 9255);
    const int top = CentredOffsetTwips(PixelsToTwips(screen.height()),
                                       6495 + PixelsToTwips(w.window->menuBar()->height()));
    QCOMPARE(w.window->pos(), screen.topLeft() + QPoint(TwipsToPixels(left), TwipsToPixels(top)));
}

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
    while (page->currentPage() < before)
        page->NextPage();
    QCOMPARE(w.visiblePicture(), before);
    next ? page->NextPage() : page->PreviousPage();
    QCOMPARE(page->currentPage(), after);
    QCOMPARE(w.visiblePicture(), after);
    QCOMPARE(w.button("BtnPrevPage")->isEnabled(), previousEnabled);
    QCOMPARE(w.button("BtnNextpage")->isEnabled(), nextEnabled);
}

void TestWindow::pagingWithTheButtonsWalksEveryPage()
{
    Window w;
    w.window->show();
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
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QCOMPARE(QApplication::focusWidget(), w.window->tabs()->tabBar());
}

void TestWindow::closingTheWindowClosesTheDialog()
{
    Window w;
    w.window->show();
    w.window->commands()->OpenCustomize();
    const auto visibleWindows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->isVisible() ? 1 : 0;
        return count;
    };
    QTRY_COMPARE(visibleWindows(), 2);
    QVERIFY(w.window->close());
    QTRY_COMPARE(visibleWindows(), 0);
    QVERIFY(w.messages.shown.isEmpty());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
