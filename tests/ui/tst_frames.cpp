#include "tests/ui/pagesfixture.h"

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
    QTest::newRow("Option 1") << int(HydroTab) << "FrmOption1";
    QTest::newRow("Option 2") << int(HydroTab) << "FrmOption2";
    QTest::newRow("reliability") << int(WellDataTab) << "Frame1";
    QTest::newRow("well data") << int(WellDataTab) << "Frame4";
    QTest::newRow("contaminant") << int(ResultsTab) << "Frame5";
    QTest::newRow("calculate") << int(ResultsTab) << "Frame6";
    QTest::newRow("report") << int(ResultsTab) << "Frame8";
    QTest::newRow("solutions") << int(ResultsTab) << "Frame7";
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
