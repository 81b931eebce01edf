#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

namespace ombrelix::settings {

// What a name given as an output is, once its chain of symbolic links is followed.
struct OutputTarget {
    enum class Kind {
        File,       // a regular file, or a name not taken yet: replaced whole
        Descriptor, // "-", /dev/stdout, /dev/stderr, /dev/fd/N: written to that open descriptor
        Stream,     // a character device or a FIFO: opened and written in place
        Refused,    // a folder, a block device, a socket: never written
        Unreachable // the name cannot be looked at (a missing folder, no permission, a loop)
    };
    Kind kind = Kind::Unreachable;
    QString path;        // File and Stream: the final target's path
    bool exists = false; // File: whether the final target exists
    int descriptor = -1; // Descriptor: the descriptor written to
    QString reason;      // Refused and Unreachable: why, in the system's words where it has some
};

// Follows path's symbolic links to their final target and says what is there.
OutputTarget ResolveOutput(const QString& path);

// The one way the program writes a file: every site file, export, report, Sav.txt and
// command-line output goes through it. A regular file is replaced all or nothing: the bytes go
// into an unnamed temporary file in the final target's folder (a named hidden one where the file
// system has no unnamed ones), every write is checked, the file and the folder are synced, and
// only then does it take the name, keeping the old file's mode. A kill at any moment leaves the
// old file or the new one, and no temporary file, but for the instant between naming the
// temporary file and the rename. A symbolic link is followed, so the link stays a link and its
// target gets the new contents; a dangling link creates its target. Descriptors, character
// devices and FIFOs are written in place; folders, block devices and sockets are refused.
class AtomicFile {
public:
    enum class Existing { Replace, Refuse };
    explicit AtomicFile(QString path, Existing existing = Existing::Replace);
    ~AtomicFile(); // an uncommitted file is dropped
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Opens the output; false with the reason when it cannot be written, when it is of a kind
    // never written (refused()), or when its name is taken and replacing is refused (taken()).
    bool open();
    // Buffered, every write checked; a failed write shows in commit().
    QIODevice& device();
    // Writes out, syncs and renames; false with the reason, the old file then untouched and
    // nothing left behind.
    bool commit();

    const QString& reason() const { return m_reason; }
    bool refused() const { return m_refused; }
    // Whether opening a FIFO waits for a reader, as a command-line tool does (the default), or
    // fails at once when there is none, as a window that must not freeze does.
    void setWaitForReader(bool wait) { m_waitForReader = wait; }
    bool taken() const { return m_taken; }
    const OutputTarget& target() const { return m_target; }

    class Device;

private:
    void drop();
    // Copies the unnamed temporary file into a named hidden one, for a system without /proc.
    bool copyToNamedFile();

    QString m_path;
    Existing m_existing;
    OutputTarget m_target;
    std::unique_ptr<Device> m_device;
    int m_fd = -1;
    bool m_ownsFd = false;
    bool m_unnamed = false;  // the temporary file has no name yet
    QString m_temporaryName; // the named fallback's path, once it has one
    QString m_reason;
    bool m_refused = false;
    bool m_taken = false;
    bool m_waitForReader = true;
};

// Writes bytes to path through AtomicFile. False with the reason (and *refused when the target
// is of a kind never written).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason = nullptr,
                         AtomicFile::Existing existing = AtomicFile::Existing::Replace,
                         bool* refused = nullptr, bool waitForReader = true);

// The window's writes: never waiting for a reader of a FIFO.
inline bool WriteFileFromWindow(const QString& path, const QByteArray& bytes, QString* reason)
{
    return WriteFileAtomically(path, bytes, reason, AtomicFile::Existing::Replace, nullptr, false);
}

// Makes every AtomicFile take the named hidden file, as on a file system that has no unnamed
// ones; for tests.
void RefuseUnnamedTemporariesForTesting(bool refuse);

// Writes all of bytes to an open descriptor, through short writes and interruptions; false with
// the system's words for the failure.
bool WriteAll(int fd, const QByteArray& bytes, QString* reason = nullptr);

} // namespace ombrelix::settings
