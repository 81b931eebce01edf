// Draws a picture ahead of time at the size the window shows it, for the build:
//   ombrelix_prerender <in.svg> <width> <height> <out>
// The output is the drawing's pixels as they lie in memory (premultiplied ARGB32, rows top to
// bottom, no padding), so that the window shows them without decoding anything.
#include "ui/pictures/drawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 4) {
        std::fputs("usage: ombrelix_prerender <in.svg> <width> <height> <out>\n", stderr);
        return 2;
    }
    ombrelix::ui::Pictures::InstallFontFallbacks();
    QSvgRenderer renderer(args[0]);
    if (!renderer.isValid())
        return 1;
    const QImage image =
        ombrelix::ui::Pictures::DrawPicture(renderer, QSize(args[1].toInt(), args[2].toInt()), 1.0);
    QFile out(args[3]);
    if (image.isNull() || !out.open(QIODevice::WriteOnly))
        return 1;
    const auto* bits = reinterpret_cast<const char*>(image.constBits());
    return out.write(bits, image.sizeInBytes()) == image.sizeInBytes() && out.flush() ? 0 : 1;
}
