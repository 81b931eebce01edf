/*
 * Writes new content under a hidden temporary name in the target's own folder, then moves it over
 * the target in one rename. An early return leaves the temporary to delete itself, so the target
 * changes at the rename or not at all.
 */
#include "settings/atomicfile.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace ombrelix::settings {

namespace {

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QFileDevice::Permissions PermissionsForReplacing(const QString& path)
{
    const QFileInfo info(path);
    // A link gets the default below, because info.permissions() would give those of the file it
    // points at.
    if (info.exists() && !info.isSymLink())
        return info.permissions();
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
           QFileDevice::ReadOther;
}

bool ReplaceFileAtomically(const QString& path, const QByteArray& bytes,
                           QFileDevice::Permissions permissions, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        SetError(error, QStringLiteral("it is a folder"));
        return false;
    }
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        SetError(error, temporary.errorString());
        return false;
    }
    if (temporary.write(bytes) != bytes.size() || !temporary.flush()) {
        SetError(error, temporary.errorString());
        return false;
    }
    // flush() only hands the bytes to the system; they must be on the disk before the rename gives
    // them the target's name.
    if (::fsync(temporary.handle()) != 0) {
        SetError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    temporary.setPermissions(permissions);
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(path).toStdString(), failure);
    if (failure) {
        SetError(error, QString::fromStdString(failure.message()));
        return false;
    }
    // After the rename the temporary's own name is gone, so there is nothing left to remove.
    temporary.setAutoRemove(false);
    return true;
}

} // namespace ombrelix::settings
