/*
 * Checks the pictures through the paths that Pictures hands out. Each row of svgPicture_data names
 * a path with its expected file name, size, ground and margin; svgPicture opens that file, renders
 * it at its own size and examines every pixel. The small icon is examined as a bitmap, and two
 * further tests read SVG source as text, to hold the reliability curve against its formula and the
 * printed version and date against the build's own. The tests share no state, so they can run in
 * any order.
 */
#include "ui/pictures/pictures.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>

using namespace ombrelix::ui;

namespace {

// The image starts transparent, so a picture without a ground of its own keeps alpha 0 at its
// corner, as the icon's row expects. At the default size one SVG unit is one pixel, which lets the
// margins be given in pixels.
QImage Render(QSvgRenderer& renderer)
{
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// At 10 feet this gives 100 x (1 - 0.890) = 11.0 and at 200 feet 100 x (1 - 0.1015) = 89.85, the
// two ends of the drawn curve. Below about 8.5 feet the result turns negative.
double ReliabilityPercent(double feet)
{
    return 100.0 * (1.0 - 4.7203 * std::pow(feet, -0.7246));
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void svgPicture_data();
    void svgPicture();
    void noPictureOutsideTheIndexes();
    void smallIcon();
    void reliabilityCurveFollowsTheFormula();
    void versionAndReleaseDate();
};

void TestPictures::svgPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("ground");
    // Nothing may be drawn this close to the edge: text or shapes there would be clipped.
    QTest::addColumn<int>("margin");

    // Grounds are compared as exact RGBA values, so a shade changed in an SVG has to be changed
    // here as well.
    const QColor cyan(132, 247, 247), blue(153, 204, 255), yellow(255, 255, 144);
    QTest::newRow("intro") << Pictures::Intro() << "intro.svg" << QSize(581, 373) << cyan << 3;
    for (int page = 1; page <= 7; ++page)
        QTest::addRow("background page %d", page)
            << Pictures::BackgroundPage(page) << QStringLiteral("background%1.svg").arg(page)
            << QSize(565, 270) << blue << 4;
    // The order must be that of the indexes ConductivityChart takes: the position in this array is
    // what ties a unit to its file.
    const char* const units[] = {"ftday", "ftsec", "ftyr", "cmsec", "msec", "mday"};
    for (int unit = 0; unit < 6; ++unit)
        QTest::addRow("conductivity %s", units[unit])
            << Pictures::ConductivityChart(unit)
            << QStringLiteral("conductivity-%1.svg").arg(QLatin1String(units[unit]))
            << QSize(201, 126) << yellow << 2;
    QTest::newRow("porosity") << Pictures::PorosityChart() << "porosity.svg" << QSize(201, 99)
                              << yellow << 2;
    QTest::newRow("reliability") << Pictures::ReliabilityChart() << "reliability.svg"
                                 << QSize(261, 181) << QColor(Qt::white) << 2;
    // A margin of 0 switches the edge check off, since no pixel lies left of column 0 or right of
    // the last one; the icon may fill its whole square.
    QTest::newRow("icon") << Pictures::Icon() << "icon.svg" << QSize(32, 32)
                          << QColor(Qt::transparent) << 0;
}

void TestPictures::svgPicture()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(QColor, ground);
    QFETCH(int, margin);

    // The six conductivity charts share one size and ground, as do the seven pages, so the file
    // name is what shows that an index leads to the right picture.
    QCOMPARE(QFileInfo(path).fileName(), fileName);
    QVERIFY2(QFile(path).exists(), qPrintable(path));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);

    const QImage image = Render(renderer);
    QCOMPARE(image.pixelColor(0, 0).rgba(), ground.rgba());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            // With a margin of 2 and a width of 201, columns 0, 1, 199 and 200 count as near the
            // edge.
            const bool nearEdge = x < margin || y < margin || x >= image.width() - margin ||
                                  y >= image.height() - margin;
            if (nearEdge && pixel != ground.rgba())
                QFAIL(qPrintable(QStringLiteral("drawn at the edge, at %1, %2").arg(x).arg(y)));
        }
    // The ground is one of the colours counted, so at least two others must appear.
    QVERIFY2(colours.size() > 2, "the picture is blank");
}

void TestPictures::noPictureOutsideTheIndexes()
{
    // A unit list holding typed text has index -1: no chart at all is shown then.
    QVERIFY(Pictures::ConductivityChart(-1).isEmpty());
    // Valid indexes are 0 to 5 for units but 1 to 7 for pages, so these are the nearest values
    // outside each range.
    QVERIFY(Pictures::ConductivityChart(6).isEmpty());
    QVERIFY(Pictures::BackgroundPage(0).isEmpty());
    QVERIFY(Pictures::BackgroundPage(8).isEmpty());
}

