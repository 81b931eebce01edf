// Saves the screen of the display it runs on as a PNG: ombrelix_screenshot OUT.png [x y w h]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && args.size() != 6) {
        std::fputs("usage: ombrelix_screenshot OUT.png [x y width height]\n", stderr);
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    QPixmap shot = args.size() == 6 ? screen->grabWindow(0, args[2].toInt(), args[3].toInt(),
                                                         args[4].toInt(), args[5].toInt())
                                    : screen->grabWindow(0);
    return shot.save(args[1], "PNG") ? 0 : 1;
}
