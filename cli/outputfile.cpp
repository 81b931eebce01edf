/*
 * Writes the tool's files through settings::AtomicFile and turns a failure into one sentence that
 * names the path. WriteWholeFile serves bytes already in memory: it opens, writes and commits, and
 * stops at the first step that fails.
 */
#include "cli/outputfile.h"

namespace ombrelix::cli {

// m_path is declared before m_file, so it copies path before the move empties it.
OutputFile::OutputFile(QString path, Existing existing)
    : m_path(path), m_file(std::move(path), existing == Existing::Replace
                                                ? settings::AtomicFile::Existing::Replace
                                                : settings::AtomicFile::Existing::Refuse)
{
}

void OutputFile::describeFailure()
{
    if (m_file.taken())
        m_error = QStringLiteral("%1 exists; use --force to replace it").arg(m_path);
    else if (m_file.refused())
        m_error = QStringLiteral("%1 is not a file to write: %2").arg(m_path, m_file.reason());
    else
        m_error = QStringLiteral("cannot write %1: %2")
                      .arg(m_path, m_file.reason().isEmpty() ? m_file.device().errorString()
                                                             : m_file.reason());
}

bool OutputFile::open()
{
    if (m_file.open())
        return true;
    describeFailure();
    return false;
}

bool OutputFile::commit()
{
    if (m_file.commit())
        return true;
    describeFailure();
    return false;
}

std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes, bool replace,
                                      bool* refused)
{
    OutputFile file(path, replace ? OutputFile::Existing::Replace : OutputFile::Existing::Refuse);
    const bool written = file.open() && file.device().write(bytes) == bytes.size() && file.commit();
    if (refused)
        *refused = file.refused();
    if (written)
        return std::nullopt;
    // open() and commit() fill error() when they fail; a short write does not, so the device's own
    // words are used for it.
    if (file.error().isEmpty())
        return QStringLiteral("cannot write %1: %2").arg(path, file.device().errorString());
    return file.error();
}

} // namespace ombrelix::cli
