#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

namespace ombrelix::cli {

// Whether a message of Qt's is one the tool knows to say nothing to its user: the runtime
// folder's warnings (the tool keeps nothing there) and the font database's note on the cost of a
// missing family (the report names Times New Roman and has its stand-in). Every other message
// is not.
bool IsKnownQtNoise(QtMsgType type, const QString& message);

// Installs a message handler that drops the known noise and hands every other message to the
// handler that was there before.
void InstallQtMessageFilter();

// The private folder (mode 0700) the tool gives Qt where the session has none: one per user in
// the temporary folder, kept for the next run.
QString RuntimeFolderName();

// Where XDG_RUNTIME_DIR is unset, sets it to RuntimeFolderName(), made if missing; where that
// name is not the user's own private folder, to a new one removed with the returned object.
// Nothing where it is set.
std::unique_ptr<QTemporaryDir> EnsureRuntimeFolder();

} // namespace ombrelix::cli
