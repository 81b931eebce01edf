#include "settings/actionlevels.h"
#include "settings/unitchoice.h"
#include "ui/base/messages.h"
#include "ui/pictures/pictures.h"
#include "ui/shell/commandline.h"
#include "ui/shell/firstpaint.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/recentfiles.h"

#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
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

    ActionLevelFile levelFile = ActionLevelFile::forProgram(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));

    // Per user, beside the other programs' settings; it outlives the window that uses it.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrelix"),
                       QStringLiteral("Ombrelix"));
    RecentFiles recent(settings);
    // The unit system chosen under View > Units is the user's, kept beside the recent files.
    UnitChoice::instance().keepIn(&settings);
    QtMessageBoxes messages;
    // The window appears with its Intro page; the others are built right after.
    MainWindow window(
        messages, [] { return QDate::currentDate(); }, std::move(levelFile), QLocale(), nullptr,
        MainWindow::Pages::AfterFirstPaint);
    window.fileCommands()->setRecentFiles(&recent);
    // The icon's drawing library loads once the window is up, not before its first paint.
    window.installEventFilter(
        new AfterFirstPaint(&window, [] { QApplication::setWindowIcon(QIcon(Pictures::Icon())); }));
    if (qEnvironmentVariableIsSet("OMBRELIX_EXIT_AFTER_FIRST_PAINT"))
        window.installEventFilter(new FirstPaintExit(&window));
    window.show();
    // The file opens once the window is up, so a refusal or the rules' messages stand over it.
    if (const std::optional<QString> file = SiteFileArgument(QApplication::arguments()))
        QTimer::singleShot(0, &window,
                           [&window, path = *file] { window.fileCommands()->openFile(path); });
    return app.exec();
}
