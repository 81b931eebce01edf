// The plume window on a laptop's screen: it opens within the screen's available area, its
// minimum size fits 1366 x 700, and at that size every text of its charts lies whole inside its
// chart and its clip, and every control and label shows all of its text.
#include "plot/chart.h"
#include "tests/support/examplerun.h"
#include "tests/support/fakemessageboxes.h"
#include "tests/support/textrecorder.h"
#include "ui/charts/chartview.h"
#include "ui/charts/plumewindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrelix;
using namespace ombrelix::ui;

namespace {

// The locale is handed to each window explicitly, so the tests do not take it from the settings of
// the machine they run on.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// Half a pixel of slack for the rounding of text metrics.
bool Inside(const QRectF& inner, const QRectF& outer)
{
    // Each side has its own slack: against an area that starts at 0, a text starting at -0.4
    // counts as inside and one at -0.6 does not.
    return inner.left() >= outer.left() - 0.5 && inner.top() >= outer.top() - 0.5 &&
           inner.right() <= outer.right() + 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

QString Describe(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The texts a chart must show whole: its title, its axes' titles and its legend's entries.
QSet<QString> NamedTexts(const plot::Chart& chart)
{
    // A set, so a name that serves twice, say as title and as series name, is looked for once.
    QSet<QString> named = {chart.title, chart.x.title(), chart.y.title()};
    for (const plot::Series& s : chart.series)
        if (!s.name.isEmpty())
            named.insert(s.name);
    // A chart or an axis without a title has put an empty text into the set. It has to go, or the
    // caller would demand that an empty text be drawn.
    named.remove(QString());
    return named;
}

// Every text the chart draws at the view's size is whole inside the view and inside the clip
// it is drawn under; the named ones are all drawn.
void CheckChartTexts(const ChartView* view)
{
    // The chart is painted once more into a recorder of the view's own size, so the layout is the
    // one for that size and the texts come back with their rectangles and clips.
    TextRecorder recorder(view->size());
    {
        // The painter lives in a block of its own, so painting on the recorder has ended before
        // its texts are read.
        QPainter painter(&recorder);
        plot::DrawChart(painter, view->chart(), QRectF(view->rect()));
    }
    const QRectF bounds(view->rect());
    QSet<QString> drawn;
    for (const TextRecorder::Text& t : recorder.texts()) {
        drawn.insert(t.text);
        QVERIFY2(
            Inside(t.rect, bounds),
            qPrintable(QStringLiteral("%1: \"%2\" at %3 leaves the chart %4")
                           .arg(view->objectName(), t.text, Describe(t.rect), Describe(bounds))));
        // A text drawn without a clip is held against the chart's bounds alone.
        if (t.clip)
            QVERIFY2(Inside(t.rect, *t.clip),
                     qPrintable(QStringLiteral("%1: \"%2\" at %3 is clipped to %4")
                                    .arg(view->objectName(), t.text, Describe(t.rect),
                                         Describe(*t.clip))));
    }
    // Texts are compared whole: a name that was shortened or split while being drawn is not in the
    // set and fails here.
    for (const QString& text : NamedTexts(view->chart()))
        QVERIFY2(
            drawn.contains(text),
            qPrintable(QStringLiteral("%1: \"%2\" is not drawn").arg(view->objectName(), text)));
}

QString NameOf(const QWidget* w)
{
    return w->objectName().isEmpty()
               ? QString::fromLatin1(w->metaObject()->className()) + " " + w->accessibleName()
               : w->objectName();
}

// A control or label shows all of itself and all of its text, once scrolled to where it is.
void CheckControl(const QWidget* w)
{
    // The walk goes on to the top of the window, so with nested scroll areas the inner one is
    // scrolled first and then those around it. Events are processed after each step so that the
    // new position has taken effect before the next.
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(const_cast<QWidget*>(w), 0, 0);
            QApplication::processEvents();
        }
    const QRegion visible = w->visibleRegion();
    QVERIFY2(visible.contains(w->rect()) || QRegion(w->rect()).subtracted(visible).isEmpty(),
             qPrintable(NameOf(w) + " is partly hidden: " + Describe(visible.boundingRect()) +
                        " of " + Describe(w->rect())));
    // A label that wraps can trade width for height, so what counts is the height its text needs
    // at the width it has now. The size hint below does not answer that, hence the early return.
    if (const auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap()) {
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                .arg(NameOf(w))
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
        return;
    }
    // For a plain label or a button the hint is worked out from the text and the font, so a widget
    // smaller than its hint would cut the text off.
    const QSize needed = w->minimumSizeHint();
    QVERIFY2(needed.width() <= w->width() && needed.height() <= w->height(),
             qPrintable(QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                            .arg(NameOf(w))
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(w->width())
                            .arg(w->height())));
}

} // namespace

class TestPlumeWindowFit : public QObject {
    Q_OBJECT
private slots:
    void opensWithinTheScreen_data();
    void opensWithinTheScreen();
    void minimumSizeFitsALaptop();
    void nothingIsClippedAtTheMinimumSize_data();
    void nothingIsClippedAtTheMinimumSize();
};

// The values are names of screens and have to match those that main() writes into the platform's
// configuration.
void TestPlumeWindowFit::opensWithinTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("a 1366 x 768 laptop") << "laptop";
    QTest::newRow("a 1024 x 600 netbook, smaller than the minimum") << "netbook";
}

