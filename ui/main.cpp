#include "settings/actionlevels.h"
#include "ui/commandline.h"
#include "ui/firstpaint.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/pictures/pictures.h"

#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>
#include <cstdio>
#include <utility>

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
    if (const std::optional<QString> reply = MissingDisplayReply(argc, argv)) {
        std::fputs(reply->toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        return 1;
    }
    // The application name is also the class of the window's WM_CLASS, which the menu entry's
    // StartupWMClass names.
    QApplication::setApplicationName(QStringLiteral("Ombrelix"));
    QGuiApplication::setDesktopFileName(QStringLiteral(OMBRELIX_DESKTOP_ID));
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(Pictures::Icon()));

    ActionLevelFile levelFile = ActionLevelFile::forProgram(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));

    QtMessageBoxes messages;
    // The window appears with its Intro page; the others are built right after.
    MainWindow window(
        messages, [] { return QDate::currentDate(); }, std::move(levelFile), QLocale(), nullptr,
        MainWindow::Pages::AfterFirstPaint);
    if (qEnvironmentVariableIsSet("OMBRELIX_EXIT_AFTER_FIRST_PAINT"))
        window.installEventFilter(new FirstPaintExit(&window));
    window.show();
    return app.exec();
}
