/*
 * Starts the program: it either prints a command-line reply and ends, or opens the main window and
 * runs the event loop until the program quits.
 */
#include "settings/actionlevels.h"
#include "ui/commandline.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/pictures/pictures.h"

#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>
#include <cstdio>

using namespace ombrelix::settings;
using namespace ombrelix::ui;

int main(int argc, char* argv[])
{
    // Answered before any window system is opened, so it works without a display.
    if (const std::optional<QString> reply = CommandLineReply(argc, argv)) {
        std::fputs(reply->toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Ombrelix"));
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(Pictures::Icon()));

    // Needs the application name set above, since Qt builds the AppConfigLocation path from it,
    // and the QApplication, which applicationDirPath relies on.
    const QString levelPath = ActionLevelFile::choosePath(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));

    // Declared before the window, which is given a reference to it, and so destroyed after it.
    QtMessageBoxes messages;
    MainWindow window(
        messages, [] { return QDate::currentDate(); }, levelPath, QLocale());
    window.show();
    return app.exec();
}
