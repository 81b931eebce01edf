/*
 * Checks the colour rules for text: the contrast ratio of two colours, the choice between a
 * designed colour and a readable one, and a label that keeps to that choice as its palette
 * changes. The first two tests are driven by tables of rows. The label test instead takes one
 * widget through a light ground, a dark one and back, so its steps depend on their order.
 */
#include "ui/base/theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace ombrelix::ui;

// The contrast figures, and the designed colours kept or adapted on a ground.
class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void contrastRatio_data();
    void contrastRatio();
    void readableColour_data();
    void readableColour();
    void labelFollowsThePalette();
};

void TestTheme::contrastRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // Published figures of the legibility rule's formula.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    // Equal colours give 1, the lowest ratio there is.
    QTest::newRow("same colour") << QColor(0, 0, 128) << QColor(0, 0, 128) << 1.0;
    // This grey and the next differ by one step in each channel, yet fall on either side of 4.5.
    QTest::newRow("grey 767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("grey 777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("pure blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
}

void TestTheme::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // Both sides are compared in whole hundredths, since the table gives at most two decimals:
    // 4.54 is compared as 454.
    QCOMPARE(qRound(ContrastRatio(a, b) * 100), qRound(ratio * 100));
    // Swapping text and ground must not change the ratio.
    QCOMPARE(ContrastRatio(a, b), ContrastRatio(b, a));
}

void TestTheme::readableColour_data()
{
    QTest::addColumn<QColor>("designed");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<bool>("kept");
    const QColor navy(0, 0, 128), maroon(128, 0, 0), blue(0, 0, 192);
    const QColor light(239, 239, 239), pane(251, 251, 251), grey(192, 192, 192);
    const QColor dark(53, 53, 53), black(Qt::black), middle(118, 118, 118);
    QTest::newRow("navy on the light ground") << navy << light << true;
    QTest::newRow("maroon on a light pane") << maroon << pane << true;
    QTest::newRow("blue on mid grey") << blue << grey << true;
    QTest::newRow("maroon on mid grey") << maroon << grey << true;
    QTest::newRow("navy on dark grey") << navy << dark << false;
    QTest::newRow("maroon on dark grey") << maroon << dark << false;
    QTest::newRow("blue on black") << blue << black << false;
    // On this grey white reaches about 4.54 and black about 4.62, so no colour can do much better.
    QTest::newRow("navy on the middle grey") << navy << middle << false;
    // White has no hue, so the hue check is passed over for this row.
    QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << false;
}

void TestTheme::readableColour()
{
    QFETCH(QColor, designed);
    QFETCH(QColor, ground);
    QFETCH(bool, kept);
    const QColor chosen = ReadableColour(designed, ground);
    if (kept) {
        QCOMPARE(chosen, designed);
        return;
    }
    QVERIFY(chosen != designed);
    // Pure white or black is accepted below the adapted contrast, because on a middle ground
    // nothing reaches further. The 1e-9 absorbs floating-point error.
    QVERIFY2(ContrastRatio(chosen, ground) >= AdaptedTextContrast - 1e-9 ||
                 chosen == QColor(Qt::white) || chosen == QColor(Qt::black),
             qPrintable(QString::number(ContrastRatio(chosen, ground))));
    // Even that last resort must meet the lower limit for text.
    QVERIFY(ContrastRatio(chosen, ground) >= TextContrast);
    // The hue stays the designed one, where the colour has one.
    if (designed.hslSaturation() > 0 && chosen.hslSaturation() > 0)
        QCOMPARE(chosen.toHsl().hslHue(), designed.toHsl().hslHue());
}

void TestTheme::labelFollowsThePalette()
{
    QWidget page;
    QPalette light = page.palette();
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    page.setPalette(light);
    auto* label = new QLabel("Well Data", &page);
    const QColor navy(0, 0, 128);
    SetDesignedTextColour(label, navy);
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), navy);

    // The desktop turns dark while the program runs.
    QPalette dark = light;
    // Only the page's palette changes; the label must adapt without a second call.
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    page.setPalette(dark);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = label->palette().color(group, QPalette::WindowText);
        QVERIFY(ContrastRatio(text, QColor(53, 53, 53)) >= AdaptedTextContrast);
        QCOMPARE(text.toHsl().hslHue(), navy.toHsl().hslHue());
    }
    // A dimmed caption keeps the palette's own dimmed colour.
    QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText),
             QColor(127, 127, 127));

    // Navy must come back exactly, so the designed colour has to be remembered, not worked out
    // from the adapted one.
    page.setPalette(light);
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), navy);
    // A second call replaces the remembered colour.
    SetDesignedTextColour(label, QColor(128, 0, 0));
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(128, 0, 0));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
