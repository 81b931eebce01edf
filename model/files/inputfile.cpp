/*
 * Opens named inputs without waiting and reads streams up to a cap. OpenInputFile asks the system
 * about the descriptor it has already opened, refuses what is not a regular file, and then hands
 * the descriptor to a QFile; a refusal carries a kind, a sentence and no file. ReadToCap works on
 * any QIODevice and returns the bytes together with the error, if there was one.
 */
#include "model/files/inputfile.h"

#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrelix::model {

namespace {

InputFile Refused(InputFile::Problem problem, QString sentence)
{
    InputFile input;
    input.problem = problem;
    input.sentence = std::move(sentence);
    return input;
}

QString SystemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

InputFile OpenInputFile(const QString& path)
{
    using Problem = InputFile::Problem;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return Refused(Problem::Missing, QStringLiteral("The file does not exist."));
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before its type could
    // be checked.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return Refused(Problem::Missing, QStringLiteral("The file does not exist."));
        return Refused(Problem::Unreadable,
                       QStringLiteral("The file cannot be read: %1.").arg(SystemWords(error)));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        return Refused(Problem::Unreadable,
                       QStringLiteral("The file cannot be read: %1.").arg(SystemWords(error)));
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return Refused(Problem::Folder, QStringLiteral("It is a folder, not a file."));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Refused(Problem::NotRegular, QStringLiteral("It is not a regular file."));
    }
    // A regular file never blocks; reading it back blocking keeps the readers simple.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // From here the QFile owns the descriptor and closes it when it is destroyed.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(Problem::Unreadable,
                       QStringLiteral("The file cannot be read: %1.").arg(file->errorString()));
    }
    InputFile input;
    input.file = std::move(file);
    input.size = qint64(status.st_size);
    return input;
}

StreamRead ReadToCap(QIODevice& in, qint64 cap)
{
    StreamRead read;
    // With a cap of 10 up to 11 bytes are read, so a size of 11 tells the caller the input is too
    // large.
    const qint64 limit = cap + 1;
    while (read.bytes.size() < limit) {
        const qint64 want = std::min<qint64>(limit - read.bytes.size(), 64 * 1024);
        const qsizetype at = read.bytes.size();
        // Grown for the whole request, then cut back to what arrived, so no unfilled bytes stay.
        read.bytes.resize(at + want);
        const qint64 got = in.read(read.bytes.data() + at, want);
        if (got < 0) {
            read.bytes.truncate(at);
            read.error = in.errorString();
            break;
        }
        read.bytes.truncate(at + got);
        // Nothing now: the end, unless a device that does not block has more to come.
        if (got == 0 && !in.waitForReadyRead(-1))
            break;
    }
    return read;
}

} // namespace ombrelix::model
