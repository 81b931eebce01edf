#include "pagesfixture.h"

#include <QGroupBox>
#include <QImage>

// The frames of the pages as drawn: the first row of controls in a frame lies close under its
// caption, so the frame's top line must run above every control it holds.
class TestFrames : public QObject {
    Q_OBJECT
private slots:
    void topLineRunsAboveTheControls_data();
    void topLineRunsAboveTheControls();
};

namespace {

// The first row, from the top, in which the frame draws anything at the given column.
int FirstDrawnRow(QGroupBox* frame, int column)
{
    QImage image(frame->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    frame->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(column, y)) != 0)
            return y;
    }
    return -1;
}

} // namespace

void TestFrames::topLineRunsAboveTheControls_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("frame");
    QTest::newRow("Option 1") << int(PagesFixture::Hydro) << "FrmOption1";
    QTest::newRow("Option 2") << int(PagesFixture::Hydro) << "FrmOption2";
    QTest::newRow("reliability") << int(PagesFixture::WellData) << "Frame1";
    QTest::newRow("well data") << int(PagesFixture::WellData) << "Frame4";
    QTest::newRow("contaminant") << int(PagesFixture::Results) << "Frame5";
    QTest::newRow("calculate") << int(PagesFixture::Results) << "Frame6";
    QTest::newRow("report") << int(PagesFixture::Results) << "Frame8";
    QTest::newRow("solutions") << int(PagesFixture::Results) << "Frame7";
}

void TestFrames::topLineRunsAboveTheControls()
{
    QFETCH(int, tab);
    QFETCH(QString, frame);

    PagesFixture f;
    f.clickTab(tab);
    auto* box = f.find<QGroupBox>(frame);
    QVERIFY(box);
    // Right of the caption, where only the frame's line is drawn near the top.
    const int line = FirstDrawnRow(box, box->width() - 6);
    QVERIFY(line >= 0);
    const auto controls = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls) {
        QVERIFY2(control->y() > line, qPrintable(QString("%1 starts at %2, the frame's line at %3")
                                                     .arg(control->objectName())
                                                     .arg(control->y())
                                                     .arg(line)));
    }
}

QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