void TestPictures::smallIcon()
{
    QImage icon(Pictures::Icon32());
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    QSet<QRgb> colours;
    bool red = false, grey = false, white = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = icon.pixelColor(x, y);
            QVERIFY2(c.alpha() == 0 || c.alpha() == 255, "the small icon has soft edges");
            // Skipped so that whatever colour a fully transparent pixel holds doesn't count
            // towards the 16 allowed.
            if (c.alpha() == 0)
                continue;
            colours.insert(c.rgb());
            red |= c.red() > 200 && c.green() < 60 && c.blue() < 60;
            // Equal channels from 81 to 179 count as grey, which keeps black and white out.
            grey |= c.red() == c.green() && c.green() == c.blue() && c.red() > 80 && c.red() < 180;
            white |= c.rgb() == qRgb(255, 255, 255);
        }
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    QVERIFY(colours.size() <= 16);
    QVERIFY(red && grey && white);
}

void TestPictures::reliabilityCurveFollowsTheFormula()
{
    QSvgRenderer renderer(Pictures::ReliabilityChart());
    QVERIFY(renderer.elementExists(QStringLiteral("plot")));
    QVERIFY(renderer.elementExists(QStringLiteral("curve")));
    // The plot frame spans 0 to 200 feet across and 0 % (top) to 100 % (bottom) down.
    const QRectF plot = renderer.boundsOnElement(QStringLiteral("plot"));

    QFile file(Pictures::ReliabilityChart());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    // The pattern needs d to follow id directly, one space apart and in double quotes. An SVG
    // saved again with its attributes in another order would fail here though it looks the same.
    const QRegularExpression curve(QStringLiteral("id=\"curve\" d=\"([^\"]*)\""));
    const QRegularExpressionMatch match = curve.match(svg);
    QVERIFY(match.hasMatch());
    const QRegularExpression point(QStringLiteral("(-?[0-9.]+),(-?[0-9.]+)"));
    QList<QPointF> points;
    for (auto it = point.globalMatch(match.captured(1)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A position becomes a fraction of the frame, then feet: halfway across is 100 feet. The
        // path's raw numbers are set against the frame's bounds, so curve and frame must use the
        // same coordinates. Percent needs no flip, as both it and SVG's y grow downwards.
        const double feet = (m.captured(1).toDouble() - plot.left()) / plot.width() * 200.0;
        const double percent = (m.captured(2).toDouble() - plot.top()) / plot.height() * 100.0;
        points << QPointF(feet, percent);
    }
    QVERIFY(points.size() > 20);

    // The ends are checked by themselves because the loop below would also accept a curve covering
    // just part of the range.
    QVERIFY(std::abs(points.first().x() - 10.0) < 0.05);
    QVERIFY(std::abs(points.first().y() - 11.0) < 0.1);
    QVERIFY(std::abs(points.last().x() - 200.0) < 0.05);
    QVERIFY(std::abs(points.last().y() - 89.85) < 0.1);
    for (const QPointF& p : points)
        QVERIFY2(std::abs(p.y() - ReliabilityPercent(p.x())) < 0.1,
                 qPrintable(QStringLiteral("off the curve at %1 feet").arg(p.x())));
}

// The title page and the Intro picture show the build's version and the release's own date,
// whatever day the program was built.
void TestPictures::versionAndReleaseDate()
{
    // The pictures show the first two parts alone: a version 3.4.5 would appear as 3.4.
    const QStringList version = QStringLiteral(OMBRELIX_EXPECTED_VERSION).split(u'.');
    QVERIFY(version.size() >= 2);
    const QString shortVersion = version[0] + u'.' + version[1];
    const QDate released = QDate::fromString(OMBRELIX_EXPECTED_RELEASE_DATE, Qt::ISODate);
    QVERIFY(released.isValid());

    // A file that can't be opened gives an empty text, which then fails the match or the search
    // that uses it.
    auto text = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QRegularExpression titleLine(
        QString::fromUtf8(">Version ([^ ]+) \u2013 released ([A-Z][a-z]+ \\d{1,2}, \\d{4})<"));
    const QRegularExpressionMatch title = titleLine.match(text(Pictures::BackgroundPage(7)));
    QVERIFY(title.hasMatch());
    QCOMPARE(title.captured(1), shortVersion);
    // Month names are read in English whatever the machine's locale is.
    QCOMPARE(QLocale(QLocale::English, QLocale::UnitedStates)
                 .toDate(title.captured(2), QStringLiteral("MMMM d, yyyy")),
             released);
    // The closing "<" makes the match exact: a picture showing a third version part would not
    // pass.
    QVERIFY(text(Pictures::Intro()).contains(QStringLiteral(">v ") + shortVersion + u'<'));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
