/*
 * Writes bytes to a path so that a regular file changes whole or not at all, while character
 * devices, FIFOs and open descriptors are written in place. open() resolves the name and picks the
 * descriptor, device() gathers writes and passes them to WriteAll(), and commit() flushes the
 * rest, sets the mode, syncs and renames a temporary file onto the target. The order is open,
 * write, commit; without commit() the temporary file and the bytes still buffered are discarded.
 * m_fd, m_ownsFd and m_temporaryName record what drop() has to release, and the destructor calls
 * it too.
 */
#include "settings/atomicfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrelix::settings {

namespace {

QString SystemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Works on the text alone and is never empty: "out.txt" gives ".", "/out.txt" gives "/" and
// "/data/out.txt" gives "/data".
QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Without a slash lastIndexOf() gives -1, so mid(0) returns the whole path.
QString NameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

mode_t NewFileMode()
{
    // The umask is only read here: setting it back at once leaves it as it was.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives 0644, the mode a plain creation would have had; the temporary file
    // itself starts at 0600.
    return mode_t(0666 & ~mask);
}

// A descriptor named by a path of the process's own: "-" and the /dev and /proc names of the
// standard streams and of /dev/fd/N. -1 for any other path.
int DescriptorNamed(const QString& path)
{
    if (path == QLatin1String("-") || path == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (path == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.startsWith(QLatin1String(prefix))) {
            bool ok = false;
            // toInt() must accept the whole rest: "/dev/fd/3" gives 3, while "/dev/fd/",
            // "/dev/fd/3x" and "/dev/fd/-1" end at -1 and are looked up as ordinary paths.
            const int fd = path.mid(qsizetype(std::strlen(prefix))).toInt(&ok);
            if (ok && fd >= 0)
                return fd;
        }
    }
    return -1;
}

bool Interrupted(ssize_t result)
{
    return result < 0 && errno == EINTR;
}

// With a null reason, errno still holds the failure of fsync() on return; copyToNamedFile() relies
// on that.
bool SyncDescriptor(int fd, QString* reason)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    // Pipes, terminals and some devices cannot be synced, and need not be.
    if (result != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        if (reason)
            *reason = SystemWords(errno);
        return false;
    }
    return true;
}

// Syncing a file does not store its directory entry, so the folder is synced after the rename.
// Nothing is reported, because the new file is already in place and can no longer be taken back.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Set by tests, to take the path of a file system that has no unnamed files.
bool UnnamedRefused = false;

// The hidden file sits in the target's own folder because a rename or a hard link cannot cross
// file systems. For "/data/site.txt" the name looks like "/data/.site.txt.1k3f9z", ending in a
// random 32-bit number in base 36; callers try again when it is taken.
QString HiddenName(const QString& finalPath)
{
    return FolderOf(finalPath) + QStringLiteral("/.") + NameOf(finalPath) + u'.' +
           QString::number(QRandomGenerator::global()->generate(), 36);
}

} // namespace

