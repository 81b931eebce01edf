#include "ui/base/picturebox.h"
#include "ui/pictures/pictures.h"

#include <QLineEdit>
#include <QSvgRenderer>
#include <QTest>
#include <QVBoxLayout>

using namespace ombrelix::ui;

class TestPictureBox : public QObject {
    Q_OBJECT
private slots:
    void drawsThePictureInsideAOnePixelBorder();
    void neverTakesTheFocus();
    void redrawnAtEachNewSize();
    void drawnInBackgroundAsInFront_data();
    void drawnInBackgroundAsInFront();
    void buildDrewTheIntroAsItIs();
};

void TestPictureBox::drawsThePictureInsideAOnePixelBorder()
{
    // Twice the picture's size: it is scaled to fill the box, not drawn once in a corner.
    PictureBox box(Pictures::PorosityChart());
    QCOMPARE(box.sizeHint(), QSize(203, 101));
    box.resize(404, 200);
    const QImage image = box.grab().toImage();
    const QColor border = box.palette().color(QPalette::WindowText);
    const QColor ground(255, 255, 144);
    for (const QPoint corner : {QPoint(0, 0), QPoint(403, 0), QPoint(0, 199), QPoint(403, 199)})
        QCOMPARE(image.pixelColor(corner), border);
    for (const QPoint inside : {QPoint(1, 1), QPoint(402, 1), QPoint(1, 198), QPoint(402, 198)})
        QCOMPARE(image.pixelColor(inside), ground);
    // The title's ink lies in the upper middle at any size.
    bool ink = false;
    for (int x = 150; x < 250 && !ink; ++x)
        for (int y = 10; y < 35 && !ink; ++y)
            ink = image.pixelColor(x, y).lightness() < 100;
    QVERIFY(ink);
}

void TestPictureBox::neverTakesTheFocus()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* box = new PictureBox(Pictures::ReliabilityChart(), &window);
    auto* last = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(box);
    layout->addWidget(last);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(last->hasFocus());
}

// The drawing kept between repaints is that of the present size: after a resize the picture
// fills the new box, border and ground where they belong.
void TestPictureBox::redrawnAtEachNewSize()
{
    PictureBox box(Pictures::PorosityChart());
    const QColor ground(255, 255, 144);
    for (const QSize size : {QSize(203, 101), QSize(404, 200), QSize(150, 80), QSize(203, 101)}) {
        box.resize(size);
        const QImage image = box.grab().toImage();
        const QColor border = box.palette().color(QPalette::WindowText);
        const int r = size.width() - 1, b = size.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
            QCOMPARE(image.pixelColor(corner), border);
        for (const QPoint inside :
             {QPoint(1, 1), QPoint(r - 1, 1), QPoint(1, b - 1), QPoint(r - 1, b - 1)})
            QCOMPARE(image.pixelColor(inside), ground);
    }
}

void TestPictureBox::drawnInBackgroundAsInFront_data()
{
    QTest::addColumn<QSize>("drawnAt");
    QTest::addColumn<QSize>("shownAt");
    QTest::addColumn<bool>("byTheBuild");
    // The box of the Intro page: 585 x 377 pixels, one of them border on each side.
    const QSize window(585, 377);
    QTest::newRow("the size it was drawn at") << window << window << false;
    QTest::newRow("resized before it was shown") << window << QSize(300, 200) << false;
    QTest::newRow("drawn by the build") << window << window << true;
    QTest::newRow("drawn by the build, resized") << window << QSize(300, 200) << true;
}

// A picture drawn on another thread while the window is built, or read from the build's own
// drawing, looks exactly like one drawn when first painted, also when the box changed size in
// between.
void TestPictureBox::drawnInBackgroundAsInFront()
{
    QFETCH(QSize, drawnAt);
    QFETCH(QSize, shownAt);
    QFETCH(bool, byTheBuild);

    PictureBox early(Pictures::Intro());
    early.resize(drawnAt);
    const QImage drawn = Pictures::IntroDrawnAt(early.contentsRect().size());
    QVERIFY(!drawn.isNull());
    early.drawInBackground(byTheBuild ? drawn : QImage());
    early.resize(shownAt);
    PictureBox late(Pictures::Intro());
    late.resize(shownAt);
    const QImage expected = late.grab().toImage();
    QCOMPARE(early.grab().toImage(), expected);
    // And so does every repaint after the first.
    QCOMPARE(early.grab().toImage(), expected);
}

// The build's drawing is the picture as it is now, at the size the window shows it.
void TestPictureBox::buildDrewTheIntroAsItIs()
{
    const QSize size(583, 375);
    const QImage drawn = Pictures::IntroDrawnAt(size);
    QCOMPARE(drawn.size(), size);
    QCOMPARE(drawn.format(), QImage::Format_ARGB32_Premultiplied);
    QSvgRenderer renderer(Pictures::Intro());
    QCOMPARE(drawn, Pictures::DrawPicture(renderer, size, 1.0));
    QVERIFY(Pictures::IntroDrawnAt(QSize(584, 375)).isNull());
}

QTEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
