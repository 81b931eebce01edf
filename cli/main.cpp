// ombrelix-cli: the window's model on the command line. It parses its arguments, opens the
// standard streams and hands over to RunCommandLine; a display is never needed.
#include "cli/commandline.h"
#include "cli/quietqt.h"
#include "settings/actionlevels.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <memory>
#include <unistd.h>

namespace {

// A report is painted with Qt's fonts, which need a Gui application; the offscreen platform
// gives one without a display. Everything else runs on a plain Core application.
bool NeedsPainting(const QStringList& args)
{
    for (const QString& arg : args) {
        for (const char* option :
             {"--pdf", "--pdf-dir", "--charts", "--filing", "--geojson", "--curves-csv"}) {
            if (arg == QLatin1String(option) ||
                arg.startsWith(QLatin1String(option) + QLatin1Char('=')))
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // A good run says nothing on standard error: Qt gets a runtime folder of its own where the
    // session has none, and its known notes are dropped (every other message still shows).
    const std::unique_ptr<QTemporaryDir> runtime = ombrelix::cli::EnsureRuntimeFolder();
    ombrelix::cli::InstallQtMessageFilter();
    // The window's name, so that the settings folder is the window's.
    QCoreApplication::setApplicationName(QStringLiteral("Ombrelix"));
    std::unique_ptr<QCoreApplication> app;
    if (NeedsPainting(args)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    QFile in, out, err;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly) ||
        !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ombrelix::cli::ExitUsage;
    ombrelix::cli::Streams io{in, out, err, ::isatty(STDERR_FILENO) == 1};

    ombrelix::cli::Defaults defaults;
    defaults.today = QDate::currentDate();
    // The window's own rule for where its levels are, so that both read the same file.
    const auto levelFile = ombrelix::settings::ActionLevelFile::forProgram(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    defaults.actionLevelPath = levelFile.path();
    defaults.actionLevelFallback = levelFile.fallbackPath();

    const int status = ombrelix::cli::RunCommandLine(args, io, defaults);
    out.flush();
    return status;
}