bool WriteAll(int fd, const QByteArray& bytes, QString* reason)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // One call asks for at most 1 GiB. A short write moves data and left on: when 4 of 10
        // bytes are taken, the next call offers the other 6.
        const ssize_t written = ::write(fd, data, size_t(qMin<qsizetype>(left, 1 << 30)));
        if (Interrupted(written))
            continue;
        if (written < 0) {
            if (reason)
                *reason = SystemWords(errno);
            return false;
        }
        // No progress and no error would loop forever, so it counts as a full disk.
        if (written == 0) {
            if (reason)
                *reason = SystemWords(ENOSPC);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Follows links one at a time with lstat(), so that a dangling link still yields the path where
// its target is to be created. A return before kind is set leaves it Unreachable, with the reason
// filled in.
OutputTarget ResolveOutput(const QString& path)
{
    OutputTarget target;
    if (const int fd = DescriptorNamed(path); fd >= 0) {
        // F_GETFL changes nothing and fails with EBADF when the number is not an open descriptor.
        if (::fcntl(fd, F_GETFL) < 0) {
            target.reason = SystemWords(errno);
            return target;
        }
        target.kind = OutputTarget::Kind::Descriptor;
        target.descriptor = fd;
        target.path = path;
        return target;
    }
    QString current = path;
    for (int hop = 0;; ++hop) {
        struct stat st;
        if (::lstat(Native(current).constData(), &st) != 0) {
            if (errno != ENOENT) {
                target.reason = SystemWords(errno);
                return target;
            }
            // Not there yet: made in its folder, which must be a folder.
            struct stat folder;
            if (::stat(Native(FolderOf(current)).constData(), &folder) != 0) {
                target.reason = SystemWords(errno);
                return target;
            }
            if (!S_ISDIR(folder.st_mode)) {
                target.reason = SystemWords(ENOTDIR);
                return target;
            }
            target.kind = OutputTarget::Kind::File;
            target.path = current;
            return target;
        }
        if (S_ISLNK(st.st_mode)) {
            // Forty links are followed, at hops 0 to 39; one more ends the walk, so links that
            // point at each other cannot keep it going.
            if (hop >= 40) {
                target.reason = SystemWords(ELOOP);
                return target;
            }
            QByteArray link(PATH_MAX, '\0');
            // readlink() adds no terminating zero, so the length it returns decides where the
            // buffer is cut.
            const ssize_t length =
                ::readlink(Native(current).constData(), link.data(), link.size());
            if (length < 0) {
                target.reason = SystemWords(errno);
                return target;
            }
            // For a link at "/data/out", the text "sites/a.txt" becomes "/data/sites/a.txt", while
            // "/srv/a.txt" is taken as it is.
            const QString next = QFile::decodeName(link.left(length));
            // A relative link is read from the link's own folder.
            current = next.startsWith(u'/') ? next : FolderOf(current) + u'/' + next;
            continue;
        }
        target.path = current;
        if (S_ISREG(st.st_mode)) {
            target.kind = OutputTarget::Kind::File;
            target.exists = true;
        } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            target.kind = OutputTarget::Kind::Stream;
        } else {
            target.kind = OutputTarget::Kind::Refused;
            target.reason = S_ISDIR(st.st_mode)    ? SystemWords(EISDIR)
                            : S_ISBLK(st.st_mode)  ? QStringLiteral("it is a block device")
                            : S_ISSOCK(st.st_mode) ? QStringLiteral("it is a socket")
                                                   : QStringLiteral("it is not a file");
        }
        return target;
    }
}

// Writes gather in a buffer that goes out in large blocks; the first failure is kept and every
// later write refused, so that a short write or a full disk is never taken for success.
class AtomicFile::Device final : public QIODevice {
public:
    // The descriptor is only borrowed here; AtomicFile closes it. Destroying the device loses
    // unflushed bytes, so commit() calls flushOut() before it resets m_device.
    explicit Device(int fd) : m_fd(fd) { open(QIODevice::WriteOnly); }

    bool isSequential() const override { return true; }
    bool flushOut()
    {
        if (m_failed)
            return false;
        if (!WriteAll(m_fd, m_pending, &m_reason)) {
            // Part of m_pending may already be out, and a second try would write those bytes
            // twice; the flag rules that out.
            m_failed = true;
            setErrorString(m_reason);
            return false;
        }
        m_pending.clear();
        return true;
    }
    bool failed() const { return m_failed; }
    const QString& reason() const { return m_reason; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_failed)
            return -1;
        // A write succeeds once its bytes are buffered, so a disk error may show in a later write
        // or only in commit(). With Block at 65536, two writes of 40000 bytes go out together,
        // 80000 bytes, during the second.
        m_pending.append(data, qsizetype(length));
        if (m_pending.size() >= Block && !flushOut())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype Block = 1 << 16;
    int m_fd;
    QByteArray m_pending;
    bool m_failed = false;
    QString m_reason;
};

AtomicFile::AtomicFile(QString path, Existing existing)
    : m_path(std::move(path)), m_existing(existing)
{
}

AtomicFile::~AtomicFile()
{
    drop();
}

