#include "cli/quietqt.h"

#include <QDir>
#include <QFile>

namespace ombrelix::cli {

namespace {

QtMessageHandler PreviousHandler = nullptr;

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsKnownQtNoise(type, message))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

} // namespace

bool IsKnownQtNoise(QtMsgType type, const QString& message)
{
    if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
        return false;
    if (message.startsWith(QLatin1String("QStandardPaths: ")) &&
        (message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
         message.contains(QLatin1String("runtime directory"))))
        return true;
    return message.startsWith(QLatin1String("Populating font family aliases took"));
}

void InstallQtMessageFilter()
{
    PreviousHandler = qInstallMessageHandler(FilterMessage);
}

std::unique_ptr<QTemporaryDir> EnsureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    // QTemporaryDir makes its folder readable and writable by its owner alone, as Qt wants.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/ombrelix-cli-runtime-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

} // namespace ombrelix::cli
