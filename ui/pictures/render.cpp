// Renders pictures to PNG files so they can be looked at as a user sees them, and makes the
// small window icon from its scalable drawing.
//
//   ombrelix_render_pictures <out-folder>            every picture at its own size, and twice that
//   ombrelix_render_pictures <svg> <out.png> [w h]   one file or resource at a chosen size
//   ombrelix_render_pictures --icon <out.png>        the 32 x 32 icon: hard edges, 16 colours

#include "ui/pictures/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <climits>

using namespace ombrelix::ui;

namespace {

QRgb NearestOfSixteen(QRgb colour)
{
    static const QRgb kPalette[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QRgb best = kPalette[0];
    int bestDistance = INT_MAX;
    for (const QRgb candidate : kPalette) {
        const int dr = qRed(colour) - qRed(candidate);
        const int dg = qGreen(colour) - qGreen(candidate);
        const int db = qBlue(colour) - qBlue(candidate);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

bool Render(const QString& svg, const QString& png, QSize size, bool flat)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        QTextStream(stderr) << "not a valid picture: " << svg << '\n';
        return false;
    }
    if (size.isEmpty())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (flat) {
        // The picture format smooths every edge, so the flat look is made afterwards: every
        // pixel fully drawn or fully clear, in the nearest of the sixteen classic colours.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                image.setPixel(x, y,
                               qAlpha(pixel) < 128 ? qRgba(0, 0, 0, 0) : NearestOfSixteen(pixel));
            }
    }
    if (!image.save(png)) {
        QTextStream(stderr) << "cannot write " << png << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--icon"))
        return Render(Pictures::Icon(), args[1], QSize(32, 32), true) ? 0 : 1;
    if (args.size() == 2 || args.size() == 4) {
        const QSize size = args.size() == 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize();
        return Render(args[0], args[1], size, false) ? 0 : 1;
    }
    if (args.size() == 1) {
        QDir out(args[0]);
        if (!out.mkpath(QStringLiteral(".")))
            return 1;
        bool ok = true;
        for (const QString& picture : Pictures::AllSvgPictures()) {
            const QString base = QFileInfo(picture).completeBaseName();
            const QSize size = QSvgRenderer(picture).defaultSize();
            ok &= Render(picture, out.filePath(base + QStringLiteral(".png")), size, false);
            ok &= Render(picture, out.filePath(base + QStringLiteral("@2x.png")), size * 2, false);
        }
        return ok ? 0 : 1;
    }
    QTextStream(stderr) << "usage: ombrelix_render_pictures <out-folder> | <svg> <out.png> [w h]"
                           " | --icon <out.png>\n";
    return 2;
}
