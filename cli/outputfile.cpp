/*
 * Writes a file under a temporary name beside its target and gives it the real name at the end.
 * open() makes the temporary file, the caller fills it through device() or by temporaryPath(), and
 * commit() moves it into place, so the calls must come in that order. m_file being set means a
 * write is in progress; a failed commit() or the destructor drops it, and the temporary file goes
 * with it.
 */
#include "cli/outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrelix::cli {

namespace {

mode_t NewFileMode()
{
    // The mask can only be read by setting another, so it is put back at once. A mask of 022 gives
    // 0666 & ~022 = 0644.
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

bool NameTaken(const QString& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link counts as taken.
    return ::lstat(Native(path).constData(), &st) == 0;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    if (::stat(Native(a).constData(), &sa) != 0 || ::stat(Native(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

OutputFile::OutputFile(QString path, Existing existing)
    : m_path(std::move(path)), m_existing(existing)
{
}

OutputFile::~OutputFile() = default; // an uncommitted temporary file removes itself

bool OutputFile::open()
{
    // An early answer, before any work is done; commit() refuses again if the name is taken in the
    // meantime.
    if (m_existing == Existing::Refuse && NameTaken(m_path)) {
        m_error = QStringLiteral("%1 exists; use --force to replace it").arg(m_path);
        return false;
    }
    const QFileInfo info(m_path);
    if (info.isDir()) {
        m_error = QStringLiteral("%1 is a folder").arg(m_path);
        return false;
    }
    // The same folder keeps both names on one file system, which a rename needs.
    m_file = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.") +
                                              info.fileName() + QStringLiteral(".XXXXXX"));
    if (!m_file->open()) {
        m_error = QStringLiteral("cannot write in %1: %2")
                      .arg(info.absolutePath(), m_file->errorString());
        m_file.reset();
        return false;
    }
    return true;
}

QIODevice& OutputFile::device()
{
    return *m_file;
}

QString OutputFile::temporaryPath() const
{
    return m_file ? m_file->fileName() : QString();
}

bool OutputFile::commit()
{
    if (!m_file)
        return false;
    // Qt's buffer must reach the descriptor before fsync can cover it, and the data must be on
    // disk before the name points to it. QTemporaryFile creates files for the owner alone, hence
    // the mode change.
    if (!m_file->flush() || ::fsync(m_file->handle()) != 0 ||
        ::fchmod(m_file->handle(), NewFileMode()) != 0) {
        m_error = QStringLiteral("cannot write %1: %2").arg(m_path, m_file->errorString());
        m_file.reset();
        return false;
    }
    const QByteArray from = Native(m_file->fileName());
    const QByteArray to = Native(m_path);
    int result;
    if (m_existing == Existing::Replace) {
        result = std::rename(from.constData(), to.constData());
    } else {
        result =
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // A file system without the no-replace rename: a hard link refuses a taken name too.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            result = ::link(from.constData(), to.constData());
            if (result == 0)
                ::unlink(from.constData());
        }
    }
    if (result != 0) {
        m_error = errno == EEXIST
                      ? QStringLiteral("%1 exists; use --force to replace it").arg(m_path)
                      : QStringLiteral("cannot write %1: %2")
                            .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        m_file.reset();
        return false;
    }
    // The data now has its final name, so the automatic removal must not act on it.
    m_file->setAutoRemove(false);
    m_file.reset();
    return true;
}

} // namespace ombrelix::cli