// Called by commit() after the flush, so the unnamed file already holds all the bytes. On success
// m_fd is the named copy and m_temporaryName its path, just as if linkat() had worked; on failure
// both files are released and m_reason is set.
bool AtomicFile::copyToNamedFile()
{
    const auto failed = [this](int error) {
        m_reason = SystemWords(error);
        drop();
        return false;
    };
    const int unnamed = m_fd;
    int named = -1;
    for (int attempt = 0; attempt < 100 && named < 0; ++attempt) {
        const QString name = HiddenName(m_target.path);
        named = ::open(Native(name).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (named >= 0)
            m_temporaryName = name;
        else if (errno != EEXIST)
            return failed(errno);
    }
    if (named < 0)
        return failed(EEXIST);
    QByteArray block(1 << 16, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        // pread() takes its own offset, because the descriptor's position stands at the end after
        // the writes.
        const ssize_t got = ::pread(unnamed, block.data(), size_t(block.size()), offset);
        if (Interrupted(got))
            continue;
        if (got < 0) {
            // Saved first, since close() may change errno before the text is made from it.
            const int error = errno;
            ::close(named);
            return failed(error);
        }
        if (got == 0)
            break;
        QString reason;
        // fromRawData() wraps the bytes just read without copying them; block outlives the call.
        if (!WriteAll(named, QByteArray::fromRawData(block.constData(), got), &reason)) {
            ::close(named);
            m_reason = reason;
            drop();
            return false;
        }
        offset += got;
    }
    struct stat st;
    // The copy was created with 0600, so it takes the mode commit() has already set on the unnamed
    // file, and it is synced before it can get the final name.
    if (::fstat(unnamed, &st) != 0 || ::fchmod(named, st.st_mode & 07777) != 0 ||
        !SyncDescriptor(named, nullptr)) {
        const int error = errno;
        ::close(named);
        return failed(error);
    }
    m_device.reset();
    ::close(unnamed);
    m_fd = named;
    return true;
}

// Works in any state and more than once, since each field is reset after its resource is released.
// A borrowed descriptor such as standard output stays open because m_ownsFd is false, and an
// unnamed file vanishes when its descriptor is closed.
void AtomicFile::drop()
{
    m_device.reset();
    if (m_fd >= 0 && m_ownsFd)
        ::close(m_fd);
    m_fd = -1;
    m_ownsFd = false;
    if (!m_temporaryName.isEmpty())
        ::unlink(Native(m_temporaryName).constData());
    m_temporaryName.clear();
}

bool AtomicFile::open()
{
    m_target = ResolveOutput(m_path);
    switch (m_target.kind) {
    case OutputTarget::Kind::Unreachable:
        m_reason = m_target.reason;
        return false;
    case OutputTarget::Kind::Refused:
        m_reason = m_target.reason;
        m_refused = true;
        return false;
    case OutputTarget::Kind::Descriptor:
        m_fd = m_target.descriptor;
        m_device = std::make_unique<Device>(m_fd);
        return true;
    case OutputTarget::Kind::Stream: {
        // Without waiting, a FIFO nobody reads is refused at once (ENXIO) instead of blocking.
        m_fd = ::open(Native(m_target.path).constData(),
                      O_WRONLY | O_NOCTTY | O_CLOEXEC | (m_waitForReader ? 0 : O_NONBLOCK));
        if (m_fd < 0) {
            m_reason = SystemWords(errno);
            return false;
        }
        m_ownsFd = true;
        // O_NONBLOCK was wanted for the open only. Left on, a full pipe would make write() fail
        // with EAGAIN, which WriteAll() reports as an error, instead of waiting.
        if (!m_waitForReader)
            ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        // What was opened is still a device or a FIFO, not a file put there meanwhile.
        struct stat st;
        if (::fstat(m_fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
            m_reason = QStringLiteral("it changed while it was opened");
            drop();
            return false;
        }
        m_device = std::make_unique<Device>(m_fd);
        return true;
    }
    case OutputTarget::Kind::File:
        break;
    }
    // Saves writing a file that could not be placed; a name taken after this point is caught by
    // the no-replace rename in commit().
    if (m_existing == Existing::Refuse && m_target.exists) {
        m_taken = true;
        m_reason = SystemWords(EEXIST);
        return false;
    }
    const QByteArray folder = Native(FolderOf(m_target.path));
    // O_TMPFILE is given the folder, not a file name. O_RDWR is needed because copyToNamedFile()
    // may read the bytes back, and 0600 keeps other users out until commit() sets the final mode.
    m_fd = UnnamedRefused ? -1 : ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (UnnamedRefused)
        errno = EOPNOTSUPP;
    m_unnamed = m_fd >= 0;
    // EISDIR comes from kernels that do not know O_TMPFILE and see a folder opened for writing.
    // Other errors, such as a missing permission, are final.
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files here: a named hidden one, removed again on any failure.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const QString name = HiddenName(m_target.path);
            m_fd = ::open(Native(name).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
            if (m_fd >= 0)
                m_temporaryName = name;
            else if (errno != EEXIST)
                break;
        }
    }
    if (m_fd < 0) {
        m_reason = SystemWords(errno);
        return false;
    }
    m_ownsFd = true;
    m_device = std::make_unique<Device>(m_fd);
    return true;
}

QIODevice& AtomicFile::device()
{
    if (!m_device)
        m_device = std::make_unique<Device>(-1); // not opened: every write fails
    return *m_device;
}

// Works once for each open(): m_fd is -1 afterwards, on success and on failure, and a second call
// returns false.
bool AtomicFile::commit()
{
    if (m_fd < 0 || !m_device) {
        if (m_reason.isEmpty())
            m_reason = SystemWords(EBADF);
        return false;
    }
    const auto failed = [this](const QString& reason) {
        // The argument may refer to a string inside m_device, so it is copied before drop()
        // destroys the device.
        m_reason = reason;
        drop();
        return false;
    };
    if (!m_device->flushOut())
        return failed(m_device->reason());
    if (m_target.kind != OutputTarget::Kind::File) {
        QString reason;
        if (!SyncDescriptor(m_fd, &reason))
            return failed(reason);
        m_device.reset();
        // close() can report a late write error, so its result counts. On Linux the descriptor is
        // gone even then, so m_fd is cleared before drop(), which could otherwise close a number
        // already in use again.
        if (m_ownsFd && ::close(m_fd) != 0) {
            m_fd = -1;
            m_ownsFd = false;
            return failed(SystemWords(errno));
        }
        m_fd = -1;
        m_ownsFd = false;
        return true;
    }

    // The old file's mode and, where allowed, its owner; a new file's by the umask.
    const QByteArray finalPath = Native(m_target.path);
    struct stat old;
    if (m_target.exists && ::stat(finalPath.constData(), &old) == 0) {
        // The owner comes before the mode because changing it can clear the set-user-ID and
        // set-group-ID bits, which fchmod() then sets again.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            // Only the owner's group may be kept by an ordinary user; a file of another user
            // becomes the writer's.
        }
        if (::fchmod(m_fd, old.st_mode & 07777) != 0)
            return failed(SystemWords(errno));
    } else if (::fchmod(m_fd, NewFileMode()) != 0) {
        return failed(SystemWords(errno));
    }
    QString reason;
    // The bytes must be on the disk before the name changes hands, or a crash could leave the name
    // on an empty or partial file.
    if (!SyncDescriptor(m_fd, &reason))
        return failed(reason);

    if (m_unnamed) {
        // Named only now, just before the rename, so that a kill leaves nothing behind.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        // linkat() never overwrites, so EEXIST only means that the random name is taken and
        // another is tried. AT_SYMLINK_FOLLOW makes it link the open file and not the /proc entry.
        for (int attempt = 0; attempt < 100 && m_temporaryName.isEmpty(); ++attempt) {
            const QString name = HiddenName(m_target.path);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Native(name).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                m_temporaryName = name;
            else if (errno != EEXIST)
                break;
        }
        // Without /proc the bytes are copied into a named file instead.
        if (m_temporaryName.isEmpty() && !copyToNamedFile())
            return false;
    }
    m_device.reset();
    if (::close(m_fd) != 0) {
        m_fd = -1;
        m_ownsFd = false;
        return failed(SystemWords(errno));
    }
    m_fd = -1;
    m_ownsFd = false;

    const QByteArray from = Native(m_temporaryName);
    int result;
    if (m_existing == Existing::Replace) {
        // rename() swaps the name in one step, so whoever opens the path gets the old file or the
        // new one.
        result = std::rename(from.constData(), finalPath.constData());
    } else {
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, finalPath.constData(),
                             RENAME_NOREPLACE);
        // A file system without the no-replace rename: a hard link refuses a taken name too.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            result = ::link(from.constData(), finalPath.constData());
            if (result == 0)
                ::unlink(from.constData());
        }
    }
    if (result != 0) {
        // Lets a caller tell a name taken since open() from other failures.
        m_taken = errno == EEXIST;
        return failed(SystemWords(errno));
    }
    // The temporary name no longer exists, so drop() has nothing to unlink.
    m_temporaryName.clear();
    SyncFolder(FolderOf(m_target.path));
    return true;
}

void RefuseUnnamedTemporariesForTesting(bool refuse)
{
    UnnamedRefused = refuse;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason,
                         AtomicFile::Existing existing, bool* refused, bool waitForReader)
{
    AtomicFile file(path, existing);
    file.setWaitForReader(waitForReader);
    // The chain stops at the first failing step, and the destructor then removes what was begun.
    // Empty input passes too, as 0 equals bytes.size(), and commit() makes an empty file.
    const bool written = file.open() && file.device().write(bytes) == bytes.size() && file.commit();
    if (!written) {
        // A failed write leaves the file's own reason empty; the words are then in the device,
        // where flushOut() put them.
        if (reason)
            *reason = file.reason().isEmpty() ? file.device().errorString() : file.reason();
        if (refused)
            *refused = file.refused();
    }
    return written;
}

} // namespace ombrelix::settings
