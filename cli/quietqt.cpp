#include "cli/quietqt.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

QString RuntimeFolderName()
{
    return QDir::tempPath() + QStringLiteral("/ombrelix-cli-runtime-%1").arg(::getuid());
}

std::unique_ptr<QTemporaryDir> EnsureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    // One folder per user, made once and reused: a run killed before it could remove a folder of
    // its own would leave one behind each time. It is used only while it is the user's own
    // private folder, never through a link.
    const QString shared = RuntimeFolderName();
    const QByteArray name = QFile::encodeName(shared);
    struct stat st {};
    if ((::mkdir(name.constData(), 0700) == 0 || errno == EEXIST) &&
        ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 07777) == 0700) {
        qputenv("XDG_RUNTIME_DIR", name);
        return nullptr;
    }
    // QTemporaryDir makes its folder readable and writable by its owner alone, as Qt wants.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/ombrelix-cli-runtime-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

} // namespace ombrelix::cli
