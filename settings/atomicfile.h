#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace ombrelix::settings {

// Replaces the file at path by bytes, all or nothing: a new file beside the old one, flushed to
// disk, then renamed over it, so a crash or a full disk leaves either the old file or the new
// one, never half of one. The rename replaces a symbolic link itself instead of writing into
// whatever it points at. False when it failed, with the reason in *error; the old file is then
// untouched and no temporary file is left.
bool ReplaceFileAtomically(const QString& path, const QByteArray& bytes,
                           QFileDevice::Permissions permissions, QString* error = nullptr);

// The permissions a replaced file keeps: the old file's, else read and write for the owner and
// read for everyone else.
QFileDevice::Permissions PermissionsForReplacing(const QString& path);

} // namespace ombrelix::settings