void TestPlumeWindowFit::opensWithinTheScreen()
{
    QFETCH(QString, screen);
    QScreen* where = nullptr;
    // Screens are found by name. On a platform that was not given this configuration neither name
    // exists, and the test is skipped instead of failing.
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == screen)
            where = s;
    if (!where)
        QSKIP("the offscreen platform was started without the laptop and netbook screens");
    FakeMessageBoxes boxes;
    PlumeWindow w(boxes, kUs);
    w.setScreen(where);
    // The place asked for is 200 right of and 150 below the corner. On the 1024 x 600 screen at
    // most 824 x 450 remain from there, so a larger window passes only if it does not stay where
    // it was put.
    w.move(where->availableGeometry().topLeft() + QPoint(200, 150));
    w.showFigures(ExampleRunFigures());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The frame is part of what must fit, and its size is known only once the window has been
    // shown.
    const QRect available = where->availableGeometry();
    QVERIFY2(available.contains(w.frameGeometry()),
             qPrintable(Describe(w.frameGeometry()) + " on " + Describe(available)));
    QVERIFY(w.minimumSize().width() <= available.width() &&
            w.minimumSize().height() <= available.height());
    // As large as the screen allows, up to the size the charts were laid out for.
    const int frame = w.frameGeometry().width() - w.width();
    // With a frame that adds no width, the netbook row expects the smaller of the preferred width
    // and 1024, the laptop row the smaller of it and 1366.
    QCOMPARE(w.width(), std::min(PlumeWindow::kPreferredSize.width(), available.width() - frame));
}

void TestPlumeWindowFit::minimumSizeFitsALaptop()
{
    FakeMessageBoxes boxes;
    PlumeWindow w(boxes, kUs);
    w.showFigures(ExampleRunFigures());
    // The explicit minimum and the one the layout asks for may differ, so the larger of the two is
    // taken for width and height separately.
    const QSize minimum = w.minimumSize().expandedTo(w.minimumSizeHint());
    QVERIFY2(minimum.width() <= 1366 && minimum.height() <= 700,
             qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));
}

void TestPlumeWindowFit::nothingIsClippedAtTheMinimumSize_data()
{
    QTest::addColumn<QString>("size"); // "minimum", or the whole 1366 x 700 laptop area
    QTest::newRow("at the minimum size") << "minimum";
    QTest::newRow("at 1366 x 700") << "1366x700";
}

void TestPlumeWindowFit::nothingIsClippedAtTheMinimumSize()
{
    QFETCH(QString, size);
    FakeMessageBoxes boxes;
    PlumeWindow w(boxes, kUs);
    w.showFigures(ExampleRunFigures());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The size is changed after the window is up, and the events are processed next, so the charts
    // and controls are measured in their new layout.
    w.resize(size == "minimum" ? w.minimumSize().expandedTo(w.minimumSizeHint())
                               : QSize(1366, 700));
    QApplication::processEvents();
    // With the variable set to a folder, a picture of each row is left there, such as
    // plume-minimum.png. Its saving has no influence on the result.
    if (const QByteArray dump = qgetenv("OMBRELIX_FIT_DUMP"); !dump.isEmpty())
        w.grab().save(QDir(QString::fromLocal8Bit(dump)).filePath("plume-" + size + ".png"));

    const QList<ChartView*> views = w.findChildren<ChartView*>();
    // The exact count keeps the loop below from passing because it found no chart.
    QCOMPARE(views.size(), 3);
    for (const ChartView* view : views) {
        QVERIFY(view->isVisible());
        CheckChartTexts(view);
        // A failed check inside the helper returns from the helper alone, so the loop has to ask
        // for the failure and stop itself.
        if (QTest::currentTestFailed())
            return;
    }
    for (const QWidget* child : w.findChildren<QWidget*>()) {
        // Hidden widgets have no visible region to check, and the charts were checked by their
        // texts above.
        if (!child->isVisible() || qobject_cast<const ChartView*>(child))
            continue;
        if (qobject_cast<const QLabel*>(child) || qobject_cast<const QAbstractButton*>(child) ||
            qobject_cast<const QComboBox*>(child) || qobject_cast<const QLineEdit*>(child) ||
            qobject_cast<const QGroupBox*>(child))
            CheckControl(child);
        if (QTest::currentTestFailed())
            return;
    }
}

// The offscreen platform with a laptop's screen first and a netbook's beside it.
int main(int argc, char* argv[])
{
    // Declared before the application, so the folder with the configuration outlives it.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    // This has to happen before QApplication is constructed, which is when the platform is chosen
    // and its options are read. A value that already carries options is left alone.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [
                {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                {"name": "netbook", "x": 1366, "y": 0, "width": 1024, "height": 600,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
    QApplication app(argc, argv);
    TestPlumeWindowFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_plumewindowfit.moc"
