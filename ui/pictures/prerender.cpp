// Draws a picture ahead of time at the size the window shows it, for the build:
//   ombrelix_prerender <in.svg> <width> <height> <out.png>
#include "ui/pictures/drawing.h"

#include <QGuiApplication>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 4) {
        std::fputs("usage: ombrelix_prerender <in.svg> <width> <height> <out.png>\n", stderr);
        return 2;
    }
    ombrelix::ui::Pictures::InstallFontFallbacks();
    QSvgRenderer renderer(args[0]);
    if (!renderer.isValid())
        return 1;
    const QImage image =
        ombrelix::ui::Pictures::DrawPicture(renderer, QSize(args[1].toInt(), args[2].toInt()), 1.0);
    return image.save(args[3], "PNG") ? 0 : 1;
}
