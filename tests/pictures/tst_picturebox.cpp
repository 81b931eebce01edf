#include "ui/picturebox.h"
#include "ui/pictures/pictures.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ombrelix::ui;

class TestPictureBox : public QObject {
    Q_OBJECT
private slots:
    void drawsThePictureInsideAOnePixelBorder();
    void neverTakesTheFocus();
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

QTEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
